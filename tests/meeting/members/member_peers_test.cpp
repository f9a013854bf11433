// The member module against the test control server: the requests with their log
// lines, cookies and outcome signals, the behaviour without a session, the call-backs
// through the module's own servant, and the network-state report.
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/MemberLib.h"

#include "MemberTestData.h"
#include "ServerLogin.h"
#include "support/LocalPeersSuite.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"

#include <Ice/Ice.h>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

#include <atomic>

using membertest::loginResponse;
using membertest::member;

namespace memberpeers_test {

// Checks the member module from both sides: what its requests look like at the server and in the
// log, and which signals and state changes the server's answers and call-backs cause. One server,
// log and Ice adapter serve the whole suite; each test has its own module, reached through the
// servant registered in SetUp(). The fixture's atomics stand for the login state, session and
// network level, so a test can change them under a running module. Call-backs arrive through Ice
// and show their effect once the test's event loop runs, so tests wait for a signal or state
// before they compare.
constexpr int kMeetId = 4321;
const char* const kCategory = "cbcat";

// Names the signals of the module in the order they came.
class SignalOrder : public QObject {
  public:
    // Each connection has this object as its context, so it ends with the object; a recorder local
    // to a loop pass hears nothing of the next pass.
    explicit SignalOrder(CMemberMgr* m)
    {
        connect(m, &CMemberMgr::s_left, this, [this](short, Conference::Member member, std::string reason) {
            // Gives for example "left 2 reenter", with the leaving member's id and the reason.
            seen << QString("left %1 %2").arg(member.termID).arg(reason.c_str());
        });
        connect(m, &CMemberMgr::s_entered, this,
                [this](short id, bool re) { seen << QString("entered %1 %2").arg(id).arg(re); });
        connect(m, &CMemberMgr::s_memberVisibleChanged, this, [this](MembersMap mv) {
            // Entries are sorted as text, so the line does not depend on the map's order: members
            // 2 hidden and 3 shown give "visible 2:0,3:1".
            QStringList ids;
            for (auto it = mv.cbegin(); it != mv.cend(); ++it)
                ids << QString("%1:%2").arg(it.key()).arg(it.value()->visible);
            ids.sort();
            seen << "visible " + ids.join(",");
        });
        connect(m, &CMemberMgr::s_beenKickout_ForLogin, this, [this](short op, std::string reason) {
            seen << QString("kicked %1 %2").arg(op).arg(reason.c_str());
        });
        connect(m, &CMemberMgr::s_needRelogin_ForLogin, this, [this] { seen << "relogin"; });
    }
    QStringList seen;
};

// Fixture for a module with a scripted environment. The peers, communicator, adapter, log and
// directory are static and live as long as the suite; the module, proxies and switches belong to
// one test.
class MemberPeers_ : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::AllExtras> {
  protected:
    // The member records of the tests, not the suite base's recording members.
    static Conference::Member member(short termID, const std::string& nickname, Ice::Byte actor = 0)
    {
        return membertest::member(termID, nickname, actor);
    }
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        // The capture works in the temporary directory, so it is created after it and deleted
        // before it.
        log_ = new LogCapture(dir_->path());
        LocalPeersSuite::SetUpTestSuite();
        // A fatal failure in the base set-up does not leave this function by itself; without the
        // check the Ice part would start with no peers.
        if (HasFatalFailure())
            return;
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        init.properties->setProperty("Ice.Warn.Connections", "0");
        ic_ = Ice::initialize(init);
        // Loopback only, on a port chosen by the system. The server reaches the module's servant
        // through this adapter.
        adapter_ = ic_->createObjectAdapterWithEndpoints("MemberCallbacks", "tcp -h 127.0.0.1");
        adapter_->activate();
    }
    static void TearDownTestSuite()
    {
        // Destroying the communicator ends the adapter and its dispatching before the peers are
        // taken down.
        ic_->destroy();
        ic_ = nullptr;
        LocalPeersSuite::TearDownTestSuite();
        delete log_;
        delete dir_;
    }

    void SetUp() override
    {
        script_ = ZtPeers::ScriptPrx::uncheckedCast(ic_->stringToProxy(peers_->value("SCRIPT_PROXY")));
        script_->reset();
        // The log grows over the whole suite, so the test remembers where its own lines begin and
        // logCount() skips those before.
        logStart_ = log_->lines().size();
        MemberPeers p;
        p.loginState = [this] { return loginState_.load(); };
        // A null proxy imitates a lost session while the login state stays as it is. session_ is
        // kept, so setting hasProxy_ again restores the connection without a new login.
        p.sessionProxy = [this] { return hasProxy_ ? session_ : Ice::ObjectPrx(); };
        p.callbackCategory = [] { return std::string(kCategory); };
        p.isWifi = [] { return false; };
        p.netState = [this] {
            // Counts how often the module asks for the level, which lets a test wait for a number
            // of report ticks instead of a fixed time.
            ++ticks_;
            return netLevel_.load();
        };
        p.updateTermNum = [this](int n) { termNum_ = n; };
        lib_ = std::make_unique<MemberLib>(p);
        Ice::Identity id{"ConferenceCallback", kCategory};
        // The identity's category is the one callbackCategory returns. The leave tests rely on
        // this, because an own departure counts only under the current category.
        callbackProxy_ = adapter_->add(lib_->getCallbackServant(), id);
    }
    void TearDown() override
    {
        // Taken off the adapter first, so no new call-back is dispatched to a module that is being
        // destroyed, and the identity is free for the next test.
        adapter_->remove(Ice::Identity{"ConferenceCallback", kCategory});
        lib_.reset();
    }

