// The console's access connection: the connector walks its candidates against the real
// glacier2router and a router of the test's own that refuses every session as full, and
// a connector that is replaced never hands its connection over.
#include "meeting/login/LoginEnv.h"
#include "platform/FileHelpers.h"
#include "telephone/core/AccessConnection.h"

#include "support/LocalPeersSuite.h"
#include "support/NullConferenceCallback.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"

#include <Glacier2/Router.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace accessconnectionpeers_test {

using telcon::AccessConnection;
using telcon::RoutConnector;

// A router that turns every session down because the meeting is full.
class FullRouter : public Glacier2::Router {
  public:
    Ice::ObjectPrx getClientProxy(IceUtil::Optional<bool>&, const Ice::Current&) const override
    {
        return nullptr;
    }
    Ice::ObjectPrx getServerProxy(const Ice::Current&) const override { return nullptr; }
    Ice::ObjectProxySeq addProxies(const Ice::ObjectProxySeq&, const Ice::Current&) override { return {}; }
    std::string getCategoryForClient(const Ice::Current&) const override { return "full"; }
    // Notes the user name, then refuses. The name is stored before the refusal is sent, so it is
    // already in users when the connector's result reaches the test.
    void createSession_async(const Glacier2::AMD_Router_createSessionPtr& cb, const std::string& user,
                             const std::string&, const Ice::Current&) override
    {
        users.push_back(user);
        // This reason text is what the tests expect back as RoutConnector::MemberOverflow when the
        // refusing router is the last candidate; a candidate that cannot be reached gives Failed
        // instead.
        cb->ice_exception(Glacier2::CannotCreateSessionException("MemberOverflowError"));
    }
    void createSessionFromSecureConnection_async(
        const Glacier2::AMD_Router_createSessionFromSecureConnectionPtr& cb, const Ice::Current&) override
    {
        cb->ice_exception(Glacier2::CannotCreateSessionException("unsupported"));
    }
    void refreshSession_async(const Glacier2::AMD_Router_refreshSessionPtr& cb, const Ice::Current&) override
    {
        cb->ice_response();
    }
    void destroySession(const Ice::Current&) override {}
    Ice::Long getSessionTimeout(const Ice::Current&) const override { return 60; }
    Ice::Int getACMTimeout(const Ice::Current&) const override { return 60; }
    // One entry for each createSession request, in order of arrival. It grows over the whole
    // suite, so a test that compares it has to clear it first.
    std::vector<std::string> users;
};

// The meeting whose sessions the connections ask for.
constexpr int kMeetId = 4321;

// Runs the real router as a peer process and the refusing router inside the test process, on an
// adapter of the same communicator that the connections use. Everything is set up once and shared
// by the tests; each test makes its own AccessConnection.
class AccessConnectionPeers : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        LocalPeersSuite::SetUpTestSuite();
        // A fatal failure in the base's set-up only returns from that function, so it has to be
        // asked for here. Without this the lines below would go on without running peers.
        if (HasFatalFailure())
            return;
        // The identity given here is the one the refusing router is added under below: category
        // "Access", name "router".
        writeIniString("CFG", "routerIdentity", "Access/router", getExeDir() + "TestCfg.ini");
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        // Ice reads its properties when the communicator is created, so they must be filled in
        // before initialize().
        loginenv::IceSeam::applyClientProperties(init.properties);
        loginenv::IceSeam::setCommunicator(Ice::initialize(init));
        Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator();
        // The endpoint names no port, so the system picks a free one. That is why the port is read
        // back from the adapter's endpoint at the end.
        adapter_ = ic->createObjectAdapterWithEndpoints("FullRouter", "tcp -h 127.0.0.1");
        full_ = new FullRouter();
        adapter_->add(full_, Ice::stringToIdentity("Access/router"));
        adapter_->activate();
        fullPort_ = Ice::TCPEndpointInfoPtr::dynamicCast(adapter_->getEndpoints().front()->getInfo())->port;
    }
    static void TearDownTestSuite()
    {
        // There is no communicator if the set-up stopped early. Otherwise the seam is emptied
        // before destroy(), so that nothing can fetch a destroyed communicator from it. Destroying
        // it also ends the adapter and its servant.
        if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
            loginenv::IceSeam::setCommunicator(nullptr);
            ic->destroy();
        }
        LocalPeersSuite::TearDownTestSuite();
        delete dir_;
    }

    // The three kinds of candidate below share the loopback host and differ in port, so the port
    // alone decides whether a try ends in a session, a refusal or no connection. The id tells
    // afterwards which one was taken.
    static AccessDetectRslt candidate(int id, int routerPort)
    {
        AccessDetectRslt c;
        c.host = "127.0.0.1";
        c.id = id;
        c.routerPort = static_cast<uint16_t>(routerPort);
        c.protocol = 1;
        return c;
    }
    static AccessDetectRslt real(int id) { return candidate(id, std::stoi(peers_->value("ROUTER_PORT"))); }
    static AccessDetectRslt full(int id) { return candidate(id, fullPort_); }
    // Nothing listens on port 1: the connection is refused.
    static AccessDetectRslt closed(int id) { return candidate(id, 1); }

    // Starts a connector and waits up to 60 s for its result. The spy is made before the start so
    // that an early signal is not missed. A timeout also returns Failed, but the failed
    // expectation tells it apart from a real Failed.
    static RoutConnector::RSLT_CODE connect(AccessConnection& access,
                                            const std::vector<AccessDetectRslt>& list, bool tmp)
    {
        QSignalSpy done(&access, &AccessConnection::s_ConnectRouterFinished);
        access.StartConnectRouter(list, tmp, kMeetId);
        EXPECT_TRUE(waitUntil([&] { return !done.isEmpty(); }, 60000));
        return done.isEmpty() ? RoutConnector::Failed : done[0][0].value<RoutConnector::RSLT_CODE>();
    }

    // Static because the suite's set-up is static: the tests share one folder, one adapter and one
    // refusing router.
    static TempProgramDir* dir_;
    static Ice::ObjectAdapterPtr adapter_;
    static IceUtil::Handle<FullRouter> full_;
    static int fullPort_;
};
TempProgramDir* AccessConnectionPeers::dir_ = nullptr;
Ice::ObjectAdapterPtr AccessConnectionPeers::adapter_;
IceUtil::Handle<FullRouter> AccessConnectionPeers::full_;
int AccessConnectionPeers::fullPort_ = 0;

