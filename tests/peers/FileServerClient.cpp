/*
 * Plays a member's part towards a file server over Ice. loginToFileServer yields the proxy that
 * the push, pull and conversion calls work through, and nothing is remembered here between calls.
 * The server's answers steer each loop: the start position of a push, the length of a pulled
 * block, the state of a conversion. Exceptions pass to the caller unless the call is wrapped in
 * fsErrorOf.
 */
#include "FileServerClient.h"

#include "tests/peers/servers/FileServerTicket.h"

#include <chrono>
#include <thread>

namespace peers {

FileServer::FSClientPrx loginToFileServer(const Ice::CommunicatorPtr& communicator,
                                          const Conference::FileServerInfo& server, long long meetID,
                                          short termID)
{
    // A proxy made from a string takes the communicator's default router; ice_router(nullptr)
    // gives a copy without it. The unchecked cast itself makes no remote call.
    const FileServer::FSWorkerPrx worker = FileServer::FSWorkerPrx::uncheckedCast(
        communicator->stringToProxy(server.proxy)->ice_router(nullptr));
    FileServer::LoginRequest request{};
    request.confId = meetID;
    request.termId = termID;
    request.auth.challenge = worker->getChallengeStr(termID);
    request.auth.loginInfo = server.extra;
    const FileServer::FSClientPrx fs = worker->login4Client(request);
    // The returned proxy picks up the default router again when it is read from the reply, so it
    // is cleared once more. A null proxy is returned as it is, since it has nothing to call
    // ice_router on.
    return fs ? FileServer::FSClientPrx::uncheckedCast(fs->ice_router(nullptr)) : fs;
}

std::string md5Of(const std::vector<Ice::Byte>& bytes)
{
    return md5Hex(bytes.data(), bytes.size());
}

int fsErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileServer::FSExcept& ex) {
        return ex.errCode;
    }
    return FileServer::FS_OK;
}

PushOutcome pushFile(const FileServer::FSClientPrx& fs, short owner, const std::string& name,
                     FileServer::FileType kind, const std::vector<Ice::Byte>& bytes, long long stopAfterBytes,
                     size_t blockBytes)
{
    FileServer::BeginPushRequest request{};
    request.ownerId = owner;
    request.fileName = name;
    request.fileType = kind;
    // The digest covers the whole content, also when the push resumes in the middle.
    request.md5 = md5Of(bytes);
    request.modifyTime = "2026-01-01 00:00:00";
    request.size = request.srcSize = static_cast<Ice::Long>(bytes.size());
    PushOutcome outcome;
    outcome.begin = fs->beginPush(request);
    long long at = outcome.begin.startpos;
    const long long size = static_cast<long long>(bytes.size());
    // stopAfterBytes is an offset from the file's start, not an amount for this call. With 100000
    // bytes, blocks of 40960 and a start at 0, the blocks are 40960, 40960 and 18080; stopping at
    // 50000 makes them 40960 and 9040.
    while (at < size && (stopAfterBytes < 0 || at < stopAfterBytes)) {
        long long block = std::min<long long>(static_cast<long long>(blockBytes), size - at);
        if (stopAfterBytes >= 0)
            block = std::min(block, stopAfterBytes - at);
        FileServer::PushDataRequest data{};
        data.pushid = outcome.begin.pushid;
        data.offset = at;
        data.data.assign(bytes.begin() + at, bytes.begin() + at + block);
        fs->pushData(data);
        at += block;
        outcome.pushedBytes += block;
    }
    // Also reached without sending a block, when the file is empty or the server already holds all
    // of it.
    if (at == size)
        fs->endPush(outcome.begin.pushid);
    return outcome;
}

std::vector<Ice::Byte> pullFile(const std::vector<FileServer::FSClientPrx>& servers, short owner,
                                const std::string& name, FileServer::FileType kind, const std::string& md5,
                                long long size, long long rangeBytes)
{
    std::vector<Ice::Byte> out;
    FileServer::PullDataRequest request{};
    request.ownerId = owner;
    request.fileName = name;
    request.md5 = md5;
    request.fileType = kind;
    request.len = rangeBytes;
    // The next offset is what has arrived so far, so a short block leaves no gap. servers must not
    // be empty if size is above 0, because of the modulo.
    for (size_t i = 0; static_cast<long long>(out.size()) < size; ++i) {
        request.startPos = static_cast<Ice::Long>(out.size());
        const FileServer::DataSeq block = servers[i % servers.size()]->pullData(request);
        // An empty block ends the pull, which would otherwise repeat the same request forever; the
        // result is then shorter than size.
        if (block.empty())
            break;
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

DocConverter::DocConvertResponse
waitForConversion(const FileServer::FSClientPrx& fs, const std::string& taskId,
                  const std::function<void(DocConverter::TaskState)>& onState, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DocConverter::DocConvertResponse result{};
        const DocConverter::TaskState state = fs->convertTaskState(taskId, result);
        if (onState)
            onState(state);
        if (state == DocConverter::TaskFinished)
            return result;
        // Checked after the query, so the state is asked at least once even with a time-out of 0,
        // and a finished task is returned even past the deadline.
        if (std::chrono::steady_clock::now() > deadline)
            throw Ice::TimeoutException(__FILE__, __LINE__);
        // Asked again shortly, as a client polls a conversion.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace peers
