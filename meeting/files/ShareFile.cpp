/*
 * Carries shared files up and down: tasks wait in per-level queues, one set for each direction,
 * and two monitor slots run when a timer fires, a server connects or a task is paused or resumed.
 * Answers to Ice calls come back as signals of response, compression results as signals of
 * comThread, and server changes from connMgr. upRequest and pulls record what is outstanding, so
 * that a lost connection can reopen the upload and give back its ranges. reInit sets the servers,
 * slot_loginSuccess starts connections and monitors, and lineOff stops them.
 */
#include "meeting/files/ShareFile.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/FileTransNotify.h"
#include "meeting/core/modules/FileTransferEvents.h"
#include "meeting/core/settings/AppDataSaveFile.h"

#include <QCoreApplication>

// Built on the first call and kept through a plain pointer, so the destructor does not run for
// this instance at exit; unInit does the stopping.
CModelBase* ShareFile::instance()
{
    static ShareFile* module = new ShareFile(FilePeers::program());
    return module;
}

// connMgr is given the member m_peers, because the argument has been moved from by then.
ShareFile::ShareFile(FilePeers peers) : m_peers(std::move(peers)), connMgr(m_peers)
{
    // Qt can queue these types from an Ice thread to the GUI thread only once they are registered
    // under the names the signals use.
    qRegisterMetaType<FileServer::UserFileSeq>("FileServer::UserFileSeq");
    qRegisterMetaType<FileServer::StatResponse>("FileServer::StatResponse");

    CAppDataSaveFile* settings = getAppDataSaveFile();
    // A missing settings object and a stored value of zero or less both give the default, so the
    // limits and the growth rate start from a positive stored value or a constant.
    auto setting = [settings](int id, int def) {
        const int value = settings ? settings->getInt(id, 0) : 0;
        return value > 0 ? value : def;
    };
    upperLimit = setting(AppData::upperLimit, kDefaultUpperLimit);
    lowerLimit = setting(AppData::lowerLimit, kDefaultLowerLimit);
    growRate = setting(AppData::growRate, kDefaultGrowRate);
    blockSize = lowerLimit;

    comThread.start(QThread::InheritPriority);

    connect(&comThread, &ComThread::s_compressSuccess, this, &ShareFile::slot_compressSuccess);
    connect(&comThread, &ComThread::s_compressFailed, this, &ShareFile::slot_compressFailed);
    connect(&comThread, &ComThread::s_uncompressSuccess, this, &ShareFile::slot_uncompressSuccess);
    connect(&comThread, &ComThread::s_uncompressFailed, this, &ShareFile::slot_uncompressFailed);
    if (CLoginMgr* login = m_peers.login ? m_peers.login() : nullptr) {
        connect(login, &CLoginMgr::s_netState, this, &ShareFile::slot_netState);
        connect(login, &CLoginMgr::s_loginSuccess, this, &ShareFile::slot_loginSuccess);
    }
    // Each start gives one run, so a monitor goes on only if something starts its timer again.
    upMonitorTimer.setSingleShot(true);
    downMonitorTimer.setSingleShot(true);
    connect(&upMonitorTimer, &QTimer::timeout, this, &ShareFile::slot_UpTaskMonitor);
    connect(&downMonitorTimer, &QTimer::timeout, this, &ShareFile::slot_DownTaskMonitor);
    connect(&speedTimer, &QTimer::timeout, this, &ShareFile::slot_updateSpeed);
    connect(&connMgr, &FileConnectMgr::s_connected, this, &ShareFile::slot_connected);
    connect(&connMgr, &FileConnectMgr::s_disConnected, this, &ShareFile::slot_disconnected);
    connect(&response, &FileCallResponse::s_socketErr, this, &ShareFile::slot_connErr);
    connect(&response, &FileCallResponse::s_list, this, &ShareFile::slot_list);
    connect(&response, &FileCallResponse::s_stat, this, &ShareFile::slot_stat);
    connect(&response, &FileCallResponse::s_beginPushPsp, this, &ShareFile::slot_beginPushPsp);
    connect(&response, &FileCallResponse::s_pushDataRsp, this, &ShareFile::slot_pushDataRsp);
    connect(&response, &FileCallResponse::s_endPushRsp, this, &ShareFile::slot_endPushRsp);
    connect(&response, &FileCallResponse::s_pushGenericExcb, this, &ShareFile::slot_pushGenericExcb);
    connect(&response, &FileCallResponse::s_cancelPushRsp, this, &ShareFile::slot_cancelPushRsp);
    connect(&response, &FileCallResponse::s_pullDataRsp, this, &ShareFile::slot_pullDataRsp);
    connect(&response, &FileCallResponse::s_pullDataExcb, this, &ShareFile::slot_pullDataExcb);
    connect(&response, &FileCallResponse::s_queryFileInfoRsp, this, &ShareFile::slot_queryFileInfoRsp);
    connect(&response, &FileCallResponse::s_queryFileInfoExcb, this, &ShareFile::slot_queryFileInfoExcb);
    connect(&response, &FileCallResponse::s_delFileRsp, this, &ShareFile::slot_delFileRsp);

    infoTimer.setSingleShot(true);
    connect(&infoTimer, &QTimer::timeout, this, &ShareFile::slot_requsetFileInfo);
    connect(&cycInfoTimer, &QTimer::timeout, this, &ShareFile::slot_cycRequsetFileInfo);
    cycInfoTimer.start(fileTimings().cycInfoMs);
}

