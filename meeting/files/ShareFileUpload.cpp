// The upload road: the worker's copy, the monitor that binds a server and sends one
// request at a time, the answers, refusals and the end of an upload.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/files/ShareFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void ShareFile::sendFile(QObject* receiver, const TransFileID& fileID, const QString& srcFile, int level)
{
    const QFileInfo source(srcFile);
    zlog::FileTran.info("sendFile, size:%lld, level:%d, fileID:%s, srcFile:%s",
                        static_cast<long long>(source.size()), level, fileID.toString().constData(),
                        srcFile.toUtf8().constData());
    if (!isBareTransferName(fileID.fileName)) {
        refuseName(receiver, fileID);
        return;
    }
    if (UpTask* task = findUpTask(fileID).task) {
        if (task->receivers.count(receiver))
            zlog::FileTran.info("sendFile already exist! fileID:%s", fileID.toString().constData());
        else
            task->receivers.insert(receiver);
        return;
    }
    auto* task = new UpTask;
    task->receivers.insert(receiver);
    task->fileID = fileID;
    task->srcFile = source.absoluteFilePath();
    task->modifyTime = source.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    task->origSize = task->fileSize = source.size();
    level = std::clamp(level, 0, 2);
    upQueues[static_cast<size_t>(level)].append(task);
    wakeUpMonitor();
    task->copyJob = ++lastCopyJob;
    comThread.startCompress({fileID, task->srcFile, task->copyJob});
}

void ShareFile::slot_compressSuccess(TransFileID fileID, QString dstFile, QString md5, quint64 job)
{
    UpTask* task = findUpTask(fileID).task;
    // The copy of an upload cancelled meanwhile, also when the same id was sent again.
    if (!task || task->copyJob != job) {
        comThread.removeLater(dstFile);
        return;
    }
    task->md5 = md5.toStdString();
    task->srcFile = dstFile;
    task->fileSize = QFileInfo(dstFile).size();
    task->ready = true;
    zlog::FileTran.detail("compressSuccess, fileID:%s; newsize:%lld, md5:%s", fileID.toString().constData(),
                          static_cast<long long>(task->fileSize), task->md5.c_str());
    slot_UpTaskMonitor();
}

void ShareFile::slot_compressFailed(TransFileID fileID, quint64 job)
{
    zlog::FileTran.error("compress failed, fileID::%s", fileID.toString().constData());
    UpTask* task = findUpTask(fileID).task;
    if (!task || task->copyJob != job)
        return;
    postToAll<QFileFailEvent>(task->receivers, fileID, tr("Failed to compress the file"));
    removeUpTask(fileID, false);
}

void ShareFile::removeUpTask(const TransFileID& fileID, bool deleteCopy)
{
    Found<UpTask> found = findUpTask(fileID);
    if (!found.task)
        return;
    // Only the transfer copy is the engine's: the user's source is never deleted.
    if (deleteCopy && found.task->ownsCopy())
        comThread.removeLater(found.task->srcFile);
    found.queue->removeOne(found.task);
    delete found.task;
    if (upRequest.svrId != -1 && upRequest.fileID == fileID)
        upRequest.clear();
}

UpTask* ShareFile::pickUpTask()
{
    for (auto& queue : upQueues)
        for (UpTask* task : queue)
            if (task->ready && !task->paused && task->pushPos <= task->fileSize)
                return task;
    return nullptr;
}

