// The download road: asking the servers for a file's figures, fetching ranges from
// every logged-in server at once, the worker's check and restore, and the completion.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/files/ShareFile.h"
#include "meeting/files/TransferPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Passes exactly 32 hexadecimal digits in either case. It checks the form alone: a well-formed
// hash of the wrong content gets through here and is left to the worker's check.
bool isMd5Text(const std::string& text)
{
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Marks an existing file as fresh without touching its bytes.
void touchFile(const QString& path)
{
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
}

} // namespace

// Ends in one of four ways: the name is refused, the receiver joins a download already queued, a
// new task is queued, or a file already at the destination is reported as finished. The level
// argument is ignored; the queue follows from the file's kind.
void ShareFile::getFile(QObject* receiver, const TransFileID& fileID, const QString& dstFile, int)
{
    zlog::FileTran.info("getFile, fileID:%s", fileID.toString().constData());
    if (!isBareTransferName(fileID.fileName)) {
        refuseName(receiver, fileID);
        return;
    }
    // One task serves all requesters of the same file. A second request adds its receiver and
    // nothing else: its dstFile is not looked at, so the file still goes to the destination of the
    // first request.
    if (DownTask* task = findDownTask(fileID).task) {
        if (task->receivers.count(receiver))
            zlog::FileTran.detail("getFile already exist, fileID:%s", fileID.toString().constData());
        else
            task->receivers.insert(receiver);
        return;
    }
    const QFileInfo dst(dstFile);
    if (!dst.exists()) {
        auto* task = new DownTask(fileID, dst.absoluteFilePath());
        task->receivers.insert(receiver);
        task->restoreState();
        // chooseBlock walks the queues from 0 to 2, so files of kind 0, placed in the last queue,
        // get ranges after those of other kinds.
        downQueues[fileID.kind == 0 ? 2 : 1].append(task);
        // Starting a running QTimer begins its interval anew, so several requests in quick
        // succession push the query back and can be collected together.
        infoTimer.start(fileTimings().infoDelayMs);
        wakeDownMonitor();
        return;
    }
    if (dst.isFile()) {
        touchFile(dst.absoluteFilePath());
        zlog::FileTran.info("dst filename already exist! name:%s", dstFile.toUtf8().constData());
        QCoreApplication::postEvent(receiver, new QFileFinishEvent(fileID, false, std::string(), 0, 0, -1));
        return;
    }
    zlog::FileTran.error("dst filename err! name:%s", dstFile.toUtf8().constData());
}

// Both choices rest on the numeric order of the states. With onlyNew, tasks not yet asked about
// are taken; without it, so are those whose answer is pending or may have been lost.
QList<DownTask*> ShareFile::collectDownTasks(bool onlyNew)
{
    QList<DownTask*> tasks;
    for (auto& queue : downQueues)
        for (DownTask* task : queue)
            if (onlyNew ? task->downState == DownTask::New : task->downState <= DownTask::Asking)
                tasks.append(task);
    return tasks;
}

// Puts all given tasks into one request to one server. The tasks turn to Asking here, and that
// state still passes the test in the loop, which is what lets askAllServers put the same tasks to
// the next server.
void ShareFile::askServer(const QList<DownTask*>& tasks, int svrId)
{
    if (tasks.isEmpty())
        return;
    FSConnInfo* info = connMgr.getConn(svrId);
    if (!info || !info->clientPrx)
        return;
    QList<TransFileID> ids;
    FileServer::QueryFileInfoRequestSeq requests;
    for (DownTask* task : tasks) {
        if (task->downState > DownTask::Asking)
            continue;
        ids.append(task->fileID);
        task->downState = DownTask::Asking;
        requests.push_back({task->fileID.ownerId, task->fileID.fileName.toStdString(),
                            static_cast<FileServer::FileType>(task->fileID.fileType())});
        zlog::FileTran.detail("fs(%d),begin_queryFileInfoMany... fileID:%s", svrId,
                              task->fileID.toString().constData());
    }
    // The cookie carries the ids rather than task pointers, since a task may be deleted before the
    // answer comes. It can hold no ids when all the tasks had moved past Asking, so the answer
    // handlers test for an empty list before they look at the first one.
    FilesCookiePtr cookie = new FilesCookie(ids, svrId, "begin_queryFileInfoMany");
    try {
        info->clientPrx->begin_queryFileInfoMany(
            requests,
            FileServer::newCallback_FSClient_queryFileInfoMany(
                &response, &FileCallResponse::queryFileInfoMany, &FileCallResponse::queryExcb),
            cookie);
    } catch (const Ice::Exception& ex) {
        // A call that fails at once takes the same road as one that fails later, so the tasks do
        // not stay in Asking for an answer that will not come.
        response.queryExcb(ex, cookie);
    }
}

