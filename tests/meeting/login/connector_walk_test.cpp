// The candidate walk and the router-session attempts: scripted routers of the test
// itself for refusals and silence, the real glacier2router for sessions that succeed.
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/login/AccessConnection.h"
#include "meeting/login/AccessConnector.h"
#include "meeting/login/LoginEnv.h"
#include "platform/FileHelpers.h"

#include "support/LocalPeersSuite.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"

#include <Glacier2/Router.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <mutex>

namespace connectorwalk_test {

// A router that refuses every session with a reason, or never answers.
class ScriptedRouter : public Glacier2::Router {
  public:
    explicit ScriptedRouter(const std::string& refusal) : refusal_(refusal) {}
    Ice::ObjectPrx getClientProxy(IceUtil::Optional<bool>&, const Ice::Current&) const override
    {
        return nullptr;
    }
    Ice::ObjectPrx getServerProxy(const Ice::Current&) const override { return nullptr; }
    Ice::ObjectProxySeq addProxies(const Ice::ObjectProxySeq&, const Ice::Current&) override { return {}; }
    std::string getCategoryForClient(const Ice::Current&) const override { return "cat"; }
    void createSession_async(const Glacier2::AMD_Router_createSessionPtr& cb, const std::string& user,
                             const std::string&, const Ice::Current&) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        users_.push_back(user);
        if (refusal_.empty())
            parked_.push_back(cb); // silence
        else
            cb->ice_exception(Glacier2::CannotCreateSessionException(refusal_));
    }
    void createSessionFromSecureConnection_async(
        const Glacier2::AMD_Router_createSessionFromSecureConnectionPtr& cb, const Ice::Current&) override
    {
        cb->ice_exception(Glacier2::PermissionDeniedException("no"));
    }
    void refreshSession_async(const Glacier2::AMD_Router_refreshSessionPtr& cb, const Ice::Current&) override
    {
        cb->ice_response();
    }
    void destroySession(const Ice::Current&) override {}
    Ice::Long getSessionTimeout(const Ice::Current&) const override { return 60; }
    Ice::Int getACMTimeout(const Ice::Current&) const override { return 60; }

    // Answers the silent requests, so that the server can shut down.
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& cb : parked_)
            cb->ice_exception(Glacier2::CannotCreateSessionException("closed"));
        parked_.clear();
    }
    std::vector<std::string> users()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return users_;
    }

  private:
    std::string refusal_;
    std::mutex mutex_;
    std::vector<std::string> users_;
    std::vector<Glacier2::AMD_Router_createSessionPtr> parked_;
};
typedef IceUtil::Handle<ScriptedRouter> ScriptedRouterPtr;

constexpr int kMeetId = 1234;

class ConnectorWalk : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        LocalPeersSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        loginenv::IceSeam::applyClientProperties(init.properties);
        loginenv::IceSeam::setCommunicator(Ice::initialize(init));
        server_ = Ice::initialize(init);
        writeIniString("CFG", "routerIdentity", "Access/router", getExeDir() + "TestCfg.ini");
    }
    static void TearDownTestSuite()
    {
        server_->destroy();
        if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
            loginenv::IceSeam::setCommunicator(nullptr);
            ic->destroy();
        }
        LocalPeersSuite::TearDownTestSuite();
        delete dir_;
    }
    void SetUp() override { loginenv::timings() = loginenv::Timings(); }

    // Each scripted router listens on a port of its own under the real one's identity.
    static AccessSvrAddr scripted(int id, const ScriptedRouterPtr& router)
    {
        Ice::ObjectAdapterPtr adapter =
            server_->createObjectAdapterWithEndpoints("Router" + std::to_string(id), "tcp -h 127.0.0.1");
        adapter->add(router, Ice::stringToIdentity("Access/router"));
        adapter->activate();
        AccessSvrAddr a;
        a.id = id;
        a.host = "127.0.0.1";
        a.routerPort = static_cast<uint16_t>(
            Ice::TCPEndpointInfoPtr::dynamicCast(adapter->getEndpoints().front()->getInfo())->port);
        return a;
    }
    // The real router answers at "Access/router": the setting names that identity.
    static AccessSvrAddr real(int id)
    {
        AccessSvrAddr a;
        a.id = id;
        a.host = "127.0.0.1";
        a.routerPort = static_cast<uint16_t>(std::stoi(peers_->value("ROUTER_PORT")));
        return a;
    }

    static TempProgramDir* dir_;
    static Ice::CommunicatorPtr server_;
};
TempProgramDir* ConnectorWalk::dir_ = nullptr;
Ice::CommunicatorPtr ConnectorWalk::server_;

