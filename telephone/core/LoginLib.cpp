#include "telephone/core/LoginLib.h"

#include "meeting/core/base/FileHelpers.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/NetworkIdentity.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginSteps.h"

#include <QDateTime>
#include <QDir>

namespace telcon {

namespace {

// Session names by session type; type 5 names nothing in the console.
const char* const kSessionNames[] = {
    "ConferenceSession",   "ConferenceSession", "IMSession",
    "FileTransferSession", "WhiteBoardCtrl",    "",
    "BridgeCallBack",      "VideoCtrl",         "AudioCtrl",
    "RollCallSession",     "NoticeSession",     "SyncCtrl",
    "MS.ClientReport",     "ScreenShareCtrl",   "AnsQuesCtrl",
};

constexpr int kMaxRetries = 10;

} // namespace

CModelBase* LoginLib::instance()
{
    static LoginLib* module = new LoginLib();
    return module;
}

LoginLib::LoginLib()
{
    qRegisterMetaType<Conference::LoginResponse>("Conference::LoginResponse");
    qRegisterMetaType<AccessDetectRsltMap>("AccessDetectRsltMap");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<CDNSExplainService::ExplainDat>("CDNSExplainService::ExplainDat");
    m_handshakeTimer.setSingleShot(true);
    m_loginTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
}

LoginLib::~LoginLib() = default;

const char* LoginLib::sessionName(int type)
{
    if (type < 0 || type >= static_cast<int>(sizeof kSessionNames / sizeof kSessionNames[0]))
        return "";
    return kSessionNames[type];
}

Ice::ObjectPrx LoginLib::getModuleProxy(int type)
{
    const std::string name = sessionName(type);
    if (name.empty())
        return nullptr;
    auto it = m_sessionProxies.find(name);
    return it == m_sessionProxies.end() ? Ice::ObjectPrx() : it->second;
}

int LoginLib::getMeetID()
{
    return getAppParameter()->getMeetID();
}

int LoginLib::getSvrTime()
{
    // Unsigned ticks: the difference stays right across the counter's wrap.
    const uint32_t passedMs = loginenv::clock().tickCount() - m_tickAtLogin;
    return m_serverTime + static_cast<int>(passedMs / 1000);
}

int LoginLib::getAccessDelayMs()
{
    return m_access.currentAccess().id < 0 ? -1 : m_access.currentAccess().delay;
}

void LoginLib::setLoginState(int state)
{
    if (m_loginState == state)
        return;
    m_loginState = state;
    emit s_loginStateChanged();
}

bool LoginLib::reInit(const Conference::LoginResponse& response)
{
    m_selectedAccessId = -1;
    m_sessionProxies.clear();
    for (const auto& [name, proxy] : response.sessions)
        m_sessionProxies[name] = proxy;
    stopRetryLogin();
    return true;
}

void LoginLib::fail(const QString& errInfo)
{
    OnLoginFailed(m_loginID, errInfo, QString());
}

void LoginLib::startLogin()
{
    if (m_loginState != LoginIdle) {
        zlog::Login.info("loginState is not null!");
        return;
    }
    setLoginState(LoggingIn);
    ++m_loginID;
    stopRetryLogin();
    m_memberTypeChanged = false;
    if (!loginenv::IceSeam::isInited()) {
        zlog::Login.error("network not init!");
        fail(tr("Network initialization failure"));
        return;
    }
    zlog::Login.info("start login...");
    if (!checkModules()) {
        zlog::Login.error("some module not init!");
        fail(tr("System error"));
        return;
    }
    connectSignals();
    if (m_selectedAccessId >= 0) {
        OnSelectAccess(m_selectedAccessId);
        return;
    }
    const std::string intranet = getIntranetServer();
    if (intranet.empty()) {
        startAccessDetect(true);
        return;
    }
    zlog::Login.detail("start intranet svr addr explain(%s)...", intranet.c_str());
    CDNSExplainService::ExplainDat request;
    request.requester = reinterpret_cast<uintptr_t>(this);
    request.domain = QString::fromStdString(intranet);
    if (!g_DNSExplainService.explainDomain(request))
        OnWebSvrDnsExplained(request, 0, -1);
}

bool LoginLib::checkModules()
{
    for (const auto& entry : ModuleRegistry::instance().factories()) {
        if (!getModel(entry.first)) {
            zlog::Login.error("Module %d(%s) empty!", entry.first, getModuleName(entry.first));
            return false;
        }
    }
    return true;
}

void LoginLib::connectSignals()
{
    const auto queuedUnique = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(&m_callRsp, &LoginCallRsp::s_AccessMLocateRsp, this, &LoginLib::OnSelectAccess, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_retryLoginLater, this, &LoginLib::onRetryLoginLater, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_changeMemberType, this, &LoginLib::onChangeMemberType, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_LoginSuccess, this, &LoginLib::onLoginRsp, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_LoginFailed, this, &LoginLib::onLoginExcb, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_endMeetResult, this, &LoginLib::OnEndMeetResult, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_KeepAliveResult, this, &LoginLib::OnHandShake2CtrlRsp, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_cancelAutoEndEx, this, &CLoginMgr::s_cancelAutoEndFailed,
            queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_needUpdateVer, this, &CLoginMgr::s_needUpdateClientVer,
            queuedUnique);
    connect(&IceExceptionDeal::instance(), &IceExceptionDeal::s_iceNetworkException, this,
            &LoginLib::OnIceConnectionErr, queuedUnique);
    connect(&g_DNSExplainService, &CDNSExplainService::s_domainExplained, this,
            &LoginLib::OnWebSvrDnsExplained, Qt::UniqueConnection);
    connect(&m_handshakeTimer, &QTimer::timeout, this, &LoginLib::OnHandShake2Ctrl, Qt::UniqueConnection);
    connect(&m_retryTimer, &QTimer::timeout, this, &LoginLib::OnTimeToRetryLogin, Qt::UniqueConnection);
    connect(&m_loginTimer, &QTimer::timeout, this, &LoginLib::OnLoginTimeout, Qt::UniqueConnection);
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
    if (auto* members = dynamic_cast<CMemberMgr*>(getModel(MODULE_MEMBER))) {
        connect(members, &CMemberMgr::s_conferenceStoped_ForLogin, this, &LoginLib::OnMeetStoped,
                Qt::UniqueConnection);
        connect(members, &CMemberMgr::s_beenKickout_ForLogin, this, &LoginLib::OnBeenKickout,
                Qt::UniqueConnection);
        connect(members, &CMemberMgr::s_needRelogin_ForLogin, this, &LoginLib::OnNeedRelogin,
                Qt::UniqueConnection);
        connect(members, &CMemberMgr::s_confirmAutoEnd_ForLogin, this, &LoginLib::OnConfirmAutoEnd,
                Qt::UniqueConnection);
        connect(members, &CMemberMgr::s_autoEndCancelled_ForLogin, this, &LoginLib::OnAutoEndCancelled,
                Qt::UniqueConnection);
    }
}

void LoginLib::StartCtrlLogin()
{
    zlog::Login.info("prepair local servant");
    std::map<int, Ice::ObjectPtr> servants;
    for (const auto& entry : ModuleRegistry::instance().factories()) {
        CModelBase* module = getModel(entry.first);
        if (!module) {
            zlog::Login.error("get model(%d) is null!", entry.first);
            continue;
        }
        if (Ice::ObjectPtr servant = module->getCallbackServant())
            servants[entry.first] = servant;
    }
    m_servantProxies.clear();
    zlog::Login.info("setup local servant...");
    if (!m_access.setupServants(servants, m_servantProxies)) {
        zlog::Login.info("setup local servant failure!");
        fail(tr("Failed to register servant"));
        return;
    }
    SendCtrlLoingCmd();
}

Conference::LoginRequest LoginLib::makeRequest()
{
    CAppParameter* params = getAppParameter();
    LastLoginInfo last;
    getLastLoginInfo(last);

    Conference::LoginRequest req;
    req.meetID = last.meetId;
    req.meetKey = params->getMeetKey().toUtf8().toStdString();
    req.termID = static_cast<Ice::Short>(last.termId);
    req.memberID = last.memberId;
    req.memberType = static_cast<Ice::Byte>(last.memberType);
    // The console is no participant of its own: its name is a single code-1 character.
    req.nickName = std::string(1, '\x01');
    loginsteps::fillRequest(req, m_servantProxies, m_access.currentAccess(), m_isWifiNet, m_pdType);
    return req;
}

void LoginLib::SendCtrlLoingCmd()
{
    const int meetId = getAppParameter()->getMeetID();
    zlog::Login.info("login to '%d'...", meetId);
    const std::string text = "c" + std::to_string(meetId) + "/ConferenceRoom @ c" + std::to_string(meetId) +
                             "-ReplicaConfCtrlAdapters";
    m_roomProxy = Conference::ConferenceRoomPrx::uncheckedCast(
        loginenv::IceSeam::stringToProxy(text, true, loginenv::timings().proxyTimeoutMs));
    if (!m_roomProxy) {
        zlog::Login.info("connection to control is invalide!");
        fail(tr("Failed to connect to %1").arg(UIBusinessMgr::instance().meetingText()));
        return;
    }
    m_selectedAccessId = -1;
    const Conference::LoginRequest req = makeRequest();
    zlog::Login.info(
        "login data(loginID:%d): meetID:%d, memberID:%d, memberType:%d, termID:%d, nickName:%s, pdType:%s",
        m_loginID, req.meetID, req.memberID, req.memberType, req.termID,
        getAppParameter()->getNickName().toLocal8Bit().constData(), m_pdType.c_str());
    Ice::Context ctx;
    ctx["_fwd"] = "z";
    Conference::ConferenceRoomPrx::uncheckedCast(m_roomProxy->ice_compress(true))
        ->begin_login(req, ctx,
                      Conference::newCallback_ConferenceRoom_login(
                          LoginCallRspPtr(&m_callRsp), &LoginCallRsp::loginRsp, &LoginCallRsp::loginExcb),
                      new BaseCallBackCookie(0, "login", m_loginID));
    m_loginTimer.setProperty("loginID", m_loginID);
    m_loginTimer.start(loginenv::timings().loginTimeoutMs);
}

void LoginLib::onLoginRsp(Conference::LoginResponse rsp, int loginID)
{
    OnLoginSuccess(loginID, rsp);
}

void LoginLib::onLoginExcb(QString errInfo, QString errName, int loginID)
{
    OnLoginFailed(loginID, errInfo, errName);
}

void LoginLib::onRetryLoginLater(int loginID)
{
    if (loginID != m_loginID || m_loginState != LoggingIn)
        return;
    OnRetryLoginLater();
}

void LoginLib::onChangeMemberType(int memberID, int memberType, QString authCode, int loginID)
{
    if (loginID != m_loginID || m_loginState != LoggingIn)
        return;
    slot_changeMemberType(memberID, memberType, authCode);
}

void LoginLib::OnLoginSuccess(int loginID, Conference::LoginResponse rsp)
{
    if (loginID != m_loginID) {
        zlog::Login.warning("get old login rsp(curLoginID:%d, loginID:%d, termID:%d)!", m_loginID, loginID,
                            rsp.termID);
        return;
    }
    // An answer that arrives after the attempt failed (its time-out, say) opens nothing.
    if (m_loginState != LoggingIn) {
        zlog::Login.warning("get login rsp out of login(state:%d, termID:%d)!", m_loginState, rsp.termID);
        return;
    }
    loginenv::applyMeetInfoOverride(rsp);
    zlog::Login.info("get login rsp(loginID:%d, termID:%d)!", loginID, rsp.termID);
    m_loginTimer.stop();
    m_serverTime = rsp.serverTime;
    m_tickAtLogin = loginenv::clock().tickCount();

    m_memberId = rsp.self.id;
    loginsteps::keepIdentity(rsp);
    const int failed = loginsteps::reInitModules(rsp);
    if (failed >= 0) {
        zlog::Login.error("Mod '%s' init failed!", getModuleName(failed));
        m_sessionProxies.clear();
        fail(tr("Program initialization failed"));
        return;
    }
    zlog::Login.info("login success!");
    setLoginState(LoggedIn);
    stopRetryLogin();
    m_servantProxies.clear();
    m_lastFailedAccessId = -1;
    logLoginSuccess();
    startHandshakeToCtl();
    m_access.startHandshake();
    emit s_loginSuccess();
    emit s_afterLoginSuccess();
}

void LoginLib::logLoginSuccess()
{
    loginsteps::logSummary(m_serverTime, m_isWifiNet, m_access.currentAccess().publicIP);
}

void LoginLib::OnLoginTimeout()
{
    if (m_loginTimer.property("loginID").toInt() != m_loginID)
        return;
    zlog::Login.warning("OnLoginTimeout(curLoginID:%d)!", m_loginID);
    fail(tr("Server no response"));
}

void LoginLib::OnRetryLoginLater()
{
    if (m_retryCount <= kMaxRetries) {
        ++m_retryCount;
        zlog::Login.info("sleep %ds to retry login!", 1);
        m_retryPending = true;
        m_retryTimer.start(loginenv::timings().retryDelayMs);
        return;
    }
    stopRetryLogin();
    zlog::Login.error("retry login more than 10 times!");
    fail(tr("The %1 is not ready").arg(UIBusinessMgr::instance().meetingText()));
}

void LoginLib::OnTimeToRetryLogin()
{
    if (!m_retryPending) {
        zlog::Login.info("RetryLogin timeout, but retry job is ended!");
        return;
    }
    m_retryPending = false;
    zlog::Login.info("It's time to retryLogin!");
    SendCtrlLoingCmd();
}

void LoginLib::stopRetryLogin()
{
    if (m_retryTimer.isActive()) {
        m_retryTimer.stop();
        m_retryPending = false;
        zlog::Login.info("stop retryLogin timer!");
    }
    m_retryCount = 0;
}

void LoginLib::slot_changeMemberType(int memberID, int memberType, QString authCode)
{
    m_memberTypeChanged = true;
    getAppParameter()->setLogin(memberID, memberType, authCode);
    SendCtrlLoingCmd();
}

void LoginLib::OnLoginFailed(int loginID, QString errInfo)
{
    OnLoginFailed(loginID, errInfo, QString());
}

void LoginLib::OnLoginFailed(int loginID, QString errInfo, QString errName)
{
    if (loginID != m_loginID) {
        zlog::Login.warning("old login exception(curLoginID:%d, loginID:%d)!", m_loginID, loginID);
        return;
    }
    if (m_loginState != LoggingIn)
        return;
    m_loginTimer.stop();
    setLoginState(LoginIdle);
    m_lastFailedAccessId = m_selectedAccessId;
    m_selectedAccessId = -1;
    closeCached(m_roomProxy);
    m_roomProxy = nullptr;
    closeCached(m_accessM);
    m_accessM = nullptr;
    m_access.release();
    stopRetryLogin();
    m_servantProxies.clear();
    emit s_loginFailed(errInfo, errName);
}

} // namespace telcon