void ShareFile::askAllServers(const QList<DownTask*>& tasks)
{
    for (const auto& [id, info] : connMgr.connections())
        if (info.clientPrx)
            askServer(tasks, id);
}

void ShareFile::slot_requsetFileInfo()
{
    askAllServers(collectDownTasks(true));
}

// Repeats the question for tasks still without figures, ten at most. The surplus is cut from the
// front: of 14 collected tasks the first 4 are dropped and the last 10 are asked about.
void ShareFile::slot_cycRequsetFileInfo()
{
    QList<DownTask*> tasks = collectDownTasks(false);
    while (tasks.size() > 10)
        tasks.removeFirst();
    askAllServers(tasks);
}

// Looks at the head of each queue and asks about the first one that is unpaused and still waiting,
// then stops. One call therefore asks about one file at most, which keeps the regular run from the
// monitor cheap.
void ShareFile::askFirstWaiting()
{
    for (auto& queue : downQueues) {
        if (queue.isEmpty())
            continue;
        DownTask* first = queue.first();
        if (!first->paused && first->downState <= DownTask::NotOnServer) {
            askAllServers({first});
            return;
        }
    }
}

// A notice that a file is complete prompts a question at once. A download already past Asking is
// unaffected, as askServer leaves it out of the request.
void ShareFile::slot_fileTransferFinished(short ownerId, QString fileName, FileServer::FileType fileType)
{
    zlog::FileTran.detail("slot_fileTransferFinished, ownerId:%d, name:%s, fileType:%d", ownerId,
                          fileName.toUtf8().constData(), int(fileType));
    if (fileType == FileServer::FT_SHARE_FILE)
        return;
    if (DownTask* task = findDownTask(TransFileID(ownerId, fileName, 1, 1)).task)
        askAllServers({task});
    else
        zlog::FileTran.detail("slot_fileTransferFinished, ownerId:%d, name:%s, not found in downlist!",
                              ownerId, fileName.toUtf8().constData());
}