void ShareFile::slot_UpTaskMonitor()
{
    if (!loggedIn())
        return;
    const uint32_t now = fileTick();
    if (upRequest.svrId != -1) {
        UpTask* task = findUpTask(upRequest.fileID).task;
        if (!task) {
            upRequest.clear();
        } else if (static_cast<int32_t>(now - upRequest.sentTick) > fileTimings().noAnswerMs) {
            zlog::FileTran.warning("fs(%d), TaskMonitor, too long no send, blkstart:%lld, fileID:%s",
                                   upRequest.svrId, static_cast<long long>(task->pushPos),
                                   task->fileID.toString().constData());
            // Dropping the server drops the upload's window with it.
            connMgr.disconnect(upRequest.svrId);
            upRequest.clear();
        }
    }
    if (upRequest.svrId == -1) {
        if (UpTask* task = pickUpTask()) {
            int id = task->svrId;
            FSConnInfo* info = connMgr.getConn(id);
            const uint32_t lostMs = info && info->lastTick ? now - info->lastTick : 0;
            if (!info || (!info->clientPrx && lostMs > static_cast<uint32_t>(fileTimings().rebindMs))) {
                FSConnInfo* chosen = connMgr.chooseConn();
                id = chosen ? chosen->svrId : -1;
            }
            FSConnInfo* target = id == -1 ? nullptr : connMgr.getConn(id);
            if (target && target->clientPrx) {
                if (id != task->svrId) {
                    zlog::FileTran.info("fs(%d), StartUpload, fileID:%s", id,
                                        task->fileID.toString().constData());
                    task->svrId = id;
                    task->pushId.clear();
                    upWindow.reset();
                }
                upRequest.svrId = id;
                upRequest.fileID = task->fileID;
                upRequest.sentTick = fileTick();
                doUpLoadData();
            }
        }
    }
    // An idle meeting has nothing to watch: the monitor rests until a transfer is queued.
    if (loggedIn() && hasUpWork())
        upMonitorTimer.start(fileTimings().monitorMs);
    else
        upMonitorTimer.stop();
}

bool ShareFile::hasUpWork() const
{
    if (upRequest.svrId != -1)
        return true;
    for (const auto& queue : upQueues)
        if (!queue.isEmpty())
            return true;
    return false;
}

void ShareFile::wakeUpMonitor()
{
    if (loggedIn() && !upMonitorTimer.isActive())
        upMonitorTimer.start(fileTimings().monitorMs);
}

void ShareFile::doUpLoadData()
{
    FSConnInfo* info = connMgr.getConn(upRequest.svrId);
    if (!info || !info->clientPrx)
        return;
    UpTask* task = findUpTask(upRequest.fileID).task;
    if (!task)
        return;
    const int svrId = info->svrId;
    try {
        if (task->pushId.empty()) {
            FileServer::BeginPushRequest request;
            request.ownerId = task->fileID.ownerId;
            request.fileName = task->fileID.fileName.toStdString();
            request.fileType = static_cast<FileServer::FileType>(task->fileID.fileType());
            request.md5 = task->md5;
            request.modifyTime = task->modifyTime;
            request.size = task->fileSize;
            request.srcSize = task->origSize;
            zlog::FileTran.detail("fs(%d), beginPush, fileID:%s", svrId, task->fileID.toString().constData());
            FileCookiePtr cookie =
                new FileCookie(task->fileID, 0, 0, svrId, "begin_beginPush", task->pushSerial);
            info->clientPrx->begin_beginPush(
                request,
                FileServer::newCallback_FSClient_beginPush(&response, &FileCallResponse::beginPush,
                                                           &FileCallResponse::pushExcb),
                cookie);
            return;
        }
        if (task->pushPos < task->fileSize || !task->pushesInFlight.empty()) {
            pushBlocks(*task, *info);
            return;
        }
        if (task->pushPos == task->fileSize) {
            FileCookiePtr cookie =
                new FileCookie(task->fileID, task->pushPos, 0, svrId, "begin_endPush", task->pushSerial);
            zlog::FileTran.detail("fs(%d), endPush... offset:%lld, fileID:%s", svrId,
                                  static_cast<long long>(task->pushPos), task->fileID.toString().constData());
            task->pushPos = task->fileSize + 1;
            info->clientPrx->begin_endPush(
                task->pushId,
                FileServer::newCallback_FSClient_endPush(&response, &FileCallResponse::endPush,
                                                         &FileCallResponse::pushExcb),
                cookie);
            return;
        }
        zlog::FileTran.error("doUpLoadData err!");
    } catch (const Ice::Exception& ex) {
        // A begin call that fails at once counts like a failed connection.
        response.commonExcb(ex, FSConnCookiePtr(new FSConnCookie(svrId, "doUpLoadData", 0)));
    }
}