    // Logs in at the server, which seats this client with its call-back.
    Conference::LoginResponse serverLogin(const Conference::StringStringMap& settings = {})
    {
        Conference::LoginResponse rsp = membertest::loginAtTestServer(
            ic_, script_, peers_->value("CONTROL_PORT"), kMeetId, callbackProxy_, settings);
        // Stored before the caller runs reInit(), whose own requests need it. Tests that want
        // another member list use only this login and then pass reInit() a response of their own.
        session_ = rsp.sessions["ConferenceSession"];
        return rsp;
    }
    void loginAtServer(const Conference::StringStringMap& settings = {})
    {
        // A failed assertion here ends only this helper, not the calling test.
        ASSERT_TRUE(lib_->reInit(serverLogin(settings)));
    }

    // Lines of this test only that contain text.
    int logCount(const QString& text) const { return log_->lines().mid(logStart_).filter(text).size(); }

    // A call-back whose answer comes from this thread's event loop: the wait runs events.
    std::string callbackAnswered(const std::string& op, const Ice::StringSeq& args)
    {
        // Sent asynchronously because a blocking call would stop the event loop that has to
        // produce the answer, and both sides would wait for each other.
        Ice::AsyncResultPtr call = script_->begin_callback(op, args);
        EXPECT_TRUE(waitUntil([&] { return call->isCompleted(); }));
        return script_->end_callback(call);
    }
    // Waits until every call-back sent before has been handled here.
    void drainCallbacks()
    {
        // The spy exists before the call-back is sent, so the signal cannot be missed. An
        // unrelated room state serves as the marker behind the call-backs sent earlier; this helps
        // most where no signal is expected.
        QSignalSpy marker(lib_.get(), &CMemberMgr::s_roomStateChanged);
        callback("roomStateChanged", {"0"});
        ASSERT_TRUE(waitUntil([&] { return marker.count() > 0; }));
    }

