// The login module end to end against the real glacier2router and the test control
// server: access choice from detection results, probe session, locate, meeting session,
// servants, login, re-initialisation, keep-alive, leaving, ending and a lost router.
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginLib.h"
#include "platform/FileHelpers.h"

#include "support/LocalPeersSuite.h"
#include "support/LogCapture.h"
#include "support/LoginPeersSupport.h"
#include "support/NullConferenceCallback.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <tests/peers/slice/PeerScript.h>

#include <csignal>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

using loginpeers::FakeTransport;
using loginpeers::kMeetId;

class MemberModule;

// Re-emits the meeting's end as the member module does.
class CallbackServant : public NullConferenceCallback {
  public:
    explicit CallbackServant(MemberModule* module) : module_(module) {}
    void conferenceEnded(const Conference::Contact& c, const std::string& reason,
                         const Ice::Current&) override;

  private:
    MemberModule* module_;
};

class MemberModule : public CModelBase {
    Q_OBJECT
  public:
    static CModelBase* create()
    {
        static MemberModule* m = new MemberModule();
        return m;
    }
    int getModuleId() override { return MODULE_MEMBER; }
    bool reInit(const Conference::LoginResponse& rsp) override
    {
        reInits.push_back(rsp.termID);
        return !failReInit;
    }
    void lineOff(int reason) override { lineOffs.push_back(reason); }
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return servant; }

    Ice::ObjectPtr servant = new CallbackServant(this);
    std::vector<int> reInits;
    std::vector<int> lineOffs;
    bool failReInit = false;

  signals:
    void s_conferenceStoped_ForLogin(int oper_contactID, QString name, std::string reason);
};

void CallbackServant::conferenceEnded(const Conference::Contact& c, const std::string& reason,
                                      const Ice::Current&)
{
    emit module_->s_conferenceStoped_ForLogin(c.id, QString::fromStdString(c.name), reason);
}

// A module without a servant whose re-initialisation can be made to fail.
using VideoModule = loginpeers::StubModule<MODULE_VIDEO>;

class LoginPeers : public loginpeers::LoginPeersSuite<> {
  protected:
    static void SetUpTestSuite()
    {
        if (!startFolderAndServers())
            return;
        useAccessServers("1:127.0.0.1");

        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_LOGIN, &LoginLib::instance);
        registry.addFactory(MODULE_MEMBER, &MemberModule::create);
        registry.addFactory(MODULE_VIDEO, &VideoModule::create);
        registry.createAll();
        startLoginSeams();
    }
    static void TearDownTestSuite()
    {
        if (router_) {
            router_->kill();
            router_->waitForFinished();
            delete router_;
        }
        LoginPeersSuite<>::TearDownTestSuite();
    }

    void SetUp() override
    {
        loginenv::timings() = loginenv::Timings();
        transport_->wifi = false;
        login().accessConnection().SetLastErrAccess(-1);
        resetScript();
        member().failReInit = false;
        member().reInits.clear();
        member().lineOffs.clear();
    }
    void TearDown() override
    {
        login().logout();
        useAccessServers("1:127.0.0.1");
        ASSERT_EQ(login().getLoginState(), 0);
    }

    // The start parameters with the access servers of servers ("<id>:<host>;..."), every
    // one reached through the local router.
    static void useAccessServers(const QByteArray& servers)
    {
        const QByteArray port = QByteArray(":0:") + peers_->value("ROUTER_PORT").c_str();
        loginpeers::setMeetingParams(servers.split(';').join(port + ';') + port, "Zo\xc3\xab");
    }

    static LoginLib& login() { return *static_cast<LoginLib*>(LoginLib::instance()); }
    static MemberModule& member() { return *static_cast<MemberModule*>(MemberModule::create()); }

    void loginOk() { loginpeers::loginOk(login()); }
    // Waits for the login's failure and returns (errInfo, errName).
    std::pair<QString, QString> loginFails() { return loginpeers::loginFails(login()); }

    static int routerPid()
    {
        std::ifstream in(peers_->dir() + "/pids");
        std::string exe;
        int pid = 0;
        while (in >> pid >> exe)
            if (exe.find("glacier2router") != std::string::npos)
                return pid;
        return 0;
    }

    static QProcess* router_;
};
QProcess* LoginPeers::router_ = nullptr;

