#include "meeting/login/LoginLib.h"

#include "meeting/core/base/FileHelpers.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/SystemInfo.h"
#include "meeting/core/modules/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/AppParameter.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginSteps.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <atomic>

namespace {

const char* const kSessionNames[] = {
    "ConferenceSession", "ConferenceSession", "IMSession",       "FileTransferSession", "WhiteBoardCtrl",
    "MediaCtrl",         "BridgeCallBack",    "VideoCtrl",       "AudioCtrl",           "RollCallSession",
    "NoticeSession",     "SyncCtrl",          "MS.ClientReport", "ScreenShareCtrl",     "AnsQuesCtrl",
};

bool isNetworkError(const QString& errName)
{
    return errName == "Ice::SocketException" || errName == "Ice::TimeoutException" ||
           errName == "Ice::ForcedCloseConnectionException" || errName == "Ice::ConnectionLostException";
}

} // namespace

CModelBase* LoginLib::instance()
{
    static LoginLib* module = new LoginLib();
    return module;
}

LoginLib::LoginLib() : m_accessConnection([this] { return m_loginState; })
{
    m_handShakeTimer.setSingleShot(true);
    m_loginTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    m_pendingAccess.id = -1;
    CAppDataSaveFile* store = getAppDataSaveFile();
    if (store->getInt(AppData::isMeetingBridge, 0) != 0)
        m_pdType = store->getString(AppData::bridgeType).toUtf8().toStdString();

    // Repeated at every login start for the modules created since; unique connections.
    connectSignals();
}

LoginLib::~LoginLib() = default;

void LoginLib::setMeetInfoOverrideEnabled(bool enabled)
{
    loginenv::setMeetInfoOverrideEnabled(enabled);
}

const char* LoginLib::sessionName(int type)
{
    if (type < 0 || type >= static_cast<int>(sizeof kSessionNames / sizeof kSessionNames[0]))
        return "";
    return kSessionNames[type];
}

Ice::ObjectPrx LoginLib::getModuleProxy(int type)
{
    auto it = m_sessionProxies.find(sessionName(type));
    return it == m_sessionProxies.end() ? Ice::ObjectPrx() : it->second;
}

int LoginLib::getMeetID()
{
    return getAppParameter()->getMeetID();
}

int LoginLib::getMemberID()
{
    return m_memberId;
}

int LoginLib::getSvrTime()
{
    const uint32_t passedMs = loginenv::clock().tickCount() - m_loginTick;
    return m_svrTime + static_cast<int>(passedMs / 1000);
}

void LoginLib::setLoginState(LoginState state)
{
    if (m_loginState == state)
        return;
    m_loginState = state;
    emit s_loginStateChanged();
}

void LoginLib::nextGeneration()
{
    ++m_generation;
}

bool LoginLib::reInit(const Conference::LoginResponse& response)
{
    m_sessionProxies.clear();
    for (const auto& [name, proxy] : response.sessions)
        m_sessionProxies[name] = proxy;
    stopRetryLogin();
    return true;
}

void LoginLib::startLogin()
{
    if (m_loginState != CLoginMgr::LoginIdle) {
        zlog::Login.info("loginState is not null!");
        return;
    }
    nextGeneration();
    setLoginState(CLoginMgr::LoggingIn);
    stopRetryLogin();
    m_memberTypeChanged = false;
    if (!loginenv::IceSeam::isInited()) {
        zlog::Login.error("network not init!");
        OnLoginFailed(tr("Network initialization failure"), QString());
        return;
    }
    zlog::Login.info("start login...");
    if (!checkModules()) {
        zlog::Login.error("some module not init!");
        OnLoginFailed(tr("System error"), QString());
        return;
    }
    connectSignals();

    QString servers;
    if (MeetParamList::instance().getIntValue("-TUNNEL") > 0) {
        QByteArray raw;
        MeetParamList::instance().getValue("-WEBSVR", raw);
        servers = QString::fromUtf8(raw);
    }
    if (servers.isEmpty()) {
        slot_startConnect();
        return;
    }
    zlog::Login.detail("start intranet svr selecting(%s)...", servers.toUtf8().constData());
    startTunnelSelect(servers);
}

