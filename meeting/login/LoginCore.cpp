#include "meeting/login/LoginCore.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginSteps.h"

#include <QVariant>

namespace {

constexpr int kMaxRetries = 10;

} // namespace

LoginCore::LoginCore(Profile profile) : m_profile(std::move(profile))
{
    qRegisterMetaType<Conference::LoginResponse>("Conference::LoginResponse");
    qRegisterMetaType<std::string>("std::string");
    m_handShakeTimer.setSingleShot(true);
    m_loginTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
}

LoginCore::~LoginCore() = default;

const char* LoginCore::sessionName(int type) const
{
    if (type < 0 || type >= static_cast<int>(m_profile.sessionNames.size()))
        return "";
    return m_profile.sessionNames[static_cast<size_t>(type)].c_str();
}

Ice::ObjectPrx LoginCore::getModuleProxy(int type)
{
    const std::string name = sessionName(type);
    if (name.empty())
        return nullptr;
    auto it = m_sessionProxies.find(name);
    return it == m_sessionProxies.end() ? Ice::ObjectPrx() : it->second;
}

int LoginCore::getMeetID()
{
    return runFacts().getMeetID();
}

int LoginCore::getSvrTime()
{
    // Unsigned ticks: the difference stays right across the counter's wrap.
    const uint32_t passedMs = loginenv::clock().tickCount() - m_loginTick;
    return m_svrTime + static_cast<int>(passedMs / 1000);
}

void LoginCore::setLoginState(LoginState state)
{
    if (m_loginState == state)
        return;
    m_loginState = state;
    emit s_loginStateChanged();
}

bool LoginCore::reInit(const Conference::LoginResponse& response)
{
    m_sessionProxies.clear();
    for (const auto& [name, proxy] : response.sessions)
        m_sessionProxies[name] = proxy;
    stopRetryLogin();
    return true;
}

void LoginCore::startLogin()
{
    if (m_loginState != LoginIdle) {
        zlog::Login.info("loginState is not null!");
        return;
    }
    ++m_generation;
    setLoginState(LoggingIn);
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
    beginAccess();
}

bool LoginCore::checkModules()
{
    for (const auto& entry : ModuleRegistry::instance().factories()) {
        if (!getModel(entry.first)) {
            zlog::Login.error("Module %d(%s) empty!", entry.first, getModuleName(entry.first));
            return false;
        }
    }
    return true;
}

void LoginCore::connectSignals()
{
    const auto queuedUnique = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(&m_callRsp, &LoginCallRsp::s_retryLoginLater, this, &LoginCore::onRetryLoginLater, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_changeMemberType, this, &LoginCore::onChangeMemberType,
            queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_LoginSuccess, this, &LoginCore::onLoginRsp, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_LoginFailed, this, &LoginCore::onLoginExcb, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_endMeetResult, this, &LoginCore::OnEndMeetResult, queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_KeepAliveResult, this, &LoginCore::OnHandShake2CtrlRsp,
            queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_cancelAutoEndEx, this, &CLoginMgr::s_cancelAutoEndFailed,
            queuedUnique);
    connect(&m_callRsp, &LoginCallRsp::s_needUpdateVer, this, &CLoginMgr::s_needUpdateClientVer,
            queuedUnique);
    connect(&IceExceptionDeal::instance(), &IceExceptionDeal::s_iceNetworkException, this,
            &LoginCore::OnIceConnectionErr, queuedUnique);
    connect(&m_handShakeTimer, &QTimer::timeout, this, &LoginCore::OnHandShake2Ctrl, Qt::UniqueConnection);
    connect(&m_retryTimer, &QTimer::timeout, this, &LoginCore::OnTimeToRetryLogin, Qt::UniqueConnection);
    connect(&m_loginTimer, &QTimer::timeout, this, &LoginCore::OnLoginTimeout, Qt::UniqueConnection);
    connectAccess();
    connectMemberModule();
}

// The member module's notifications, by signature: the member module is built apart
// from this one and may be absent.
void LoginCore::connectMemberModule()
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

void LoginCore::StartCtrlLogin()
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
    if (!setupServants(servants, m_servantProxies)) {
        zlog::Login.info("setup local servant failure!");
        fail(tr("Failed to register servant"));
        return;
    }
    SendCtrlLoingCmd();
}

Conference::LoginRequest LoginCore::makeRequest()
{
    const RunFacts facts = runFacts();
    LastLoginInfo last;
    getLastLoginInfo(facts, last);

    Conference::LoginRequest req;
    req.meetID = facts.getMeetID();
    req.meetKey = facts.getMeetKey().toUtf8().toStdString();
    req.termID = static_cast<Ice::Short>(last.termId);
    req.memberID = last.memberId;
    req.memberType = static_cast<Ice::Byte>(last.memberType);
    req.nickName = requestNickName();
    zlog::Login.info(
        "login data(loginID:%d): meetID:%d, memberID:%d, memberType:%d, termID:%d, nickName:%s, pdType:%s",
        m_generation, req.meetID, req.memberID, req.memberType, req.termID,
        facts.getNickName().toUtf8().constData(), m_profile.pdType.c_str());
    loginsteps::fillRequest(req, m_servantProxies, accessInUse(), isWifi(), m_profile.pdType);
    return req;
}

