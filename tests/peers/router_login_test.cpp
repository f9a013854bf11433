// End to end through the real glacier2router: session, call-back adapter, login to the
// test control server by its indirect proxy, session requests and call-backs.
#include "support/LocalPeersSuite.h"
#include "support/NullConferenceCallback.h"
#include "support/WaitUntil.h"

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Conference.h>
#include <ice/Logger/client_log.h>
#include <ice/Resm/resm.h>
#include <tests/peers/slice/PeerScript.h>

#include <fstream>
#include <mutex>
#include <set>

namespace {

// Ice dispatches these call-backs on its own threads while the test thread reads the log, so
// calls_ is touched only under mutex_. The notifications are recorded as text that tests compare
// exactly, such as "entered 5 Bob"; the two _async operations only answer and leave no entry.
class RecordingCallback : public NullConferenceCallback {
  public:
    // Returns a copy made under the lock, so a test can compare it while further call-backs are
    // appended.
    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

    void entered(const Conference::Member& m, const Ice::Current&) override
    {
        add("entered " + std::to_string(m.termID) + " " + m.nickname);
    }
    void left(Ice::Short, Ice::Short termID, const std::string&, const std::string& reason,
              const Ice::Current&) override
    {
        add("left " + std::to_string(termID) + " " + reason);
    }
    void conferenceEnded(const Conference::Contact&, const std::string& reason, const Ice::Current&) override
    {
        add("conferenceEnded " + reason);
    }
    void serverNotify(Ice::Int id, const Ice::Current&) override
    {
        add("serverNotify " + std::to_string(id));
    }
    // Answers at once from the argument: a lastTime of 42 comes back as valueTime=42, which shows
    // that the argument and the result both crossed the router.
    void notifyReportStatus_async(const Conference::AMD_ConferenceCallback_notifyReportStatusPtr& cb,
                                  Ice::Short, Ice::Int lastTime, const Ice::Current&) override
    {
        Conference::StringStringMap status;
        status["valueTime"] = std::to_string(lastTime);
        status["delayInfo"] = "[]";
        cb->ice_response(status);
    }
    void exeCmd_async(const Conference::AMD_ConferenceCallback_exeCmdPtr& cb, const std::string& cmd,
                      const Ice::Current&) override
    {
        cb->ice_response("ran " + cmd);
    }

