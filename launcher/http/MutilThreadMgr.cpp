/*
 * Transfers one file over connections to several servers, driven by a message loop. The
 * connections report by posting messages, and OnUsrMsg and OnTimer do the work on the shared
 * state: the file, the main connection and the refusal counts. A dispatch timer first lets the
 * idle servers compete for the whole file; the first accepted head makes its connection the main
 * one, and the others may then fetch blocks beside it. Completion, failure, stall and cancel all
 * post MsgStop, after which a second timer waits for the connections to end before the thread
 * stops. SetSverInfo has to come before Start, while no transfer runs.
 */
#include "launcher/http/MutilThreadMgr.h"

#include "launcher/LauncherLog.h"
#include "launcher/update/UpdateItems.h"
#include "platform/IniFile.h"
#include "platform/ProxyConfigText.h"

#include <algorithm>

// Carries an answer's head to the loop. The head is copied, so it does not depend on the
// connection's later state, while the connection is a bare pointer: connections are destroyed only
// when the thread is idle or has been waited for. The status travels as the message's second
// value.
class CMutilThreadMgr::HeadMsg : public CMsg {
  public:
    HeadMsg(CHttpUpDownConnection* conn, int status, const SHttpHeadInfo& head)
        : CMsg(MsgHead, 0, status), connection(conn), info(head)
    {
    }
    CHttpUpDownConnection* connection;
    SHttpHeadInfo info;
};

// Owns the received bytes, which are moved in here and moved on to the file, so a body piece is
// not copied on its way through the queue. The second value is the piece's position in the file.
class CMutilThreadMgr::DataMsg : public CMsg {
  public:
    DataMsg(CHttpUpDownConnection* conn, int position, std::string&& bytes)
        : CMsg(MsgData, 0, position), connection(conn), data(std::move(bytes))
    {
    }
    CHttpUpDownConnection* connection;
    std::string data;
};

namespace {

class ConnMsg : public CMsg {
  public:
    ConnMsg(int id, CHttpUpDownConnection* conn, int value) : CMsg(id, 0, value), connection(conn) {}
    CHttpUpDownConnection* connection;
};

} // namespace

// Sets the user's proxy on the session and returns it as "host:port". An empty result means that
// no proxy is reported to the connections, whether none is configured, its text cannot be parsed
// or setting it failed.
std::string applyProxyConfig(ZT_WinHttpSession& session, const std::string& programDir)
{
    char value[2048] = {};
    platform::IniFile(joinPath(programDir, "UserCfg.ini"))
        .readString("CFG", "cfgProxy", "", value, sizeof value);
    ProxyConfig config;
    const int result = parseProxyConfigText(value, config);
    if (result != 0) {
        logDownLoadWarn("Get proxycfg faild(%d), connect directly!", result);
        return std::string();
    }
    if (!((config.type == 1 && !config.host.empty()) || config.type == 2))
        return std::string();
    WinHttpProxyInfo info;
    info.accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    info.proxy = QStringLiteral("http=%1:%2")
                     .arg(QString::fromStdString(config.host), QString::fromStdString(config.port));
    logDownLoadInfo("cfg proxy:%d,%s", 3, info.proxy.toUtf8().constData());
    DWORD error = session.setProxy(info);
    // The login the proxy asks for; the password never reaches the log.
    if (!error)
        error = session.setProxyCredentials(QString::fromStdString(config.user),
                                            QString::fromStdString(config.password));
    if (error) {
        logDownLoadError("http set proxy failed! err:0x%x", error);
        return std::string();
    }
    return config.host + ":" + config.port;
}

// The session has to be open before its redirect policy and proxy are set. A session that fails to
// open is only logged; the object is still built.
CMutilThreadMgr::CMutilThreadMgr(const std::string& programDir)
{
    const DWORD error = m_session.open(QString::fromLatin1(kAgent), true);
    if (error)
        logDownLoadError("http session init failed! err:0x%x", error);
    // Only the servers the run was given are asked: a redirect is refused, never
    // followed (it could lead to a host outside the trusted list).
    m_session.setRedirectPolicy(WINHTTP_OPTION_REDIRECT_POLICY_NEVER);
    // Kept for SetSverInfo, which passes it to each connection it creates.
    m_proxy = applyProxyConfig(m_session, programDir);
}