// Handles the answers to both kinds of question, told apart by the direction of the first id. For
// downloads, the first server that reports a finished file with sound figures sets the task going;
// later answers are merely compared with what was adopted. Ids the answer does not mention go to
// QueryFileFailed.
void ShareFile::slot_queryFileInfoRsp(FileServer::UserFileInfoSeq fInfo, FilesCookiePtr c)
{
    if (!c->fileIDs.isEmpty() && c->fileIDs.first().direction == 0) {
        settleStoredUpload(fInfo, *c);
        return;
    }
    QList<TransFileID> remaining = c->fileIDs;
    int count = 0;
    for (const FileServer::UserFileInfo& r : fInfo) {
        DownTask* task = findDownTaskByName(r.ownerId, QString::fromStdString(r.fileName));
        if (!task)
            continue;
        remaining.removeAll(task->fileID);
        zlog::FileTran.detail(
            "fs(%d), slot_queryFileInfoRsp... downstate:%d, fstatus:%d, size:%lld, md5:%s, fileID:%s",
            c->svrId, task->downState, int(r.fstatus), static_cast<long long>(r.size), r.md5.c_str(),
            task->fileID.toString().constData());
        // Figures a server cannot mean are not taken: the task waits for a sound answer.
        if (r.size < 0 || r.srcSize < 0 || !isMd5Text(r.md5)) {
            zlog::FileTran.error("fs(%d), slot_queryFileInfoRsp bad figures! fileID:%s", c->svrId,
                                 task->fileID.toString().constData());
            // Only a task still in Asking is set back. Another server may have answered soundly in
            // the meantime, and its download must not be disturbed by this answer.
            if (task->downState == DownTask::Asking)
                task->downState = DownTask::NotOnServer;
            continue;
        }
        const QString md5 = QString::fromStdString(r.md5);
        // The task need not be in Asking: another server's "not here" may have moved it to
        // NotOnServer already, and this answer still starts it.
        if (r.fstatus == FileServer::FILE_FINISHED && task->downState < DownTask::Downloading) {
            // Equal sizes give kind 2, different ones kind 1: 700 stored bytes for a source of
            // 1000 make kind 1. The worker receives the kind with the restore job.
            const int kind = r.srcSize == r.size ? 2 : 1;
            task->adoptFileInfo(r.size, r.srcSize, kind, md5);
            const FileFolderSpace space =
                m_peers.folderSpace ? m_peers.folderSpace(transferFolder()) : FileFolderSpace{};
            // What a resumed download already holds is not counted again: a file of 100 MB with 60
            // MB present needs 40 MB free. Where the free space is unknown, the download is let
            // through.
            if (space.known && r.size - task->downSize > space.freeBytes) {
                zlog::FileTran.error("no room for the file! (need:%lld, free:%lld) fileID:%s",
                                     static_cast<long long>(r.size - task->downSize),
                                     static_cast<long long>(space.freeBytes),
                                     task->fileID.toString().constData());
                emit s_diskFull(space.mountPoint);
                // failDownload deletes the task, so nothing after it in this round of the loop may
                // use the pointer.
                failDownload(task, tr("Not enough disk space!"));
                continue;
            }
            task->downState = DownTask::Downloading;
            task->writeStateFile();
            ++count;
            if (r.size == 0) {
                // Nothing to fetch: the empty copy goes straight to the worker.
                QFile(task->tdFile).open(QIODevice::WriteOnly | QIODevice::Truncate);
                // The state leaves Downloading here, before the monitor runs below. No range would
                // ever be answered for an empty file, so the restore cannot wait for
                // slot_pullDataRsp to start it.
                startRestore(*task);
            }
        } else if (r.fstatus == FileServer::FILE_FINISHED) {
            if (task->fileSize != r.size || task->md5 != md5)
                zlog::FileTran.error(
                    "fs(%d), slot_queryFileInfoRsp ERR! size:%lld, md5:%s; size:%lld, md5:%s, fileID:%s",
                    c->svrId, static_cast<long long>(task->fileSize), task->md5.toUtf8().constData(),
                    static_cast<long long>(r.size), r.md5.c_str(), task->fileID.toString().constData());
        } else if (task->downState == DownTask::Asking) {
            task->downState = DownTask::NotOnServer;
            zlog::FileTran.detail("fs(%d), slot_queryFileInfoRsp... downstate:%d, fileID:%s", c->svrId,
                                  task->downState, task->fileID.toString().constData());
        }
    }
    QueryFileFailed(remaining, c->svrId);
    // Runs the monitor once after the whole answer is taken in, so that files started together
    // compete for the windows in queue order.
    if (count > 0)
        slot_DownTaskMonitor();
}

