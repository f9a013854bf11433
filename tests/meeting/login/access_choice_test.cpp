// Access-server choice without servers: quality levels, candidate order, the last
// failed access and the user names and router texts of the connectors.
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/login/AccessConnection.h"
#include "meeting/login/AccessConnector.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginLib.h"

#include "support/TempProgramDir.h"

#include <gtest/gtest.h>

#include <Ice/LocalException.h>
#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

namespace accesschoice_test {

// Detection starts and answers only when the test delivers a result.
class SilentTransport : public loginenv::AccessTransport {
  public:
    bool pathDetect(const std::vector<MediaAccessAddress>&, bool) override { return true; }
    void initAccess(const MediaAccessAddress&, int, const std::string&) override {}
    void updateNickName(const std::string&) override {}
    void resetTcpToAccess(const MediaAccessAddress&) override {}
    void bindAllServerIPAddr(const std::string&) override {}
    void setTunnelParams(const std::string&) override {}
};

class FixedClock : public loginenv::Clock {
  public:
    int64_t now = 1700000000;
    uint32_t tickCount() const override { return 0; }
    int64_t nowSeconds() const override { return now; }
};

TEST(AccessLevel, BoundsAreExclusive)
{
    struct Row {
        int lostRate, delay, level;
    };
    const Row rows[] = {{4, 99, 0},   {5, 50, 1},   {0, 100, 1}, {14, 499, 2},
                        {19, 799, 3}, {29, 999, 4}, {30, 0, 5},  {0, 1000, 5}};
    for (const Row& r : rows)
        EXPECT_EQ(accessLevel(r.lostRate, r.delay), r.level) << r.lostRate << "/" << r.delay;
}

TEST(AccessOrder, LevelThenLossThenDelay)
{
    AccessDetectRslt a, b, c;
    a.lostRate = 6, a.delay = 200; // level 1
    b.lostRate = 8, b.delay = 150; // level 1
    c.lostRate = 0, c.delay = 20;  // level 0
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(c < a);
    b.lostRate = 6;
    EXPECT_TRUE(b < a) << "equal loss: the lower delay first";
}

TEST(AccessConnector, UserNamesAndRouterText)
{
    EXPECT_EQ(AccessConnector::userName(AccessConnMeeting, 1234), "N1234");
    EXPECT_EQ(AccessConnector::userName(AccessConnProbe, 1234), "T1234");
    TempProgramDir dir;
    EXPECT_EQ(loginenv::routerIdentityText(3), "s3/Access");
}

// A failed locate is answered as such and is never the loss of the meeting's connection,
// whatever failed on the way to the resource manager; a failed router refresh is.
TEST(AccessConnectionRsp, OnlyTheRefreshFailureIsTheConnectionsLoss)
{
    QSignalSpy network(&IceExceptionDeal::instance(), &IceExceptionDeal::s_iceNetworkException);
    AccessConnectionRsp rsp;
    QSignalSpy located(&rsp, &AccessConnectionRsp::s_AccessMLocateRsp);
    const std::shared_ptr<Ice::Exception> failures[] = {
        std::make_shared<Ice::UnknownLocalException>(
            __FILE__, __LINE__, "Network.cpp:2714: ::Ice::ConnectionRefusedException: connection refused"),
        std::make_shared<Ice::InvocationTimeoutException>(__FILE__, __LINE__),
        std::make_shared<Ice::ConnectionLostException>(__FILE__, __LINE__),
    };
    for (const auto& failure : failures) {
        located.clear();
        rsp.locateExcb(*failure, new BaseCallBackCookie(0, "AccessMLocate", 7));
        ASSERT_EQ(located.size(), 1) << failure->ice_id();
        EXPECT_EQ(located.value(0).value(0).toInt(), -1);
        EXPECT_EQ(located.value(0).value(1).toString().toStdString(), failure->ice_id().substr(2));
        EXPECT_EQ(located.value(0).value(2).toInt(), 7);
        EXPECT_EQ(network.size(), 0) << failure->ice_id();
    }
    rsp.refreshSessionExcb(Ice::ConnectionLostException(__FILE__, __LINE__));
    EXPECT_EQ(network.size(), 1);
}

// The store and the start parameters are process-wide: one program folder for the suite.
class AccessChoice : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dir_ = new TempProgramDir(); }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        loginenv::setClock(&clock_);
        loginenv::setTransport(&transport_);
        getAppDataSaveFile()->setString(AppData::lastErrAccess, QString());
    }
    void TearDown() override
    {
        loginenv::setTransport(nullptr);
        loginenv::setClock(nullptr);
    }

    // The run's facts the login module hands the connection.
    static RunFacts facts()
    {
        MeetParamList params;
        params.setValue("-ACSSVR", "1:10.0.0.1:5000:4063;2:10.0.0.2;3:10.0.0.3:0:4064");
        params.setValue("-MEET", "12345;key");
        return RunFacts::fromStartParameters(params, "en_US");
    }

    static AccessDetectRsltMap detection()
    {
        AccessDetectRsltMap map;
        map["10.0.0.1"] = {6, 200, 1, "1.2.3.4"}; // level 1
        map["10.0.0.2"] = {1, 20, 2, "1.2.3.4"};  // level 0
        map["10.0.0.3"] = {8, 150, 1, "1.2.3.5"}; // level 1
        map["10.9.9.9"] = {0, 1, 1, "1.2.3.4"};   // not a start parameter
        map["10.0.0.4"] = {0, 1, 0, ""};
        return map;
    }
    static std::vector<int> ids(const QList<AccessDetectRslt>& list)
    {
        std::vector<int> out;
        for (const AccessDetectRslt& c : list)
            out.push_back(c.id);
        return out;
    }

    static TempProgramDir* dir_;
    FixedClock clock_;
    SilentTransport transport_;
};
TempProgramDir* AccessChoice::dir_ = nullptr;