void LoginLib::startTunnelSelect(const QString& servers)
{
    if (!m_tunnelSelector) {
        m_tunnelSelector.reset(createHttpLinkSelect());
        // Connected where it is made, once: each start yields one result.
        if (m_tunnelSelector)
            connect(m_tunnelSelector.get(), &CHttpLinkSelect::s_selectFinished, this,
                    &LoginLib::slot_tunnelSvrSelectFinished);
    }
    if (!m_tunnelSelector) {
        slot_tunnelSvrSelectFinished(false, QString(), 0, QString());
        return;
    }
    // A selection that never ends would hold the login in state 1: the no-answer rule
    // of the login request covers it too. Started first, since a selection without any
    // server ends inside startSelect.
    m_loginTimer.start(loginenv::timings().loginTimeoutMs);
    m_tunnelSelector->startSelect(servers);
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
    connect(&m_handShakeTimer, &QTimer::timeout, this, &LoginLib::OnHandShake2Ctrl, Qt::UniqueConnection);
    connect(&m_retryTimer, &QTimer::timeout, this, &LoginLib::OnTimeToRetryLogin, Qt::UniqueConnection);
    connect(&m_loginTimer, &QTimer::timeout, this, &LoginLib::OnLoginTimeout, Qt::UniqueConnection);
    connect(&m_accessConnection, &AccessConnection::s_ChangeAccess, this, &LoginLib::slot_ChangeAccess,
            Qt::UniqueConnection);
    connect(&m_accessConnection, &AccessConnection::s_ConnectAccessSuccess, this,
            &LoginLib::slot_ConnectAccessSuccess, Qt::UniqueConnection);
    connect(&m_accessConnection, &AccessConnection::s_ConnectAccessFailed, this,
            &LoginLib::slot_ConnectAccessFailed, Qt::UniqueConnection);
    connect(&m_accessConnection, &AccessConnection::s_SessionGone, this, &LoginLib::OnIceConnectionErr,
            Qt::UniqueConnection);
    connect(&m_accessConnection, &AccessConnection::s_PathBreak, this, &LoginLib::slot_PathBreak,
            Qt::UniqueConnection);
    loginenv::AccessTransport* transport = loginenv::transport();
    connect(transport, &loginenv::AccessTransport::s_NetStateValue, this, &CLoginMgr::s_netState,
            Qt::UniqueConnection);
    connect(transport, &loginenv::AccessTransport::s_VocStateValue, this, &CLoginMgr::s_voiceState,
            Qt::UniqueConnection);
    connectMemberModule();
}

// The member module's notifications, by signature: the member module is built apart
// from this one and may be absent.
void LoginLib::connectMemberModule()
{
    CModelBase* member = getModel(MODULE_MEMBER);
    if (!member)
        return;
    struct Link {
        const char* signal;
        const char* slot;
    };
    static const Link links[] = {
        {SIGNAL(s_conferenceStoped_ForLogin(int, QString, std::string)),
         SLOT(OnMeetStoped(int, QString, std::string))},
        {SIGNAL(s_beenKickout_ForLogin(short, std::string)), SLOT(OnBeenKickout(short, std::string))},
        {SIGNAL(s_needRelogin_ForLogin()), SLOT(OnNeedRelogin())},
        {SIGNAL(s_confirmAutoEnd_ForLogin(int)), SLOT(OnConfirmAutoEnd(int))},
        {SIGNAL(s_autoEndCancelled_ForLogin()), SLOT(OnAutoEndCancelled())},
    };
    for (const Link& link : links) {
        const QByteArray signature = QMetaObject::normalizedSignature(link.signal + 1);
        if (member->metaObject()->indexOfSignal(signature.constData()) >= 0)
            connect(member, link.signal, this, link.slot, Qt::UniqueConnection);
    }
}

void LoginLib::slot_tunnelSvrSelectFinished(bool ok, const QString& host, quint16 port,
                                            const QString& serverAddr)
{
    if (m_loginState != CLoginMgr::LoggingIn)
        return;
    m_loginTimer.stop();
    if (!ok) {
        zlog::Login.warning("tunnel svr select failed!");
        OnLoginFailed(tr("Connection to the server failed"), QString());
        return;
    }
    zlog::Login.detail("tunnel svr selected: %s(%s:%d)", serverAddr.toUtf8().constData(),
                       host.toUtf8().constData(), port);
    loginenv::transport()->bindAllServerIPAddr(host.toLocal8Bit().toStdString());
    loginenv::transport()->setTunnelParams(OemInfo::instance().tunnelParams().toLocal8Bit().toStdString());
    slot_startConnect();
}