void ShareFile::slot_queryFileInfoExcb(FilesCookiePtr c)
{
    if (!c->fileIDs.isEmpty() && c->fileIDs.first().direction == 0) {
        // The check of a stored copy failed: the upload opens again, and the server
        // says once more what it holds.
        if (upRequest.fileID == c->fileIDs.first()) {
            // The check counts for the upload it was made for. If upRequest has moved on to
            // another file by now, the failure is dropped and the present upload goes on.
            if (UpTask* task = findUpTask(upRequest.fileID).task)
                reopenUpload(*task);
            upRequest.clear();
        }
        return;
    }
    QueryFileFailed(c->fileIDs, c->svrId);
}

// Tasks are looked up again by id because they may have been cancelled since the question went
// out. One that another server's answer has already moved on keeps its state.
void ShareFile::QueryFileFailed(const QList<TransFileID>& remaining, int svrId)
{
    for (const TransFileID& id : remaining) {
        DownTask* task = findDownTask(id).task;
        if (task && task->downState == DownTask::Asking) {
            task->downState = DownTask::NotOnServer;
            zlog::FileTran.detail("fs(%d), QueryFileFailed... downstate:%d, fileID:%s", svrId,
                                  task->downState, id.toString().constData());
        }
    }
}

// Finds the next range to fetch: queue by queue, and within a queue task by task, so a later file
// gets a range when the earlier ones have none to offer. False means that no unpaused task has
// anything left to hand out at the moment.
bool ShareFile::chooseBlock(BlockRequest& out)
{
    for (auto& queue : downQueues) {
        for (DownTask* task : queue) {
            if (task->downState < DownTask::Downloading || task->paused)
                continue;
            const DownBlock block = task->nextBlock(kMaxBlockBytes);
            if (block.len > 0) {
                out = {task->fileID, block.startPos, block.len, fileTick(), task->md5, 0};
                return true;
            }
            // An empty range is handed straight back, since no request will be sent whose answer
            // could settle it.
            if (block.len == 0)
                task->blockDone(block, 0);
        }
    }
    return false;
}

// Sends one range to one server. The range must already stand in that server's inFlight list,
// because takeAnswered looks for it there when the answer or the failure comes back through the
// cookie.
void ShareFile::requestBlock(const BlockRequest& request, int svrId)
{
    FSConnInfo* info = connMgr.getConn(svrId);
    if (!info || !info->clientPrx)
        return;
    FileServer::PullDataRequest pull;
    pull.ownerId = request.fileID.ownerId;
    pull.fileName = request.fileID.fileName.toStdString();
    pull.md5 = request.md5.toStdString();
    pull.fileType = static_cast<FileServer::FileType>(request.fileID.fileType());
    pull.startPos = request.startPos;
    pull.len = request.len;
    FileCookiePtr cookie =
        new FileCookie(request.fileID, request.startPos, request.len, svrId, "begin_pullData");
    zlog::FileTran.detail("fs(%d), begin_pullData... startPos:%lld, len:%lld, fileID:%s", svrId,
                          static_cast<long long>(request.startPos), static_cast<long long>(request.len),
                          request.fileID.toString().constData());
    try {
        info->clientPrx->begin_pullData(pull, Ice::newCallback(&response, &FileCallResponse::pullCompleted),
                                        cookie);
    } catch (const Ice::Exception& ex) {
        // An immediate failure is reported like a late one, so the range leaves the window and
        // goes back to its task in one place.
        response.pullExcb(ex, cookie);
    }
}

// Settling a range with 0 bytes marks nothing of it as fetched. If the download has been removed
// meanwhile, there is nothing to give back to.
void ShareFile::giveBack(const BlockRequest& request)
{
    if (DownTask* task = findDownTask(request.fileID).task)
        task->blockDone({request.startPos, request.len}, 0);
}

int ShareFile::outstandingBlocks() const
{
    int count = 0;
    for (const auto& [id, server] : pulls)
        count += static_cast<int>(server.inFlight.size());
    return count;
}

int ShareFile::outstandingBlocks(int svrId) const
{
    auto it = pulls.find(svrId);
    return it == pulls.end() ? 0 : static_cast<int>(it->second.inFlight.size());
}