ShareFile::~ShareFile()
{
    comThread.stop();
    connMgr.stop();
    // Ice still refers to response while calls are pending, so they get up to 5 seconds to finish
    // before the members go. The connections are stopped first, and the tasks are deleted last.
    waitForPendingCalls(response, 5000);
    for (auto& queue : upQueues)
        qDeleteAll(queue);
    for (auto& queue : downQueues)
        qDeleteAll(queue);
}

bool ShareFile::loggedIn() const
{
    return m_peers.loginState && m_peers.loginState() == CLoginMgr::LoggedIn;
}

void ShareFile::refuseName(QObject* receiver, const TransFileID& fileID)
{
    zlog::FileTran.error("refused file name, fileID:%s", fileID.toString().constData());
    // Posted, not called directly: the receiver handles it later from its event loop, and Qt then
    // owns and deletes the event.
    if (receiver)
        QCoreApplication::postEvent(
            receiver,
            new QFileFailEvent(fileID, QCoreApplication::translate("ShareFile", "Invalid file name!")));
}

bool ShareFile::reInit(const Conference::LoginResponse& response)
{
    if (FileTransNotify* notifier = m_peers.notifier ? m_peers.notifier() : nullptr) {
        // reInit can run again without a lineOff in between; a plain connect would then call the
        // slots twice for each notice.
        connect(notifier, &FileTransNotify::s_fileTransferFinished, this,
                &ShareFile::slot_fileTransferFinished, Qt::UniqueConnection);
        connect(notifier, &FileTransNotify::s_endpointChanged, this, &ShareFile::slot_endpointChanged,
                Qt::UniqueConnection);
    }
    connMgr.setServers(response.fileServers);
    return true;
}

// Ends the activity but leaves the tasks in their queues. The notifier's signals stay cut off
// until the next reInit connects them again.
void ShareFile::lineOff(int)
{
    upMonitorTimer.stop();
    downMonitorTimer.stop();
    speedTimer.stop();
    connMgr.stop();
    if (FileTransNotify* notifier = m_peers.notifier ? m_peers.notifier() : nullptr)
        QObject::disconnect(notifier, nullptr, this, nullptr);
}

void ShareFile::unInit()
{
    lineOff(0);
    comThread.stop();
}