    int requestCount(const std::string& prefix)
    {
        int n = 0;
        // Matches the start of a line, so "netDetectResults" counts the reports of every level
        // while "netDetectResults 3 false" counts one kind.
        for (const std::string& r : script_->requests())
            n += r.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    bool requested(const std::string& line)
    {
        // One match is enough, and it may be an old one; use requestCount() where repetition
        // matters.
        return waitUntil([&] { return requestCount(line) > 0; }, 15000, 10);
    }
    std::string callback(const std::string& op, const Ice::StringSeq& args)
    {
        // Blocks this thread until the call-back is answered, so it suits operations that need no
        // event loop for their answer. The others go through callbackAnswered().
        return script_->callback(op, args);
    }

    static TempProgramDir* dir_;
    static LogCapture* log_;
    static Ice::CommunicatorPtr ic_;
    static Ice::ObjectAdapterPtr adapter_;

    ZtPeers::ScriptPrx script_;
    std::unique_ptr<MemberLib> lib_;
    Ice::ObjectPrx callbackProxy_;
    Ice::ObjectPrx session_;
    // These switches are atomic because the module's functions may read them on an Ice thread
    // while the test writes them.
    std::atomic<int> loginState_{CLoginMgr::LoggedIn};
    std::atomic<bool> hasProxy_{true};
    std::atomic<int> netLevel_{7};
    std::atomic<int> ticks_{0};
    // Stays -1 until the module reports a member count.
    int termNum_ = -1;
    qsizetype logStart_ = 0;
};
TempProgramDir* MemberPeers_::dir_ = nullptr;
LogCapture* MemberPeers_::log_ = nullptr;
Ice::CommunicatorPtr MemberPeers_::ic_;
Ice::ObjectAdapterPtr MemberPeers_::adapter_;

// One request with its two traces. serverLine is compared as a prefix, clientLine as a part of a
// log line.
struct RequestCase {
    const char* what;
    std::function<void(MemberLib&)> send;
    // What the server saw and what the client logged.
    std::string serverLine;
    QString clientLine;
};

TEST_F(MemberPeers_, RequestsReachTheServerWithTheirLogLines)
{
    loginAtServer();
    // The login itself sends this request; waiting for it keeps it apart from the requests of the
    // cases.
    ASSERT_TRUE(requested("getHistoryMemberNames"));
    Conference::ChangedRights change{};
    change.termID = 2;
    change.addRights = {1};
    // Each row pins the exact text of both traces. The host password must reach the request list
    // as "***", the option 0x10 is written in decimal as 16, and the agenda is logged by its size,
    // 4 for "Plan", rather than by its text.
    const RequestCase cases[] = {
        {"detail", [](MemberLib& m) { m.getMyDetailSync(); }, "getMyDetail", "Req: getMyDetailSync"},
        {"presenter", [](MemberLib& m) { m.setDemoActorSync(2); }, "setDemoActor 2",
         "Req: setDemoActorSync termID 2."},
        {"host", [](MemberLib& m) { m.setHostActorSync(2, "pw"); }, "setHostActor 2 \"***\"",
         "Req: setHostActor termID 2."},
        {"assistant", [](MemberLib& m) { m.setAssistantActor(2, true); }, "setAssistantActor 2 true",
         "Req: setAssistantActor(1), termID:2."},
        {"feedback", [](MemberLib& m) { m.sendFeedback("slow", "me@x"); }, "sendFeedback \"slow\" \"me@x\"",
         "Req: sendFeedback."},
        {"option", [](MemberLib& m) { m.setOptionSync(0x10); }, "changeOption 16",
         "Req: changeOption option:16."},
        {"rights", [change](MemberLib& m) { m.setMemberRightsSync({change}); }, "changeMemberRights {1}",
         "Req: changeMemberRights."},
        {"app status", [](MemberLib& m) { m.setAppStatus(false); }, "setAppStatus false",
         "report AppStatus 0."},
        {"nickname", [](MemberLib& m) { m.setNickname(1, "Zed"); }, "changeNickname 1 \"Zed\"",
         "setNickname Zed(1)."},
        {"lock", [](MemberLib& m) { m.lockRoom(true); }, "lockRoom true", "Req: lockRoom 1."},
        {"pstn get", [](MemberLib& m) { m.getPSTNNumber(); }, "getPSTNNumber", "Req: getPSTNNumber."},
        {"pstn set", [](MemberLib& m) { m.setPSTNNumber("5550100", true); }, "setPSTNNumber \"5550100\" true",
         "Req: setPSTNNumber 5550100."},
        {"pin", [](MemberLib& m) { m.generatePIN(); }, "generatePIN", "Req: generatePIN."},
        {"pin cancel", [](MemberLib& m) { m.cancelPIN(); }, "cancelPIN", "Req: cancelPIN."},
        {"agenda", [](MemberLib& m) { m.setMeetAgend("Plan"); }, "setAgenda \"Plan\"",
         "Req: setMeetAgend.(size:4)"},
        {"apply", [](MemberLib& m) { m.applyBecomDemo(); }, "applyDemoActor",
         "Req: applyBecomDemo termId :1"},
        {"allow", [](MemberLib& m) { m.allowDemoActor(2, false); }, "allowDemoActor 2 false",
         "allowDemoActor termID 1 bool 0"},
        {"status", [](MemberLib& m) { m.getUserStatus(2, 77); }, "getUserStatus 2 77", "getUserStatus(2)."},
        {"kick", [](MemberLib& m) { m.kickout(2); }, "kickout 2", "Req: kickout 2."},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.send(*lib_);
        EXPECT_TRUE(requested(c.serverLine));
        // Exactly one line: a request logged twice fails just as one not logged at all.
        EXPECT_EQ(logCount(c.clientLine), 1);
    }
}

TEST_F(MemberPeers_, AnswersComeBackAsSignalsWithTheCookiesValues)
{
    loginAtServer({{"Op.getPSTNNumber.Result", "800123"}, {"Op.generatePIN.Result", "4711"}});
    // All spies are in place before the first request, so no early answer is lost.
    QSignalSpy number(lib_.get(), &CMemberMgr::s_getPSTNNumber);
    QSignalSpy set(lib_.get(), &CMemberMgr::s_setPSTNNumber);
    QSignalSpy pin(lib_.get(), &CMemberMgr::s_getPIN);
    QSignalSpy detail(lib_.get(), &CMemberMgr::s_getMyDetail);
    QSignalSpy status(lib_.get(), &CMemberMgr::s_getUserStatusRsp);
    QSignalSpy agenda(lib_.get(), &CMemberMgr::s_setAgendRsp);
    lib_->getPSTNNumber();
    lib_->setPSTNNumber("5550100", false);
    lib_->generatePIN();
    lib_->getMyDetailSync();
    // Two queries about the same member differ only in their time value, so a mix-up of their
    // cookies would show.
    lib_->getUserStatus(2, 31);
    lib_->getUserStatus(2, 32);
    lib_->setMeetAgend("x");
    // The answers may come in any order, so the test waits for all of them together, two for the
    // status queries.
    ASSERT_TRUE(waitUntil([&] {
        return number.count() && set.count() && pin.count() && detail.count() && status.count() == 2 &&
               agenda.count();
    }));
    EXPECT_EQ(number[0][0].value<std::string>(), "800123");
    EXPECT_TRUE(set[0][0].toBool());
    // The number handed to the request comes back beside the result, so a listener knows which
    // number was set.
    EXPECT_EQ(set[0][1].value<std::string>(), "5550100");
    EXPECT_EQ(pin[0][0].value<std::string>(), "4711");
    EXPECT_EQ(detail[0][0].value<Conference::Contact>().name, "Me");
    // Each answer names the query it belongs to.
    std::set<int> times;
    for (const QList<QVariant>& args : status) {
        const auto map = args[0].value<Conference::StringStringMap>();
        // The time inside the server's answer must equal the one the module attached from the
        // request: the answer to 31 must not be announced as 32.
        EXPECT_EQ(map.at("valueTime"), std::to_string(args[1].toInt()));
        EXPECT_EQ(args[2].value<short>(), 2);
        times.insert(args[1].toInt());
    }
    // A set, because the order of the two answers does not matter but both must be there.
    EXPECT_EQ(times, (std::set<int>{31, 32}));
    EXPECT_TRUE(agenda[0][0].toBool());
    EXPECT_EQ(logCount("Rsp: getPSTNNumberResp:'800123'."), 1);
    EXPECT_EQ(logCount("Rsp: setPSTNNumberResp."), 1);
}

// A request that can be refused and the signal that tells so. scope is the operation's key in the
// server's settings and also names the case in the trace; signal is the text form that QSignalSpy
// accepts.
struct FailureCase {
    const char* scope;
    std::function<void(MemberLib&)> send;
    const char* signal;
    // The signal's arguments as text, joined with ",".
    QString args;
};

QString argsText(const QList<QVariant>& args)
{
    QStringList parts;
    for (const QVariant& v : args) {
        // QVariant does not turn a std::string into text by itself, so it is converted by hand.
        // The signal (false, "5550100") becomes "false,5550100".
        if (v.metaType() == QMetaType::fromType<std::string>())
            parts << QString::fromStdString(v.value<std::string>());
        else
            parts << v.toString();
    }
    return parts.join(",");
}

// Built once and used by two tests: a refusal by the server and a missing session must lead to the
// same signal with the same arguments.
const std::vector<FailureCase>& failureCases()
{
    // The expected arguments repeat what was asked, such as member 2. For the host role the flag
    // is false here, since it is true only for a wrong password.
    static const std::vector<FailureCase> cases = {
        {"Op.setDemoActor", [](MemberLib& m) { m.setDemoActorSync(2); }, SIGNAL(s_setDemoFail()), ""},
        {"Op.setHostActor", [](MemberLib& m) { m.setHostActorSync(2, "pw"); },
         SIGNAL(s_setHostFail(short, bool)), "2,false"},
        {"Op.setAssistantActor", [](MemberLib& m) { m.setAssistantActor(2, true); },
         SIGNAL(s_setAssistantFail(short, bool)), "2,true"},
        {"Op.changeOption", [](MemberLib& m) { m.setOptionSync(1); }, SIGNAL(s_setOptionFail()), ""},
        {"Op.changeMemberRights", [](MemberLib& m) { m.setMemberRightsSync({}); }, SIGNAL(s_setRightsFail()),
         ""},
        {"Op.changeNickname", [](MemberLib& m) { m.setNickname(2, "N"); }, SIGNAL(s_setNicknameFail(short)),
         "2"},
        {"Op.kickout", [](MemberLib& m) { m.kickout(2); }, SIGNAL(s_kickoutFail(short)), "2"},
        {"Op.lockRoom", [](MemberLib& m) { m.lockRoom(true); }, SIGNAL(s_lockRoomFail(bool)), "true"},
        {"Op.setPSTNNumber", [](MemberLib& m) { m.setPSTNNumber("5550100", true); },
         SIGNAL(s_setPSTNNumber(bool, std::string)), "false,5550100"},
        {"Op.setAgenda", [](MemberLib& m) { m.setMeetAgend("a"); }, SIGNAL(s_setAgendRsp(bool)), "false"},
        {"Op.applyDemoActor", [](MemberLib& m) { m.applyBecomDemo(); }, SIGNAL(s_applyDemoFailed()), ""},
        {"Op.allowDemoActor", [](MemberLib& m) { m.allowDemoActor(2, true); }, SIGNAL(s_allowDemoEx(bool)),
         "true"},
        {"Op.getUserStatus", [](MemberLib& m) { m.getUserStatus(2, 9); },
         SIGNAL(s_getUserStatusFailed(short, int)), "2,9"},
    };
    return cases;
}

TEST_F(MemberPeers_, RefusedRequestsReportWhatTheyWereAbout)
{
    loginAtServer();
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.scope);
        // Only this case's operation is made to fail, so the signal can be traced to the one
        // request sent next.
        script_->configure({{std::string(c.scope) + ".Exception", "Conference::NotPermitError"}});
        QSignalSpy spy(lib_.get(), c.signal);
        c.send(*lib_);
        // Must stop the test on failure, because spy[0] does not exist without a signal.
        ASSERT_TRUE(waitUntil([&] { return spy.count() > 0; }));
        EXPECT_EQ(argsText(spy[0]), c.args);
        script_->configure({{std::string(c.scope) + ".Exception", ""}});
    }
    // The refusal of a number request is logged under the operation, not the number.
    EXPECT_EQ(logCount("cmd:setPSTNNumber, ConferenceError"), 1);
    EXPECT_EQ(logCount("cmd:5550100"), 0);
}