// A range is matched by file, start and length, since answers need not come in the order of the
// requests. The byte count and the time since sending feed the server's window, which decides how
// many ranges it may have next; a failure is passed in as 0 bytes.
bool ShareFile::takeAnswered(const FileCookie& c, qint64 bytes)
{
    auto it = pulls.find(c.svrId);
    if (it == pulls.end())
        return false;
    std::deque<BlockRequest>& inFlight = it->second.inFlight;
    for (auto r = inFlight.begin(); r != inFlight.end(); ++r) {
        if (r->fileID == c.fileID && r->startPos == c.startPos && r->len == c.len) {
            it->second.window.onAnswer(bytes, r->sentUs, transferClockUs());
            inFlight.erase(r);
            return true;
        }
    }
    return false;
}

// Take servers A and B with limits of 2 and 1 and one long file. The first pass gives A the range
// at 0 and B the one at 40960; the second gives A the one at 81920 and skips B as full; the third
// sends nothing, which ends the loop.
void ShareFile::fillPullWindows()
{
    // One range per server in turn, so that neighbouring ranges go to different servers
    // and the file fills from its start.
    for (bool sent = true; sent;) {
        sent = false;
        for (const auto& [id, info] : connMgr.connections()) {
            if (!info.clientPrx)
                continue;
            ServerPulls& server = pulls[id];
            if (static_cast<int>(server.inFlight.size()) >= server.window.limit(kMaxBlockBytes))
                continue;
            BlockRequest request;
            if (!chooseBlock(request))
                return;
            request.sentTick = fileTick();
            request.sentUs = transferClockUs();
            // Entered before the call goes out, so that the range can be found however soon its
            // outcome is reported. Appending keeps the list in order of sending, which the monitor
            // relies on.
            server.inFlight.push_back(request);
            requestBlock(request, id);
            sent = true;
        }
    }
}

// The order matters: silent servers are dropped first, so that their ranges are free again when
// the windows of the others are filled. Waiting files are asked about last. The timer is then set
// for another round, or stopped when there is no work.
void ShareFile::slot_DownTaskMonitor()
{
    if (!loggedIn())
        return;
    const uint32_t now = fileTick();
    QList<int> silent;
    for (const auto& [id, server] : pulls) {
        if (server.inFlight.empty())
            continue;
        // The front range was sent first, so if it is not overdue, none behind it is. The unsigned
        // subtraction holds when the tick counter wraps: sent at 4294967290 and seen at 10 gives
        // 16.
        const BlockRequest& oldest = server.inFlight.front();
        if (now - oldest.sentTick > static_cast<uint32_t>(fileTimings().noAnswerMs)) {
            zlog::FileTran.warning("fs(%d), TaskMonitor, too long no response, blkstart:%lld, fileID:%s", id,
                                   static_cast<long long>(oldest.startPos),
                                   oldest.fileID.toString().constData());
            silent.append(id);
        }
    }
    // The ids are gathered first and the servers dropped afterwards, so that nothing a disconnect
    // sets off can change pulls while the loop above walks it.
    for (int id : silent)
        connMgr.disconnect(id);
    fillPullWindows();
    askFirstWaiting();
    // The login is tested again because the disconnects above may have taken the last server away.
    if (loggedIn() && hasDownWork())
        downMonitorTimer.start(fileTimings().monitorMs);
    else
        downMonitorTimer.stop();
}

bool ShareFile::hasDownWork() const
{
    for (const auto& queue : downQueues)
        if (!queue.isEmpty())
            return true;
    // Ranges in flight count as work even with empty queues: after a cancelled download the
    // monitor still has to notice a server that does not answer.
    for (const auto& [id, server] : pulls)
        if (!server.inFlight.empty())
            return true;
    return false;
}

// A running timer is left alone. Restarting it at every answer would put the check for silent
// servers off for as long as other servers kept answering.
void ShareFile::wakeDownMonitor()
{
    if (loggedIn() && !downMonitorTimer.isActive())
        downMonitorTimer.start(fileTimings().monitorMs);
}