TEST_F(ConnectorWalk, SeatShortageEndsTheWalkAtOnce)
{
    ScriptedRouterPtr full = new ScriptedRouter("MemberOverflowError");
    ScriptedRouterPtr second = new ScriptedRouter("other");
    MutiAccessConnector walk;
    QSignalSpy failed(&walk, &MutiAccessConnector::s_connectFailed);
    walk.startConnect({scripted(11, full), scripted(12, second), scripted(13, second)}, AccessConnMeeting,
                      kMeetId);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.value(0).value(0).toString(), "Conference::MemberOverflowError");
    EXPECT_EQ(full->users(), std::vector<std::string>{"N1234"});
    QTest::qWait(100);
    EXPECT_TRUE(second->users().empty());
    EXPECT_EQ(failed.size(), 1);
}

TEST_F(ConnectorWalk, OtherRefusalsAndSilenceWalkOnThenFail)
{
    loginenv::timings().connectAttemptMs = 200;
    ScriptedRouterPtr refusing = new ScriptedRouter("busy");
    ScriptedRouterPtr silent = new ScriptedRouter("");
    MutiAccessConnector walk;
    QSignalSpy failed(&walk, &MutiAccessConnector::s_connectFailed);
    walk.startConnect({scripted(21, silent), scripted(22, refusing)}, AccessConnProbe, kMeetId);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.value(0).value(0).toString(), "ConnAccessFailed");
    EXPECT_EQ(silent->users(), std::vector<std::string>{"T1234"});
    EXPECT_EQ(refusing->users(), std::vector<std::string>{"T1234"});
    silent->release();
}

TEST_F(ConnectorWalk, SilentCandidatesGiveWayToTheThird)
{
    loginenv::timings().connectAttemptMs = 200;
    ScriptedRouterPtr silent = new ScriptedRouter("");
    MutiAccessConnector walk;
    QSignalSpy ok(&walk, &MutiAccessConnector::s_connectSuccess);
    walk.startConnect({scripted(31, silent), scripted(32, silent), real(33)}, AccessConnProbe, kMeetId);
    ASSERT_TRUE(ok.wait(5000));
    const AccessConnectionInfo info = ok.value(0).value(0).value<AccessConnectionInfo>();
    EXPECT_EQ(info.id, 33);
    EXPECT_TRUE(info.category.empty()) << "a probe connection asks no category";
    EXPECT_FALSE(info.adapter);
    AccessConnectionInfo copy = info;
    copy.release();
    silent->release();
}

TEST_F(ConnectorWalk, DestroyDuringAMeetingConnectionLeavesNothingBehind)
{
    std::atomic<int> state{1};
    AccessConnection connection([&state] { return state.load(); },
                                [] {
                                    MeetParamList params;
                                    params.setValue("-MEET", QByteArray::number(kMeetId) + ";k");
                                    return RunFacts::fromStartParameters(params, "en_US");
                                });
    QSignalSpy ok(&connection, &AccessConnection::s_ConnectAccessSuccess);
    QSignalSpy failed(&connection, &AccessConnection::s_ConnectAccessFailed);
    AccessDetectRslt access(real(7), AccessDetectInfo{1, 10, 1, "127.0.0.1"});

    // Torn down at every stage of the attempt: no late success, no adapter left.
    for (int delayMs : {0, 5, 20, 60}) {
        connection.StartConnectAccess(access);
        QTest::qWait(delayMs);
        // A success before the tear-down is legitimate; none may follow it.
        const int before = ok.size();
        connection.destroy();
        QTest::qWait(150);
        EXPECT_EQ(ok.size(), before) << "late success after a destroy at " << delayMs << " ms";
    }
    // The adapter name is free again: the next connection gets its call-back adapter. A
    // router connection lost on a loaded machine is no verdict on that, so such a
    // failure is tried again, as a login would.
    QString lastFailure;
    bool connected = false;
    for (int attempt = 0; attempt < 3 && !connected; ++attempt) {
        ok.clear();
        failed.clear();
        connection.StartConnectAccess(access);
        ASSERT_TRUE(waitUntil([&] { return !ok.isEmpty() || !failed.isEmpty(); }, 60000));
        connected = !ok.isEmpty();
        if (!connected)
            lastFailure = failed.last().value(1).toString();
    }
    ASSERT_TRUE(connected) << "the call-back adapter name is free again; last failure: "
                           << lastFailure.toStdString();
    EXPECT_FALSE(connection.getCategory().empty());
    EXPECT_TRUE(connection.connectionInfo().adapter);

    // A success that arrives once the login is over is dropped, not adopted.
    connection.destroy();
    state = 0;
    connection.StartConnectAccess(access);
    QTest::qWait(500);
    EXPECT_EQ(ok.size(), 1);
    EXPECT_FALSE(connection.connectionInfo().router);
    connection.destroy();
}

} // namespace connectorwalk_test