void LoginCore::SendCtrlLoingCmd()
{
    const int meetId = runFacts().getMeetID();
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
    const Conference::LoginRequest req = makeRequest();
    Ice::Context ctx;
    ctx["_fwd"] = "z";
    Conference::ConferenceRoomPrx::uncheckedCast(m_roomProxy->ice_compress(true))
        ->begin_login(req, ctx,
                      Conference::newCallback_ConferenceRoom_login(
                          LoginCallRspPtr(&m_callRsp), &LoginCallRsp::loginRsp, &LoginCallRsp::loginExcb),
                      new BaseCallBackCookie(0, "login", m_generation));
    armLoginTimer();
}

void LoginCore::armLoginTimer()
{
    m_loginTimer.setProperty("loginID", m_generation);
    m_loginTimer.start(loginenv::timings().loginTimeoutMs);
}

void LoginCore::onLoginRsp(Conference::LoginResponse rsp, int loginID)
{
    OnLoginSuccess(loginID, rsp);
}

void LoginCore::onLoginExcb(QString errInfo, QString errName, int loginID)
{
    OnLoginFailed(loginID, errInfo, errName);
}

void LoginCore::onRetryLoginLater(int loginID)
{
    if (loginID != m_generation || m_loginState != LoggingIn)
        return;
    OnRetryLoginLater();
}

void LoginCore::onChangeMemberType(int memberID, int memberType, QString authCode, int loginID)
{
    if (loginID != m_generation || m_loginState != LoggingIn)
        return;
    slot_changeMemberType(memberID, memberType, authCode);
}

void LoginCore::OnLoginSuccess(int loginID, Conference::LoginResponse rsp)
{
    if (loginID != m_generation) {
        zlog::Login.warning("get old login rsp(curLoginID:%d, loginID:%d, termID:%d)!", m_generation, loginID,
                            rsp.termID);
        return;
    }
    // An answer that arrives after the attempt failed (its time-out, say) opens nothing.
    if (m_loginState != LoggingIn) {
        zlog::Login.warning("get login rsp out of login(state:%d, termID:%d)!", m_loginState, rsp.termID);
        return;
    }
    OnLoginSuccess(rsp);
}

void LoginCore::OnLoginSuccess(Conference::LoginResponse rsp)
{
    loginenv::applyMeetInfoOverride(rsp);
    zlog::Login.info("get login rsp(loginID:%d, termID:%d)!", m_generation, rsp.termID);
    m_loginTimer.stop();
    m_svrTime = rsp.serverTime;
    m_loginTick = loginenv::clock().tickCount();
    tookResponse(rsp);
    m_memberId = rsp.self.id;
    loginsteps::keepIdentity(runFacts(), rsp);
    if (loginsteps::reInitModules(rsp) >= 0) {
        m_sessionProxies.clear();
        fail(tr("Program initialization failed"));
        return;
    }
    zlog::Login.info("login success!");
    setLoginState(LoggedIn);
    stopRetryLogin();
    m_servantProxies.clear();
    loginsteps::logSummary(runFacts(), m_svrTime, isWifi(), accessInUse().publicIP);
    startHandShake();
    accessLoggedIn();
    emit s_loginSuccess();
    emit s_afterLoginSuccess();
}

void LoginCore::OnLoginTimeout()
{
    if (m_loginTimer.property("loginID").toInt() != m_generation)
        return;
    zlog::Login.warning("OnLoginTimeout(curLoginID:%d)!", m_generation);
    fail(tr("Server no response"), "Ice::TimeoutException");
}

void LoginCore::OnRetryLoginLater()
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

void LoginCore::OnTimeToRetryLogin()
{
    if (!m_retryPending) {
        zlog::Login.info("RetryLogin timeout, but retry job is ended!");
        return;
    }
    m_retryPending = false;
    zlog::Login.info("It's time to retryLogin!");
    SendCtrlLoingCmd();
}

void LoginCore::stopRetryLogin()
{
    if (m_retryTimer.isActive()) {
        m_retryTimer.stop();
        m_retryPending = false;
        zlog::Login.info("stop retryLogin timer!");
    }
    m_retryCount = 0;
}

void LoginCore::slot_changeMemberType(int memberID, int memberType, QString authCode)
{
    m_memberTypeChanged = true;
    sharedRunFacts().setLogin(memberID, static_cast<uint8_t>(memberType), authCode);
    SendCtrlLoingCmd();
}

void LoginCore::OnLoginFailed(int loginID, QString errInfo, QString errName)
{
    if (loginID != m_generation) {
        zlog::Login.warning("old login exception(curLoginID:%d, loginID:%d)!", m_generation, loginID);
        return;
    }
    fail(errInfo, errName);
}

void LoginCore::fail(const QString& errInfo, const QString& errName)
{
    if (m_loginState != LoggingIn)
        return;
    m_loginTimer.stop();
    ++m_generation;
    setLoginState(LoginIdle);
    accessFailed(errName);
    resetRoomProxy();
    releaseAccess();
    stopRetryLogin();
    m_servantProxies.clear();
    emit s_loginFailed(errInfo, errName);
}

void LoginCore::resetRoomProxy()
{
    if (m_roomProxy) {
        closeCached(m_roomProxy);
        m_roomProxy = nullptr;
    }
}