CMutilThreadMgr::~CMutilThreadMgr()
{
    // The loop thread uses the connections and the session, so it has to be gone before either is
    // released. The wait has no time limit, and the thread's current exit code is handed back to
    // it unchanged.
    if (state() != Idle) {
        StopThread(GetExitCode());
        WaitThread(-1);
    }
    // Closing the session ends its thread, after every request still open on it has had
    // its closing notification: no connection hears anything after this, busy or not,
    // so all of them go (a busy one used to be kept and never freed).
    m_session.close();
    m_connections.clear();
}

// The limit applies to block transfers only: the opening competition for the whole file asks every
// available server. Without multiConnection no blocks are handed out beside the main connection.
void CMutilThreadMgr::SetLimits(int maxBusyConnections, bool multiConnection)
{
    m_maxBusy = maxBusyConnections;
    m_multi = multiConnection;
}

bool CMutilThreadMgr::SetSverInfo(const std::string& servers)
{
    if (state() != Idle) {
        logDownLoadError("SetSverInfo failed!, job is running!");
        return false;
    }
    // All connections are checked before any is removed, so a refused call leaves the old list
    // complete.
    for (const auto& conn : m_connections) {
        if (conn->IsBusy()) {
            logDownLoadError("SetSverInfo failed!, remove old connections failed!");
            return false;
        }
    }
    m_connections.clear();
    std::vector<std::string> tokens;
    size_t start = 0;
    // A separator at the very end adds no entry, but one in the middle can give an empty one:
    // "a;b;" yields a and b, "a;;b" yields a, an empty text and b.
    for (;;) {
        const size_t sep = servers.find(';', start);
        tokens.push_back(servers.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos || sep + 1 >= servers.size())
            break;
        start = sep + 1;
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        SServerEndpoint endpoint;
        endpoint.Parse(tokens[i]);
        logDownLoadDebug("Server info: ID=%d; endPoint=%s(host=%s, port=%d, basePath=%s)",
                         static_cast<int>(i), tokens[i].c_str(), endpoint.host.c_str(), endpoint.port,
                         endpoint.basePath.c_str());
        auto conn = std::make_unique<CHttpUpDownConnection>(&m_session);
        conn->setRepeatLog(&m_repeatLog);
        conn->setProxy(m_proxy);
        // The id is the entry's place in the list, so a connection whose Init fails leaves a gap
        // in the ids and the others still match the logged server lines.
        if (conn->Init(static_cast<int>(i), endpoint, this))
            m_connections.push_back(std::move(conn));
    }
    // It may have pointed at one of the connections just destroyed.
    m_main = nullptr;
    return true;
}

bool CMutilThreadMgr::Start(CTransferFile* file, CMutiThreadUpDownHandler* handler)
{
    const char* name = file && file->item ? file->item->name.c_str() : "";
    if (state() != Idle) {
        logDownLoadError("CMutilThreadMgr is running, Start failed! (name:%s)", name);
        return false;
    }
    if (!file || !file->item)
        return false;
    // Everything the loop reads is set before StartThread, since the new thread may begin work at
    // once.
    m_file = file;
    m_handler = handler;
    const SFileTransItem& item = *file->item;
    logDownLoadInfo("Start:%s; fileid:%d, name:%s; remote:%s; (orgSize:%d, zipSize:%d)",
                    item.kind != ItemDownload ? "upload" : "download", file->fileId, item.name.c_str(),
                    item.remoteName.c_str(), item.size, item.transferSize);
    m_lastRecvTime = 0;
    m_stopReason = 0;
    m_finished = false;
    // Refusals are counted per transfer: a server retired for the last file gets its full number
    // of tries for this one.
    m_refusals.clear();
    m_refusedAt.clear();
    m_failure = UpdateFailure{};
    if (!StartThread(nullptr)) {
        logDownLoadError("CMutilThreadMgr StartThread failed! (name:%s)", name);
        return false;
    }
    return true;
}

