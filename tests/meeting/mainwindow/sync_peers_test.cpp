// View synchronisation and remote commands end to end through the real glacier2router
// and the test control server: the program's module on both sides of a presenter and
// an attendee, and the command interpreter behind a client's conference call-back.
#include "SyncTestSupport.h"

#include "meeting/mainwindow/ExeCmdHandler.h"
#include "support/LocalPeersSuite.h"
#include "support/NullConferenceCallback.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/RecordingMember.h"

#include <tests/peers/slice/PeerScript.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <set>

namespace syncpeers_test {

constexpr int kMeeting = 5150;

// One side: a router session with the module's servant published as "SyncCtrlCallback",
// and the module taking its proxy and state from the login, as in the program.
struct Side {
    Side(peers::PeerProcesses& processes, int memberId, const char* nickname)
        : member(
              std::make_unique<peers::RecordingMember>(processes.value("ROUTER_PROXY"), memberId, nickname))
    {
        SyncPeers p;
        p.members = [this] { return &members; };
        p.loginState = [] { return 2; };
        p.syncProxy = [this] { return member->session("SyncCtrl"); };
        module = std::make_unique<KSyncCommunication>(p);
    }
    Conference::LoginResponse login()
    {
        const Ice::ObjectPrx servant = member->publish(module->getCallbackServant(), "SyncCtrlCallback");
        const Conference::LoginResponse rsp = member->login(kMeeting, {{"SyncCtrlCallback", servant}});
        members.myTermId = rsp.termID;
        EXPECT_TRUE(module->reInit(rsp));
        return rsp;
    }
    // The same module logs in again over a new connection, as after a dropped one.
    Conference::LoginResponse reconnect(peers::PeerProcesses& processes, int memberId, const char* nickname)
    {
        member =
            std::make_unique<peers::RecordingMember>(processes.value("ROUTER_PROXY"), memberId, nickname);
        return login();
    }

    std::unique_ptr<peers::RecordingMember> member;
    SyncFakeMembers members;
    std::unique_ptr<KSyncCommunication> module;
};

class SyncPeers : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    static void SetUpTestSuite()
    {
        LocalPeersSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        communicator_ = Ice::initialize(init);
    }
    static void TearDownTestSuite()
    {
        communicator_->destroy();
        communicator_ = nullptr;
        LocalPeersSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        ASSERT_NE(peers_, nullptr);
        presenter_ = std::make_unique<Side>(*peers_, 21, "Pia");
        // Its own communicator: the members' go with their connections.
        script_ =
            ZtPeers::ScriptPrx::uncheckedCast(communicator_->stringToProxy(peers_->value("SCRIPT_PROXY")));
        script_->reset();
        script_->configure({{"Login.Actor.21", "1"}});
        presenter_->members.myActor = 1;
        presenter_->login();
        attendee_ = std::make_unique<Side>(*peers_, 22, "Abe");
        attendee_->login();
    }
    void TearDown() override
    {
        attendee_.reset();
        presenter_.reset();
    }
    bool seen(const std::string& request)
    {
        return waitUntil(
            [&] {
                for (const std::string& r : script_->requests())
                    if (r == request)
                        return true;
                return false;
            },
            30000, 20);
    }

    static Ice::CommunicatorPtr communicator_;
    std::unique_ptr<Side> presenter_;
    std::unique_ptr<Side> attendee_;
    ZtPeers::ScriptPrx script_;
};
Ice::CommunicatorPtr SyncPeers::communicator_;

TEST_F(SyncPeers, ThePresentersChangesReachTheAttendeeNamingThePresenter)
{
    const short pia = presenter_->members.myTermId;
    QSignalSpy tabs(attendee_->module.get(), &SyncMgr::s_currentTabChanged);
    QSignalSpy fulls(attendee_->module.get(), &SyncMgr::s_setFullScreen);
    QSignalSpy modes(attendee_->module.get(), &SyncMgr::s_setSyncMode);
    QSignalSpy ownTabs(presenter_->module.get(), &SyncMgr::s_currentTabChanged);
    QSignalSpy ownModes(presenter_->module.get(), &SyncMgr::s_setSyncMode);

    KSyncCommunication& lead = *presenter_->module;
    lead.setCurrentTab(lead.getFixedTabId(4), SyncMgr::noTabId());
    ASSERT_TRUE(waitUntil([&] { return tabs.count() == 1; }));
    EXPECT_EQ(tabText(tabs[0][0].value<Conference::TabID>()), "-1.4");
    EXPECT_EQ(tabText(tabs[0][1].value<Conference::TabID>()), "0.0");
    EXPECT_EQ(tabs[0][2].value<short>(), pia);

    lead.setCurrentFullScreen(true);
    ASSERT_TRUE(waitUntil([&] { return fulls.count() == 1; }));
    EXPECT_TRUE(fulls[0][0].toBool());
    EXPECT_EQ(fulls[0][1].value<short>(), pia);

    lead.setCurrentSyncMode(Conference::SYNC_MODE_FREE);
    ASSERT_TRUE(waitUntil([&] { return modes.count() == 1 && ownModes.count() == 1; }));
    EXPECT_EQ(modes[0][0].value<Conference::SYNCMODE>(), Conference::SYNC_MODE_FREE);
    EXPECT_EQ(modes[0][1].value<short>(), pia);
    EXPECT_EQ(ownTabs.count(), 0) << "the presenter's own page comes back and is dropped";
    EXPECT_TRUE(attendee_->module->isFreeMode());

    // Someone joining now starts from the meeting's view.
    Side late(*peers_, 23, "Lou");
    const Conference::LoginResponse rsp = late.login();
    EXPECT_EQ(tabText(rsp.currentTab), "-1.4");
    EXPECT_TRUE(rsp.fullScreen);
    EXPECT_EQ(rsp.syncMode, Conference::SYNC_MODE_FREE);
}

