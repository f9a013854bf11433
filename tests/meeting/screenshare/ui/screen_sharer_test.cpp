// The presenter's panel against the fake module: what each share type hands over, the
// pre-check of a large screen, control requests answered one at a time, the low-rate hint,
// the meeting bridge's request to share, and failures as system messages.
#include "ViewTestSupport.h"
#include "meeting/screenshare/ui/CShareAreaDlg.h"
#include "meeting/screenshare/ui/ScreenCtrlReqDlg.h"
#include "meeting/screenshare/ui/ScreenSharer.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One ScreenSharer is wired to a ViewWorld whose share module logs each call as a string. The
// questions the panel would put to the user go to lambdas that log the text and return a flag of
// the fixture, so a test sets the flag, clicks, and reads the logs afterwards. A click only leaves
// calls in the log; the panel's sharing state moves when the test plays a module notice such as
// started(1).
class ScreenSharerTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.login(Conference::DEMO_AT));
        ScreenViewServices s = world.services();
        // This and the lambdas below read the fixture's members when they are called, so a test
        // can change bridge or an answer after the panel has been built.
        s.bridgeTerminal = [this] { return bridge; };
        s.askYesNo = [this](const QString&, const QString& text) {
            questions << text;
            return answerYes;
        };
        s.askChoice = [this](const QString& title, const QString& text, const QString& yes,
                             const QString& no) {
            choices << QStringList{title, text, yes, no}.join(" | ");
            return answerChoice;
        };
        // Ids other than 52 come back with their number, so a text with "UI free 53" shows which
        // id the panel asked for.
        s.actionText = [](int id) {
            return id == 52 ? QString("UI follows") : QString("UI free %1").arg(id);
        };
        s.tip = [this](QWidget*, const QString& text, int seconds) {
            tips << QString("%1s %2").arg(seconds).arg(text);
        };
        s.imageMode = [this] { return storedMode; };
        s.storeImageMode = [this](int mode) { storedMode = mode; };
        panel = std::make_unique<ScreenSharer>(nullptr, s);
        // The resolution question is a hook of the panel itself and not one of the services, so it
        // can be set only after construction and must be in place before the first start click.
        panel->askResolution = [this](const QSize& size) {
            resolutionAsked << size;
            return resolutionAccepted;
        };
        panel->resize(818, 698);
        panel->show();
        // Calls logged while logging in and building the panel are dropped, so that tests can
        // compare the whole list.
        world.share.calls.clear();
    }
    void TearDown() override
    {
        // The panel goes before the request dialog, which is reached through a free function and
        // could otherwise stay open into the next test. Deferred deletions need an event loop, and
        // none runs between tests, so they are delivered by hand.
        panel.reset();
        closeCtrlReqDlg();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // findChild gives null for an unknown name or another widget type, and the callers dereference
    // the result at once: renaming a widget in the panel crashes these tests instead of failing an
    // expectation.
    template <class T> T* child(const char* name) { return panel->findChild<T*>(name); }
    // setChecked emits toggled but not clicked. Where a test wants the full effect of a user's
    // press it calls click() on the button instead.
    void choose(const char* name) { child<QRadioButton>(name)->setChecked(true); }

    // Declared before the panel, and so destroyed after it.
    ViewWorld world;
    std::unique_ptr<ScreenSharer> panel;
    bool bridge = false;
    bool answerYes = true;
    bool answerChoice = false;
    bool resolutionAccepted = true;
    int storedMode = 0;
    QStringList questions, tips, choices;
    QList<QSize> resolutionAsked;
};

