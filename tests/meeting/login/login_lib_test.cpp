// The login module's decisions that need no server: the checks before a login, tunnel
// selection, the test-only override of meeting properties, the server clock and an end
// request without a session.
#include "meeting/core/moduleimpl/CommunicatorMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginLib.h"

#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace loginlib_test {

// Runs LoginLib without a server, on a clock, media transport, selector and modules the tests
// control, and reads the outcome from its signals and getLoginState(). The fixture installs its
// doubles through process-wide setters and withdraws them in TearDown(), since the pointers would
// otherwise outlive the test. Tests that call startLogin() first turn the parameters into run
// facts with hand(); others enter through reInit() or OnLoginSuccess(). The states seen here are 0
// for no login, 1 while one is under way and 2 once logged in. The test that initialises
// communicatorMgr has to stay last.
class TickClock : public loginenv::Clock {
  public:
    // Milliseconds, moved by hand, so a test can place it just before the 32-bit wrap.
    uint32_t tick = 0;
    uint32_t tickCount() const override { return tick; }
    int64_t nowSeconds() const override { return 1700000000; }
};

// The selection as the portal library would offer it; the test answers for it.
class Selector : public CHttpLinkSelect {
  public:
    static CHttpLinkSelect* create()
    {
        made = new Selector();
        return made;
    }
    ~Selector() override
    {
        // Only the latest selector clears the pointer, so destroying an older one does not hide a
        // newer.
        if (made == this)
            made = nullptr;
    }
    // No result follows by itself: it comes only when the test emits s_selectFinished.
    void startSelect(const QString& servers) override { started.append(servers); }
    void abortSelect() override { ++aborted; }
    QStringList started;
    int aborted = 0;
    static Selector* made;
};
Selector* Selector::made = nullptr;

// Records what the login hands the media transport; no path detection starts.
class RecordingTransport : public loginenv::AccessTransport {
  public:
    bool pathDetect(const std::vector<MediaAccessAddress>&, bool) override { return false; }
    void initAccess(const MediaAccessAddress&, int, const std::string&) override {}
    void updateNickName(const std::string&) override {}
    void resetTcpToAccess(const MediaAccessAddress&) override {}
    void bindAllServerIPAddr(const std::string& host) override { boundHosts.push_back(host); }
    void setTunnelParams(const std::string&) override { ++tunnelParams; }
    std::vector<std::string> boundHosts;
    int tunnelParams = 0;
};

// Module 1 keeps what it was handed.
class Observer : public CModelBase {
  public:
    // The registry and the test get the same object. It is never deleted, so properties last from
    // one test to the next until another reInit() replaces them.
    static CModelBase* create() { return instance(); }
    static Observer* instance()
    {
        static Observer* o = new Observer();
        return o;
    }
    int getModuleId() override { return MODULE_MEMBER; }
    bool reInit(const Conference::LoginResponse& rsp) override
    {
        properties = rsp.properties;
        return true;
    }
    void lineOff(int) override {}
    void unInit() override {}
    Conference::StringStringMap properties;
};

// Plays a module that could not be made: with its factory registered, startLogin() fails with
// "System error".
CModelBase* missing()
{
    return nullptr;
}

class LoginLibTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dir_ = new TempProgramDir(); }
    static void TearDownTestSuite() { delete dir_; }
    void SetUp() override
    {
        // The registry is shared by the whole process, so factories of an earlier test would
        // otherwise still be there.
        ModuleRegistry::instance().factories().clear();
        loginenv::setClock(&clock_);
        // By default no tunnel is asked for and no access server is named, so a login that passes
        // the earlier checks ends at once with "NoAccess".
        params_.setValue("-MEET", "99;k");
        params_.setValue("-TUNNEL", "0");
        params_.setValue("-ACSSVR", "");
        loginenv::setTransport(&transport_);
    }
    // A LoginLib made in a test body is gone by now, so the doubles and the communicator can be
    // withdrawn without a login still using them.
    void TearDown() override
    {
        setHttpLinkSelectFactory(nullptr);
        loginenv::timings() = loginenv::Timings();
        loginenv::setTransport(nullptr);
        loginenv::setClock(nullptr);
        if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
            loginenv::IceSeam::setCommunicator(nullptr);
            ic->destroy();
        }
    }
    static std::pair<QString, QString> failure(QSignalSpy& spy)
    {
        // The marker tells a missing signal from a failure whose name is empty. Only the first
        // failure is read, so tests clear the spy between starts.
        if (spy.isEmpty())
            return {"<none>", "<none>"};
        return {spy.value(0).value(0).toString(), spy.value(0).value(1).toString()};
    }

    // The run's facts from the start parameters as the test has set them.
    void hand(LoginLib& login)
    {
        // A fresh set is built per call, so tests call this again after changing params_.
        login.setRunFacts(std::make_shared<SharedRunFacts>(RunFacts::fromStartParameters(params_, "en_US")));
    }

    static TempProgramDir* dir_;
    MeetParamList params_;
    TickClock clock_;
    RecordingTransport transport_;
};
TempProgramDir* LoginLibTest::dir_ = nullptr;

// The checks run in a fixed order, communicator, modules, access servers, and the steps here
// remove one obstacle at a time to reach the next message.
TEST_F(LoginLibTest, ChecksBeforeALogin)
{
    LoginLib login;
    hand(login);
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    login.startLogin();
    EXPECT_EQ(failure(failed), std::make_pair(QString("Network initialization failure"), QString()));

    loginenv::IceSeam::reInit();
    ModuleRegistry::instance().addFactory(5, &missing);
    ModuleRegistry::instance().createAll();
    failed.clear();
    login.startLogin();
    EXPECT_EQ(failure(failed), std::make_pair(QString("System error"), QString()));

    // Clearing the factories is enough to pass the module check; createAll() is not run again.
    ModuleRegistry::instance().factories().clear();
    failed.clear();
    login.startLogin();
    EXPECT_EQ(failure(failed), std::make_pair(QString("No access server information"), QString("NoAccess")));
    EXPECT_EQ(login.getLoginState(), 0);
}

// The selector comes from the portal library's factory, registered after the module
// exists (as in the meeting run, where the modules are made first): it is still heard.
TEST_F(LoginLibTest, TunnelSelectionAnswersOncePerStart)
{
    loginenv::IceSeam::reInit();
    LoginLib login;
    setHttpLinkSelectFactory(&Selector::create);
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    params_.setValue("-WEBSVR", "a.example:80;b.example:80");
    // "0", a negative number and an empty value all mean no tunnel: the factory is not called and
    // the login fails at the access choice within startLogin().
    for (const char* tunnel : {"0", "-1", ""}) {
        params_.setValue("-TUNNEL", tunnel);
        hand(login);
        failed.clear();
        login.startLogin();
        EXPECT_EQ(Selector::made, nullptr) << "no tunnel mode at '" << tunnel << "'";
        EXPECT_EQ(failure(failed).second, "NoAccess") << "straight to the access choice";
    }

    params_.setValue("-TUNNEL", "1");
    hand(login);
    failed.clear();
    login.startLogin();
    ASSERT_NE(Selector::made, nullptr);
    Selector* selector = Selector::made;
    ASSERT_EQ(selector->started, QStringList{"a.example:80;b.example:80"});
    // The result is handled inside the emit, so the failure can be read without waiting.
    emit selector->s_selectFinished(false, QString(), 0, QString());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failure(failed), std::make_pair(QString("Connection to the server failed"), QString()));

    failed.clear();
    login.startLogin();
    EXPECT_EQ(Selector::made, selector) << "one selector for the run";
    emit selector->s_selectFinished(true, "10.1.2.3", 8080, "portal.example:8080");
    // The address from the result is bound, not the server's name. The single tunnelParams call
    // also shows that the failed selection set nothing.
    EXPECT_EQ(transport_.boundHosts, std::vector<std::string>{"10.1.2.3"});
    EXPECT_EQ(transport_.tunnelParams, 1);
    // Were the reused selector's signal connected again at the second start, this result would be
    // counted twice.
    ASSERT_EQ(failed.size(), 1) << "one result per start, then the access choice";
    EXPECT_EQ(failure(failed).second, "NoAccess");
}