  private:
    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
};
typedef IceUtil::Handle<RecordingCallback> RecordingCallbackPtr;

// Each test plays a client with its own communicator. A test that needs a second client destroys
// communicator_ and calls SetUp() again; openSession() then replaces router_ and callback_ too, so
// these members always refer to the latest client.
class RouterLogin : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    void SetUp() override
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        // Proxies made by this communicator go through the router unless they are taken off it
        // with ice_router(nullptr).
        init.properties->setProperty("Ice.Default.Router", peers_->value("ROUTER_PROXY"));
        // Ice counts this in kilobytes, so messages of up to 10 MB pass.
        init.properties->setProperty("Ice.MessageSizeMax", "10240");
        // In milliseconds: a call that gets no answer throws after 10 s instead of hanging the
        // test. The scripted login delay of 1500 stays well below it.
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        init.properties->setProperty("CallbackAdapter.Endpoints", "");
        communicator_ = Ice::initialize(init);
        // The script proxy bypasses the router, so a test can steer and query the control server
        // before a session exists and after it was destroyed.
        script_ = ZtPeers::ScriptPrx::uncheckedCast(
            communicator_->stringToProxy(peers_->value("SCRIPT_PROXY"))->ice_router(nullptr));
        // Tests rely on a fresh start: they wait for loginCount() == 1 and look at
        // requests().front().
        script_->reset();
    }
    void TearDown() override
    {
        // Null when SetUp() threw before the communicator was made.
        if (communicator_)
            communicator_->destroy();
    }

    // Opens the router session and publishes the call-back servant under the router's category.
    Ice::ObjectPrx openSession()
    {
        router_ = Glacier2::RouterPrx::checkedCast(communicator_->getDefaultRouter());
        // The session has to exist before the category is asked for, since the router gives out a
        // category per client session and uses it to find the client a call-back is meant for.
        router_->createSession("user", "secret");
        Ice::Identity id;
        id.category = router_->getCategoryForClient();
        id.name = "ConferenceCallback";
        // Tied to the router, the adapter publishes proxies that lead to the router, which passes
        // the calls on over the client's own connection.
        Ice::ObjectAdapterPtr adapter =
            communicator_->createObjectAdapterWithRouter("CallbackAdapter", router_);
        callback_ = new RecordingCallback();
        Ice::ObjectPrx proxy = adapter->add(callback_, id);
        // Activated before the proxy is handed out, so a call-back sent right after the login is
        // dispatched.
        adapter->activate();
        return proxy;
    }

    // The values come back in the tests' expectations (12345, 77, "Zoë"). The meeting id stays
    // 12345 even when the request is sent to room(7).
    Conference::LoginRequest request(const Ice::ObjectPrx& callback)
    {
        Conference::LoginRequest req{};
        req.meetID = 12345;
        req.meetKey = "key";
        req.termID = 0;
        req.memberID = 77;
        req.memberType = 1;
        // The accented letter checks that text survives the whole way as UTF-8. Searches in
        // roomMembers() use only the "Zo" before it.
        req.nickName = "Zoë";
        req.servants["ConferenceCallback"] = callback;
        req.accessID = 1;
        req.publicIP = "127.0.0.1";
        req.localIP = "127.0.0.1";
        req.netMask = "255.0.0.0";
        req.clientProps[Conference::CLINET_PLATFORM] = Conference::PLAT_WIN32_PC;
        return req;
    }

    // For 12345 this gives "c12345/ConferenceRoom @ c12345-ReplicaConfCtrlAdapters". The proxy
    // holds no address, and the client sets no locator, so the adapter id is resolved behind the
    // router. The unchecked cast makes no remote call; the first one is the login itself.
    Conference::ConferenceRoomPrx room(int meetID)
    {
        const std::string m = std::to_string(meetID);
        return Conference::ConferenceRoomPrx::uncheckedCast(
            communicator_->stringToProxy("c" + m + "/ConferenceRoom @ c" + m + "-ReplicaConfCtrlAdapters"));
    }

    // Waits for a line of the control server's request log.
    bool requestLogged(const std::string& wanted)
    {
        // Polled, because the server writes such lines in its own time, after the test's last
        // call. Whole lines are compared: "room drop 1" does not match "room drop 12".
        return waitUntil(
            [this, wanted] {
                for (const std::string& line : script_->requests())
                    if (line == wanted)
                        return true;
                return false;
            },
            30000, 20);
    }

    static Ice::Context forward()
    {
        // Glacier2 reads the _fwd context entry to decide how it forwards a request; z asks for
        // compression.
        Ice::Context ctx;
        ctx["_fwd"] = "z";
        return ctx;
    }

    Ice::CommunicatorPtr communicator_;
    ZtPeers::ScriptPrx script_;
    Glacier2::RouterPrx router_;
    RecordingCallbackPtr callback_;
};

TEST_F(RouterLogin, LoginThroughRouterThenCallBacksReachTheClient)
{
    Ice::ObjectPrx callback = openSession();
    Conference::LoginResponse rsp = room(12345)->login(request(callback), forward());
    // The request carried terminal id 0; the server assigned 1.
    EXPECT_EQ(rsp.termID, 1);
    EXPECT_EQ(rsp.self.name, "Zoë");
    EXPECT_EQ(rsp.self.id, 77);
    // The one member listed is the newcomer itself.
    ASSERT_EQ(rsp.members.size(), 1u);
    // Stops the test here if the entry is absent, because operator[] below would insert a null
    // proxy.
    ASSERT_TRUE(rsp.sessions.count("ConferenceSession"));

    Conference::LoginRequest seen = script_->lastLogin();
    EXPECT_EQ(seen.meetID, 12345);
    EXPECT_EQ(seen.publicIP, "127.0.0.1");
    EXPECT_EQ(seen.servants["ConferenceCallback"]->ice_getIdentity().category,
              router_->getCategoryForClient());
    // rfind with position 0 is a prefix test, so whatever follows the nickname is not compared.
    EXPECT_EQ(script_->requests().front().rfind("login 12345 77 1 0 \"Zoë\"", 0), 0u)
        << script_->requests().front();

    // The session proxy of the response is reached through the router as well.
    auto session = Conference::ConferenceSessionPrx::uncheckedCast(rsp.sessions["ConferenceSession"]);
    session->keepAlive(Conference::StatusDict());
    EXPECT_EQ(session->changeNickname(1, "Neu"), "Neu");

    // Returns once the client has answered: the call went to the client and back.
    script_->callback("entered", {"5", "Bob"});
    script_->callback("serverNotify", {"1"});
    // No waiting is needed, as both calls have been answered by now.
    EXPECT_EQ(callback_->calls(), (std::vector<std::string>{"entered 5 Bob", "serverNotify 1"}));
    EXPECT_EQ(script_->callback("exeCmd", {"ver"}), "ran ver");
    EXPECT_EQ(script_->callback("notifyReportStatus", {"3", "42"}), "delayInfo=[]\nvalueTime=42\n");
}