TEST_F(ScreenSharerTest, EachShareTypeHandsItsTargetOverAndTheButtonsFollowTheNotices)
{
    const QRect g = panel->screen()->geometry();
    choose("areaButton");
    child<QToolButton>("startShareBtn")->click();
    EXPECT_EQ(world.share.calls, QStringList({"cfg monitor=0 areas=1 programs=0", "start"}));
    // The default area is the middle ninth of the panel's screen, offset by the screen's own
    // origin. On a 1920 x 1080 screen at (0, 0) this gives QRect(640, 360, 640, 360).
    const QRect area(g.left() + g.width() / 3, g.top() + g.height() / 3, g.width() / 3, g.height() / 3);
    EXPECT_EQ(world.share.lastCfg.areaRects, QList<QRect>{area});
    EXPECT_TRUE(child<QToolButton>("startShareBtn")->isVisible()) << "the click alone changes nothing";

    world.share.started(1);
    EXPECT_FALSE(child<QToolButton>("startShareBtn")->isVisible());
    EXPECT_TRUE(child<QToolButton>("stopShareBtn")->isVisible());
    EXPECT_FALSE(child<QWidget>("ShareType")->isEnabled());
    EXPECT_EQ(panel->stateLabel()->text(), "Your screen is being shared ...  Controller:me");
    // The frame is the area grown by its border, 4 pixels at the left, right and bottom and 14 at
    // the top. The area (640, 360, 640, 360) is framed by (636, 346, 648, 378).
    EXPECT_EQ(panel->areaDialog()->geometry(), CShareAreaDlg::areaToDialogRect(area));
    EXPECT_TRUE(panel->areaDialog()->isVisible());
    EXPECT_EQ(world.messages.last(), "\"me\" started the screen sharing");

    child<QToolButton>("stopShareBtn")->click();
    EXPECT_EQ(world.share.calls.last(), "stop");
    world.share.stopped(1);
    EXPECT_FALSE(panel->areaDialog()->isVisible());
    EXPECT_TRUE(child<QWidget>("ShareType")->isEnabled());

    // A program: what the picker chose goes in under its process; a cancelled pick starts nothing.
    bool pick = false;
    // The outputs are filled even when the pick is cancelled, so the first click shows that the
    // panel goes by the return value and not by a window id it finds filled in. The lambda refers
    // to the local variable pick, so the hook must not be called once the test body has ended.
    panel->pickProgram = [&](platform::XWindowId& w, QString& title, int64_t& pid) {
        w = 0x4200007;
        title = "Editor";
        pid = 777;
        return pick;
    };
    choose("windowButton");
    world.share.calls.clear();
    child<QToolButton>("startShareBtn")->click();
    EXPECT_TRUE(world.share.calls.isEmpty());
    pick = true;
    child<QToolButton>("startShareBtn")->click();
    EXPECT_EQ(world.share.calls, QStringList({"cfg monitor=0 areas=0 programs=1", "start"}));
    // value() gives 0 for a missing key, so this one comparison covers both the process id used as
    // key and the window stored under it.
    EXPECT_EQ(world.share.lastCfg.shareProcesses.value(777), 0x4200007UL);

    // The image mode is stored and handed over with the next configuration.
    child<QRadioButton>("speedPriority")->click();
    EXPECT_EQ(storedMode, 1);
    EXPECT_EQ(world.share.lastCfg.imageMode, 1);
}

TEST_F(ScreenSharerTest, AScreenLargerThanASharesLimitAsksForAResolutionFirst)
{
    const QSize screen = panel->screen()->geometry().size();
    // One pixel less than the screen is the smallest excess and works on whatever screen the test
    // runs: at 1920 wide the limit is 1919.
    world.share.maxWidth = screen.width() - 1;
    resolutionAccepted = false;
    child<QToolButton>("startShareBtn")->click();
    EXPECT_EQ(resolutionAsked, QList<QSize>{screen});
    // The log lacks even the cfg entry, so the question has to come before the configuration is
    // handed over, not just before the start.
    EXPECT_TRUE(world.share.calls.isEmpty()) << "a refused resolution starts nothing";
    resolutionAccepted = true;
    child<QToolButton>("startShareBtn")->click();
    // The accepted answer is enough. The screen keeps its size here, yet the start goes out, so
    // the panel does not measure again.
    EXPECT_EQ(world.share.calls.last(), "start");

    // A screen exactly as wide as the limit passes without a question: 1920 against 1920 is not
    // too large.
    world.share.maxWidth = screen.width();
    resolutionAsked.clear();
    child<QToolButton>("startShareBtn")->click();
    EXPECT_TRUE(resolutionAsked.isEmpty());
}

