/*
 * Drives a document conversion through upload, request and polling until success, failure or
 * time-out. An entry in taskMap marks a conversion as alive: it starts with an empty task id, gets
 * the real one from the server's answer, and is removed at the end, so that late events and
 * answers find nothing and are dropped. One timer limits the current stage and another paces the
 * state queries. Ending paths remove the entry and stop the stage timer before they emit their
 * signal.
 */
#include "meeting/files/FileSvrCoverLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/files/FileConnectMgr.h"

namespace {

// Looks the connection up afresh for each send, because it may have been closed since the last
// one; null covers a missing module, manager, connection or client proxy alike.
FSConnInfo* coverConnection(CFileTransfer* transfer, int svrId)
{
    FileConnectMgr* mgr = transfer ? transfer->connectMgr() : nullptr;
    FSConnInfo* info = mgr ? mgr->getConn(svrId) : nullptr;
    return info && info->clientPrx ? info : nullptr;
}

} // namespace

FileSvrCoverPeers FileSvrCoverPeers::over(std::function<CFileTransfer*()> transfer,
                                          std::function<int()> meetId)
{
    FileSvrCoverPeers peers;
    peers.transfer = transfer;
    peers.meetId = std::move(meetId);
    // The lambda keeps its own copy of transfer, as it outlives this call. That is also why
    // transfer is copied above while meetId, needed once, is moved.
    peers.sendConvert = [transfer](int svrId, const DocConverter::DocConvertRequest& request,
                                   const FileCookiePtr& c, FileCallResponse& rsp) {
        FSConnInfo* info = coverConnection(transfer(), svrId);
        if (!info)
            return false;
        try {
            // The callback refers to rsp by address, so the response object must outlive the call;
            // the module's destructor waits for this reason.
            info->clientPrx->begin_convert(
                request,
                FileServer::newCallback_FSClient_convert(&rsp, &FileCallResponse::convert,
                                                         &FileCallResponse::convertExcb),
                c);
        } catch (const Ice::Exception& ex) {
            rsp.convertExcb(ex, c);
        }
        // True also after an exception, since that failure has been reported through rsp. False
        // means that nothing was sent and no answer will come.
        return true;
    };
    peers.sendTaskState = [transfer](int svrId, const std::string& taskId, const FileCookiePtr& c,
                                     FileCallResponse& rsp) {
        FSConnInfo* info = coverConnection(transfer(), svrId);
        if (!info)
            return false;
        try {
            info->clientPrx->begin_convertTaskState(
                taskId,
                FileServer::newCallback_FSClient_convertTaskState(&rsp, &FileCallResponse::convertTaskState,
                                                                  &FileCallResponse::convertTaskStateExcb),
                c);
        } catch (const Ice::Exception& ex) {
            rsp.convertTaskStateExcb(ex, c);
        }
        return true;
    };
    peers.clock = &systemCoverClock();
    return peers;
}

FileSvrCoverPeers FileSvrCoverPeers::program()
{
    // Both functions find their module at each call; without a login module the meeting id is 0.
    return over([] { return moduleAs<CFileTransfer>(MODULE_FILE_TRANSFER); },
                [] {
                    auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
                    return login ? login->getMeetID() : 0;
                });
}

CModelBase* FileSvrCoverLib::instance()
{
    static FileSvrCoverLib* module = new FileSvrCoverLib(FileSvrCoverPeers::program());
    return module;
}

FileSvrCoverLib::FileSvrCoverLib(FileSvrCoverPeers peers) : m_peers(std::move(peers))
{
    qRegisterMetaType<FileSvrCover::COVER_INFO>("FileSvrCover::COVER_INFO");
    // The fallback must be in place before makeTimer is called through the pointer just below.
    if (!m_peers.clock)
        m_peers.clock = &systemCoverClock();
    overTimer = m_peers.clock->makeTimer([this] { slot_overTime(); });
    monitorTimer = m_peers.clock->makeTimer([this] { slot_TaskMonitor(); });
    connect(&response, &FileCallResponse::s_convertRsp, this, &FileSvrCoverLib::slot_convertRsp);
    connect(&response, &FileCallResponse::s_convertExcb, this, &FileSvrCoverLib::slot_convertExcb);
    connect(&response, &FileCallResponse::s_convertTaskStateRsp, this,
            &FileSvrCoverLib::slot_convertTaskStateRsp);
    connect(&response, &FileCallResponse::s_convertTaskStateEx, this,
            &FileSvrCoverLib::slot_convertTaskStateEx);
}