// No server answering and no failure either: the login's no-answer rule ends the
// selection, and a result that comes later starts nothing.
TEST_F(LoginLibTest, SilentSelectionTimesOut)
{
    loginenv::IceSeam::reInit();
    loginenv::timings().loginTimeoutMs = 150;
    setHttpLinkSelectFactory(&Selector::create);
    LoginLib login;
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    params_.setValue("-WEBSVR", "a.example:80");
    params_.setValue("-TUNNEL", "2");
    hand(login);
    login.startLogin();
    ASSERT_NE(Selector::made, nullptr);
    EXPECT_EQ(login.getLoginState(), 1);
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failure(failed),
              std::make_pair(QString("Server no response"), QString("Ice::TimeoutException")));
    EXPECT_EQ(login.getLoginState(), 0);
    EXPECT_EQ(Selector::made->aborted, 1) << "the pending pings are dropped";

    // The selector outlives the time-out, so its signal can still come; the login no longer waits
    // for it and ignores the result.
    emit Selector::made->s_selectFinished(true, "10.1.2.3", 80, "a.example:80");
    EXPECT_TRUE(transport_.boundHosts.empty()) << "a late result binds nothing";
    EXPECT_EQ(failed.size(), 1);
}

// Without a portal library in the process a tunnel login fails as unanswered.
TEST_F(LoginLibTest, TunnelWithoutSelectionFails)
{
    loginenv::IceSeam::reInit();
    LoginLib login;
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    params_.setValue("-WEBSVR", "a.example:80");
    params_.setValue("-TUNNEL", "1");
    hand(login);
    login.startLogin();
    EXPECT_EQ(failure(failed), std::make_pair(QString("Connection to the server failed"), QString()));
}

// Every module asks for its server session by type; the proxies come from the login
// answer under the session's name.
TEST_F(LoginLibTest, SessionProxiesByTypeFromTheAnswer)
{
    // The communicator only turns strings into proxies here; that contacts no one, so nothing has
    // to listen on port 1.
    loginenv::IceSeam::reInit();
    Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator();
    LoginLib login;
    // Types 0 and 1 share one session. Type 2 has a name but is left out of the answer, and 15 and
    // -1 lie outside the known types; these three must give a null proxy.
    const struct {
        int type;
        const char* name;
    } rows[] = {{0, "ConferenceSession"},
                {1, "ConferenceSession"},
                {2, "IMSession"},
                {3, "FileTransferSession"},
                {4, "WhiteBoardCtrl"},
                {5, "MediaCtrl"},
                {6, "BridgeCallBack"},
                {7, "VideoCtrl"},
                {8, "AudioCtrl"},
                {9, "RollCallSession"},
                {10, "NoticeSession"},
                {11, "SyncCtrl"},
                {12, "MS.ClientReport"},
                {13, "ScreenShareCtrl"},
                {14, "AnsQuesCtrl"},
                {15, nullptr},
                {-1, nullptr}};
    Conference::LoginResponse rsp{};
    for (const auto& row : rows) {
        if (row.name && row.type != 2)
            rsp.sessions[row.name] = ic->stringToProxy(std::string(row.name) + ":tcp -h 127.0.0.1 -p 1");
    }
    // A name the server gave that no type asks for is carried but never handed out.
    rsp.sessions["Other"] = ic->stringToProxy("Other:tcp -h 127.0.0.1 -p 1");
    ASSERT_TRUE(login.reInit(rsp));
    for (const auto& row : rows) {
        const Ice::ObjectPrx proxy = login.getModuleProxy(row.type);
        if (!row.name || row.type == 2) {
            EXPECT_FALSE(proxy) << "type " << row.type;
            continue;
        }
        ASSERT_TRUE(proxy) << "type " << row.type;
        EXPECT_EQ(proxy->ice_getIdentity().name, row.name) << "type " << row.type;
    }
}