TEST_F(MemberPeers_, WithoutASessionRequestsFailAtOnceAndNothingIsSent)
{
    loginAtServer();
    // The login's own request has to be in the list before it is counted; arriving later it would
    // look like one sent without a session.
    ASSERT_TRUE(requested("getHistoryMemberNames"));
    hasProxy_ = false;
    // The list's size is taken after the proxy is gone and compared at the end, so a request that
    // slipped through in any step shows up.
    const int before = static_cast<int>(script_->requests().size());
    for (const FailureCase& c : failureCases()) {
        SCOPED_TRACE(c.scope);
        QSignalSpy spy(lib_.get(), c.signal);
        c.send(*lib_);
        // Never before the request call returns: the road is the queued one.
        EXPECT_EQ(spy.count(), 0);
        ASSERT_TRUE(waitUntil([&] { return spy.count() > 0; }));
        EXPECT_EQ(argsText(spy[0]), c.args);
    }
    QSignalSpy number(lib_.get(), &CMemberMgr::s_getPSTNNumber);
    QSignalSpy pin(lib_.get(), &CMemberMgr::s_getPIN);
    lib_->getPSTNNumber();
    lib_->generatePIN();
    lib_->cancelPIN();
    // These three requests have no failure signal to wait for. Running the queued events once
    // gives a wrongly queued signal the chance to be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(number.count() + pin.count(), 0);
    EXPECT_EQ(logCount("Req: getPSTNNumber failed, no proxy!"), 1);
    EXPECT_EQ(logCount("Req: generatePIN failed, no proxy!"), 1);
    EXPECT_EQ(logCount("Req: cancelPIN failed, no proxy!"), 1);
    // This line stems from the lockRoom case in the loop above, the others from the calls just
    // made.
    EXPECT_EQ(logCount("Req: lockRoom failed, no proxy!"), 1);
    EXPECT_EQ(static_cast<int>(script_->requests().size()), before);
}