namespace {

// Bytes of one push request: whole blocks making about a twentieth of a
// second of the link, within these bounds, so that a slow link still answers several
// times a second and a fast one is not held up by the cost of each request (on loopback
// a request of a few kilobytes costs both sides more than its bytes). The upper bound
// stays well under the 1 MiB a server takes in one message by default.
constexpr qint64 kMinPushRunBytes = 64 * 1024;
constexpr qint64 kMaxPushRunBytes = 512 * 1024;

qint64 pushRunBytes(double bytesPerSecond, int blockSize)
{
    const qint64 wanted =
        std::clamp(static_cast<qint64>(bytesPerSecond / 20), kMinPushRunBytes, kMaxPushRunBytes);
    const qint64 block = std::max(1, blockSize);
    // Whole blocks: at least the lower bound and at most the upper one, unless one block
    // alone passes them.
    const qint64 blocks = std::max<qint64>(1, (wanted + block - 1) / block);
    return blocks * block > kMaxPushRunBytes && blocks > 1 ? (blocks - 1) * block : blocks * block;
}

// Reads size bytes at offset of the open copy; false when the copy cannot give them.
bool readCopyAt(int fd, unsigned char* into, qint64 size, qint64 offset)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n =
            ::pread(fd, into + done, static_cast<size_t>(size - done), static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

void ShareFile::pushBlocks(UpTask& task, FSConnInfo& info)
{
    // A new window starts where the server's copy ends.
    if (task.pushesInFlight.empty())
        task.sentPos = task.pushPos;
    if (!task.copyFd.valid())
        task.copyFd.reset(::open(QFile::encodeName(task.srcFile).constData(), O_RDONLY | O_CLOEXEC));
    // Each request carries a run of whole blocks read straight from the copy. A server takes
    // one connection's requests in order and stores each only at the offset its copy has
    // reached, so the answers come in order and a refused run refuses the rest.
    const qint64 runBytes = pushRunBytes(upWindow.bytesPerSecond(), blockSize);
    const int limit = upWindow.limit(runBytes);
    while (static_cast<int>(task.pushesInFlight.size()) < limit && task.sentPos < task.fileSize) {
        const qint64 runStart = task.sentPos;
        const qint64 n = std::min(task.fileSize, runStart + runBytes) - runStart;
        FileServer::PushDataRequest request;
        request.pushid = task.pushId;
        request.offset = runStart;
        request.data.swap(pushBytes);
        request.data.resize(static_cast<size_t>(n));
        if (!task.copyFd.valid() || !readCopyAt(task.copyFd.get(), request.data.data(), n, runStart)) {
            // The copy is gone or shrank: nothing good can be sent from it, and the
            // server is not at fault.
            zlog::FileTran.error("doUpLoadData read file failed! fileID:%s",
                                 task.fileID.toString().constData());
            const TransFileID fileID = task.fileID;
            postToAll<QFileFailEvent>(task.receivers, fileID, tr("Failed to read the file to upload!"));
            removeUpTask(fileID, true);
            upRequest.clear();
            return;
        }
        zlog::FileTran.detail("fs(%d), pushData... offset:%lld, size:%lld, fileID:%s", info.svrId,
                              static_cast<long long>(runStart), static_cast<long long>(n),
                              task.fileID.toString().constData());
        FileCookiePtr cookie =
            new FileCookie(task.fileID, runStart, n, info.svrId, "begin_pushData", task.pushSerial);
        info.clientPrx->begin_pushData(request,
                                       FileServer::newCallback_FSClient_pushData(&response,
                                                                                 &FileCallResponse::pushData,
                                                                                 &FileCallResponse::pushExcb),
                                       cookie);
        pushBytes.swap(request.data);
        task.pushesInFlight.push_back({runStart, n, transferClockUs()});
        task.sentPos = runStart + n;
    }
}

void ShareFile::dropPushWindow(UpTask& task)
{
    ++task.pushSerial;
    task.pushesInFlight.clear();
    task.sentPos = task.pushPos;
}

void ShareFile::reopenUpload(UpTask& task)
{
    // An endPush that was sent is no longer awaited: the upload is closing again, and the
    // beginPush answer says where the server's copy ends.
    task.pushPos = std::min(task.pushPos, task.fileSize);
    dropPushWindow(task);
    task.pushId.clear();
}

int ShareFile::uploadBlocksInFlight() const
{
    int count = 0;
    for (const auto& queue : upQueues)
        for (const UpTask* task : queue)
            count += static_cast<int>(task->pushesInFlight.size());
    return count;
}

void ShareFile::slot_beginPushPsp(FileServer::BeginPushResponse bpr, FileCookiePtr c)
{
    zlog::FileTran.detail("fs(%d), slot_beginPushPsp... pushid:%s, startpos:%lld, fileID:%s", c->svrId,
                          bpr.pushid.c_str(), static_cast<long long>(bpr.startpos),
                          c->fileID.toString().constData());
    if (UpTask* task = findUpTask(c->fileID).task) {
        dropPushWindow(*task);
        task->pushId = bpr.pushid;
        // A position outside the copy cannot be where the server's copy ends.
        task->pushPos = (bpr.startpos >= 0 && bpr.startpos <= task->fileSize) ? bpr.startpos : 0;
        task->sentPos = task->pushPos;
    }
    upRequest.clear();
    slot_UpTaskMonitor();
}

void ShareFile::slot_pushDataRsp(FileCookiePtr c)
{
    UpTask* task = findUpTask(c->fileID).task;
    // An answer of an abandoned window, or for a task gone, changes nothing.
    if (!task || c->serial != task->pushSerial)
        return;
    auto block = std::find_if(task->pushesInFlight.begin(), task->pushesInFlight.end(),
                              [&](const PushBlock& b) { return b.offset == c->startPos && b.len == c->len; });
    if (block == task->pushesInFlight.end())
        return;
    upWindow.onAnswer(block->len, block->sentUs, transferClockUs());
    task->pushesInFlight.erase(block);
    const int before = transferPercent(task->pushPos, task->fileSize);
    // The server has taken everything below the first block still on its way.
    task->pushPos = task->pushesInFlight.empty() ? task->sentPos : task->pushesInFlight.front().offset;
    task->failCount = 0;
    const int after = transferPercent(task->pushPos, task->fileSize);
    if (after != before)
        postToAll<QFileProgressEvent>(task->receivers, task->fileID, after, true);
    upRequest.sentTick = fileTick();
    if (task->pushesInFlight.empty()) {
        // The window is answered: the monitor chooses what goes next, this upload's
        // next blocks or its endPush, or an upload of a higher level.
        upRequest.clear();
        slot_UpTaskMonitor();
    } else if (pickUpTask() == task) {
        doUpLoadData();
    }
    // Otherwise the window drains before another upload takes the server.
}

void ShareFile::slot_endPushRsp(FileCookiePtr c)
{
    zlog::FileTran.detail("fs(%d), slot_endPushRsp... fileID:%s", c->svrId, c->fileID.toString().constData());
    onUploadFinished(c->fileID);
    slot_UpTaskMonitor();
}

void ShareFile::slot_pushGenericExcb(FileServer::FSExcept fsE, FileCookiePtr c)
{
    UpTask* task = findUpTask(c->fileID).task;
    // Once one block of a window is refused, the refusals of the rest are not counted.
    if (task && c->serial != task->pushSerial)
        return;
    if (task)
        dropPushWindow(*task);
    if (fsE.errCode == FileServer::FS_FILE_ALREADY_EXISTS) {
        zlog::FileTran.detail("fs(%d), slot_pushGenericExcb(cmd:%s), FS_FILE_ALREADY_EXISTS!", c->svrId,
                              c->cmd.toUtf8().constData());
        // A stored file of that name is this upload only when it has its size and MD5.
        if (task)
            verifyStoredUpload(*task, c->svrId);
        else
            upRequest.clear();
        return;
    }
    const QString errInfo =
        tr("Failed to upload! (FSErr:%1,%2)").arg(fsE.errCode).arg(QString::fromStdString(fsE.errMsg));
    OnUploadFailed(c->fileID, errInfo);
    // A refusal is the server's answer, not a broken connection: the upload opens again
    // at the next monitor run and resumes where the server's copy ends.
    if (UpTask* again = findUpTask(c->fileID).task)
        reopenUpload(*again);
    if (upRequest.fileID == c->fileID)
        upRequest.clear();
}

void ShareFile::OnUploadFailed(const TransFileID& fileID, const QString& errInfo)
{
    zlog::FileTran.detail("OnUploadFailed: fileID:%s, errInfo:%s", fileID.toString().constData(),
                          errInfo.toUtf8().constData());
    UpTask* task = findUpTask(fileID).task;
    if (!task)
        return;
    task->failCount += 1;
    if (task->failCount >= kMaxRefusals) {
        zlog::FileTran.error("OnUploadFailed more than 5 times! fileID:%s, errInfo:%s",
                             fileID.toString().constData(), errInfo.toUtf8().constData());
        postToAll<QFileFailEvent>(task->receivers, fileID, errInfo);
        removeUpTask(fileID, true);
    }
}

void ShareFile::verifyStoredUpload(UpTask& task, int svrId)
{
    FSConnInfo* info = connMgr.getConn(svrId);
    if (!info || !info->clientPrx) {
        // Unchecked, the upload opens again; the server says once more what it holds.
        reopenUpload(task);
        upRequest.clear();
        return;
    }
    FileServer::QueryFileInfoRequestSeq requests{{task.fileID.ownerId, task.fileID.fileName.toStdString(),
                                                  static_cast<FileServer::FileType>(task.fileID.fileType())}};
    FilesCookiePtr cookie = new FilesCookie({task.fileID}, svrId, "begin_queryFileInfoMany");
    upRequest.svrId = svrId;
    upRequest.fileID = task.fileID;
    upRequest.sentTick = fileTick();
    try {
        info->clientPrx->begin_queryFileInfoMany(
            requests,
            FileServer::newCallback_FSClient_queryFileInfoMany(
                &response, &FileCallResponse::queryFileInfoMany, &FileCallResponse::queryExcb),
            cookie);
    } catch (const Ice::Exception& ex) {
        response.queryExcb(ex, cookie);
    }
}

void ShareFile::settleStoredUpload(const FileServer::UserFileInfoSeq& fInfo, const FilesCookie& c)
{
    const TransFileID fileID = c.fileIDs.value(0);
    if (upRequest.fileID == fileID)
        upRequest.clear();
    UpTask* task = findUpTask(fileID).task;
    if (!task)
        return;
    const std::string name = fileID.fileName.toStdString();
    for (const FileServer::UserFileInfo& info : fInfo) {
        if (info.ownerId == fileID.ownerId && info.fileName == name && info.md5 == task->md5 &&
            info.size == task->fileSize && info.fstatus == FileServer::FILE_FINISHED) {
            onUploadFinished(fileID);
            slot_UpTaskMonitor();
            return;
        }
    }
    const QString errInfo = tr("Failed to upload! (FSErr:%1,%2)")
                                .arg(int(FileServer::FS_FILE_ALREADY_EXISTS))
                                .arg(QStringLiteral("another file of that name is stored"));
    if (task->replacedStored) {
        postToAll<QFileFailEvent>(task->receivers, fileID, errInfo);
        removeUpTask(fileID, true);
        return;
    }
    // Another file of that name: it is replaced by this upload, once.
    zlog::FileTran.info("fs(%d), stored file differs, replacing it, fileID:%s", c.svrId,
                        fileID.toString().constData());
    task->replacedStored = true;
    reopenUpload(*task);
    if (FSConnInfo* info = connMgr.getConn(c.svrId); info && info->clientPrx) {
        FileServer::DelRequest request{fileID.ownerId, static_cast<FileServer::FileType>(fileID.fileType()),
                                       name};
        FileCookiePtr cookie = new FileCookie(fileID, 0, 0, c.svrId, "begin_delFile");
        try {
            info->clientPrx->begin_delFile(
                request,
                FileServer::newCallback_FSClient_delFile(&response, &FileCallResponse::delFile,
                                                         &FileCallResponse::fileCommonExcb),
                cookie);
        } catch (const Ice::Exception& ex) {
            response.fileCommonExcb(ex, cookie);
        }
    }
}

void ShareFile::onUploadFinished(const TransFileID& fileID)
{
    if (UpTask* task = findUpTask(fileID).task) {
        postToAll<QFileFinishEvent>(task->receivers, fileID, true, task->md5, task->origSize, task->fileSize,
                                    task->svrId);
        if (FileTransNotify* notifier = m_peers.notifier ? m_peers.notifier() : nullptr)
            notifier->fileTransferFinishedCast(fileID.ownerId, fileID.fileName,
                                               static_cast<FileServer::FileType>(fileID.fileType()));
        zlog::FileTran.detail("notify ctrl file upload Finished: fileID:%s", fileID.toString().constData());
        removeUpTask(fileID, true);
    }
    upRequest.clear();
}