TEST_F(LoginPeers, LoginEndToEndFillsEveryRequestField)
{
    loginOk();
    const std::vector<std::string> requests = script_->requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], "locate 5 4321 \"1:10/1;\" \"127.0.0.1;\" \"" + getUsrID().toStdString() + "\"");
    // The router takes "_fwd" for itself: the server sees the login without it.
    EXPECT_EQ(requests[1].rfind("login 4321 77 1 0 \"Zoë\"", 0), 0u) << requests[1];
    EXPECT_EQ(transport_->initIds, std::vector<int>{1});

    const Conference::LoginRequest seen = script_->lastLogin();
    EXPECT_EQ(seen.meetID, kMeetId);
    EXPECT_EQ(seen.meetKey, "s3cret");
    EXPECT_EQ(seen.memberID, 77);
    EXPECT_EQ(seen.memberType, 1);
    EXPECT_EQ(seen.nickName, "Zoë");
    ASSERT_EQ(seen.servants.size(), 1u);
    const Ice::ObjectPrx callback = seen.servants.at("ConferenceCallback");
    ASSERT_TRUE(callback);
    EXPECT_EQ(callback->ice_getIdentity().category, login().getAccessInfo());
    EXPECT_FALSE(login().getAccessInfo().empty());
    EXPECT_EQ(seen.accessID, 1);
    EXPECT_EQ(seen.publicIP, "127.0.0.1");
    EXPECT_EQ(seen.localIP, "127.0.0.1");
    // The mask of the adapter holding the reported local address ("" for loopback).
    EXPECT_EQ(seen.netMask, loginenv::getNetMaskOfIp("127.0.0.1"));
    EXPECT_EQ(seen.clientProps.at("client_pcid"), getUsrID().toStdString());
    EXPECT_EQ(seen.clientProps.at("client_platform"), "0");
    EXPECT_EQ(seen.clientProps.at("client_pdType"), "0");
    EXPECT_EQ(seen.clientProps.count("client_iswifi"), 0u);
    EXPECT_EQ(seen.clientProps.count("client_macaddr"), 1u);

    EXPECT_EQ(member().reInits, std::vector<int>{1});
    EXPECT_TRUE(login().getModuleProxy(0));
    EXPECT_EQ(login().getModuleProxy(0), login().getModuleProxy(1));
    EXPECT_FALSE(login().getModuleProxy(15));
    EXPECT_EQ(login().getAccessId(), 1);
    EXPECT_EQ(login().getAccessDelayMs(), 10);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::termID, 0), 1);

    // Leaving: the server sees the exit before the connections close.
    login().logout();
    EXPECT_EQ(login().getLoginState(), 0);
    EXPECT_EQ(member().lineOffs, std::vector<int>{1});
    for (int i = 0; i < 100 && count("exit") == 0; ++i)
        QTest::qWait(20);
    EXPECT_EQ(count("exit"), 1);
    EXPECT_FALSE(login().getModuleProxy(0));
}

// The detection saw a wireless interface: the flag outlives the probe connection's
// tear-down and reaches the server with the login request.
TEST_F(LoginPeers, WirelessLoginSendsTheFlag)
{
    transport_->wifi = true;
    loginOk();
    const Conference::LoginRequest seen = script_->lastLogin();
    ASSERT_EQ(seen.clientProps.count("client_iswifi"), 1u);
    EXPECT_EQ(seen.clientProps.at("client_iswifi"), "true");
    EXPECT_TRUE(login().isWifi());
    login().logout();
    EXPECT_FALSE(login().isWifi()) << "gone with the connection";
}

TEST_F(LoginPeers, ServiceNotReadyTwelveTimesFails)
{
    loginenv::timings().retryDelayMs = 10;
    script_->configure({{"Login.Exception", "Conference::ConferencePrepareError"}});
    const auto [errInfo, errName] = loginFails();
    EXPECT_EQ(count("login"), 12);
    EXPECT_EQ(errInfo, "The Meeting is not ready");
    EXPECT_EQ(errName, "");
    EXPECT_EQ(login().getLoginState(), 0);
}

TEST_F(LoginPeers, VisitorRetryResendsAsMemberZeroTypeSix)
{
    script_->configure({{"Login.Exception", "Conference::MemberAlreadyInCanTryVisitor"},
                        {"Login.Description", "visitor-secret"},
                        {"Login.DelayMs", "500"}});
    QSignalSpy ok(&login(), &CLoginMgr::s_loginSuccess);
    login().startLogin();
    for (int i = 0; i < 500 && script_->loginCount() < 2; ++i)
        QTest::qWait(10);
    // The re-sent request is answered without the refusal.
    script_->configure({{"Login.Exception", ""}});
    ASSERT_TRUE(ok.wait(15000));
    const Conference::LoginRequest seen = script_->lastLogin();
    EXPECT_EQ(seen.memberID, 0);
    EXPECT_EQ(seen.memberType, 6);
    EXPECT_TRUE(login().isMemberTypeChanged());
    // The authorisation text becomes the run's account, the access key: never in the log.
    EXPECT_EQ(login().runFacts().getAccount(), "visitor-secret");
    EXPECT_EQ(log_->count("ChangeMemberType to CT_CLIENT(<redacted 14 bytes>)"), 1);
    EXPECT_EQ(log_->count("visitor-secret"), 0);
    login().sharedRunFacts().setLogin(77, 1, "acc");
}

