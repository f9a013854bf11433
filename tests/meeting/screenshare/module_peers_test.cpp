// The screen-share module against the router and the test control server: two members'
// modules share, stop, hand over control and mark as the server reports it.
#include "RecordingCtrlPorts.h"
#include "ScreenTestSupport.h"
#include "meeting/screenshare/ScreenCtrlMsg.h"
#include "meeting/screenshare/ScreenShareLib.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "platform/input/RecordingInjector.h"
#include "support/LocalPeersSuite.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/RecordingMember.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

namespace modulepeers_test {

constexpr int kMeeting = 6114;

// One member: its session at the server, its module and its executor's record.
struct Member {
    Member(const std::string& router, int memberId, const char* name, bool ownServant)
        : session(router, memberId, name), input(std::make_shared<RecordingInjector::Shared>())
    {
        executor = std::make_unique<ScreenShareLocCtrl>(
            recordingCtrlPorts(input, QRect(0, 0, 1024, 768), [] { return int64_t(1000000); }));
        module = makeModule();
        Conference::ModuleDict servants;
        if (ownServant)
            servants["ScreenShareClient"] =
                session.publish(module->getCallbackServant(), "ScreenShareClient");
        session.login(kMeeting, servants);
    }
    ~Member()
    {
        module.reset();
        executor->stop();
    }
    std::unique_ptr<ScreenShareLib> makeModule()
    {
        ScreenSharePeers peers;
        peers.ownTermId = [this] { return session.termID(); };
        peers.isHost = [this] { return host; };
        peers.loginState = [] { return 2; };
        peers.shareProxy = [this] {
            return hasProxy ? Ice::ObjectPrx(session.screenShare()) : Ice::ObjectPrx();
        };
        return std::make_unique<ScreenShareLib>(peers, net.ports(), executor.get(), false);
    }
    QStringList injected()
    {
        std::lock_guard<std::mutex> lock(input->mutex);
        return input->events;
    }