bool CMutilThreadMgr::ConnRecvHttpHead(CHttpUpDownConnection* conn, int status, const SHttpHeadInfo& head)
{
    return PostUsrMsg(new HeadMsg(conn, status, head));
}

bool CMutilThreadMgr::ConnRecvData(CHttpUpDownConnection* conn, int position, std::string&& data)
{
    return PostUsrMsg(new DataMsg(conn, position, std::move(data)));
}

bool CMutilThreadMgr::ConnValue(CHttpUpDownConnection* conn, int value)
{
    return PostUsrMsg(new ConnMsg(MsgValue, conn, value));
}

bool CMutilThreadMgr::ConnTaskEnd(CHttpUpDownConnection* conn, int reason)
{
    return PostUsrMsg(new ConnMsg(MsgTaskEnd, conn, reason));
}

void CMutilThreadMgr::InitMsgLoop()
{
    logDownLoadDebug("InitMsgLoop\n");
    m_main = nullptr;
    // The stall clock starts now, so the time spent connecting before the first answer counts
    // against the limit as well.
    m_lastRecvTime = launcherTickMs();
    m_dispatchTimer = StartTimer(1, 50);
    // Runs the first dispatch immediately instead of waiting for a tick.
    OnTimer(m_dispatchTimer, 0);
}

void CMutilThreadMgr::UninitMsgLoop()
{
    // What repeated in this transfer is told once, with its count.
    m_repeatLog.flush();
    logDownLoadDebug("UninitMsgLoop\n");
}

// Serves both timers, and is also called directly when a task ends or a stop begins, so that
// neither has to wait for the next tick.
void CMutilThreadMgr::OnTimer(int timerId, int)
{
    // An id of 0 means that the timer is not running, hence the test before comparing.
    if (timerId != 0 && timerId == m_stopCheckTimer) {
        for (const auto& conn : m_connections) {
            if (conn->IsBusy())
                return;
        }
        logDownLoadDebug("bAllConnectClosed\n");
        StopTimer(m_stopCheckTimer);
        m_stopCheckTimer = 0;
        StopThread(m_stopReason);
        return;
    }
    if (timerId != m_dispatchTimer)
        return;
    const uint32_t now = launcherTickMs();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to
    // 0x00000010 it gives 32.
    if (m_dispatchTimer != 0 && now - m_lastRecvTime > static_cast<uint32_t>(m_stallMs)) {
        logDownLoadError("no thread doing job! (lastRecvTime:%u, current:%u, file:%s)\n", m_lastRecvTime, now,
                         m_file && m_file->item ? m_file->item->name.c_str() : "");
        // A cause that is already recorded says more than the silence that followed it, so it is
        // kept.
        if (!m_failure.failed())
            m_failure = UpdateFailure{UpdateFailureKind::Network, std::string(),
                                      "nothing received for " + std::to_string(m_stallMs / 1000) + " s"};
        // A further tick may post this again before the first is handled; onStop ignores the
        // repeat.
        PostUsrMsg(new CMsg(MsgStop, kStalledExitCode, 0));
        return;
    }
    dispatch();
}