// The resource manager names server 0: no server of that id can carry the meeting, so
// the login ends at the first answer instead of probing again and again.
TEST_F(LoginPeers, AccessServerZeroEndsTheLoginAtOnce)
{
    useAccessServers("0:127.0.0.1");
    script_->configure({{"Locate.Result", "0"}});
    const size_t initsBefore = transport_->initIds.size();
    const auto [errInfo, errName] = loginFails();
    EXPECT_EQ(errInfo, "No server avalible");
    EXPECT_EQ(errName, "");
    EXPECT_EQ(count("locate"), 1);
    EXPECT_EQ(transport_->initIds.size(), initsBefore) << "no meeting connection";
    EXPECT_EQ(script_->loginCount(), 0);
    EXPECT_EQ(login().getLoginState(), 0);
}

// While the meeting runs, the resource manager is asked again when the access server in
// use has become far worse than another. Its failure changes nothing: the meeting's own
// connection is fine.
TEST_F(LoginPeers, FailedLocateWhileLoggedInKeepsTheMeeting)
{
    loginOk();
    useAccessServers("1:127.0.0.1;2:127.0.0.2");
    // The resource manager answers later than the request waits.
    loginenv::timings().proxyTimeoutMs = 300;
    script_->configure({{"Locate.DelayMs", "1500"}});
    QSignalSpy dropped(&login(), &CLoginMgr::s_systemDropped);
    AccessDetectRsltMap refresh;
    refresh["127.0.0.1"] = {40, 10, 1, "127.0.0.1"}; // level 5
    refresh["127.0.0.2"] = {1, 10, 1, "127.0.0.1"};  // level 0
    emit transport_->s_DetectReFresh(refresh, false, "127.0.0.1");
    const QString failed = "AccessMLocateRsp, no access server avalible! (Ice::InvocationTimeoutException)";
    // A drop, had the failure caused one, is handled before the failed answer.
    ASSERT_TRUE(waitUntil([&] { return log_->count(failed) > 0 || !dropped.isEmpty(); }, 15000, 20));
    EXPECT_TRUE(dropped.isEmpty());
    EXPECT_EQ(log_->count(failed), 1);
    EXPECT_EQ(count("locate"), 2);
    EXPECT_EQ(login().getLoginState(), 2);
    EXPECT_TRUE(member().lineOffs.empty());
    EXPECT_TRUE(login().getModuleProxy(0));
}

TEST_F(LoginPeers, MismatchedVersionAsksForUpdateThenFails)
{
    script_->configure({{"Login.Exception", "Conference::MismatchClientVersion"}, {"Login.Extra1", "2.0.1"}});
    QSignalSpy update(&login(), &CLoginMgr::s_needUpdateClientVer);
    const auto [errInfo, errName] = loginFails();
    ASSERT_EQ(update.size(), 1);
    EXPECT_EQ(update.value(0).value(0).toString(), "2.0.1");
    EXPECT_EQ(errName, "Conference::MismatchClientVersion");
    EXPECT_EQ(errInfo, "Unsupported version of the application!");
}

TEST_F(LoginPeers, NoAnswerFailsAndMarksTheAccess)
{
    loginenv::timings().loginTimeoutMs = 300;
    script_->configure({{"Login.Never", "1"}});
    const auto [errInfo, errName] = loginFails();
    EXPECT_EQ(errInfo, "Server no response");
    EXPECT_EQ(errName, "Ice::TimeoutException");
    EXPECT_TRUE(getAppDataSaveFile()->getString(AppData::lastErrAccess).startsWith("1;"));
}

TEST_F(LoginPeers, FailedModuleInitUndoesTheOthers)
{
    VideoModule::get().failReInit = true;
    const auto [errInfo, errName] = loginFails();
    VideoModule::get().failReInit = false;
    EXPECT_EQ(errInfo, "Program initialization failed");
    EXPECT_EQ(member().reInits.size(), 1u);
    EXPECT_EQ(member().lineOffs, std::vector<int>{0});
    EXPECT_FALSE(login().getModuleProxy(0));
}

TEST_F(LoginPeers, KeepAliveAfterEachAnswerAndEndNotice)
{
    loginenv::timings().keepAliveMs = 50;
    loginOk();
    for (int i = 0; i < 500 && count("keepAlive") < 3; ++i)
        QTest::qWait(10);
    EXPECT_GE(count("keepAlive"), 3);

    QSignalSpy stopped(&login(), &CLoginMgr::s_meetStoped);
    script_->callback("conferenceEnded", {"x", "auto"});
    ASSERT_TRUE(stopped.wait(5000) || !stopped.isEmpty());
    EXPECT_EQ(login().getLoginState(), 0);
    EXPECT_EQ(login().getMeetStopedReason(), "auto");
    EXPECT_EQ(member().lineOffs, std::vector<int>{2});
}