// In free mode the others may look elsewhere: the start offers to switch them to following
// the presenter, except on a bridge terminal; the share starts whatever the answer.
TEST_F(ScreenSharerTest, InFreeModeTheStartOffersFollowModeFirst)
{
    const QString offer =
        "Tip | currently Is \"UI free 53\" mode, you can switch to \"UI follows\" mode, which "
        "will ensure that participants follow and watch your screen. | Change to \"UI follows\" | "
        "Do not change";
    // Each row gives the sync mode, the kind of terminal and the prepared answer, then whether the
    // offer appears and which modes get set. The two rows without an offer answer yes, so a
    // question asked by mistake would also show up as a mode change.
    const struct {
        Conference::SYNCMODE mode;
        bool bridge;
        bool answer;
        bool offered;
        QList<Conference::SYNCMODE> set;
    } cases[] = {
        {Conference::SYNC_MODE_FREE, false, false, true, {}},
        {Conference::SYNC_MODE_FREE, false, true, true, {Conference::SYNC_MODE_SYNC}},
        {Conference::SYNC_MODE_SYNC, false, true, false, {}},
        {Conference::SYNC_MODE_FREE, true, true, false, {}},
    };
    // The rows share one panel, so the logs are emptied for each. No started notice is played,
    // which leaves the panel idle and its start button usable for the next row.
    for (const auto& c : cases) {
        world.sync.mode = c.mode;
        world.sync.modesSet.clear();
        world.share.calls.clear();
        bridge = c.bridge;
        answerChoice = c.answer;
        choices.clear();
        child<QToolButton>("startShareBtn")->click();
        EXPECT_EQ(choices, c.offered ? QStringList{offer} : QStringList{}) << int(c.mode) << c.bridge;
        EXPECT_EQ(world.sync.modesSet, c.set) << int(c.mode) << c.bridge << c.answer;
        // value() returns an empty string when the list is empty, so a missing start fails the
        // comparison, where last() on an empty list would be undefined.
        EXPECT_EQ(world.share.calls.value(world.share.calls.size() - 1), "start")
            << "the share starts all the same";
    }
}