// Works in two phases. Without a main connection it starts whole-file requests on every server
// that is idle, not retired and not waiting; once there is one, it fills the remaining places with
// blocks. It does nothing once the transfer is decided or stopping.
void CMutilThreadMgr::dispatch()
{
    if (!m_file || m_finished || m_file->IsFinished() || m_dispatchTimer == 0)
        return;
    if (!m_main) {
        // Fastest first, so that quick servers are asked first here and get blocks first later.
        // The stable sort keeps the existing order between equal speeds.
        std::stable_sort(m_connections.begin(), m_connections.end(),
                         [](const auto& a, const auto& b) { return a->GetSpeed() > b->GetSpeed(); });
        // After a whole-file answer was cut short the rest is asked for, not the file
        // again from its start.
        const int from = m_file->resumePosition();
        for (const auto& conn : m_connections) {
            // A key of -1 marks a whole-file request, which onHead and onData recognise by key <
            // 0; an end of -1 leaves the range open.
            if (conn->IsIdle() && !isRetired(conn.get()) && !backingOff(conn.get()))
                DispathTask(conn.get(), SBlockRange{from, -1, -1});
        }
        return;
    }
    if (!m_multi)
        return;
    int busy = 0;
    for (const auto& conn : m_connections)
        busy += conn->IsBusy() ? 1 : 0;
    // With a limit of 5 and 2 busy connections 3 more may start; at or above the limit the loop
    // below ends at once.
    const int wanted = m_maxBusy - busy;
    int counted = 0;
    for (const auto& conn : m_connections) {
        if (wanted <= 0 || counted >= wanted)
            break;
        if (!conn->IsIdle() || isRetired(conn.get()) || backingOff(conn.get()))
            continue;
        SBlockRange range;
        // No block is left to hand out, so asking for the remaining connections would bring
        // nothing.
        if (!m_file->GetNextBlock(conn.get(), range))
            break;
        // The block was already assigned to this connection; it goes back so that another one can
        // fetch it. The failed start still uses up one of the places counted for this tick.
        if (!DispathTask(conn.get(), range))
            m_file->ReturnBlock(conn.get(), range.key);
        ++counted;
    }
}

bool CMutilThreadMgr::DispathTask(CHttpUpDownConnection* conn, const SBlockRange& range)
{
    SHttpTask task;
    task.verb = m_file->item->postBody.empty() ? "GET" : "POST";
    task.file = m_file;
    task.range = range;
    logDownLoadDebug("Conn[%d](speed:%dKB/s) DispathTask, block:%d,%d\n", conn->id(), conn->GetSpeed(),
                     range.start, range.size());
    if (!conn->StartTask(task)) {
        m_repeatLog.error("DispathTask[" + std::to_string(conn->id()) + "]",
                          "DispathTask[%d] failed, block:%d,%d\n", conn->id(), range.start, range.size());
        // A request that cannot even start counts like a refused answer: it is not tried
        // again every tick.
        noteRefusal(conn, UpdateFailure{UpdateFailureKind::Network, std::string(),
                                        "request not started, server " + conn->endpoint().host + ":" +
                                            std::to_string(conn->endpoint().port),
                                        "the request could not be started"});
        return false;
    }
    return true;
}

void CMutilThreadMgr::OnUsrMsg(CMsg* msg)
{
    switch (msg->id()) {
    case MsgHead: {
        auto* head = static_cast<HeadMsg*>(msg);
        onHead(head->connection, head->value2(), head->info);
        break;
    }
    case MsgData: {
        auto* data = static_cast<DataMsg*>(msg);
        onData(data->connection, data->value2(), std::move(data->data));
        break;
    }
    case MsgTaskEnd:
        onTaskEnd(static_cast<ConnMsg*>(msg)->connection);
        break;
    case MsgStop:
        onStop(msg->value1());
        break;
    default:
        break;
    }
}

