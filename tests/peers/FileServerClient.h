// A member's side of the test file servers for tests and tools: the challenge and login
// with the loginInfo the control server handed out, a resumable upload, ranged pulls
// and waiting for a conversion. File servers are reached directly, never through the
// member's router.
#pragma once

#include <Ice/Ice.h>
#include <ice/Control/Conference.h>
#include <ice/FileServer/FSWorker.h>

#include <functional>
#include <string>
#include <vector>

namespace peers {

// Logs in to the file server that `server` names: getChallengeStr, then login4Client.
FileServer::FSClientPrx loginToFileServer(const Ice::CommunicatorPtr& communicator,
                                          const Conference::FileServerInfo& server, long long meetID,
                                          short termID);

struct PushOutcome {
    FileServer::BeginPushResponse begin{};
    long long pushedBytes = 0;
};

// Pushes bytes as (owner, name, kind) in blocks of blockBytes: beginPush, pushData from
// the answered startpos, endPush. With stopAfterBytes >= 0 it stops (no endPush) once
// that many bytes are stored.
PushOutcome pushFile(const FileServer::FSClientPrx& fs, short owner, const std::string& name,
                     FileServer::FileType kind, const std::vector<Ice::Byte>& bytes,
                     long long stopAfterBytes = -1, size_t blockBytes = 40960);

// Pulls a finished file in ranges of rangeBytes, taking range i from servers[i % n].
std::vector<Ice::Byte> pullFile(const std::vector<FileServer::FSClientPrx>& servers, short owner,
                                const std::string& name, FileServer::FileType kind, const std::string& md5,
                                long long size, long long rangeBytes = 40960);

// Asks for the task's state until it is finished (the result) or the time-out passes
// (FSExcept thrown through, Ice::TimeoutException on time-out); every state seen goes to onState.
DocConverter::DocConvertResponse
waitForConversion(const FileServer::FSClientPrx& fs, const std::string& taskId,
                  const std::function<void(DocConverter::TaskState)>& onState, int timeoutMs = 60000);

std::string md5Of(const std::vector<Ice::Byte>& bytes);

// The errCode of the FSExcept that call throws; FS_OK when it throws none.
int fsErrorOf(const std::function<void()>& call);

} // namespace peers
