// The login module's decisions that need no server: the checks before a login, tunnel
// selection, the test-only override of meeting properties, the server clock and an end
// request without a session.
#include "meeting/core/modules/CommunicatorMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginLib.h"

#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

class TickClock : public loginenv::Clock {
  public:
    uint32_t tick = 0;
    uint32_t tickCount() const override { return tick; }
    int64_t nowSeconds() const override { return 1700000000; }
};

class Selector : public loginenv::TunnelSelector {
  public:
    void startSelect(const QString& servers) override { started.append(servers); }
    QStringList started;
};

// Module 1 keeps what it was handed.
class Observer : public CModelBase {
  public:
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

CModelBase* missing()
{
    return nullptr;
}

class LoginLibTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        MeetParamList::instance().setValue("-MEET", "99;k");
        loginenv::setTunnelSelector(&selector_);
    }
    static void TearDownTestSuite()
    {
        loginenv::setTunnelSelector(nullptr);
        delete dir_;
    }
    void SetUp() override
    {
        ModuleRegistry::instance().factories().clear();
        loginenv::setClock(&clock_);
        MeetParamList::instance().setValue("-TUNNEL", "0");
    }
    void TearDown() override
    {
        loginenv::setClock(nullptr);
        if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
            loginenv::IceSeam::setCommunicator(nullptr);
            ic->destroy();
        }
    }
    static std::pair<QString, QString> failure(QSignalSpy& spy)
    {
        if (spy.isEmpty())
            return {"<none>", "<none>"};
        return {spy.value(0).value(0).toString(), spy.value(0).value(1).toString()};
    }

    static TempProgramDir* dir_;
    static Selector selector_;
    TickClock clock_;
};
TempProgramDir* LoginLibTest::dir_ = nullptr;
Selector LoginLibTest::selector_;

TEST_F(LoginLibTest, ChecksBeforeALogin)
{
    LoginLib login;
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    login.startLogin();
    EXPECT_EQ(failure(failed), std::make_pair(QString("Network initialization failure"), QString()));

    loginenv::IceSeam::reInit();
    ModuleRegistry::instance().addFactory(5, &missing);
    ModuleRegistry::instance().createAll();
    failed.clear();
    login.startLogin();
    EXPECT_EQ(failure(failed), std::make_pair(QString("System error"), QString()));

    ModuleRegistry::instance().factories().clear();
    failed.clear();
    login.startLogin();
    EXPECT_EQ(failure(failed), std::make_pair(QString("No access server information"), QString("NoAccess")));
    EXPECT_EQ(login.getLoginState(), 0);
}

TEST_F(LoginLibTest, TunnelSelectionAnswersOncePerStart)
{
    loginenv::IceSeam::reInit();
    LoginLib login;
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    MeetParamList::instance().setValue("-WEBSVR", "a.example:80;b.example:80");
    MeetParamList::instance().setValue("-TUNNEL", "0");
    login.startLogin();
    EXPECT_TRUE(selector_.started.isEmpty()) << "no tunnel mode at 0";
    failed.clear();

    MeetParamList::instance().setValue("-TUNNEL", "1");
    login.startLogin();
    ASSERT_EQ(selector_.started, QStringList{"a.example:80;b.example:80"});
    emit selector_.s_selectFinished(false, QString(), 0, QString());
    login.startLogin();
    emit selector_.s_selectFinished(false, QString(), 0, QString());
    ASSERT_EQ(failed.size(), 2) << "one failure per selection, however many starts";
    EXPECT_EQ(failure(failed).first, "Connection to the server failed");
    selector_.started.clear();
}

Conference::LoginResponse response()
{
    Conference::LoginResponse rsp;
    rsp.termID = 3;
    rsp.serverTime = 1000;
    rsp.properties["a"] = "server";
    rsp.self.name = "Ann";
    return rsp;
}

TEST_F(LoginLibTest, MeetingPropertiesOverrideOnlyInTestMode)
{
    ModuleRegistry::instance().addFactory(MODULE_MEMBER, &Observer::create);
    ModuleRegistry::instance().createAll();
    getAppDataSaveFile()->setString(AppData::meetInfoList, "a=1;;b=2");
    {
        LoginLib login;
        login.OnLoginSuccess(response());
        EXPECT_EQ(Observer::instance()->properties, (Conference::StringStringMap{{"a", "server"}}));
    }
    LoginLib::setMeetInfoOverrideEnabled(true);
    LoginLib login;
    login.OnLoginSuccess(response());
    LoginLib::setMeetInfoOverrideEnabled(false);
    EXPECT_EQ(Observer::instance()->properties, (Conference::StringStringMap{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(login.getLoginState(), 2);
}

TEST_F(LoginLibTest, ServerTimeFollowsTheTickAcrossItsWrap)
{
    LoginLib login;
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
    ASSERT_TRUE(communicatorMgr.init());
    EXPECT_EQ(loginenv::IceSeam::communicator(), communicatorMgr.communicator());
    loginenv::IceSeam::reInit();
    EXPECT_EQ(loginenv::IceSeam::communicator(), communicatorMgr.communicator()) << "reInit made another";
    EXPECT_TRUE(loginenv::IceSeam::stringToProxy("x:tcp -h 127.0.0.1 -p 1", true, 100));

    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    Ice::CommunicatorPtr adopted = Ice::initialize(init);
    loginenv::IceSeam::setCommunicator(adopted);
    EXPECT_EQ(loginenv::IceSeam::communicator(), adopted);
    loginenv::IceSeam::setCommunicator(nullptr);
    adopted->destroy();
    EXPECT_EQ(loginenv::IceSeam::communicator(), communicatorMgr.communicator());
}

} // namespace