// Gives the queue along with the task, so that a caller can unlink or move it without a second
// search; both are null when nothing matches.
ShareFile::Found<UpTask> ShareFile::findUpTask(const TransFileID& fileID)
{
    for (auto& queue : upQueues)
        for (UpTask* task : queue)
            if (task->fileID == fileID)
                return {task, &queue};
    return {};
}

ShareFile::Found<DownTask> ShareFile::findDownTask(const TransFileID& fileID)
{
    for (auto& queue : downQueues)
        for (DownTask* task : queue)
            if (task->fileID == fileID)
                return {task, &queue};
    return {};
}

DownTask* ShareFile::findDownTaskByName(short ownerId, const QString& fileName)
{
    for (auto& queue : downQueues)
        for (DownTask* task : queue)
            if (task->fileID.ownerId == ownerId && task->fileID.fileName == fileName)
                return task;
    return nullptr;
}

void ShareFile::slot_connErr(int id)
{
    // Nothing is cleaned up here: the ranges are given back in slot_disconnected, when connMgr
    // reports the server gone.
    connMgr.disconnect(id);
}

void ShareFile::slot_connected(int id)
{
    // The new server is asked about the downloads before the monitors look for work.
    askServer(collectDownTasks(false), id);
    slot_UpTaskMonitor();
    slot_DownTaskMonitor();
}

void ShareFile::slot_disconnected(int id)
{
    // A server gone from the list gives its ranges back all the same.
    if (FSConnInfo* info = connMgr.getConn(id))
        zlog::FileTran.detail("fs(%d), proxy disconnected! name:%s", id, info->proxy.c_str());
    if (upRequest.svrId == id) {
        // The blocks in flight may or may not have been stored: the upload opens again
        // and the server says where its copy ends.
        if (UpTask* task = findUpTask(upRequest.fileID).task)
            reopenUpload(*task);
        upRequest.clear();
    }
    std::deque<BlockRequest> lost;
    auto it = pulls.find(id);
    if (it != pulls.end()) {
        // The ranges are moved out first, since erasing the entry destroys its list; giveBack then
        // runs with the server no longer in pulls.
        lost.swap(it->second.inFlight);
        pulls.erase(it);
    }
    for (const BlockRequest& request : lost) {
        // A range whose download was cancelled meanwhile has no task left to return to.
        if (request.len <= 0 || !findDownTask(request.fileID).task)
            continue;
        giveBack(request);
        zlog::FileTran.detail("fs(%d),blk download failed! fileID:%s, blk:%lld,%lld", id,
                              request.fileID.toString().constData(), static_cast<long long>(request.startPos),
                              static_cast<long long>(request.len));
    }
}

void ShareFile::slot_endpointChanged(Conference::FileServerSeq servers)
{
    zlog::FileTran.info("slot_endpointChanged!");
    connMgr.setServers(servers);
}

// Only level 10 lets blocks grow; any other drops them to lowerLimit at once. A running timer is
// left alone, as starting it again would put off the next step with each report.
void ShareFile::slot_netState(int level)
{
    if (level != 10) {
        blockSize = lowerLimit;
        speedTimer.stop();
        return;
    }
    if (blockSize != upperLimit && !speedTimer.isActive())
        speedTimer.start(fileTimings().speedMs);
}

void ShareFile::slot_updateSpeed()
{
    // Growth stops short of the limit rather than being cut to it: from 100 in steps of 60 with a
    // limit of 250, the size goes 160, 220, and stays there because 280 is too much. A step that
    // lands exactly on the limit is taken.
    if (blockSize + growRate > upperLimit) {
        speedTimer.stop();
        return;
    }
    blockSize += growRate;
}

void ShareFile::slot_loginSuccess()
{
    // Connections are started first; a server that connects before monitorMs has passed runs both
    // monitors early through slot_connected.
    connMgr.start();
    deliverHeldDownloads();
    upMonitorTimer.start(fileTimings().monitorMs);
    downMonitorTimer.start(fileTimings().monitorMs);
}