FileSvrCoverLib::~FileSvrCoverLib()
{
    // The timers stop first, so that no new query starts while the wait runs. The wait is needed
    // because response is a member and pending calls still refer to it; it lasts 2 seconds at
    // most.
    overTimer->stop();
    monitorTimer->stop();
    waitForPendingCalls(response, 2000);
}

std::string FileSvrCoverLib::taskIdOf(const TransFileID& fileID) const
{
    auto it = taskMap.find(fileID);
    return it == taskMap.end() ? std::string() : it->second;
}

void FileSvrCoverLib::coverFile(const TransFileID& fileID, const QString& srcFile,
                                const DocConverter::ParamDict& params)
{
    zlog::FileCover.info("Start server coverFile(fileID:%s)", fileID.toString().constData());
    if (CFileTransfer* transfer = m_peers.transfer())
        transfer->sendFile(this, fileID, srcFile, 0);
    // Started even without a transfer module: the conversion then ends with the overtime failure
    // after 30 seconds instead of staying silent.
    overTimer->start(kUploadStallMs);
    // The empty id means that no task exists yet; sendQuery skips such an entry. Posted upload
    // events are handled after this method returns, when the entry is there.
    taskMap[fileID] = std::string();
    // Kept until the upload is finished, because only then is the conversion request built.
    convertParams = params;
}

void FileSvrCoverLib::cancelCoverFile(const TransFileID& fileID)
{
    zlog::FileCover.info("Cancel server coverFile(fileID:%s)", fileID.toString().constData());
    if (CFileTransfer* transfer = m_peers.transfer())
        transfer->cancelFile(this, fileID);
    // Cancelling emits no signal. Answers still on their way find no entry and are ignored.
    failCount = 0;
    overTimer->stop();
    monitorTimer->stop();
    taskMap.erase(fileID);
}

// An extra query outside the poll rhythm: it leaves queryPending and lastQueryTick alone, but its
// answer passes through the same slots as a polled one.
void FileSvrCoverLib::queryTaskState(const TransFileID& fileID)
{
    auto it = taskMap.find(fileID);
    if (it != taskMap.end())
        sendQuery(it->first, it->second);
}

void FileSvrCoverLib::customEvent(QEvent* e)
{
    // The event type decides the cast, so each type number must be used only with its own event
    // class.
    if (e->type() == kFileProgressEventType) {
        auto* p = static_cast<QFileProgressEvent*>(e);
        onUploadProgress(p->fileID, p->percent);
    } else if (e->type() == kFileFailEventType) {
        auto* f = static_cast<QFileFailEvent*>(e);
        onUploadFailed(f->fileID, f->errInfo);
    } else if (e->type() == kFileFinishEventType) {
        auto* f = static_cast<QFileFinishEvent*>(e);
        onUploadFinished(f->fileID, f->md5, f->srcSize, f->size, f->svrId);
    } else {
        FileSvrCover::customEvent(e);
    }
}

void FileSvrCoverLib::onUploadProgress(const TransFileID& fileID, int percent)
{
    if (!taskMap.count(fileID))
        return;
    // Each progress event grants another 30 seconds: with events at 0, 25 and 50 seconds the
    // upload goes on, and silence after that ends it at 80.
    overTimer->start(kUploadStallMs);
    emit s_coverStateChange(COVER_INFO{CoverUploading, percent});
}

void FileSvrCoverLib::onUploadFailed(const TransFileID& fileID, const QString& errInfo)
{
    if (!taskMap.count(fileID))
        return;
    const QString text = errInfo.isEmpty() ? tr("Failed to upload file!") : errInfo;
    overTimer->stop();
    taskMap.erase(fileID);
    zlog::FileCover.error("Server coverFile, Failed to upload file(%s)!", fileID.toString().constData());
    emit s_coverfailed(text);
}