TEST_F(ScreenSharerTest, ControlRequestsAreAnsweredOneAtATime)
{
    world.share.started(1);
    world.share.calls.clear();
    // The notice is handled inside the emit, so the dialog can be read on the next line without
    // waiting.
    emit world.share.s_notifyRequestCtrlRight(2);
    ScreenCtrlReqDlg* dlg = currentCtrlReqDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->operatorId(), 2);
    EXPECT_EQ(world.messages.last(), "\"other\" are requesting for remote-control permission.");

    emit world.share.s_notifyRequestCtrlRight(2);
    EXPECT_EQ(currentCtrlReqDlg(), dlg) << "the same requester again leaves the dialog as it is";
    // The repeated request must not be rejected either, or terminal 2 would get a refusal while
    // its question is still open.
    EXPECT_TRUE(world.share.calls.isEmpty());
    // Another requester the member module knows (terminal 1 stands in) hears someone is asking.
    emit world.share.s_notifyRequestCtrlRight(1);
    // Reason 1 is for a requester turned away because another one is being answered; a refusal by
    // the user, further down, carries reason 2.
    EXPECT_EQ(world.share.calls, QStringList({"rejectCtrl 1 1"}));
    emit world.share.s_notifyRequestCtrlRight(99);
    EXPECT_EQ(world.share.calls.size(), 1) << "an unknown requester is only logged";

    // A cancellation closes only its own request.
    emit world.share.s_notifyCancelCtrlReq(1);
    EXPECT_EQ(currentCtrlReqDlg(), dlg);
    emit world.share.s_notifyCancelCtrlReq(2);
    EXPECT_EQ(currentCtrlReqDlg(), nullptr);

    // Allowing no more requests and granting: the grant, then the new state.
    world.share.info.ctrlReqState = true;
    emit world.share.s_notifyRequestCtrlRight(2);
    currentCtrlReqDlg()->allowBox()->setChecked(false);
    world.share.calls.clear();
    currentCtrlReqDlg()->giveButton()->click();
    EXPECT_EQ(world.share.calls, QStringList({"giveCtrl 2", "setCtrlReqState 0"}));
    EXPECT_EQ(currentCtrlReqDlg(), nullptr);

    // Refusing: reason 2 and a message.
    emit world.share.s_notifyRequestCtrlRight(2);
    world.share.calls.clear();
    currentCtrlReqDlg()->rejectButton()->click();
    EXPECT_EQ(world.share.calls, QStringList({"rejectCtrl 2 2"}));
    EXPECT_EQ(world.messages.last(), "You reject \"other\"'s requesting for remote-control permission.");

    // The controller asking again gets control at once.
    world.share.info.controller = 2;
    world.share.calls.clear();
    emit world.share.s_notifyRequestCtrlRight(2);
    EXPECT_EQ(world.share.calls, QStringList({"giveCtrl 2"}));
    EXPECT_EQ(currentCtrlReqDlg(), nullptr);
}

TEST_F(ScreenSharerTest, ABridgeTerminalGrantsUnattendedWithoutChangingTheRequestState)
{
    bridge = true;
    world.share.started(1);
    // Requests are already allowed, so a setCtrlReqState call would be a needless extra and break
    // the exact list below.
    world.share.info.ctrlReqState = true;
    world.share.calls.clear();
    emit world.share.s_notifyRequestCtrlRight(2);
    // No button is pressed here; the dialog has to answer by itself. The wait ends as soon as no
    // dialog is open, so it is the giveCtrl entry below that proves the grant.
    ASSERT_TRUE(waitUntil([&] { return currentCtrlReqDlg() == nullptr; }, 10000));
    EXPECT_EQ(world.share.calls, QStringList({"giveCtrl 2"}));
}