// A client gone from the router (its login given up, its program ended) leaves the
// meeting at the server: once its login answer finds no session, or a call-back does.
TEST_F(RouterLogin, TheServerDropsAMemberWhoseSessionIsGone)
{
    {
        SCOPED_TRACE("the login answered after the client gave up");
        Ice::ObjectPrx callback = openSession();
        script_->configure({{"Login.DelayMs", "1500"}});
        Ice::AsyncResultPtr pending = room(12345)->begin_login(request(callback), forward());
        // The login must have reached the server before the session goes; otherwise the router
        // might never forward it and nothing would be dropped.
        ASSERT_TRUE(waitUntil([this] { return script_->loginCount() == 1; }, 30000, 20));
        router_->destroySession();
        EXPECT_TRUE(requestLogged("room drop 1"));
        EXPECT_EQ(script_->roomMembers().find("Zo"), std::string::npos) << script_->roomMembers();
    }
    // Destroyed first because SetUp() overwrites communicator_, and an Ice communicator has to be
    // destroyed explicitly.
    communicator_->destroy();
    SetUp();
    {
        SCOPED_TRACE("a member whose program ended");
        Ice::ObjectPrx callback = openSession();
        room(12345)->login(request(callback), forward());
        // Shows that the member was listed, so that its absence below proves a drop.
        ASSERT_NE(script_->roomMembers().find("Zo"), std::string::npos);
        router_->destroySession();
        // The next call-back to every member finds the session gone.
        script_->conferenceCallback(0, "lock", {"1"});
        EXPECT_TRUE(requestLogged("room drop 1"));
        EXPECT_EQ(script_->roomMembers().find("Zo"), std::string::npos) << script_->roomMembers();
    }
}

// A client that gave up a login and logged in again keeps the seat of its new login when
// the answer to the old one comes late.
TEST_F(RouterLogin, ALateAnswerToALoginGivenUpLeavesTheSeatOfTheNextOne)
{
    Ice::ObjectPrx first = openSession();
    script_->configure({{"Login.DelayMs", "1500"}});
    Ice::AsyncResultPtr pending = room(12345)->begin_login(request(first), forward());
    // Makes sure the old login is at the server, with its answer still held back, before the
    // client gives up.
    ASSERT_TRUE(waitUntil([this] { return script_->loginCount() == 1; }, 30000, 20));
    router_->destroySession();
    communicator_->destroy();
    SetUp();
    Ice::ObjectPrx second = openSession();
    room(12345)->login(request(second), forward());
    // Waits until the old answer has been dealt with. Checking the seat earlier would pass without
    // testing anything.
    EXPECT_TRUE(requestLogged("room late login 1"));
    // The seat still calls the client of the new login.
    script_->conferenceCallback(0, "entered", {"5", "Bob"});
    // callback_ is the second client's servant by now, so the entry proves which client the seat
    // calls.
    EXPECT_TRUE(waitUntil([this] { return callback_->calls() == std::vector<std::string>{"entered 5 Bob"}; },
                          30000, 20));
    EXPECT_NE(script_->roomMembers().find("Zo"), std::string::npos) << script_->roomMembers();
}

// A member that leaves while a login's answer is on its way: its leaving goes out before the
// newcomer has a seat to hear it, so the answer must not list it (the newcomer would keep it).
TEST_F(RouterLogin, AMemberThatLeavesWhileALoginIsAnsweredIsNotInTheAnswer)
{
    // Bob (5) and Eve (6) are in the meeting before the login. Bob will leave; Eve stays, to show
    // that the answer still lists the others.
    script_->conferenceCallback(0, "entered", {"5", "Bob"});
    script_->conferenceCallback(0, "entered", {"6", "Eve"});
    Ice::ObjectPrx callback = openSession();
    script_->configure({{"Login.DelayMs", "1500"}});
    const Conference::ConferenceRoomPrx meeting = room(12345);
    Ice::AsyncResultPtr pending = meeting->begin_login(request(callback), forward());
    // The removal has to fall between the login's arrival and its delayed answer, the window this
    // test is about.
    ASSERT_TRUE(waitUntil([this] { return script_->loginCount() == 1; }, 30000, 20));
    script_->conferenceCallback(5, "remove", {"0", Conference::LEFT_REASON_KICK});
    const Conference::LoginResponse rsp = meeting->end_login(pending);
    std::set<std::string> names;
    // Collected in a set, so the order of the members in the answer does not matter.
    for (const Conference::Member& m : rsp.members)
        names.insert(m.nickname);
    EXPECT_EQ(names, (std::set<std::string>{"Eve", "Zoë"}));
    EXPECT_EQ(script_->roomMembers().find("Bob"), std::string::npos) << script_->roomMembers();
}