// The walk stops at the first session: {full 1, real 2, real 3} connects to 2. A refusal as full
// does not stop it, and the last candidate's outcome gives the code: {closed, closed, full} is
// MemberOverflow, while {full, closed} is Failed.
TEST_F(AccessConnectionPeers, CandidatesAreTriedInOrderAndAFullMeetingCountsOnlyLast)
{
    struct Case {
        const char* name;
        std::vector<AccessDetectRslt> candidates;
        RoutConnector::RSLT_CODE code;
        // The id of the candidate that gave the session, or -1 when there is none.
        int connectedId;
    };
    const Case cases[] = {
        {"full first, then a session", {full(1), real(2), real(3)}, RoutConnector::Connected, 2},
        {"full last", {closed(1), closed(2), full(3)}, RoutConnector::MemberOverflow, -1},
        {"full first, failing last", {full(1), closed(2)}, RoutConnector::Failed, -1},
        {"no candidate", {}, RoutConnector::Failed, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccessConnection access;
        EXPECT_EQ(connect(access, c.candidates, false), c.code);
        EXPECT_EQ(access.currentAccess().id, c.connectedId);
        // Router and callback adapter come as a pair: both are there after Connected, and neither
        // after any other code.
        EXPECT_EQ(static_cast<bool>(access.router()), c.code == RoutConnector::Connected);
        EXPECT_EQ(static_cast<bool>(access.callbackAdapter()), c.code == RoutConnector::Connected);
        access.release();
        // Releasing puts the id back to -1, also for the rows that never connected.
        EXPECT_EQ(access.currentAccess().id, -1);
    }
    // The session's user name tells the meeting connection from the temporary one.
    full_->users.clear();
    AccessConnection access;
    connect(access, {full(1)}, true);
    connect(access, {full(1)}, false);
    // The letter follows the tmp flag, T for true and N for false, and the meeting id 4321 comes
    // after it. The table above left three refusals in the list, hence the clearing.
    EXPECT_EQ(full_->users, (std::vector<std::string>{"T4321", "N4321"}));
}

TEST_F(AccessConnectionPeers, AReplacedConnectorHandsNothingOverAndFreesItsAdapter)
{
    AccessConnection access;
    QSignalSpy done(&access, &AccessConnection::s_ConnectRouterFinished);
    access.StartConnectRouter({real(1)}, false, kMeetId);
    RoutConnector* first = access.connector();
    // The second start follows without a turn of the event loop, so the first connector is
    // replaced before the test could receive a result from it.
    access.StartConnectRouter({real(2)}, false, kMeetId);
    // The old pointer is compared, not followed: the connector it named has been replaced.
    ASSERT_NE(access.connector(), first);
    ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); }, 60000));
    EXPECT_EQ(done[0][0].value<RoutConnector::RSLT_CODE>(), RoutConnector::Connected);
    EXPECT_EQ(access.currentAccess().id, 2);
    // Only one result is signalled, whatever the first connector reached.
    QTest::qWait(300);
    EXPECT_EQ(done.size(), 1);

    // Servants go onto the adapter under the router's category.
    std::map<int, Ice::ObjectPrx> proxies;
    // The proxies come back under the keys of the servants handed in, here 1. Glacier2 routes
    // callbacks to a client by the category of their identity, so a servant under another category
    // would not be reached through the router.
    EXPECT_TRUE(access.setupServants({{1, new NullConferenceCallback()}}, proxies));
    ASSERT_TRUE(proxies[1]);
    EXPECT_EQ(proxies[1]->ice_getIdentity().name, "ConferenceCallback");
    EXPECT_EQ(proxies[1]->ice_getIdentity().category, access.callbackCategory());

    // Released and connected again: the adapter's name is free each time.
    access.release();
    EXPECT_EQ(connect(access, {real(3)}, false), RoutConnector::Connected);
    // The handshake is what starts the keep-alive timer. Releasing must stop both timers, or they
    // would go on firing for a connection that is gone.
    access.startHandshake();
    EXPECT_TRUE(access.keepAliveTimer().isActive());
    access.release();
    EXPECT_FALSE(access.keepAliveTimer().isActive());
    EXPECT_FALSE(access.noAnswerTimer().isActive());
}

} // namespace accessconnectionpeers_test