// Decides whether an answer may be used, before its size has any effect on the file. Heads of
// uploads, of connections being aborted and of tasks already cleared are dropped.
void CMutilThreadMgr::onHead(CHttpUpDownConnection* conn, int status, const SHttpHeadInfo& head)
{
    const SHttpTask task = conn->GetTask();
    if (!task.file || task.file->item->kind != ItemDownload || conn->IsAborting())
        return;
    (void)status;
    logDownLoadDebug("Conn[%d] OnRecvHttpHead, fileID:%d, dataPos:%d, contentLen:%d!\n", conn->id(),
                     m_file->fileId, head.dataPos, head.contentLength);
    if (head.hasFileSize) {
        // A size beyond what the description lets this file have, or another size than
        // the one it announces, is refused before anything is allocated for it. It counts
        // against that server: a passing fault heals, a wrong file fails after a few tries.
        if (head.fileSize < 0 || head.fileSize > m_file->limitBytes() ||
            (m_file->transferSize() >= 0 && head.fileSize != m_file->transferSize())) {
            m_repeatLog.error("Conn[" + std::to_string(conn->id()) + "] size",
                              "Conn[%d] OnRecvData, dataErr, fileID:%d, fileSize:%d, newSize:%d!\n",
                              conn->id(), m_file->fileId, m_file->transferSize(), head.fileSize);
            const std::string described =
                m_file->transferSize() >= 0
                    ? std::to_string(m_file->transferSize()) + " bytes described"
                    : "at most " + std::to_string(m_file->limitBytes()) + " bytes allowed";
            giveUp(conn, UpdateFailure{UpdateFailureKind::SizeMismatch, std::string(),
                                       std::to_string(head.fileSize) + " bytes from server " +
                                           conn->endpoint().host + ":" +
                                           std::to_string(conn->endpoint().port) + ", " + described});
            return;
        }
        // The first accepted size becomes the file's size, so heads from other servers are
        // compared with it from then on.
        if (m_file->transferSize() < 0) {
            m_file->Reset(head.fileSize);
            logDownLoadDebug("Conn[%d] fileID:%d update FileSize=%d!\n", conn->id(), m_file->fileId,
                             head.fileSize);
        }
    }
    // Only an answer that is taken counts as progress against a stall.
    m_lastRecvTime = launcherTickMs();
    // The first whole-file answer to be accepted wins. The competing whole-file requests are
    // aborted, since they would deliver the same bytes again; once idle, their connections can
    // take blocks. Block transfers have a key of 0 or more and go on.
    if (task.range.key < 0 && !m_main) {
        logDownLoadDebug("Conn[%d] become the main thread!\n", conn->id());
        m_main = conn;
        for (const auto& other : m_connections) {
            if (other.get() == conn)
                continue;
            const SHttpTask otherTask = other->GetTask();
            if (other->IsBusy() && otherTask.file && otherTask.range.key < 0) {
                logDownLoadDebug("Conn[%d] abort full transfer! (blk:%d,%d)\n", other->id(),
                                 otherTask.range.start, otherTask.range.size());
                other->Abort();
            }
        }
    }
}