    peers::RecordingMember session;
    std::shared_ptr<RecordingInjector::Shared> input;
    ScriptedTransport net;
    std::unique_ptr<ScreenShareLocCtrl> executor;
    std::unique_ptr<ScreenShareLib> module;
    bool host = false;
    bool hasProxy = true;
};

// The module's signals in the order they came.
class Seen : public QObject {
  public:
    explicit Seen(VScreenShare* m)
    {
        connect(m, &VScreenShare::s_notifyStartScreenShare, this,
                [this](const Conference::ScreenShareInfo& i) { lines << QString("start %1").arg(i.sharer); });
        connect(m, &VScreenShare::s_notifyStopScreenShare, this,
                [this](short op) { lines << QString("stop %1").arg(op); });
        connect(m, &VScreenShare::s_notifyStopMark, this,
                [this](short op) { lines << QString("stopMark %1").arg(op); });
        connect(m, &VScreenShare::s_notifyStartMark, this,
                [this](short op) { lines << QString("startMark %1").arg(op); });
        connect(m, &VScreenShare::s_notifyRequestCtrlRight, this,
                [this](short op) { lines << QString("requestCtrl %1").arg(op); });
        connect(m, &VScreenShare::s_notifyGiveCtrlRight, this,
                [this](short op, short t) { lines << QString("give %1 %2").arg(op).arg(t); });
        connect(m, &VScreenShare::s_notifyReleaseCtrlRight, this,
                [this](short op, short t) { lines << QString("release %1 %2").arg(op).arg(t); });
        connect(m, &VScreenShare::s_sendAllMarkData, this,
                [this](const Conference::MarkDataSeq& s) { lines << QString("marks %1").arg(s.size()); });
        connect(m, &VScreenShare::s_callFailed, this,
                [this](VScreenShare::SC_CMD_DEF cmd, const QString& text) {
                    lines << QString("failed %1 %2").arg(int(cmd)).arg(text);
                });
    }
    bool waitFor(const QString& line)
    {
        return waitUntil([&] { return lines.contains(line); });
    }
    QStringList lines;
};

class ScreenShareModulePeers
    : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::AllExtras> {
  protected:
    static void SetUpTestSuite()
    {
        dir_ = new TempProgramDir();
        log_ = new LogCapture(dir_->path());
        LocalPeersSuite::SetUpTestSuite();
        if (HasFatalFailure())
            return;
    }
    static void TearDownTestSuite()
    {
        LocalPeersSuite::TearDownTestSuite();
        delete log_;
        delete dir_;
    }
    void SetUp() override
    {
        a_ = std::make_unique<Member>(peers_->value("ROUTER_PROXY"), 21, "A", true);
        auto script = ZtPeers::ScriptPrx::uncheckedCast(
            a_->session.communicator()->stringToProxy(peers_->value("SCRIPT_PROXY"))->ice_router(nullptr));
        script->reset();
        a_.reset();
        a_ = std::make_unique<Member>(peers_->value("ROUTER_PROXY"), 21, "A", true);
        b_ = std::make_unique<Member>(peers_->value("ROUTER_PROXY"), 22, "B", true);
        logStart_ = int(log_->lines().size());
    }
    void TearDown() override
    {
        b_.reset();
        a_.reset();
    }
    int logCount(const QString& text) const { return int(log_->lines().mid(logStart_).filter(text).size()); }

    static TempProgramDir* dir_;
    static LogCapture* log_;
    std::unique_ptr<Member> a_, b_;
    int logStart_ = 0;
};

TempProgramDir* ScreenShareModulePeers::dir_ = nullptr;
LogCapture* ScreenShareModulePeers::log_ = nullptr;

TEST_F(ScreenShareModulePeers, AShareStartsAndStopsForEveryoneAndOnlyTheSharerOrAHostStopsIt)
{
    Seen seenA(a_->module.get()), seenB(b_->module.get());
    const short a = a_->session.termID(), b = b_->session.termID();
    a_->module->startScreenShare();
    ASSERT_TRUE(seenB.waitFor(QString("start %1").arg(a)));
    ASSERT_TRUE(seenA.waitFor(QString("start %1").arg(a)));
    EXPECT_EQ(a_->module->localCatch().state(), ScreenShareLocCatch::Running);
    EXPECT_EQ(b_->module->getSharerID(), a);
    EXPECT_TRUE(a_->executor->isRunning());

    a_->module->startScreenShare();
    EXPECT_EQ(logCount("screen share already started!"), 1);

    b_->module->stopScreenShare();
    EXPECT_EQ(logCount(QString("operator(%1) not the share(%2)!").arg(b).arg(a)), 1);
    EXPECT_TRUE(b_->module->isSharing());

    // A host that does not share may end it; without a proxy it still ends locally.
    b_->host = true;
    b_->hasProxy = false;
    b_->module->stopScreenShare();
    EXPECT_FALSE(b_->module->isSharing());
    EXPECT_EQ(seenB.lines.mid(seenB.lines.size() - 2),
              (QStringList{QString("stopMark %1").arg(b), QString("stop %1").arg(b)}));
    EXPECT_EQ(b_->module->getSharerID(), 0);
    EXPECT_TRUE(a_->module->isSharing()) << "nothing reached the server";

    a_->module->stopScreenShare();
    EXPECT_FALSE(a_->module->isSharing());
    EXPECT_EQ(a_->module->localCatch().state(), ScreenShareLocCatch::Stopped);
    EXPECT_FALSE(a_->executor->isRunning());
}

TEST_F(ScreenShareModulePeers, GrantedControlReplaysTheControllersInputOnTheSharer)
{
    Seen seenA(a_->module.get()), seenB(b_->module.get());
    const short a = a_->session.termID(), b = b_->session.termID();
    a_->module->startScreenShare();
    ASSERT_TRUE(seenB.waitFor(QString("start %1").arg(a)));
    b_->module->requestCtrlRight();
    ASSERT_TRUE(seenA.waitFor(QString("requestCtrl %1").arg(b)));
    // Input before control is given is refused and not replayed. B's message and A's give
    // travel on two connections, so the refusal is awaited before the give.
    b_->module->sendMouseMsg(1, 3, QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return !seenB.lines.filter("failed 9 ").isEmpty(); }));
    a_->module->giveCtrlRight(b);
    ASSERT_TRUE(seenB.waitFor(QString("give %1 %2").arg(a).arg(b)));
    ASSERT_TRUE(seenA.waitFor(QString("give %1 %2").arg(a).arg(b)));
    EXPECT_EQ(b_->module->getCtrlerID(), b);
    b_->module->sendMouseMsg(1, 1, QPoint(10, 20));
    b_->module->sendKeyMsg(false, 'A', false);
    ASSERT_TRUE(waitUntil([&] { return a_->injected().contains("button 1 down"); }));
    EXPECT_FALSE(a_->injected().contains("button 3 down"));
    EXPECT_TRUE(a_->injected().contains("move 10,20"));
    // A burst of presses and releases reaches the sharer in the order it was sent, though
    // the server handles requests on several threads.
    QStringList sent;
    for (int i = 0; i < 20; ++i) {
        b_->module->sendMouseMsg(i % 2 ? 2 : 1, 1, QPoint(30 + i, 40));
        sent << QString("move %1,40").arg(30 + i) << QString("button 1 %1").arg(i % 2 ? "up" : "down");
    }
    ASSERT_TRUE(waitUntil([&] { return a_->injected().contains("move 49,40"); }));
    const QStringList injected = a_->injected();
    EXPECT_EQ(injected.mid(injected.indexOf("move 30,40"), sent.size()), sent);

    b_->module->releaseCtrlRight(b);
    ASSERT_TRUE(seenA.waitFor(QString("release %1 %2").arg(b).arg(b)));
    EXPECT_EQ(a_->module->getCtrlerID(), 0);
    // Control messages carry the terminal id 0 in their cookies; the one sent before
    // control was given came back refused.
    EXPECT_TRUE(waitUntil([&] { return logCount("ScreenShare Cmd:CtrlMsg, termID=0, rsp success!") == 22; },
                          30000, 20));
}