// Hands a fully fetched file to the worker. The state changes first, so that a late answer no
// longer writes to the file, and the files are closed before the worker is given their names.
void ShareFile::startRestore(DownTask& task)
{
    task.downState = DownTask::Restoring;
    task.closeFiles();
    zlog::FileTran.detail("file download finished, begin uncompress! fileID:%s",
                          task.fileID.toString().constData());
    ComThread::UncmpressData job;
    job.fileID = task.fileID;
    job.kind = task.kind;
    job.fileSize = task.fileSize;
    job.origSize = task.origSize;
    job.md5 = task.md5;
    job.srcFile = task.tdFile;
    job.dstFile = task.dstFile;
    // Serial 0 goes to the worker when no part of the file was posted for hashing ahead.
    job.hashSerial = task.hashPosted > 0 ? task.hashSerial : 0;
    // Numbers start at 1 and grow with each job. The task keeps its own number, by which
    // restoredTask tells this job's result from that of an earlier job for the same file.
    job.job = task.restoreJob = ++lastRestoreJob;
    restoreDestinations[job.job] = task.dstFile;
    comThread.startUncompress(job);
}

// Puts the range back and brings the monitor forward to a short delay. The delay keeps a failing
// server from being asked again in the same instant, and the range may then go to another server.
void ShareFile::pullFailed(const FileCookie& c, bool countFailure)
{
    if (DownTask* task = findDownTask(c.fileID).task)
        task->blockDone({c.startPos, c.len}, 0);
    if (countFailure)
        connMgr.addFailure(c.svrId);
    downMonitorTimer.start(fileTimings().soonMs);
}

// An answer passes several gates before it is written: it must still stand in its server's window,
// have a usable length, and belong to a task that is downloading and still counts the range as in
// flight. Whatever fails these gates ends without touching the file.
void ShareFile::slot_pullDataRsp(PulledData data, FileCookiePtr c)
{
    zlog::FileTran.detail("fs(%d), slot_pullDataRsp... startPos:%lld, len:%lld, fileID:%s", c->svrId,
                          static_cast<long long>(c->startPos), static_cast<long long>(c->len),
                          c->fileID.toString().constData());
    const qint64 got = data.size();
    // An answer for a range given back meanwhile (its server was dropped) is not
    // written: the range may be another server's now, or the file with the worker.
    const bool ours = takeAnswered(*c, got);
    DownTask* task = ours ? findDownTask(c->fileID).task : nullptr;
    if (task && (got > c->len || (got == 0 && c->len > 0))) {
        // More than asked cannot be placed, and nothing is no progress: the server failed.
        zlog::FileTran.error("fs(%d), slot_pullDataRsp bad length:%lld (asked %lld), fileID:%s", c->svrId,
                             static_cast<long long>(got), static_cast<long long>(c->len),
                             c->fileID.toString().constData());
        pullFailed(*c, true);
        return;
    }
    // Even an answer that is no longer wanted shows that the server works, so its failure count is
    // cleared before the task is judged.
    connMgr.clearFailures(c->svrId);
    if (task && (task->downState != DownTask::Downloading || !task->inFlight({c->startPos, c->len})))
        task = nullptr;
    if (task) {
        // With hashing posted up to 1000000, a block at 900000 changes bytes below that mark. The
        // new serial separates later hashing from the earlier, and with hashPosted at 0 the
        // finished start is posted again from its beginning.
        if (c->startPos < task->hashPosted) {
            // Bytes the worker hashed already are written again: its hash no longer holds.
            task->hashSerial = DownTask::newHashSerial();
            task->hashPosted = 0;
        }
        if (task->writeBlock(data.data(), got, c->startPos)) {
            // Taken before blockDone, which changes downSize; the comparison below needs the
            // percentage from both sides of it.
            const int before = transferPercent(task->downSize, task->fileSize);
            // A short answer settles what came; the rest is fetched again.
            task->blockDone({c->startPos, c->len}, got);
            // The windows are topped up before this range's bookkeeping, so that the
            // servers work while the state is written; the state lists ranges in flight
            // as still to fetch, so it says the same either way. The monitor's own checks
            // keep their period.
            if (loggedIn()) {
                fillPullWindows();
                wakeDownMonitor();
            }
            task->writeStateFile();
            const int after = transferPercent(task->downSize, task->fileSize);
            // Many blocks of a large file leave the whole percentage unchanged, and receivers are
            // spared an event for those.
            if (after != before)
                postToAll<QFileProgressEvent>(task->receivers, task->fileID, after, false);
            // The state is tested again because fillPullWindows has run since the first test, and
            // a second restore job for the same task must not be started.
            if (task->allBlocksDone() && task->downState == DownTask::Downloading) {
                startRestore(*task);
                return;
            }
            // The worker hashes the finished start of the file meanwhile, so that the
            // check at the end reads only the rest.
            const qint64 prefix = task->donePrefix();
            // Hashing is posted once at least one more piece has been finished, up to the exact
            // end of the finished start. After posting up to 3.5 pieces, a start of 4.4 posts
            // nothing, while one of 4.6 posts up to 4.6.
            if (prefix - task->hashPosted >= ComThread::kPieceBytes) {
                comThread.hashAhead({task->hashSerial, task->tdFile, prefix});
                task->hashPosted = prefix;
            }
            return;
        } else {
            task->blockDone({c->startPos, c->len}, 0);
            // With the disk full the method leaves without running the monitor, since the range
            // would be fetched again at once and fail the same way. The next timed run tries it
            // again.
            if (checkDiskFull(transferFolder()))
                return;
        }
    }
    slot_DownTaskMonitor();
}