// Several receivers can share one task, so a cancel only takes this receiver off, and the task
// ends when none is left.
void ShareFile::cancelFile(QObject* receiver, const TransFileID& fileID)
{
    zlog::FileTran.info("cancelFile, fileID:%s", fileID.toString().constData());
    if (fileID.direction == 1) {
        Found<DownTask> found = findDownTask(fileID);
        if (!found.task)
            return;
        found.task->receivers.erase(receiver);
        if (!found.task->receivers.empty())
            return;
        // The queue holds plain pointers, so the task is unlinked before it is deleted.
        found.queue->removeOne(found.task);
        delete found.task;
        zlog::FileTran.detail("cancel download File successed, fileID:%s", fileID.toString().constData());
        // Starting the timer again replaces a longer wait, so the next download need not wait out
        // the normal period.
        downMonitorTimer.start(fileTimings().soonMs);
        return;
    }
    Found<UpTask> found = findUpTask(fileID);
    if (!found.task)
        return;
    found.task->receivers.erase(receiver);
    if (!found.task->receivers.empty())
        return;
    UpTask* task = found.task;
    // Without a server and a push id there is no upload to name to a server, and the cancel stays
    // local.
    if (task->svrId >= 0 && !task->pushId.empty()) {
        FSConnInfo* info = connMgr.getConn(task->svrId);
        if (info && info->clientPrx) {
            FileCookiePtr cookie = new FileCookie(task->fileID, 0, 0, task->svrId, "begin_cancelPush");
            try {
                info->clientPrx->begin_cancelPush(
                    task->pushId,
                    FileServer::newCallback_FSClient_cancelPush(&response, &FileCallResponse::cancelPush,
                                                                &FileCallResponse::fileCommonExcb),
                    cookie);
            } catch (const Ice::Exception& ex) {
                response.fileCommonExcb(ex, cookie);
            }
        }
    }
    // Done after the request, which still reads the task's server and push id. The task goes
    // whether or not the server could be told.
    removeUpTask(fileID, true);
    zlog::FileTran.detail("cancel upload File successed, fileID:%s", fileID.toString().constData());
    upMonitorTimer.start(fileTimings().soonMs);
}

// The monitor runs at once for a pause as well as a resume, so the change does not wait for the
// timer. A direction other than 0 or 1 changes nothing.
void ShareFile::setFileTranPause(const TransFileID& fileID, bool pause)
{
    zlog::FileTran.info("setFileTranPause(%d), fileID:%s", pause ? 1 : 0, fileID.toString().constData());
    if (fileID.direction == 0) {
        if (UpTask* task = findUpTask(fileID).task) {
            task->paused = pause;
            slot_UpTaskMonitor();
        }
    } else if (fileID.direction == 1) {
        if (DownTask* task = findDownTask(fileID).task) {
            task->paused = pause;
            slot_DownTaskMonitor();
        }
    }
}

void ShareFile::setFileLevel(const TransFileID& fileID, int level)
{
    // Checked before the cast below: -1 as a size_t would be a huge index.
    if (level > 2 || level < 0)
        return;
    zlog::FileTran.info("setFileLevel(%d) fileID:%s", level, fileID.toString().constData());
    if (fileID.direction == 0) {
        Found<UpTask> found = findUpTask(fileID);
        QList<UpTask*>& target = upQueues[static_cast<size_t>(level)];
        // A task already at this level keeps its place; moving it would put it behind the others.
        // A changed level puts it at the end of its new queue, and takes effect when the monitor
        // next runs.
        if (!found.task || found.queue == &target)
            return;
        found.queue->removeOne(found.task);
        target.append(found.task);
    } else if (fileID.direction == 1) {
        Found<DownTask> found = findDownTask(fileID);
        QList<DownTask*>& target = downQueues[static_cast<size_t>(level)];
        if (!found.task || found.queue == &target)
            return;
        found.queue->removeOne(found.task);
        target.append(found.task);
    }
}