TEST_F(LoginPeers, EndMeetEndsForAllAndFailureKeepsState)
{
    loginOk();
    script_->configure({{"Op.endConference.Exception", "Conference::NotPermitError"}});
    QSignalSpy result(&login(), &CLoginMgr::s_endMeetResult);
    login().endMeet();
    EXPECT_EQ(login().getLoginState(), 4);
    login().endMeet();
    ASSERT_TRUE(result.wait(5000));
    EXPECT_FALSE(result.value(0).value(0).toBool());
    EXPECT_EQ(login().getLoginState(), 2);
    EXPECT_EQ(count("endConference"), 1);

    script_->configure({{"Op.endConference.Exception", ""}});
    login().endMeet();
    ASSERT_TRUE(result.wait(5000));
    EXPECT_TRUE(result.value(1).value(0).toBool());
    EXPECT_EQ(login().getLoginState(), 0);
    EXPECT_EQ(member().lineOffs, std::vector<int>{2});
}

// A detection refresh while this client ends the meeting: nobody waits for a new access
// connection then, and the meeting's own connection carries the end request to its answer.
TEST_F(LoginPeers, RefreshWhileEndingLeavesTheMeetingConnectionAlone)
{
    loginOk();
    script_->configure({{"Op.endConference.DelayMs", "1500"}});
    QSignalSpy result(&login(), &CLoginMgr::s_endMeetResult);
    login().endMeet();
    ASSERT_EQ(login().getLoginState(), 4);
    AccessDetectRsltMap refresh;
    refresh["127.0.0.1"] = {1, 10, 1, "127.0.0.1"};
    emit transport_->s_DetectReFresh(refresh, false, "127.0.0.1");
    ASSERT_TRUE(result.wait(10000) || !result.isEmpty());
    EXPECT_TRUE(result.value(0).value(0).toBool()) << result.value(0).value(1).toString().toStdString();
    EXPECT_EQ(login().getLoginState(), 0);
    EXPECT_EQ(member().lineOffs, std::vector<int>{2});
}

TEST_F(LoginPeers, RefreshOverdueAsksForOneTcpRebuild)
{
    loginenv::timings().refreshMs = 50;
    loginenv::timings().refreshOverdueMs = 200;
    loginOk();
    transport_->resetPorts.clear();
    const int pid = routerPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGSTOP);
    for (int i = 0; i < 300 && transport_->resetPorts.empty(); ++i)
        QTest::qWait(10);
    QTest::qWait(300);
    ::kill(pid, SIGCONT);
    ASSERT_EQ(transport_->resetPorts.size(), 1u);
    EXPECT_EQ(transport_->resetPorts[0], std::stoi(peers_->value("ROUTER_PORT")));
}

TEST_F(LoginPeers, SessionGoneAtTheRouterIsADroppedConnectionAtOnce)
{
    loginenv::timings().refreshMs = 50;
    loginOk();
    QSignalSpy dropped(&login(), &CLoginMgr::s_systemDropped);
    // The router forgets the session, as after its own time-out: the next refresh is
    // answered "session does not exist" long before the next keep-alive is due.
    login().accessConnection().connectionInfo().router->destroySession();
    ASSERT_TRUE(dropped.wait(5000) || !dropped.isEmpty());
    EXPECT_EQ(login().getLoginState(), 0);
}

// Runs last: the router is replaced by one of the test's own on the same port.
TEST_F(LoginPeers, ZzKilledRouterDropsThenNewLoginSucceeds)
{
    loginenv::timings().keepAliveMs = 50;
    loginOk();
    QSignalSpy dropped(&login(), &CLoginMgr::s_systemDropped);
    const int pid = routerPid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(dropped.wait(10000) || !dropped.isEmpty());
    EXPECT_EQ(login().getLoginState(), 0);

    router_ = new QProcess();
    router_->start("glacier2router",
                   {QString::fromStdString("--Ice.Config=" + peers_->dir() + "/router.cfg")});
    ASSERT_TRUE(router_->waitForStarted());
    login().accessConnection().SetLastErrAccess(-1);
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(50);
        QSignalSpy ok(&login(), &CLoginMgr::s_loginSuccess);
        QSignalSpy failed(&login(), &CLoginMgr::s_loginFailed);
        login().startLogin();
        while (ok.isEmpty() && failed.isEmpty() && ok.wait(100)) {
        }
        for (int j = 0; j < 100 && ok.isEmpty() && failed.isEmpty(); ++j)
            QTest::qWait(50);
        if (!ok.isEmpty())
            break;
    }
    EXPECT_EQ(login().getLoginState(), 2) << "no leftover call-back adapter blocks a new session";
}

} // namespace

#include "login_peers_test.moc"