Conference::LoginResponse response()
{
    Conference::LoginResponse rsp{};
    rsp.termID = 3;
    rsp.serverTime = 1000;
    rsp.properties["a"] = "server";
    rsp.self.name = "Ann";
    return rsp;
}

// "TestCfg.ini" may lay meeting properties over the server's: whenever the setting holds
// any, every module sees them; without it the server's properties stand.
TEST_F(LoginLibTest, MeetingPropertiesOverriddenBySetting)
{
    ModuleRegistry::instance().addFactory(MODULE_MEMBER, &Observer::create);
    ModuleRegistry::instance().createAll();
    // The empty entry between the two semicolons is skipped, so the map holds a=1 and b=2.
    getAppDataSaveFile()->setString(AppData::meetInfoList, "a=1;;b=2");
    {
        LoginLib login;
        login.OnLoginSuccess(response());
        EXPECT_EQ(Observer::instance()->properties, (Conference::StringStringMap{{"a", "1"}, {"b", "2"}}));
        EXPECT_EQ(login.getLoginState(), 2);
    }
    // The setting is kept outside the login, so it is emptied for the second case and for the
    // tests that follow.
    getAppDataSaveFile()->setString(AppData::meetInfoList, QString());
    LoginLib login;
    login.OnLoginSuccess(response());
    EXPECT_EQ(Observer::instance()->properties, (Conference::StringStringMap{{"a", "server"}}));
}

TEST_F(LoginLibTest, ServerTimeFollowsTheTickAcrossItsWrap)
{
    LoginLib login;
    // 0xFFFFF000 lies 4096 ticks before the wrap, so adding 5999 leaves 1903. The unsigned
    // difference is still 5999 ms, or 5 whole seconds, and 1000 + 5 gives 1005.
    clock_.tick = 0xFFFFF000u;
    login.OnLoginSuccess(response());
    clock_.tick += 5999;
    EXPECT_EQ(login.getSvrTime(), 1005);
}

TEST_F(LoginLibTest, EndWithoutSessionKeepsTheState)
{
    LoginLib login;
    login.OnLoginSuccess(response());
    ASSERT_EQ(login.getLoginState(), 2);
    QSignalSpy result(&login, &CLoginMgr::s_endMeetResult);
    login.endMeet();
    // wait() needs the signal to arrive during the wait, so endMeet() must report from the event
    // loop even when there is no session to ask.
    ASSERT_TRUE(result.wait(2000));
    EXPECT_FALSE(result.value(0).value(0).toBool());
    EXPECT_EQ(result.value(0).value(1).toString(), "Network exception");
    EXPECT_EQ(login.getLoginState(), 2);

    login.logout();
    EXPECT_EQ(login.getLoginState(), 0);
    EXPECT_FALSE(login.getModuleProxy(0));
}

// Last in this file: once made, the run's communicator serves every later login.
TEST_F(LoginLibTest, ZzWithoutAnAdoptedCommunicatorTheRunsOneServes)
{
    ASSERT_FALSE(loginenv::IceSeam::isInited());
    // TearDown() reaches this communicator through the seam and destroys it, which is one more
    // reason to add no test after this.
    ASSERT_TRUE(communicatorMgr.init());
    EXPECT_EQ(loginenv::IceSeam::communicator(), communicatorMgr.communicator());
    loginenv::IceSeam::reInit();
    EXPECT_EQ(loginenv::IceSeam::communicator(), communicatorMgr.communicator()) << "reInit made another";
    EXPECT_TRUE(loginenv::IceSeam::stringToProxy("x:tcp -h 127.0.0.1 -p 1", true, 100));

    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    Ice::CommunicatorPtr adopted = Ice::initialize(init);
    // An adopted communicator takes precedence; once it is withdrawn the seam falls back to the
    // run's one. The test made it and destroys it itself.
    loginenv::IceSeam::setCommunicator(adopted);
    EXPECT_EQ(loginenv::IceSeam::communicator(), adopted);
    loginenv::IceSeam::setCommunicator(nullptr);
    adopted->destroy();
    EXPECT_EQ(loginenv::IceSeam::communicator(), communicatorMgr.communicator());
}

} // namespace loginlib_test