TEST_F(SyncPeers, ARefusedStoreThenAReconnectionHandsOutNoTabIdTwice)
{
    KSyncCommunication& lead = *presenter_->module;
    const std::string self = std::to_string(presenter_->members.myTermId);
    std::set<std::string> handedOut;
    handedOut.insert(tabText(lead.saveLastTabValue()));
    ASSERT_TRUE(seen("SyncCtrl.saveLastTabValue " + self + " 2"));
    script_->configure({{"Op.SyncCtrl.saveLastTabValue.Exception", "Common::ConferenceError"}});
    handedOut.insert(tabText(lead.saveLastTabValue()));
    handedOut.insert(tabText(lead.saveLastTabValue()));
    ASSERT_TRUE(seen("SyncCtrl.saveLastTabValue " + self + " 4"));
    script_->configure({{"Op.SyncCtrl.saveLastTabValue.Exception", ""}});

    const Conference::LoginResponse rsp = presenter_->reconnect(*peers_, 21, "Pia");
    EXPECT_EQ(rsp.lastTabValue, 2) << "the server kept the last store it accepted";
    for (int i = 0; i < 3; ++i) {
        const std::string id = tabText(lead.saveLastTabValue());
        EXPECT_TRUE(handedOut.insert(id).second) << "handed out twice: " << id;
    }
    ASSERT_TRUE(seen("SyncCtrl.saveLastTabValue " + self + " 7"));
    // And once more: whatever order the server took the stores in, it is never behind.
    presenter_->reconnect(*peers_, 21, "Pia");
    const std::string next = tabText(lead.saveLastTabValue());
    EXPECT_TRUE(handedOut.insert(next).second) << "handed out twice: " << next;
}

// The client's conference call-back hands the command to the interpreter on the GUI
// thread and answers from there, as the main window does.
class CommandCallback : public NullConferenceCallback {
  public:
    void exeCmd_async(const Conference::AMD_ConferenceCallback_exeCmdPtr& cb, const std::string& cmd,
                      const Ice::Current&) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [cb, cmd] { ExeCmdHandler::instance().answerRemote(cb, cmd); },
            Qt::QueuedConnection);
    }
};

TEST_F(SyncPeers, ScriptedCommandLinesAreAnsweredThroughTheRouter)
{
    peers::RecordingMember client(peers_->value("ROUTER_PROXY"), 24, "Cid");
    client.login(kMeeting,
                 {{"ConferenceCallback", client.publish(new CommandCallback(), "ConferenceCallback")}});
    struct Case {
        const char* line;
        const char* starts;
    };
    const Case cases[] = {
        {"HELP", "supported cmds(Ver1.2):\n?                    -- Show help info\n"},
        {"nosuch", "unknow cmd!"},
        {"setec 9", "err param value!"},
        {"sysstatus", "System status of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Ice::AsyncResultPtr call = script_->begin_callback("exeCmd", {c.line});
        ASSERT_TRUE(waitUntil([&] { return call->isCompleted(); }));
        const std::string answer = script_->end_callback(call);
        EXPECT_EQ(answer.rfind(c.starts, 0), 0u) << answer;
        if (std::string(c.line) == "sysstatus") {
            EXPECT_NE(answer.find("\nCPU-0: "), std::string::npos) << answer;
            EXPECT_NE(answer.find("Physical Memory: used:"), std::string::npos) << answer;
            EXPECT_NE(answer.find("\n/: total:"), std::string::npos) << answer;
        }
    }
}

} // namespace syncpeers_test