TEST_F(AccessChoice, CandidatesSortedUnknownAndUnreachableLeftOut)
{
    AccessConnection connection([] { return 0; }, &facts);
    connection.makeCandidates(detection());
    EXPECT_EQ(ids(connection.candidates()), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(connection.candidates()[1].routerPort, 4063);
    EXPECT_EQ(connection.candidates()[2].routerPort, 4064);
}

TEST_F(AccessChoice, LastFailedAccessExpiresAfterAnHour)
{
    AccessConnection connection([] { return 0; }, &facts);
    connection.SetLastErrAccess(2);
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::lastErrAccess), QString("2;%1").arg(clock_.now));
    const int64_t failedAt = clock_.now;
    struct Row {
        int64_t passed;
        int expected;
    };
    for (const Row& r : {Row{0, 2}, Row{600, 2}, Row{3600, 2}, Row{3601, -1}, Row{-10, -1}}) {
        clock_.now = failedAt + r.passed;
        EXPECT_EQ(connection.GetLastErrAccess(), r.expected) << "passed " << r.passed;
    }
    getAppDataSaveFile()->setString(AppData::lastErrAccess, "garbage");
    EXPECT_EQ(connection.GetLastErrAccess(), -1);
}

TEST_F(AccessChoice, LastFailedAccessLeftOutOnlyAmongSeveral)
{
    // Logged in: the result is examined and compared, no probe connection starts.
    AccessConnection connection([] { return 2; }, &facts);
    connection.StartConnectAccess();
    connection.SetLastErrAccess(2);
    clock_.now += 3600;
    connection.OnAcessDetectResult(detection(), false, "127.0.0.1");
    EXPECT_EQ(ids(connection.candidates()), (std::vector<int>{1, 3}));
    clock_.now += 1;
    connection.OnAcessDetectResult(detection(), false, "127.0.0.1");
    EXPECT_EQ(ids(connection.candidates()), (std::vector<int>{2, 1, 3}));

    clock_.now -= 1;
    AccessDetectRsltMap single;
    single["10.0.0.2"] = {1, 20, 1, "1.2.3.4"};
    connection.OnAcessDetectResult(single, false, "127.0.0.1");
    EXPECT_EQ(ids(connection.candidates()), (std::vector<int>{2})) << "a single candidate is never removed";
}

// A detection result starts the probe phase outside the meeting (no login, logging in),
// as long as the connection was started and not torn down since; while the meeting's
// session stands (logged in, logging out, ending it) none starts. Without a communicator
// each probe attempt fails at once, so a walk that ran ends in "ConnAccessFailed".
TEST_F(AccessChoice, DetectionResultStartsTheProbeOutsideTheMeeting)
{
    struct Case {
        int state;
        bool tornDown;
        bool probes;
    };
    const Case cases[] = {{0, false, true},  {1, false, true}, {3, false, false}, {4, false, false},
                          {2, false, false}, {0, true, false}, {1, true, false},  {4, true, false}};
    for (const Case& c : cases) {
        AccessConnection connection([state = c.state] { return state; }, &facts);
        QSignalSpy failed(&connection, &AccessConnection::s_ConnectAccessFailed);
        connection.StartConnectAccess();
        if (c.tornDown)
            connection.destroy();
        connection.OnAcessDetectResult(detection(), true, "127.0.0.1");
        // The attempts fail through queued calls, one after the other.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        const QString errName = failed.isEmpty() ? QString() : failed.value(0).value(1).toString();
        EXPECT_EQ(errName, c.probes ? "ConnAccessFailed" : "")
            << "state " << c.state << (c.tornDown ? " after a tear-down" : "");
        EXPECT_EQ(connection.isWifi(), !c.tornDown) << "state " << c.state;
    }
}

} // namespace accesschoice_test