TEST_F(ScreenShareModulePeers, TheSharersLineOffEndsTheShareAndAReInitRestoresMarking)
{
    Seen seenB(b_->module.get());
    const short a = a_->session.termID();
    a_->module->startScreenShare();
    ASSERT_TRUE(seenB.waitFor(QString("start %1").arg(a)));
    a_->module->startMarked();
    ASSERT_TRUE(seenB.waitFor(QString("startMark %1").arg(a)));
    Conference::MarkData mark{};
    mark.termID = a;
    mark.color = 0xFF0000;
    mark.data = {1, 2, 3};
    a_->module->sendMarkData(mark);

    // After its line-off, B learns the running share and its marks from the server again.
    b_->module->lineOff(0);
    EXPECT_FALSE(b_->module->isSharing());
    EXPECT_FALSE(b_->module->wasSharingAtLineOff());
    Seen again(b_->module.get());
    b_->module->reInit(b_->session.response());
    ASSERT_TRUE(again.waitFor("marks 1"));
    EXPECT_TRUE(b_->module->isSharing());
    EXPECT_TRUE(b_->module->isMarking());
    EXPECT_EQ(b_->module->getSharerID(), a);

    a_->module->lineOff(0);
    EXPECT_TRUE(a_->module->wasSharingAtLineOff());
    ASSERT_TRUE(again.waitFor(QString("stop %1").arg(a)));
    EXPECT_FALSE(b_->module->isMarking());
    EXPECT_GE(logCount("getScreenShareInfoRsp, state:3"), 1);
}

// The answer to a login's request and the server's notifications travel apart: a start
// or a stop told before the answer came (the server took the answer before either) still
// holds once it has come, and the answer tells the views nothing of its own.
TEST_F(ScreenShareModulePeers, StartsAndStopsBeforeTheLoginsAnswerAreKept)
{
    const short a = a_->session.termID();
    auto* servant = dynamic_cast<Conference::ScreenShareClient*>(b_->module->getCallbackServant().get());
    ASSERT_TRUE(servant);
    const QString replayed = "getScreenShareInfo answered after 1 notifications";
    Seen seenB(b_->module.get());

    // Nobody shares at the server; told on this thread before the answer, which comes
    // queued, is taken.
    b_->module->reInit(b_->session.response());
    servant->notifyStartScreenShare(
        Conference::ScreenShareInfo{"", "", false, Conference::SSST_SHARING, a, 0, false}, Ice::Current());
    ASSERT_TRUE(seenB.waitFor(QString("start %1").arg(a)));
    ASSERT_TRUE(waitUntil(
        [&] { return logCount(replayed) == 1 || seenB.lines.contains(QString("stop %1").arg(a)); }));
    EXPECT_TRUE(b_->module->isSharing()) << "the older answer ended the share";
    EXPECT_EQ(b_->module->getSharerID(), a);
    EXPECT_EQ(seenB.lines.filter("start ").size(), 1);
    b_->module->lineOff(0);
    EXPECT_FALSE(b_->module->isSharing());

    // A shares at the server: a stop told before the answer keeps the share ended.
    a_->module->startScreenShare();
    ASSERT_TRUE(seenB.waitFor(QString("start %1").arg(a)));
    ASSERT_TRUE(waitUntil([&] { return seenB.lines.filter("start ").size() == 2; }));
    b_->module->lineOff(0);
    seenB.lines.clear();
    b_->module->reInit(b_->session.response());
    servant->notifyStopScreenShare(a, Ice::Current());
    ASSERT_TRUE(
        waitUntil([&] { return logCount(replayed) == 2 || !seenB.lines.filter("start ").isEmpty(); }));
    EXPECT_FALSE(b_->module->isSharing()) << "the older answer started the ended share again";
    EXPECT_TRUE(seenB.lines.filter("start ").isEmpty());
    a_->module->stopScreenShare();
}

TEST_F(ScreenShareModulePeers, AStartRefusedByTheServerReachesTheViewsWithItsText)
{
    // C's call-backs go to a recording servant: its module does not know of A's share.
    Member c(peers_->value("ROUTER_PROXY"), 23, "C", false);
    Seen seenB(b_->module.get()), seenC(c.module.get());
    a_->module->startScreenShare();
    ASSERT_TRUE(seenB.waitFor(QString("start %1").arg(a_->session.termID())));
    c.module->startScreenShare();
    ASSERT_TRUE(waitUntil([&] { return !seenC.lines.filter("failed 1 ").isEmpty(); }));
    EXPECT_FALSE(seenC.lines.filter("failed 1 ").first().endsWith("failed 1 ")) << "the user gets a text";
}

} // namespace modulepeers_test