// The result and the signal are separate: every call at or below 10485760 free bytes returns true,
// while s_diskFull is emitted once per diskWarnMs at most. Unknown free space counts as not full.
bool ShareFile::checkDiskFull(const QString& folder)
{
    const FileFolderSpace space = m_peers.folderSpace ? m_peers.folderSpace(folder) : FileFolderSpace{};
    if (!space.known || space.freeBytes > kDiskLowBytes)
        return false;
    const uint32_t now = fileTick();
    // diskWarned covers the first warning, when lastDiskWarn holds no real time yet.
    if (!diskWarned || now - lastDiskWarn >= static_cast<uint32_t>(fileTimings().diskWarnMs)) {
        zlog::FileTran.detail("Usr disk space not enough! (%lld/%lld)",
                              static_cast<long long>(space.freeBytes >> 20),
                              static_cast<long long>(space.totalBytes >> 20));
        emit s_diskFull(space.mountPoint);
        lastDiskWarn = now;
        diskWarned = true;
    }
    return true;
}

// The range leaves the window first, whatever became of its task. A busy server is logged more
// quietly than other failures but counts as a failure all the same.
void ShareFile::slot_pullDataExcb(FileServer::FSExcept fsE, FileCookiePtr c)
{
    DownTask* task = takeAnswered(*c, 0) ? findDownTask(c->fileID).task : nullptr;
    if (!task) {
        // The range was given back earlier or its download is gone, so the server is not charged
        // with a failure. The monitor still runs soon, to use the place that may have come free.
        downMonitorTimer.start(fileTimings().soonMs);
        return;
    }
    zlog::FileTran.write(fsE.errCode == FileServer::FS_BUSY ? LogDetail : LogError,
                         "fs(%d), slot_pullDataExcb! errno:%d, errmsg:%s, fileID:%s", c->svrId, fsE.errCode,
                         fsE.errMsg.c_str(), c->fileID.toString().constData());
    pullFailed(*c, true);
}