void FileSvrCoverLib::onUploadFinished(const TransFileID& fileID, const std::string& md5, qint64 srcSize,
                                       qint64 size, int finishSvrId)
{
    if (!taskMap.count(fileID))
        return;
    // The limit changes from the upload's 30 seconds to 120 seconds for getting the request
    // answered.
    overTimer->start(kStageMs);
    DocConverter::DocConvertRequest request;
    request.meetId = m_peers.meetId ? m_peers.meetId() : 0;
    request.ownerId = fileID.ownerId;
    request.fileName = fileID.fileName.toStdString();
    request.md5 = md5;
    request.fileType = FileServer::FileType(1);
    // fileSize is the size reported for the finished upload, origSize that of the source file; the
    // two are passed separately and must not be swapped.
    request.fileSize = size;
    request.origSize = srcSize;
    request.params = convertParams;
    zlog::FileCover.info("coverFile fileID:%s, md5:%s", fileID.toString().constData(), md5.c_str());
    // Remembered for the polls, which must go to the same server as the request.
    svrId = finishSvrId;
    // Only the server that stored the upload can convert it; when it is gone the stage's
    // time-out ends the conversion.
    FileCookiePtr cookie = new FileCookie(fileID, 0, 0, svrId, "begin_convert");
    if (m_peers.sendConvert && m_peers.sendConvert(svrId, request, cookie, response))
        zlog::FileCover.detail("coverFile proxyID:%d", svrId);
    emit s_coverStateChange(COVER_INFO{CoverRequested, 0});
}

void FileSvrCoverLib::slot_convertRsp(std::string taskId, FileCookiePtr c)
{
    auto it = taskMap.find(c->fileID);
    // A conversion cancelled or timed out while its request was under way stays ended:
    // the server has no cancel, so its task runs on unobserved.
    if (it == taskMap.end()) {
        zlog::FileCover.info("coverFileRsp for an ended conversion ignored, fileID:%s, taskID:%s",
                             c->fileID.toString().constData(), taskId.c_str());
        return;
    }
    it->second = taskId;
    // Forget the state of an earlier conversion; otherwise an equal first state would be taken for
    // no change and its signal and time limit skipped.
    lastTaskState = 0;
    overTimer->start(kConvertingMs);
    failCount = 0;
    // Lets the first timer firing, 2 seconds from now, send a query although no query has been
    // answered yet.
    queryPending = true;
    monitorTimer->start(kPollMs);
    zlog::FileCover.info("coverFileRsp fileID:%s, taskID:%s", c->fileID.toString().constData(),
                         taskId.c_str());
}

// Without a task id there is nothing to poll, so a failed request ends the conversion at once,
// with no retry.
void FileSvrCoverLib::slot_convertExcb(FileCookiePtr c)
{
    if (!taskMap.count(c->fileID))
        return;
    overTimer->stop();
    taskMap.erase(c->fileID);
    emit s_coverfailed(tr("Conversion failed!"));
}

void FileSvrCoverLib::sendQuery(const TransFileID& fileID, const std::string& taskId)
{
    if (taskId.empty() || !m_peers.sendTaskState)
        return;
    FileCookiePtr cookie = new FileCookie(fileID, 0, 0, svrId, "begin_convertTaskState");
    m_peers.sendTaskState(svrId, taskId, cookie, response);
}

// Sends only if the previous query has been answered or has failed, so a slow server does not
// collect a queue of polls.
void FileSvrCoverLib::slot_TaskMonitor()
{
    if (!queryPending)
        return;
    for (const auto& [fileID, taskId] : taskMap)
        sendQuery(fileID, taskId);
    queryPending = false;
    lastQueryTick = m_peers.clock->tick();
}

// Called for every answer or tolerated failure. With a query at tick 10000, an answer at 10300
// waits for the next timer firing, while one at 12500 is 2500 ms late, over the 2000 allowed, so
// the next query goes out at once and the timer restarts from there.
void FileSvrCoverLib::rearmPoll()
{
    queryPending = true;
    // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFF00 to 0x00000A00
    // it gives 2816.
    if (uint32_t(m_peers.clock->tick() - lastQueryTick) > uint32_t(kPollMs)) {
        monitorTimer->start(kPollMs);
        slot_TaskMonitor();
    }
}