// Stores one piece of a body, or handles the end of an answer, which arrives as an empty piece
// whose position is where the body stopped.
void CMutilThreadMgr::onData(CHttpUpDownConnection* conn, int position, std::string&& data)
{
    const SHttpTask task = conn->GetTask();
    // Bytes still queued from a connection whose answer was refused never reach the
    // file: their positions cannot be trusted.
    if (!task.file || conn->IsAborting())
        return;
    const bool download = task.file->item->kind == ItemDownload;
    if (data.empty()) {
        logDownLoadDebug("Conn[%d] OnMsgRecvHttpFin, fileID:%d blk:%d,%d!\n", conn->id(), m_file->fileId,
                         task.range.start, task.range.size());
        // An upload has no body to store: the end of the server's answer completes it.
        if (!download) {
            logDownLoadInfo("file upload finished! (%d:%s)", m_file->fileId, m_file->item->name.c_str());
            finish();
            return;
        }
        // With no size announced, the end of the main connection's answer defines it: an end at
        // position 5,000 makes the file 5,000 bytes long.
        if (m_file->transferSize() < 0 && task.range.key < 0 && conn == m_main) {
            m_file->item->transferSize = position;
            m_file->EndAt(position);
        }
        if (m_file->IsFinished()) {
            logDownLoadInfo("file download finished! (%d:%s)", m_file->fileId, m_file->item->name.c_str());
            finish();
            return;
        }
        // An answer with neither a length nor a range ends where the server closed it:
        // before the end of what it was asked for, it was cut short.
        const int wantedEnd = task.range.end >= 0 ? task.range.end : m_file->transferSize();
        if (wantedEnd >= 0 && position < wantedEnd) {
            m_repeatLog.error("Conn[" + std::to_string(conn->id()) + "] ended",
                              "Conn[%d] answer ended early! (at:%d, wanted:%d, file:%s)", conn->id(),
                              position, wantedEnd, m_file->item->name.c_str());
            // The answer is already over, so the refusal is noted without the abort that giveUp
            // performs.
            noteRefusal(conn,
                        UpdateFailure{UpdateFailureKind::CutShort, std::string(),
                                      "connection closed at byte " + std::to_string(position) + " of " +
                                          std::to_string(wantedEnd) + ", server " + conn->endpoint().host +
                                          ":" + std::to_string(conn->endpoint().port)});
        }
        return;
    }
    if (!download)
        return;
    m_lastRecvTime = launcherTickMs();
    logDownLoadDebug("Conn[%d] RecvHttpData! (blk:%d,%d)\n", conn->id(), position,
                     static_cast<int>(data.size()));
    // Worked out before data is moved away, and in 64 bits so that a position near the int limit
    // cannot overflow the sum.
    const long long end = static_cast<long long>(position) + static_cast<long long>(data.size());
    if (!m_file->WriteBlkData(conn, position, std::move(data))) {
        // Data past the file's end (its size, or the most it may have): the answer does
        // not fit the file, and counts as refused like any other that breaks its head.
        const int64_t most = m_file->transferSize() >= 0 ? m_file->transferSize() : m_file->limitBytes();
        m_repeatLog.error("File write " + std::to_string(conn->id()),
                          "File[%d] WriteBlkData range err! (%d-%lld)", m_file->fileId, position, end);
        const std::string cause = "data past the " + std::to_string(most) + " bytes the file " +
                                  (m_file->transferSize() >= 0 ? "has" : "may have");
        giveUp(conn,
               UpdateFailure{UpdateFailureKind::BadAnswer, std::string(),
                             "bytes " + std::to_string(position) + "-" + std::to_string(end) + ", server " +
                                 conn->endpoint().host + ":" + std::to_string(conn->endpoint().port),
                             cause});
        return;
    }
    reportProgress();
    if (m_file->IsFinished()) {
        logDownLoadInfo("file download finished! (%d:%s)", m_file->fileId, m_file->item->name.c_str());
        finish();
    }
}

void CMutilThreadMgr::reportProgress()
{
    if (!m_handler)
        return;
    SProgressInfo progress;
    const int size = m_file->transferSize();
    // While the size is unknown 1,048,576 is reported as the total, so the handler does not
    // receive a negative one; finishedSize is not limited to it.
    progress.totalSize = size < 0 ? 1048576 : size;
    progress.finishedSize = m_file->FinishedSize();
    m_handler->OnTransferProgress(&progress);
}

// Marks the transfer as decided, which stops further dispatching and keeps a later refusal from
// turning it into a failure. The thread ends through the posted stop with exit code 0.
void CMutilThreadMgr::finish()
{
    m_finished = true;
    if (IsRunning() || state() == StopRequested)
        PostUsrMsg(new CMsg(MsgStop, 0, 0));
}

// Frees a connection for new work. The block is returned using the copy of the task, whose key
// would be lost with ClearTask.
void CMutilThreadMgr::onTaskEnd(CHttpUpDownConnection* conn)
{
    logDownLoadDebug("Conn[%d] Task ended!\n", conn->id());
    const SHttpTask task = conn->GetTask();
    if (task.file)
        task.file->ReturnBlock(conn, task.range.key);
    conn->ClearTask();
    // Losing the main connection sends dispatch back to its first phase, where the servers compete
    // again for the rest of the file.
    if (conn == m_main)
        m_main = nullptr;
    const UpdateFailure refusal = conn->takeRefusal();
    // After the transfer is decided a refusal no longer matters and is not counted; taking it
    // above has cleared it for the connection's next task.
    if (refusal.failed() && task.file && !m_finished)
        noteRefusal(conn, refusal);
    // While stopping, the last connection to end stops the thread at once rather than at
    // the next check.
    if (m_stopCheckTimer != 0) {
        OnTimer(m_stopCheckTimer, 0);
        return;
    }
    // The connection is free again and may get its next task now, not at the next tick.
    OnTimer(m_dispatchTimer, 0);
}