TEST_F(MemberPeers_, WrongHostPasswordIsTold)
{
    loginAtServer({{"Room.HostPassword", "right"}});
    QSignalSpy failed(lib_.get(), &CMemberMgr::s_setHostFail);
    QSignalSpy moved(lib_.get(), &CMemberMgr::s_memberActorChanged);
    lib_->setHostActorSync(1, "wrong");
    ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }));
    EXPECT_EQ(failed[0][0].value<short>(), 1);
    // The flag true marks a wrong password, unlike the false that a plain refusal gives.
    EXPECT_TRUE(failed[0][1].toBool());

    lib_->setHostActorSync(1, "right");
    // The role change is what proves success; the request itself has no success signal in this
    // test.
    ASSERT_TRUE(waitUntil([&] { return moved.count() > 0; }));
    EXPECT_TRUE(lib_->isHost());
    // Still the single failure of the first attempt, so the right password raised none.
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(MemberPeers_, TakenNicknameIsLoggedWithNameAndValue)
{
    loginAtServer();
    QSignalSpy failed(lib_.get(), &CMemberMgr::s_setNicknameFail);
    // The name already belongs to member 2 in the server's room, so the server turns it down.
    lib_->setNickname(1, "Bob");
    ASSERT_TRUE(waitUntil([&] { return failed.count() > 0; }));
    EXPECT_EQ(failed[0][0].value<short>(), 1);
    EXPECT_EQ(logCount("Member(1), function:setNickname failed! name:nickname ,value:Bob"), 1);

    QSignalSpy renamed(lib_.get(), &CMemberMgr::s_nicknameChanged);
    lib_->setNickname(1, "Zoe");
    ASSERT_TRUE(waitUntil([&] { return renamed.count() > 0; }));
    EXPECT_EQ(lib_->getNickname(1), "Zoe");
    // The signal's third argument is the name before the change.
    EXPECT_EQ(renamed[0][2].value<std::string>(), "Me");
    // Renaming the own member also stores the name in the saved application data.
    EXPECT_EQ(getAppDataSaveFile()->getString(AppData::nickName), "Zoe");
}

// Call-backs through the module's servant, from the server.

TEST_F(MemberPeers_, ReenteredMemberIsAnnouncedAsLeftFirst)
{
    loginAtServer();
    SignalOrder order(lib_.get());
    // Member 2 is already in the room, so the module must take the old entry out and hide it
    // before it announces the new one.
    callback("entered", {"2", "Bob again"});
    ASSERT_TRUE(waitUntil([&] { return order.seen.size() >= 4; }));
    EXPECT_EQ(order.seen, QStringList({"left 2 reenter", "visible 2:0", "entered 2 1", "visible 2:1"}));
    EXPECT_EQ(lib_->getNickname(2), "Bob again");
    // One left and one entered, so the count is still two.
    EXPECT_EQ(termNum_, 2);

    // The own id entering again: this client is pushed out first.
    MemberInfo* self = lib_->getMemberInfo(1);
    order.seen.clear();
    callback("entered", {"1", "Me elsewhere"});
    ASSERT_TRUE(waitUntil([&] { return order.seen.size() >= 5; }));
    // Being pushed out is told before the departure. The later signals are awaited but not
    // compared.
    EXPECT_EQ(order.seen.mid(0, 2), QStringList({"kicked 1 extrude", "left 1 reenter"}));
    // The own record keeps its address, so pointers to it held elsewhere stay valid across the
    // re-entry.
    EXPECT_EQ(lib_->getMemberInfo(1), self);

    order.seen.clear();
    callback("entered", {"3", "Cy"});
    ASSERT_TRUE(waitUntil([&] { return order.seen.size() >= 2; }));
    // A member not seen before has no departure ahead of it, and its re-entry flag is 0.
    EXPECT_EQ(order.seen, QStringList({"entered 3 0", "visible 3:1"}));
    EXPECT_EQ(termNum_, 3);
}

TEST_F(MemberPeers_, OwnLeaveByReasonAndCategory)
{
    // An own departure as the server tells it, and the signals expected from it. category is the
    // session the departure is meant for.
    struct LeaveCase {
        std::string category;
        std::string reason;
        QStringList expected;
    };
    // Operator 9 removes terminal 1, which is this client. Reasons "kick" and "seat" are passed on
    // as such, "exit" leads to a new login, and a departure meant for another category is ignored.
    const LeaveCase cases[] = {
        {kCategory, "kick", {"kicked 9 kick"}},
        {kCategory, "seat", {"kicked 9 seat"}},
        {kCategory, "exit", {"relogin"}},
        {"an earlier session", "kick", {}},
    };
    loginAtServer();
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.reason + "/" + c.category);
        SignalOrder order(lib_.get());
        callback("left", {"9", "1", c.category, c.reason});
        // The last case expects silence, which cannot be waited for; the marker shows that the
        // departure has been handled.
        drainCallbacks();
        EXPECT_EQ(order.seen, c.expected);
        // In every case the own member stays in the list.
        EXPECT_TRUE(lib_->memberExists(1));
    }
    SignalOrder order(lib_.get());
    // The category "x" is not this client's, yet member 2 is removed: the category matters for the
    // own departure only.
    callback("left", {"1", "2", "x", "exit"});
    ASSERT_TRUE(waitUntil([&] { return !lib_->memberExists(2); }));
    EXPECT_EQ(order.seen, QStringList({"left 2 exit", "visible 2:0"}));
    EXPECT_EQ(lib_->getNicknameWithHistory(2), "Bob");
    // The plain lookup knows present members only; the name survives in the history.
    EXPECT_EQ(lib_->getNickname(2), "");
}

// The answer to the login's request for the names of those who left, and the departures
// told meanwhile, travel apart: a member removed after the server took the answer (and
// before it arrived) can still be named once it came.
TEST_F(MemberPeers_, AMemberWhoLeavesBeforeTheLoginsAnswerCanStillBeNamed)
{
    // Holding the answer back for 2000 ms opens a gap in which member 2 can leave.
    loginAtServer({{"Op.getHistoryMemberNames.DelayMs", "2000"}});
    // The server must have taken the request before the member is removed, or its answer might
    // already contain the departure.
    ASSERT_TRUE(requested("getHistoryMemberNames"));
    lib_->kickout(2);
    ASSERT_TRUE(waitUntil([&] { return !lib_->memberExists(2); }));
    // Guards the test's own premise: if the answer were already here, the checks below would prove
    // nothing.
    ASSERT_EQ(logCount("Rsp: getHistoryMemberNamesResp."), 0) << "the answer came before the departure";
    EXPECT_EQ(lib_->getNicknameWithHistory(2), "Bob");
    // Ends on either outcome, the answer handled or the name lost, so a failure is found at once
    // and decided by the check that follows.
    ASSERT_TRUE(waitUntil([&] {
        return logCount("getHistoryMemberNames answered after") > 0 ||
               lib_->getNicknameWithHistory(2).isEmpty();
    }));
    EXPECT_EQ(lib_->getNicknameWithHistory(2), "Bob") << "the older answer forgot who left";
}

