/*
 * Sets up the console's login and supplies the steps LoginCore leaves to its subclass.
 * connectAccess wires the answers of the name service, the media transport and the connector to
 * the slots; beginAccess then picks the starting point, and each slot starts the next step. Two
 * ids steer this: m_selectedAccessId, the server chosen but not yet reached, and
 * m_lastFailedAccessId, the one the next ranking passes over.
 */
#include "telephone/core/LoginLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/login/LoginEnv.h"

namespace telcon {

namespace {

// The console's module set: session type 5 (media) names nothing.
LoginCore::Profile consoleProfile()
{
    LoginCore::Profile profile;
    // The position is the session type, counted from 0: IMSession is 2, BridgeCallBack is 6.
    // Inserting or dropping an entry shifts those behind it.
    profile.sessionNames = {
        "ConferenceSession",   "ConferenceSession", "IMSession",
        "FileTransferSession", "WhiteBoardCtrl",    "",
        "BridgeCallBack",      "VideoCtrl",         "AudioCtrl",
        "RollCallSession",     "NoticeSession",     "SyncCtrl",
        "MS.ClientReport",     "ScreenShareCtrl",   "AnsQuesCtrl",
    };
    profile.pdType = "1";
    return profile;
}

} // namespace

CModelBase* LoginLib::instance()
{
    // Created on the first call and not deleted; later calls return the same object.
    static LoginLib* module = new LoginLib();
    return module;
}

LoginLib::LoginLib() : LoginCore(consoleProfile())
{
    qRegisterMetaType<AccessDetectRsltMap>("AccessDetectRsltMap");
    qRegisterMetaType<CDNSExplainService::ExplainDat>("CDNSExplainService::ExplainDat");
}

LoginLib::~LoginLib() = default;

bool LoginLib::reInit(const Conference::LoginResponse& response)
{
    // A server chosen during an earlier session must not be carried into the new one.
    m_selectedAccessId = -1;
    return LoginCore::reInit(response);
}

void LoginLib::connectAccess()
{
    // Unique keeps a repeated call from connecting a slot twice; queued runs the slots from the
    // event loop, not inside the sender's call.
    const auto queuedUnique = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(&m_callRsp, &LoginCallRsp::s_AccessMLocateRsp, this, &LoginLib::OnSelectAccess, queuedUnique);
    connect(&g_DNSExplainService, &CDNSExplainService::s_domainExplained, this,
            &LoginLib::OnWebSvrDnsExplained, Qt::UniqueConnection);
    connect(&m_access, &AccessConnection::s_ConnectRouterFinished, this, &LoginLib::OnConnectRouterFinished,
            Qt::UniqueConnection);
    loginenv::AccessTransport* transport = loginenv::transport();
    connect(transport, &loginenv::AccessTransport::s_DetectEnd, this, &LoginLib::OnAcessDetectResult,
            queuedUnique);
    connect(transport, &loginenv::AccessTransport::s_DetectReFresh, this, &LoginLib::OnAcessDetectResult,
            queuedUnique);
    connect(transport, &loginenv::AccessTransport::s_NetStateValue, this, &CLoginMgr::s_netState,
            queuedUnique);
    connect(transport, &loginenv::AccessTransport::s_VocStateValue, this, &CLoginMgr::s_voiceState,
            queuedUnique);
    connect(transport, &loginenv::AccessTransport::s_AccessEvaluated, this, &LoginLib::OnAccessEvaluated,
            queuedUnique);
    connect(transport, &loginenv::AccessTransport::s_PathBreak, this, &LoginLib::OnPathBreak, queuedUnique);
}

void LoginLib::beginAccess()
{
    m_detectWanted = false;
    // A switch chosen while logged in is taken up by the next login.
    if (m_selectedAccessId >= 0) {
        OnSelectAccess(m_selectedAccessId);
        return;
    }
    // Empty means no name has to be resolved first, so detection starts at once.
    const std::string intranet = getIntranetServer();
    if (intranet.empty()) {
        startAccessDetect(true);
        return;
    }
    zlog::Login.detail("start intranet svr addr explain(%s)...", intranet.c_str());
    CDNSExplainService::ExplainDat request;
    request.requester = reinterpret_cast<uintptr_t>(this);
    request.domain = QString::fromStdString(intranet);
    // A request that is not accepted goes down the slot's failure path directly: ip 0 is what it
    // takes for a failed lookup.
    if (!g_DNSExplainService.explainDomain(request))
        OnWebSvrDnsExplained(request, 0, -1);
}

bool LoginLib::setupServants(const std::map<int, Ice::ObjectPtr>& servants,
                             std::map<int, Ice::ObjectPrx>& proxies)
{
    return m_access.setupServants(servants, proxies);
}

// Moves the chosen id over: with 7 selected, 7 becomes the last failed and the selection returns
// to -1, so the next login detects afresh. With nothing selected, the last failed id is cleared.
void LoginLib::accessFailed(const QString&)
{
    m_lastFailedAccessId = m_selectedAccessId;
    m_selectedAccessId = -1;
}

void LoginLib::releaseAccess()
{
    closeCached(m_accessM);
    m_accessM = nullptr;
    m_access.release();
}

// Success clears the mark against a server, and only now does the router keep-alive start.
void LoginLib::accessLoggedIn()
{
    m_lastFailedAccessId = -1;
    m_access.startHandshake();
}

} // namespace telcon