void FileSvrCoverLib::slot_convertTaskStateRsp(DocConverter::TaskState taskState,
                                               DocConverter::DocConvertResponse rslt, FileCookiePtr c)
{
    auto it = taskMap.find(c->fileID);
    if (it == taskMap.end())
        return;
    // Only failures in a row count, so one good answer clears them.
    failCount = 0;
    rearmPoll();
    const int state = int(taskState);
    const QByteArray id = c->fileID.toString();
    // An unchanged state does not restart the stage timer: the limit covers the whole time spent
    // in one state, not the gap between answers. A task converting for over 180 seconds is ended
    // even if each poll succeeds.
    if (state == lastTaskState) {
        zlog::FileCover.info("Convert file(ID:%s) state at %d.", id.constData(), state);
        return;
    }
    zlog::FileCover.info("Convert file(ID:%s) state Change from %d to %d.", id.constData(), lastTaskState,
                         state);
    lastTaskState = state;
    switch (taskState) {
    case DocConverter::TaskIdle:
        break;
    case DocConverter::TaskWaiting:
    case DocConverter::TaskCompleting:
        overTimer->start(kStageMs);
        break;
    case DocConverter::TaskConverting:
        overTimer->start(kConvertingMs);
        emit s_coverStateChange(COVER_INFO{CoverConverting, 0});
        break;
    case DocConverter::TaskFinished:
        // The entry and timers go before the signal, so a listener may start the next conversion
        // from its slot without having it undone here.
        taskMap.erase(it);
        overTimer->stop();
        monitorTimer->stop();
        zlog::FileCover.info("Convert file(ID:%s) Success! It has %d pages.", id.constData(),
                             int(rslt.fileList.size()));
        emit s_coverSuccess(rslt);
        break;
    }
}

// Returns an owned byte array, which keeps the text alive while a log call reads its constData().
QByteArray FileSvrCoverLib::taskIdText(const FileCookiePtr& c) const
{
    return QByteArray::fromStdString(taskIdOf(c->fileID));
}

void FileSvrCoverLib::endAll()
{
    taskMap.clear();
    overTimer->stop();
    monitorTimer->stop();
}

void FileSvrCoverLib::slot_convertTaskStateEx(int errType, int errNo, std::string errMsg, FileCookiePtr c)
{
    if (!taskMap.count(c->fileID))
        return;
    const QByteArray id = c->fileID.toString();
    // Read while the entry still exists; after endAll() the lookup would give an empty text.
    const QByteArray task = taskIdText(c);
    // Type 0 is the converter's own error and final, so its number is passed on at once. Other
    // types are failures of the query and may pass.
    if (errType == 0) {
        zlog::FileCover.error("DocConversionException svrId:%d, fileId:%s, taskId:%s, errno:%d, errmsg:%s",
                              c->svrId, id.constData(), task.constData(), errNo, errMsg.c_str());
        endAll();
        emit s_coverfailed(errNo);
        return;
    }
    if (errType == 1)
        zlog::FileCover.error("FSExcept svrId:%d, fileId:%s, taskId:%s, errno:%d, errmsg:%s", c->svrId,
                              id.constData(), task.constData(), errNo, errMsg.c_str());
    else
        zlog::FileCover.error("convertTaskState svrId:%d, fileId:%s, taskId:%s", c->svrId, id.constData(),
                              task.constData());
    // The third failure in a row gives up with -1. Two failures, a good answer and another failure
    // leave the count at 1, and polling goes on.
    if (++failCount >= kMaxQueryFailures) {
        failCount = 0;
        endAll();
        emit s_coverfailed(-1);
        return;
    }
    rearmPoll();
}

// Reached when the current stage outlasts its limit: 30 seconds without upload progress, 120 for
// the request, waiting and completing, 180 for converting.
void FileSvrCoverLib::slot_overTime()
{
    // Logged first, because endAll() clears the ids. The stage timer is shared, so its expiry ends
    // all entries together.
    for (const auto& [fileID, taskId] : taskMap)
        zlog::FileCover.error("FileSvrCover OverTime! fileID:%s, taskID:%s", fileID.toString().constData(),
                              taskId.c_str());
    endAll();
    emit s_coverfailed(tr("Conversion OverTime!"));
}
