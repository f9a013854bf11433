#include "meeting/login/LoginLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/login/LoginEnv.h"

namespace {

// The meeting's module set: every session type has its session.
LoginCore::Profile meetingProfile()
{
    LoginCore::Profile profile;
    profile.sessionNames = {
        "ConferenceSession", "ConferenceSession", "IMSession",       "FileTransferSession", "WhiteBoardCtrl",
        "MediaCtrl",         "BridgeCallBack",    "VideoCtrl",       "AudioCtrl",           "RollCallSession",
        "NoticeSession",     "SyncCtrl",          "MS.ClientReport", "ScreenShareCtrl",     "AnsQuesCtrl",
    };
    // A bridge terminal logs in as the bridge kind its settings name.
    CAppDataSaveFile* store = getAppDataSaveFile();
    profile.pdType = store->getInt(AppData::isMeetingBridge, 0) != 0
                         ? store->getString(AppData::bridgeType).toUtf8().toStdString()
                         : "0";
    return profile;
}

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

LoginLib::LoginLib()
    : LoginCore(meetingProfile()),
      m_accessConnection([this] { return m_loginState; }, [this] { return runFacts(); })
{
    m_pendingAccess.id = -1;
    // Repeated at every login start for the modules created since; unique connections.
    connectSignals();
}

LoginLib::~LoginLib() = default;

void LoginLib::connectAccess()
{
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
}

void LoginLib::beginAccess()
{
    QString servers;
    const RunFacts facts = runFacts();
    if (facts.isTunnel())
        servers = QString::fromUtf8(facts.getWebServers());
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
    armLoginTimer();
    m_tunnelSelector->startSelect(servers);
}

void LoginLib::slot_tunnelSvrSelectFinished(bool ok, const QString& host, quint16 port,
                                            const QString& serverAddr)
{
    if (m_loginState != LoggingIn)
        return;
    stopLoginTimer();
    if (!ok) {
        zlog::Login.warning("tunnel svr select failed!");
        fail(tr("Connection to the server failed"));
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
    if (m_loginState != LoggingIn)
        return;
    StartCtrlLogin();
}

void LoginLib::slot_ConnectAccessFailed(QString errDesc, QString errName)
{
    fail(errDesc, errName);
}

bool LoginLib::setupServants(const std::map<int, Ice::ObjectPtr>& servants,
                             std::map<int, Ice::ObjectPrx>& proxies)
{
    return m_accessConnection.setupServants(servants, proxies);
}

void LoginLib::accessFailed(const QString& errName)
{
    // A selection still under way (the time-out) must not start a connection later.
    if (m_tunnelSelector)
        m_tunnelSelector->abortSelect();
    const int accessId = m_accessConnection.currentAccess().id;
    if (isNetworkError(errName) && accessId >= 0)
        m_accessConnection.SetLastErrAccess(accessId);
}

std::string LoginLib::requestNickName()
{
    // A rejoin keeps the name the meeting knows the member by.
    QString nickname = runFacts().getNickName();
    if (auto* members = moduleAs<LoginMemberView>(MODULE_MEMBER)) {
        const short myTerm = members->getMyTermID();
        if (myTerm != 0) {
            const QString own = members->getNickname(myTerm);
            if (!own.isEmpty())
                nickname = own;
        }
    }
    return nickname.toUtf8().toStdString();
}

void LoginLib::tookResponse(const Conference::LoginResponse& rsp)
{
    const QString nickname = QString::fromStdString(rsp.self.name);
    sharedRunFacts().setNickName(nickname);
    loginenv::transport()->updateNickName(nickname.toLocal8Bit().toStdString());
}

void LoginLib::slot_ChangeAccess(AccessDetectRslt access)
{
    m_pendingAccess = access;
    zlog::Login.key("switch access(%d->%d, user public ip:%s)", m_accessConnection.currentAccess().id,
                    access.id, access.publicIP.c_str());
    sendExit();
    stopConn(0);
    emit s_systemDropped();
}

void LoginLib::slot_PathBreak()
{
    zlog::Login.info("%s", "slot_PathBreak!");
    OnIceConnectionErr("slot_PathBreak!");
}