void LoginLib::slot_startConnect()
{
    if (m_pendingAccess.id > 0) {
        const AccessDetectRslt target = m_pendingAccess;
        m_pendingAccess.id = -1;
        m_accessConnection.StartConnectAccess(target);
    } else {
        m_accessConnection.StartConnectAccess();
    }
}

void LoginLib::slot_ConnectAccessSuccess()
{
    if (m_loginState != CLoginMgr::LoggingIn)
        return;
    StartCtrlLogin();
}

void LoginLib::slot_ConnectAccessFailed(QString errDesc, QString errName)
{
    OnLoginFailed(errDesc, errName);
}

void LoginLib::collectServants(std::map<int, Ice::ObjectPtr>& servants)
{
    for (const auto& entry : ModuleRegistry::instance().factories()) {
        CModelBase* module = getModel(entry.first);
        if (!module) {
            zlog::Login.error("get model(%d) is null!", entry.first);
            continue;
        }
        if (Ice::ObjectPtr servant = module->getCallbackServant())
            servants[entry.first] = servant;
    }
}

void LoginLib::StartCtrlLogin()
{
    zlog::Login.info("prepair local servant");
    std::map<int, Ice::ObjectPtr> servants;
    collectServants(servants);
    m_servantProxies.clear();
    zlog::Login.info("setup local servant...");
    if (!m_accessConnection.setupServants(servants, m_servantProxies)) {
        zlog::Login.info("setup local servant failure!");
        OnLoginFailed(tr("Failed to register servant"), QString());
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
    req.meetID = params->getMeetID();
    req.meetKey = params->getMeetKey().toUtf8().toStdString();
    req.termID = static_cast<Ice::Short>(last.termId);
    req.memberID = last.memberId;
    req.memberType = static_cast<Ice::Byte>(last.memberType);

    QString nickname = params->getNickName();
    if (auto* members = dynamic_cast<LoginMemberView*>(getModel(MODULE_MEMBER))) {
        const short myTerm = members->getMyTermID();
        if (myTerm != 0) {
            const QString own = members->getNickname(myTerm);
            if (!own.isEmpty())
                nickname = own;
        }
    }
    req.nickName = nickname.toUtf8().toStdString();
    zlog::Login.info("login data: meetID:%d, memberID:%d, memberType:%d, termID:%d, nickName:%s, pdType:%s",
                     req.meetID, req.memberID, req.memberType, req.termID,
                     params->getNickName().toUtf8().constData(), m_pdType.c_str());

    loginsteps::fillRequest(req, m_servantProxies, m_accessConnection.currentAccess(),
                            m_accessConnection.isWifi(), m_pdType);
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
        OnLoginFailed(tr("Failed to connect to %1").arg(UIBusinessMgr::instance().meetingText()), QString());
        return;
    }
    const Conference::LoginRequest req = makeRequest();
    Ice::Context ctx;
    ctx["_fwd"] = "z";
    Conference::ConferenceRoomPrx::uncheckedCast(m_roomProxy->ice_compress(true))
        ->begin_login(req, ctx,
                      Conference::newCallback_ConferenceRoom_login(
                          LoginCallRspPtr(&m_callRsp), &LoginCallRsp::loginRsp, &LoginCallRsp::loginExcb),
                      new BaseCallBackCookie(0, "login", m_generation));
    m_loginTimer.start(loginenv::timings().loginTimeoutMs);
}

void LoginLib::onLoginRsp(Conference::LoginResponse rsp, int generation)
{
    // A login given up (failed, timed out, torn down) takes no late answer.
    if (generation != m_generation || m_loginState != CLoginMgr::LoggingIn) {
        zlog::Login.warning("late login rsp dropped (termID:%d)", rsp.termID);
        return;
    }
    OnLoginSuccess(rsp);
}

void LoginLib::onLoginExcb(QString errInfo, QString errName, int generation)
{
    if (generation != m_generation)
        return;
    OnLoginFailed(errInfo, errName);
}

