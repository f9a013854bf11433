// The control server on IceGrid: the meeting's replica group serves replica 1 while it
// runs; a member that logs in again after replica 1 died reaches replica 2, which knows
// nothing of the first login, and so does the access manager of the group.
#include "PeerProcesses.h"
#include "support/NullConferenceCallback.h"

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Conference.h>
#include <ice/Resm/resm.h>
#include <tests/peers/slice/PeerScript.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

class ReplicaFailover : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(peers_.start(std::string(), peers::PeerProcesses::IceGrid))
            << "the local peers did not start";
        ASSERT_FALSE(peers_.value("SCRIPT2_PROXY").empty()) << "the peers run without IceGrid";
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        init.properties->setProperty("Ice.Default.Router", peers_.value("ROUTER_PROXY"));
        init.properties->setProperty("Ice.Default.InvocationTimeout", "20000");
        init.properties->setProperty("CallbackAdapter.Endpoints", "");
        communicator_ = Ice::initialize(init);
    }
    void TearDown() override
    {
        if (communicator_)
            communicator_->destroy();
    }

    ZtPeers::ScriptPrx script(const char* key)
    {
        return ZtPeers::ScriptPrx::uncheckedCast(
            communicator_->stringToProxy(peers_.value(key))->ice_router(nullptr));
    }

    Ice::ObjectPrx openSession()
    {
        auto router = Glacier2::RouterPrx::checkedCast(communicator_->getDefaultRouter());
        router->createSession("user", "secret");
        Ice::Identity id;
        id.category = router->getCategoryForClient();
        id.name = "ConferenceCallback";
        Ice::ObjectAdapterPtr adapter =
            communicator_->createObjectAdapterWithRouter("CallbackAdapter", router);
        Ice::ObjectPrx proxy = adapter->add(new NullConferenceCallback(), id);
        adapter->activate();
        return proxy;
    }

    Conference::LoginResponse login(int meetID, const Ice::ObjectPrx& callback)
    {
        Conference::LoginRequest req{};
        req.meetID = meetID;
        req.meetKey = "key";
        req.memberID = 78;
        req.memberType = 1;
        req.nickName = "Moved";
        req.servants["ConferenceCallback"] = callback;
        req.accessID = 1;
        const std::string m = std::to_string(meetID);
        auto room = Conference::ConferenceRoomPrx::uncheckedCast(
            communicator_->stringToProxy("c" + m + "/ConferenceRoom @ c" + m + "-ReplicaConfCtrlAdapters"));
        Ice::Context ctx;
        ctx["_fwd"] = "z";
        return room->login(req, ctx);
    }

    // The first replica's process, from the pid file of the peers.
    int replicaOnePid()
    {
        std::ifstream in(peers_.dir() + "/pids");
        int pid;
        std::string exe;
        const std::string name = "/zt_peer_control";
        while (in >> pid >> exe)
            if (exe.size() > name.size() && exe.compare(exe.size() - name.size(), name.size(), name) == 0)
                return pid;
        return -1;
    }

    peers::PeerProcesses peers_;
    Ice::CommunicatorPtr communicator_;
};

TEST_F(ReplicaFailover, AKilledReplicaLeavesTheMeetingToTheOther)
{
    Ice::ObjectPrx callback = openSession();
    EXPECT_EQ(login(4391, callback).termID, 1);
    EXPECT_EQ(script("SCRIPT_PROXY")->lastLogin().meetID, 4391) << "the login went to replica 1";
    EXPECT_TRUE(script("SCRIPT2_PROXY")->requests().empty());

    const int pid = replicaOnePid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    for (int i = 0; i < 2000 && ::kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // A login the router could not hand to replica 1 fails as the member's own would, and
    // the member logs in again: the router's cached endpoints of replica 1 are refused (it
    // asks the registry again, which names replica 1 until its node has seen the process
    // end), and on a busy machine the router may send the login on its connection to
    // replica 1 before it has read that connection's end, which loses the login. The
    // router's failures to reach a server are those the meeting library takes for a lost
    // server (IceExceptionDeal): the refusal and the lost connection, and also a connect
    // that failed or timed out and a socket's error.
    static const char* const kReplicaGone[] = {
        "::Ice::ConnectFailedException",  "::Ice::ConnectionRefusedException",
        "::Ice::ConnectionLostException", "::Ice::ConnectTimeoutException",
        "::Ice::SocketException",         "::Ice::ConnectionTimeoutException",
    };
    Conference::LoginResponse moved{};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        try {
            moved = login(4391, callback);
            break;
        } catch (const Ice::UnknownLocalException& ex) {
            bool replicaOneGone = false;
            for (const char* name : kReplicaGone)
                replicaOneGone = replicaOneGone || ex.unknown.find(name) != std::string::npos;
            if (!replicaOneGone || std::chrono::steady_clock::now() > until)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_EQ(moved.termID, 1) << "replica 2 has a meeting of its own";
    EXPECT_EQ(script("SCRIPT2_PROXY")->lastLogin().memberID, 78);
    auto access = Resm::AccessMPrx::uncheckedCast(communicator_->stringToProxy("d0/AccessM"));
    EXPECT_EQ(access->locate(1, 4391, Resm::NetworkResult(), "", "uid"), 1);
    const std::string last = script("SCRIPT2_PROXY")->requests().back();
    EXPECT_EQ(last.rfind("locate 1 4391", 0), 0u) << last;

    // Stopping the peers ends the IceGrid node and the replica still running.
    // A process still runs its recorded program (an ended one, reaped or not, does not).
    auto runs = [](const std::pair<int, std::string>& r) {
        std::error_code ec;
        return std::filesystem::read_symlink("/proc/" + std::to_string(r.first) + "/exe", ec).string() ==
               r.second;
    };
    std::vector<std::pair<int, std::string>> grid;
    {
        std::ifstream in(peers_.dir() + "/pids");
        int p;
        std::string exe;
        while (in >> p >> exe)
            if (exe.find("/icegridnode") != std::string::npos ||
                exe.find("/zt_peer_control") != std::string::npos)
                grid.emplace_back(p, exe);
    }
    EXPECT_EQ(grid.size(), 3u) << "the node and two replicas";
    communicator_->destroy();
    communicator_ = nullptr;
    peers_.stop();
    for (const auto& r : grid)
        EXPECT_FALSE(runs(r)) << r.second << " still runs";
}

} // namespace