TEST_F(MemberPeers_, RoleMovesFromItsHolder)
{
    // Seats the client at the server so that call-backs reach it; the module itself then starts
    // from the hand-made list, in which member 3 holds two roles.
    serverLogin();
    ASSERT_TRUE(lib_->reInit(
        loginResponse(1, {member(1, "me"), member(3, "Pres", Conference::DEMO_AT | Conference::HOST_AT),
                          member(7, "Seven")})));
    QSignalSpy actor(lib_.get(), &CMemberMgr::s_actorTypeChanged);
    QSignalSpy moved(lib_.get(), &CMemberMgr::s_memberActorChanged);
    // Operator 5 gives role 1, the presenter, to member 7. Roles are bits, so member 3 goes from 3
    // to 2 and stays host, while member 7 goes from 0 to 1.
    callback("actorChanged", {"5", "7", "1"});
    ASSERT_TRUE(waitUntil([&] { return moved.count() > 0; }));
    EXPECT_EQ(lib_->getActorOfTerm(3), char(Conference::HOST_AT));
    EXPECT_EQ(lib_->getActorOfTerm(7), char(Conference::DEMO_AT));
    // One signal for the member who loses the role and one for the member who gains it, in that
    // order.
    ASSERT_EQ(actor.count(), 2);
    // Roles travel as single characters, so the expected text holds the characters with codes 3
    // and 2, not the digits.
    EXPECT_EQ(argsText(actor[0]), QString("3,%1,%2").arg(QChar(3)).arg(QChar(2)));
    EXPECT_EQ(actor[1][0].value<short>(), 7);
    // The arguments are the operator, the former holder, the new holder and the role.
    EXPECT_EQ(argsText(moved[0]), QString("5,3,7,%1").arg(QChar(1)));

    // With id 0 the holder only loses the role.
    callback("actorChanged", {"5", "0", "1"});
    ASSERT_TRUE(waitUntil([&] { return moved.count() > 1; }));
    EXPECT_EQ(lib_->getActorOfTerm(7), 0);
    EXPECT_EQ(moved[1][1].value<short>(), 7);
    // The new holder is told as 0 and the former one as 7, so listeners can see that nobody took
    // over.
    EXPECT_EQ(moved[1][2].value<short>(), 0);

    // The own terminal gaining the host role gains its rights.
    QSignalSpy rights(lib_.get(), qOverload<RIGHTS_SET>(&CMemberMgr::s_rightChanged));
    EXPECT_FALSE(lib_->hasRight(RIGHT_RECORD));
    callback("actorChanged", {"5", "1", "2"});
    ASSERT_TRUE(waitUntil([&] { return rights.count() > 0; }));
    EXPECT_TRUE(lib_->isHost());
    EXPECT_TRUE(lib_->hasRight(RIGHT_RECORD));
    // The signal carries the set of changed rights; the code 0 is not in it and must not be taken
    // for a change.
    EXPECT_TRUE(lib_->isRightChanged(rights[0][0].value<RIGHTS_SET>(), RIGHT_RECORD));
    EXPECT_FALSE(lib_->isRightChanged(rights[0][0].value<RIGHTS_SET>(), 0));
}

TEST_F(MemberPeers_, RightChangesApplyToTheOwnMemberOrToAll)
{
    serverLogin();
    ASSERT_TRUE(lib_->reInit(loginResponse(1, {member(1, "me"), member(2, "Bob")})));
    // The signal exists with and without an argument, so the overload has to be named.
    QSignalSpy rights(lib_.get(), qOverload<>(&CMemberMgr::s_rightChanged));
    callback("rightChanged", {"2", "1,5", ""});
    // Id 0 addresses everybody, this client included, while the call-back before it names member 2
    // and must be passed over.
    callback("rightChanged", {"0", "1,5", ""});
    ASSERT_TRUE(waitUntil([&] { return rights.count() > 0; }));
    // If the change for member 2 had been applied too, there would be two signals.
    EXPECT_EQ(rights.count(), 1);
    std::vector<Ice::Byte> codes;
    lib_->getMyRightList(codes);
    EXPECT_EQ(codes, (std::vector<Ice::Byte>{1, 5}));
    EXPECT_TRUE(lib_->hasRight(RIGHT_PUBLIC_CHAT));
    EXPECT_EQ(logCount("rightChangedSyncSlot termID 2 not need."), 1);

    // Taking a code back takes its right back.
    callback("rightChanged", {"1", "", "5"});
    // The last list names the codes taken away. Code 5 goes with its right, and code 1 stays.
    ASSERT_TRUE(waitUntil([&] { return !lib_->hasRight(RIGHT_UPLOAD_FILE); }));
    EXPECT_EQ(rights.count(), 2);

    // A code the roles already cover is kept but changes no right: nothing is signalled.
    callback("actorChanged", {"5", "1", "2"});
    // Becoming host widens the rights and so makes the third signal, the baseline for the next
    // step.
    ASSERT_TRUE(waitUntil([&] { return rights.count() == 3; }));
    callback("rightChanged", {"1", "110", ""});
    // No signal is expected from code 110, so the marker is used to know that it was handled.
    drainCallbacks();
    lib_->getMyRightList(codes);
    // The code list and the effective rights are kept apart: 110 is recorded although the host
    // role already grants what it stands for.
    EXPECT_EQ(codes, (std::vector<Ice::Byte>{1, 110}));
    EXPECT_TRUE(lib_->hasRightEx(RIGHT_NEW_BOARD));
    EXPECT_EQ(rights.count(), 3);
}