TEST_F(RouterLogin, ScriptedRefusalsArriveAsTheirOwnClass)
{
    Ice::ObjectPrx callback = openSession();
    script_->configure({{"Login.Exception", "Conference::RoomLockedError"},
                        {"Login.Code", "4"},
                        {"Login.Description", "locked"}});
    try {
        room(7)->login(request(callback), forward());
        // Reached only when no exception came; FAIL() records the failure and returns from the
        // test.
        FAIL() << "login succeeded";
    } catch (const Conference::RoomLockedError& ex) {
        EXPECT_EQ(ex.code, 4);
        EXPECT_EQ(ex.description, "locked");
    }

    script_->configure({{"Login.Exception", "Conference::MismatchClientVersion"}, {"Login.Extra1", "2.0.1"}});
    // The inner handler checks the field and rethrows, so that EXPECT_THROW still sees the
    // exception's class.
    EXPECT_THROW(
        {
            try {
                room(7)->login(request(callback), forward());
            } catch (const Conference::MismatchClientVersion& ex) {
                EXPECT_EQ(ex.newVer, "2.0.1");
                throw;
            }
        },
        Conference::MismatchClientVersion);

    // An operation without a throws clause turns the same refusal into UnknownUserException.
    script_->configure({{"Login.Exception", ""}, {"Op.generatePIN.Exception", "Conference::PINError"}});
    auto session = Conference::ConferenceSessionPrx::uncheckedCast(
        room(7)->login(request(callback), forward()).sessions["ConferenceSession"]);
    EXPECT_THROW(session->generatePIN(), Ice::UnknownUserException);
}

TEST_F(RouterLogin, AccessManagerLocatesThroughTheRouter)
{
    // The access manager's proxy goes through the router too, which forwards requests only within
    // a session.
    openSession();
    auto access = Resm::AccessMPrx::uncheckedCast(communicator_->stringToProxy("d0/AccessM"));
    Resm::NetworkResult results;
    results[3].delay = 20;
    results[3].lostRate = 1;
    script_->configure({{"Locate.Result", "3"}});
    EXPECT_EQ(access->locate(1, 12345, results, "10.0.0.1;", "uid"), 3);
    // The entry with key 3, delay 20 and lostRate 1 is logged as "3:20/1;".
    EXPECT_EQ(script_->requests().back(), "locate 1 12345 \"3:20/1;\" \"10.0.0.1;\" \"uid\"");

    script_->configure({{"Locate.Exception", "Resm::NoServerAvailable"}, {"Locate.Code", "9"}});
    try {
        access->locate(1, 12345, results, "", "uid");
        FAIL() << "locate succeeded";
    } catch (const Resm::ResmError& ex) {
        // Caught by its base class, so the type id is what shows that the derived class arrived.
        EXPECT_EQ(ex.ice_id(), "::Resm::NoServerAvailable");
        EXPECT_EQ(ex.code, 9);
    }
}

TEST_F(RouterLogin, LogServerKeepsWhatItReceives)
{
    // Taken off the router, so this test opens no session.
    auto logServer = LogSpace::ClientLogServerPrx::uncheckedCast(
        communicator_->stringToProxy(peers_->value("LOG_PROXY"))->ice_router(nullptr));
    logServer->logDetail(12345, "../../etc/passwd", Ice::ByteSeq{1, 2, 3});
    std::ifstream in(peers_->value("LOG_DIR") + "/received.log");
    std::string line;
    // Reads the first line once, without waiting: the entry must be in the file when logDetail
    // returns.
    std::getline(in, line);
    EXPECT_NE(line.find("logDetail meetId=12345"), std::string::npos) << line;
    EXPECT_NE(line.find("bytes=3"), std::string::npos) << line;
}

} // namespace