TEST_F(ScreenSharerTest, TheLowRateHintComesOnceWhileAnotherControlsUnderQualityPriority)
{
    world.share.started(1);
    // The hint needs a controller other than nobody and the sharer, fewer than 1.0 frames a second
    // and a rate below 30. Each of the first four rows misses one of these, with 1.0 and 30 being
    // the first values that count as fast enough. The row that raises the hint must stay last,
    // because the hint comes once per share.
    struct Case {
        const char* name;
        short controller;
        float fps, kbps;
        bool hint;
    } cases[] = {
        {"nobody controls", 0, 0.5f, 10.f, false},
        {"the sharer controls", 1, 0.5f, 10.f, false},
        {"a frame a second", 2, 1.0f, 10.f, false},
        {"30 KB/s", 2, 0.9f, 30.f, false},
        {"slow under another's control", 2, 0.9f, 29.f, true},
    };
    for (const Case& c : cases) {
        world.share.info.controller = c.controller;
        panel->slot_frameRate(c.fps, c.kbps);
        EXPECT_EQ(currentNotifyChangeImgModeDlg() != nullptr, c.hint) << c.name;
    }
    NotifyChangeImgModeDlg* hint = currentNotifyChangeImgModeDlg();
    ASSERT_NE(hint, nullptr);
    hint->changeButton()->click();
    EXPECT_TRUE(child<QRadioButton>("speedPriority")->isChecked()) << "the hint goes through the button";
    EXPECT_EQ(storedMode, 1);
    // Back under quality priority, with terminal 2 still in control and slow values, every
    // condition for the hint holds again, so only the once-per-share rule can keep it away.
    child<QRadioButton>("qualityPriority")->click();
    panel->slot_frameRate(0.5f, 10.f);
    EXPECT_EQ(currentNotifyChangeImgModeDlg(), nullptr) << "once per share";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ScreenSharerTest, TheBridgesShareRequestStartsUnaskedOnlyOnABridgeTerminal)
{
    // Starting from the refusing choice makes the two paths differ visibly: a start the user
    // agreed to leaves this button checked, a start on a bridge terminal moves the choice to
    // AllowedCtrlReq.
    choose("NotallowedCtrlReq");
    world.share.calls.clear();
    answerYes = false;
    panel->slot_notifyBridgeOutType(1, ScreenSharer::kBridgeShareScreen, 3);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(world.share.calls.isEmpty()) << "a user who says no shares nothing";

    answerYes = true;
    panel->slot_notifyBridgeOutType(1, ScreenSharer::kBridgeShareScreen, 3);
    EXPECT_EQ(world.share.calls.last(), "start");
    EXPECT_TRUE(child<QRadioButton>("NotallowedCtrlReq")->isChecked()) << "the user's control choice stays";
    // A single entry after two requests: the one the user refused must not have switched the view
    // to screen sharing.
    EXPECT_EQ(world.actions, QList<int>{ScreenSharer::kActionScreenSharing});

    bridge = true;
    questions.clear();
    world.share.calls.clear();
    // The first argument is the terminal the notice is about. The user is terminal 1, so a notice
    // for 2 is dropped even though this is now a bridge terminal.
    panel->slot_notifyBridgeOutType(2, ScreenSharer::kBridgeShareScreen, 3);
    EXPECT_TRUE(world.share.calls.isEmpty()) << "another terminal's type is not ours";
    panel->slot_notifyBridgeOutType(1, ScreenSharer::kBridgeShareScreen, 3);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(world.share.calls.last(), "start");
    EXPECT_TRUE(child<QRadioButton>("AllowedCtrlReq")->isChecked());

    world.share.started(1);
    world.share.calls.clear();
    panel->slot_notifyBridgeOutType(1, ScreenSharer::kBridgeShareScreen, 3);
    EXPECT_TRUE(world.share.calls.isEmpty()) << "while sharing nothing changes";
    // For the own terminal, a type other than kBridgeShareScreen ends a running share, and the
    // exact list shows that no new configuration goes with it.
    panel->slot_notifyBridgeOutType(1, 2, 3);
    EXPECT_EQ(world.share.calls, QStringList({"stop"}));
}

TEST_F(ScreenSharerTest, FailuresBecomeSystemMessages)
{
    // A row without a text expects silence: a failed SC_CTRLMSG adds no message. In the other rows
    // the module's reason, here "why", follows the fixed text.
    const struct {
        VScreenShare::SC_CMD_DEF cmd;
        const char* text;
    } cases[] = {
        {VScreenShare::SC_START, "Failed to start sharing, why"},
        {VScreenShare::SC_STOP, "Failed to end sharing, why"},
        {VScreenShare::SC_SETCTRLREQSTATE, "Failed set 'Allow control req' state, why"},
        {VScreenShare::SC_GIVECTRL, "Failed to assign the permission of remote control , why"},
        {VScreenShare::SC_RELEASECTRL, "Failed to withdraw the permission of remote control, why"},
        {VScreenShare::SC_STARTMARK, "Failed to start screen marking, why"},
        {VScreenShare::SC_STOPMARK, "Failed to end screen marking, why"},
        {VScreenShare::SC_CTRLMSG, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that a message from the row before cannot hide a missing or
        // doubled one.
        world.messages.clear();
        emit world.share.s_callFailed(c.cmd, "why");
        EXPECT_EQ(world.messages, c.text ? QStringList{c.text} : QStringList()) << int(c.cmd);
    }
}

} // namespace