TEST_F(MemberPeers_, OptionAndAssistantChangeWhoIsSeen)
{
    serverLogin();
    ASSERT_TRUE(lib_->reInit(loginResponse(1, {member(1, "me"), member(2, "Bob"), member(3, "Cy")})));
    QSignalSpy visible(lib_.get(), &CMemberMgr::s_memberVisibleChanged);
    QSignalSpy option(lib_.get(), &CMemberMgr::s_optionChanged);
    // 512 is 0x200, the option under which ordinary members do not see one another.
    callback("optionChanged", {"512"});
    ASSERT_TRUE(waitUntil([&] { return option.count() > 0; }));
    EXPECT_EQ(option[0][0].toInt(), 0);
    EXPECT_TRUE(lib_->isNotSeeEachOther());
    EXPECT_EQ(lib_->getMembers(true).keys(), QList<short>{1});
    // The signal lists the members whose visibility changed, here 2 and 3, and leaves out the own
    // member.
    EXPECT_EQ(visible.last()[0].value<MembersMap>().size(), 2);

    QSignalSpy actor(lib_.get(), &CMemberMgr::s_memberActorChanged);
    callback("notifyAssistantChanged", {"1", "3", "1"});
    ASSERT_TRUE(waitUntil([&] { return actor.count() > 0; }));
    // An assistant is visible to the others in spite of the option.
    EXPECT_TRUE(lib_->isMemberVisible(3, false));
    // Operator 1, no former holder, new holder 3, and 8 as the assistant's role bit.
    EXPECT_EQ(argsText(actor[0]), QString("1,0,3,%1").arg(QChar(8)));
    // The own terminal made assistant sees everybody.
    callback("notifyAssistantChanged", {"1", "1", "1"});
    ASSERT_TRUE(waitUntil([&] { return lib_->isAssistant(); }));
    EXPECT_TRUE(lib_->isMemberVisible(2, false));
}

TEST_F(MemberPeers_, ForwardedCallbacksAndNotices)
{
    serverLogin();
    // The own member is host here, because numbered notices are handled for a host and ignored for
    // an attendee.
    ASSERT_TRUE(lib_->reInit(loginResponse(1, {member(1, "me", Conference::HOST_AT), member(2, "Bob")})));
    QSignalSpy ended(lib_.get(), &CMemberMgr::s_conferenceStoped_ForLogin);
    QSignalSpy autoEnd(lib_.get(), &CMemberMgr::s_confirmAutoEnd_ForLogin);
    QSignalSpy notice(lib_.get(), qOverload<int>(&CMemberMgr::s_serverNotifyUpdate));
    QSignalSpy text(lib_.get(), qOverload<QString>(&CMemberMgr::s_serverNotifyUpdate));
    QSignalSpy agenda(lib_.get(), &CMemberMgr::s_agendaUpdate);
    QSignalSpy invite(lib_.get(), &CMemberMgr::s_inviteStateChanged_ForInvite);
    QObject::connect(lib_.get(), &CMemberMgr::s_exeCmd, lib_.get(),
                     [](Conference::AMD_ConferenceCallback_exeCmdPtr cb, std::string cmd) {
                         // The module hands the pending Ice reply on with its signal, and the
                         // server gets its answer only when a listener responds. This one runs in
                         // the thread of lib_, hence callbackAnswered() below.
                         cb->ice_response("ran " + cmd);
                     });
    QObject::connect(lib_.get(), &CMemberMgr::s_notifyReportStatus, lib_.get(),
                     [](Conference::AMD_ConferenceCallback_notifyReportStatusPtr cb, short op, int t) {
                         cb->ice_response({{"op", std::to_string(op)}, {"t", std::to_string(t)}});
                     });
    callback("confirmAutoEnd", {"30"});
    callback("conferenceEnded", {"", "web"});
    callback("serverNotify", {"1"});
    callback("serverNotify", {"5"});
    callback("serverNotifyMsg", {"Hello"});
    callback("agendaUpdated", {"Plan B"});
    callback("inviteStateChanged", {"0", "3", "x", "101"});
    EXPECT_EQ(callbackAnswered("exeCmd", {"ping"}), "ran ping");
    // The returned map is written out as one key=value line per entry, in key order.
    EXPECT_EQ(callbackAnswered("notifyReportStatus", {"2", "60"}), "op=2\nt=60\n");
    ASSERT_TRUE(
        waitUntil([&] { return ended.count() && autoEnd.count() && text.count() && agenda.count(); }));
    EXPECT_EQ(ended[0][2].value<std::string>(), "web");
    EXPECT_EQ(autoEnd[0][0].toInt(), 30);
    // Two notices were sent, but only number 1 is known. Number 5 ends in the log instead of a
    // signal.
    ASSERT_EQ(notice.count(), 1);
    EXPECT_EQ(notice[0][0].toInt(), 1);
    EXPECT_EQ(logCount("Callback: undefined serverNotify! (id:5)"), 1);
    EXPECT_EQ(text[0][0].toString(), "Hello");
    EXPECT_EQ(agenda[0][0].toString(), "Plan B");
    EXPECT_EQ(invite.count(), 1);
    EXPECT_EQ(logCount("Callback: inviteStateChanged(type:0, id:3, state:101(NO_PERMIT))"), 1);

    // An attendee ignores numbered notices silently.
    ASSERT_TRUE(lib_->reInit(loginResponse(1, {member(1, "me"), member(2, "Bob")})));
    callback("serverNotify", {"5"});
    // The text notice works for an attendee too and acts as the marker: once it has arrived, the
    // numbered one before it has been dealt with.
    callback("serverNotifyMsg", {"Again"});
    ASSERT_TRUE(waitUntil([&] { return text.count() > 1; }));
    // The count is still the one line from the time as host.
    EXPECT_EQ(logCount("Callback: undefined serverNotify! (id:5)"), 1);
}