void LoginLib::onRetryLoginLater(int generation)
{
    if (generation != m_generation || m_loginState != CLoginMgr::LoggingIn)
        return;
    OnRetryLoginLater();
}

void LoginLib::onChangeMemberType(int memberID, int memberType, QString authCode, int generation)
{
    if (generation != m_generation || m_loginState != CLoginMgr::LoggingIn)
        return;
    slot_changeMemberType(memberID, memberType, authCode);
}

void LoginLib::applyMeetInfoOverride(Conference::LoginResponse& rsp)
{
    loginenv::applyMeetInfoOverride(rsp);
}

void LoginLib::OnLoginSuccess(Conference::LoginResponse rsp)
{
    applyMeetInfoOverride(rsp);
    zlog::Login.info("get login rsp(termID:%d)!", rsp.termID);
    m_loginTimer.stop();
    m_svrTime = rsp.serverTime;
    m_loginTick = loginenv::clock().tickCount();

    const QString nickname = QString::fromStdString(rsp.self.name);
    getAppParameter()->setNickName(nickname);
    loginenv::transport()->updateNickName(nickname.toLocal8Bit().toStdString());
    m_memberId = rsp.self.id;
    loginsteps::keepIdentity(rsp);

    if (loginsteps::reInitModules(rsp) >= 0) {
        m_sessionProxies.clear();
        OnLoginFailed(tr("Program initialization failed"), QString());
        return;
    }
    zlog::Login.info("login success!");
    setLoginState(CLoginMgr::LoggedIn);
    stopRetryLogin();
    m_servantProxies.clear();
    logLoginSummary();
    startHandShake();
    emit s_loginSuccess();
    emit s_afterLoginSuccess();
}

void LoginLib::logLoginSummary()
{
    loginsteps::logSummary(m_svrTime, isWifi(), m_accessConnection.currentAccess().publicIP);
}

void LoginLib::OnLoginFailed(QString errInfo)
{
    OnLoginFailed(errInfo, QString());
}

void LoginLib::OnLoginFailed(QString errInfo, QString errName)
{
    if (m_loginState != CLoginMgr::LoggingIn)
        return;
    m_loginTimer.stop();
    nextGeneration();
    setLoginState(CLoginMgr::LoginIdle);
    // A selection still under way (the time-out) must not start a connection later.
    if (m_tunnelSelector)
        m_tunnelSelector->abortSelect();
    const int accessId = m_accessConnection.currentAccess().id;
    if (isNetworkError(errName) && accessId >= 0)
        m_accessConnection.SetLastErrAccess(accessId);
    resetRoomProxy();
    m_accessConnection.destroy();
    stopRetryLogin();
    m_servantProxies.clear();
    emit s_loginFailed(errInfo, errName);
}

void LoginLib::resetRoomProxy()
{
    if (m_roomProxy) {
        closeCached(m_roomProxy);
        m_roomProxy = nullptr;
    }
}

void LoginLib::OnRetryLoginLater()
{
    retryLoginLater();
}

void LoginLib::retryLoginLater()
{
    if (m_retryCount <= 10) {
        ++m_retryCount;
        zlog::Login.info("sleep %ds to retry login!", 1);
        m_retryPending = true;
        m_retryTimer.start(loginenv::timings().retryDelayMs);
        return;
    }
    stopRetryLogin();
    zlog::Login.error("retry login more than 10 times!");
    OnLoginFailed(tr("The %1 is not ready").arg(UIBusinessMgr::instance().meetingText()), QString());
}

void LoginLib::OnTimeToRetryLogin()
{
    if (m_retryPending) {
        m_retryPending = false;
        zlog::Login.info("It's time to retryLogin!");
        SendCtrlLoingCmd();
    } else {
        zlog::Login.info("RetryLogin timeout, but retry job is ended!");
    }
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
    getAppParameter()->setLogin(memberID, static_cast<uint8_t>(memberType), authCode);
    SendCtrlLoingCmd();
}

void LoginLib::OnLoginTimeout()
{
    zlog::Login.warning("OnLoginTimeout!");
    OnLoginFailed(tr("Server no response"), "Ice::TimeoutException");
}