// The job's destination is taken out of the map here, so one result can be settled once. Example:
// job 3 restores to a path, its download is cancelled and the file is asked for again. If the new
// task has the same path, it is returned with ownJob false; with another path the result is null.
DownTask* ShareFile::restoredTask(const TransFileID& fileID, quint64 job, bool& ownJob)
{
    const auto given = restoreDestinations.find(job);
    const QString dst = given == restoreDestinations.end() ? QString() : given->second;
    if (given != restoreDestinations.end())
        restoreDestinations.erase(given);
    DownTask* task = findDownTask(fileID).task;
    ownJob = task && task->restoreJob == job;
    if (!task || ownJob)
        return task;
    // The job of a download cancelled while the worker restored it: it restored into its
    // own destination, which a newer download of the same file shares or not.
    return !dst.isEmpty() && task->dstFile == dst ? task : nullptr;
}

void ShareFile::slot_uncompressSuccess(TransFileID fileID, quint64 job)
{
    zlog::FileTran.detail("slot_uncompressSuccess! fileID:%s", fileID.toString().constData());
    bool ownJob = false;
    DownTask* task = restoredTask(fileID, job, ownJob);
    if (!task)
        return;
    // A newer download to the same place finds the file there, as it would have at its
    // start had it come a moment later.
    task->downState = DownTask::Restored;
    task->removeStateFiles();
    // Without a login the notice cannot go out: the task then stays queued as Restored until
    // deliverHeldDownloads picks it up. Once the notice is posted, the task leaves its queue and
    // is deleted.
    if (notifyGetFileSuccess(*task)) {
        findDownTask(fileID).queue->removeOne(task);
        delete task;
    }
}

bool ShareFile::notifyGetFileSuccess(DownTask& task)
{
    if (!loggedIn())
        return false;
    postToAll<QFileFinishEvent>(task.receivers, task.fileID, false, std::string(), qint64(0), qint64(0), -1);
    zlog::FileTran.detail("notify getFile suceess! fileID:%s", task.fileID.toString().constData());
    return true;
}

// Delivers the downloads that were restored while no server was logged in. After a removal the
// index stays where it is, because the next task has moved into that place.
void ShareFile::deliverHeldDownloads()
{
    for (auto& queue : downQueues) {
        for (int i = 0; i < queue.size();) {
            DownTask* task = queue[i];
            if (task->downState == DownTask::Restored && notifyGetFileSuccess(*task)) {
                queue.removeAt(i);
                delete task;
            } else {
                ++i;
            }
        }
    }
}

// Takes ownership of the task and deletes it, so callers must not use it afterwards. The events
// are posted first, as their receivers and file id are read from the task.
void ShareFile::failDownload(DownTask* task, const QString& errInfo)
{
    postToAll<QFileFailEvent>(task->receivers, task->fileID, errInfo);
    Found<DownTask> found = findDownTask(task->fileID);
    if (found.queue)
        found.queue->removeOne(task);
    delete task;
}

void ShareFile::slot_uncompressFailed(TransFileID fileID, quint64 job)
{
    zlog::FileTran.error("slot_uncompressFailed! fileID:%s", fileID.toString().constData());
    bool ownJob = false;
    DownTask* task = restoredTask(fileID, job, ownJob);
    if (!task)
        return;
    if (!ownJob) {
        // A newer download to the same place took up the partial file that failed: it
        // starts over instead of failing alike. One that is being restored itself hears
        // of its own check.
        if (task->downState < DownTask::Restoring) {
            zlog::FileTran.info("partial file failed its check, starting over, fileID:%s",
                                fileID.toString().constData());
            // The pause is the user's choice and not part of the failed data, so it is carried
            // over the reset.
            const bool paused = task->paused;
            task->removeStateFiles();
            task->reset();
            task->paused = paused;
            // Started as in getFile, so that the servers are asked about the file again.
            infoTimer.start(fileTimings().infoDelayMs);
        }
        return;
    }
    // Resumed from its state, the same bytes would fail again at every later try.
    task->dropStateFile();
    failDownload(task, tr("Failed to extract the file!"));
}