TEST_F(MemberPeers_, TelephoneMemberBoundToAComputerEntersEverywhere)
{
    loginAtServer();
    QSignalSpy entered(lib_.get(), &CMemberMgr::s_entered);
    // Id 20, terminal type 2 for a telephone, bound to terminal 1, and the number it calls from.
    script_->conferenceCallback(0, "entered", {"20", "", "2", "1", "008613812345678"});
    ASSERT_TRUE(waitUntil([&] { return entered.count() > 0; }));
    MemberInfo* phone = lib_->getMemberInfo(20);
    // Stops the test here, since the next lines read through the pointer.
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->member.termType, Conference::TERM_PHONE);
    EXPECT_EQ(phone->member.bindID, 1);
    // The name shown contains the caller's number without the 0086 prefix.
    EXPECT_TRUE(lib_->getNickname(20).contains("13812345678"));
    // The server seats it too.
    EXPECT_NE(script_->roomMembers().find("\n20  actor=0 audio=1 bind=1 type=2\n"), std::string::npos)
        << script_->roomMembers();
    // Once the computer side is bound, its voice is the telephone's.
    lib_->setBindID(1, 20);
    // Asking for the voice of computer 1 now gives the telephone's record, as sound and picture of
    // one person come from two members.
    EXPECT_EQ(lib_->getVoiceMember(1), phone);
    EXPECT_THROW(script_->conferenceCallback(99, "entered", {"21", "x"}), ZtPeers::CallbackFailed);
}

TEST_F(MemberPeers_, CallbacksWaitForTheLogin)
{
    loginAtServer();
    // The login state goes back while the session stays, so call-backs still arrive but those that
    // change the member list must not be applied.
    loginState_ = CLoginMgr::LoggingIn;
    callback("entered", {"5", "Late"});
    // Network results are accepted in any login state. Sent second, they also show when the entry
    // before them has been passed over.
    callback("notifyNetDetectResults", {"2", "3", "1"});
    ASSERT_TRUE(waitUntil([&] {
        // Starts from values that differ from the expected level 3 and wifi true, so they cannot
        // match by accident.
        int level = 0;
        bool wifi = false;
        lib_->getMemberNetState(2, level, wifi);
        return level == 3 && wifi;
    }));
    EXPECT_FALSE(lib_->memberExists(5));
}

TEST_F(MemberPeers_, NetworkReportIsSentWhenTheLevelCrossesTheBoundary)
{
    loginAtServer();
    // Waits for n more questions about the level. The count goes up before the module uses the
    // value, so a second tick shows that the first was fully handled.
    auto ticksAfter = [this](int n) {
        const int start = ticks_;
        return waitUntil([&] { return ticks_ >= start + n; }, 15000, 10);
    };
    netLevel_ = 7;
    // Opening the own microphone is what starts the periodic report.
    lib_->setAudioStatus(1, 1, Conference::AS_OPENED);
    ASSERT_TRUE(ticksAfter(2));
    // Level 7 is good from the start, so nothing is crossed and nothing is sent.
    EXPECT_EQ(requestCount("netDetectResults"), 0);
    netLevel_ = 3;
    ASSERT_TRUE(requested("netDetectResults 3 false"));
    ASSERT_TRUE(ticksAfter(2));
    // Two more ticks at level 3 add no request: the report follows the crossing, not each tick.
    EXPECT_EQ(requestCount("netDetectResults"), 1);
    // Going from 3 to 6 crosses the boundary back, which makes the second and last report of this
    // stage.
    netLevel_ = 6;
    ASSERT_TRUE(requested("netDetectResults 6 false"));
    EXPECT_EQ(requestCount("netDetectResults"), 2);
    // The server tells every member, this one included.
    ASSERT_TRUE(waitUntil([&] {
        int level = 0;
        // Begins as true, so the loop ends only after the reported false has really been written.
        bool wifi = true;
        lib_->getMemberNetState(1, level, wifi);
        return level == 6 && !wifi;
    }));

    // Leaving the open microphone stops the report.
    lib_->setAudioStatus(1, 1, Conference::AS_CLOSED);
    // Checked on the timer itself, because the mere absence of requests would not tell a stopped
    // report from a steady level.
    EXPECT_FALSE(lib_->findChild<QTimer*>("netReportTimer")->isActive());

    // Without a session a bad level is retried each tick, then sent once there is one.
    hasProxy_ = false;
    netLevel_ = 2;
    lib_->setAudioStatus(1, 1, Conference::AS_OPENED);
    // Two failure lines show that the crossing from 6 to 2 is not taken as reported while there is
    // no session; the next tick tries again.
    ASSERT_TRUE(waitUntil([&] { return logCount("Req: ShowDetectResultsReport failed, no proxy!") >= 2; },
                          15000, 50));
    hasProxy_ = true;
    // The level has not changed since, so this request comes from the retry alone.
    ASSERT_TRUE(requested("netDetectResults 2 false"));
    // Stops the periodic report before the module is torn down.
    lib_->setAudioStatus(1, 1, Conference::AS_CLOSED);
}

} // namespace memberpeers_test