bool CMutilThreadMgr::isRetired(CHttpUpDownConnection* conn) const
{
    const auto it = m_refusals.find(conn);
    return it != m_refusals.end() && it->second >= kMaxRefusalsPerServer;
}

bool CMutilThreadMgr::backingOff(CHttpUpDownConnection* conn) const
{
    const auto count = m_refusals.find(conn);
    const auto at = m_refusedAt.find(conn);
    if (count == m_refusals.end() || at == m_refusedAt.end() || count->second <= 0)
        return false;
    // The first refusal brings no wait, the second 2,000 ms, the third 4,000 ms and later ones
    // 10,000 ms, measured from the latest refusal.
    const int waitMs = count->second > 3 ? 10000 : (count->second - 1) * 2000;
    return static_cast<int32_t>(launcherTickMs() - at->second) < waitMs;
}

// Refuses an answer that is still arriving. The abort comes first, so that heads and data of this
// answer still in the queue are dropped by the IsAborting checks.
void CMutilThreadMgr::giveUp(CHttpUpDownConnection* conn, const UpdateFailure& refusal)
{
    conn->Abort();
    // Whatever the connection itself found wrong with the same answer is not counted
    // again.
    conn->takeRefusal();
    noteRefusal(conn, refusal);
}

void CMutilThreadMgr::noteRefusal(CHttpUpDownConnection* conn, const UpdateFailure& refusal)
{
    m_refusedAt[conn] = launcherTickMs();
    const int count = ++m_refusals[conn];
    // Each try's line names the file, also where the reason itself names no file.
    UpdateFailure named = refusal;
    if (named.subject.empty())
        named.subject = m_file->item->name;
    logDownLoadWarn("Conn[%d] answer refused %d time(s) for file %s: %s", conn->id(), count,
                    m_file->item->name.c_str(), named.logText().c_str());
    // A refused certificate or proxy login will not change on the next try: that server's
    // part ends at once; any other refusal after a few tries (with the connection's back-off
    // between).
    if (refusal.kind == UpdateFailureKind::CertificateRefused ||
        refusal.kind == UpdateFailureKind::ProxyLogin)
        m_refusals[conn] = kMaxRefusalsPerServer;
    // The file goes on as long as one server is left; when the last one retires, the file fails
    // with that server's refusal as the reason.
    for (const auto& other : m_connections) {
        if (!isRetired(other.get()))
            return;
    }
    failFile(refusal);
}

void CMutilThreadMgr::failFile(const UpdateFailure& failure)
{
    // The first outcome stands: neither a finished transfer nor an earlier failure is overwritten.
    if (m_finished)
        return;
    m_finished = true;
    m_failure = failure;
    logDownLoadError("File[%d] failed: %s (file:%s)", m_file->fileId, failure.logText().c_str(),
                     m_file->item->name.c_str());
    PostUsrMsg(new CMsg(MsgStop, kRefusedExitCode, 0));
}

// Only asks for the stop and returns; the transfer ends later, when the loop has handled the
// message and the connections have ended.
void CMutilThreadMgr::Stop()
{
    if (IsRunning())
        PostUsrMsg(new CMsg(MsgStop, kCancelledExitCode, 0));
}

void CMutilThreadMgr::onStop(int reason)
{
    if (m_stopCheckTimer != 0)
        return; // already stopping: the first reason stands
    logDownLoadDebug("Stop Download...\n");
    StopTimer(m_dispatchTimer);
    // A zero id also makes dispatch return, so no task can start while the connections are being
    // shut down.
    m_dispatchTimer = 0;
    for (const auto& conn : m_connections) {
        if (conn->IsBusy())
            conn->Abort();
    }
    // Set before the check below, which may already end the thread with this reason if no
    // connection is busy.
    m_stopReason = reason;
    m_stopCheckTimer = StartTimer(2, 10);
    logDownLoadDebug("(StartTimer(STOP_CHECK_TIMER)==%d...\n", m_stopCheckTimer);
    OnTimer(m_stopCheckTimer, 0);
}
