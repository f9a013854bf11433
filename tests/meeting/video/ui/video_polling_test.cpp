// Polling of the shared wall (the rotation, the focus member, the interval check, local
// and synchronised polling, role loss, the server's reports) and the wall's reactions to a
// bad wireless network, HD and processor load, and the input bridge.
#include "VideoUiTestSupport.h"
#include "meeting/video/ui/KVideoTabWidget.h"
#include "meeting/video/ui/KVideoWall.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/VideoPollingSetDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace videouitest;

namespace {

// Cameras A to F (terminals 11 to 16) open, this client's closed, on a running wall.
class Polling : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The rig is one object shared by the tests through Rig::get(), so whatever an earlier
        // test left in it has to go before members are added. gtest builds the fixture before
        // SetUp runs, so the controller in scope already exists when the rig is reset.
        rig.reset();
        rig.members->add(1, "Me", Conference::VS_CLOSED);
        // The name follows from the terminal number: 11 gives 'A', 12 gives 'B' and 16 gives 'F'.
        // Later checks lean on this, since a report from terminal 12 is expected to name "B".
        for (short t = 11; t <= 16; ++t)
            rig.members->add(t, std::string(1, char('A' + t - 11)));
    }
    KVideoWall* startWall(int layout)
    {
        // Permission and layout are stored in the rig before the start notice goes out, so that
        // anything reading them during the notice finds the values this test wants.
        KVideoWall* wall = scope.controller.videoWall();
        rig.video->wallAllowed = true;
        rig.video->layout = layout;
        wall->ss_notifyVideoWallStarted(true);
        return wall;
    }
    // Starts polling from the dialog with this interval; false when it refused.
    static bool start(VideoPollingSetDlg* dlg, int seconds, bool sync)
    {
        // Both inputs are set before the click, which is what starts the polling. A refusal shows
        // no other way than in the dialog's state, so the result is read from there afterwards.
        // The helper expects a dialog that is not polling yet: the same button stops a running
        // poll.
        dlg->spinBox()->setValue(seconds);
        dlg->syncBox()->setChecked(sync);
        dlg->pollingButton()->click();
        return dlg->pollingState() != VideoPollingSetDlg::NotPolling;
    }
    Rig& rig = Rig::get();
    ControllerScope scope;
};

// Six open cameras over four tiles make the wrap visible. The start takes 11 to 14, the next step
// 15 and 16 and then 11 and 12 again, the third 13 to 16. An id is the terminal, a dot and the
// camera number.
TEST_F(Polling, LocalPollingRotatesThroughTheOpenCameras)
{
    KVideoWall* wall = startWall(Conference::VLO_4);
    VideoPollingSetDlg* dlg = wall->pollingDialog();
    ASSERT_TRUE(start(dlg, 30, false));
    EXPECT_EQ(dlg->pollingState(), VideoPollingSetDlg::LocalPolling);
    EXPECT_EQ(dlg->countdownTimer().interval(), 30000);
    EXPECT_TRUE(dlg->countdownTimer().isActive());
    EXPECT_EQ(tileIds(wall), QStringList({"11.1", "12.1", "13.1", "14.1"})) << "one step at the start";
    // The step is called directly, so the test does not wait thirty seconds for the timer.
    dlg->OnCountDown();
    EXPECT_EQ(tileIds(wall), QStringList({"15.1", "16.1", "11.1", "12.1"}));
    dlg->OnCountDown();
    EXPECT_EQ(tileIds(wall), QStringList({"13.1", "14.1", "15.1", "16.1"}));
    // The last watched camera closed: the rotation goes on after the latest one still open.
    rig.members->status[16] = Conference::VS_CLOSED;
    // Terminal 16 ended the last list but is closed now, so the rotation cannot continue from it.
    // It falls back to 15, the latest of that list still open, and the camera after 15 is 11
    // again.
    dlg->OnCountDown();
    EXPECT_EQ(tileIds(wall), QStringList({"11.1", "12.1", "13.1", "14.1"}));
    EXPECT_TRUE(rig.video->requests.isEmpty()) << "local polling tells the server nothing";
    EXPECT_TRUE(rig.ui.messages.isEmpty());
    EXPECT_EQ(dlg->stateLabel()->text(), "You has started polling");
    // The button stops it.
    dlg->pollingButton()->click();
    EXPECT_EQ(dlg->pollingState(), VideoPollingSetDlg::NotPolling);
    EXPECT_FALSE(dlg->countdownTimer().isActive());
    EXPECT_EQ(dlg->pollingButton()->text(), "Start polling");
}

// Terminal 13 holds the focus, which leaves 11, 12, 14, 15 and 16 for the four ordinary tiles.
// Going round these five as in the test above gives 11 12 14 15, then 16 11 12 14, so four steps
// start at different cameras and would soon reach 13 if it were not left out.
TEST_F(Polling, TheFocusMemberIsNeverPolled)
{
    // The focus is set before the wall starts, because the five-video layout places its focus tile
    // when it is built.
    rig.video->focusTerm = 13;
    KVideoWall* wall = startWall(Conference::VLO_5);
    ASSERT_TRUE(wall->hasFocusTile());
    VideoPollingSetDlg* dlg = wall->pollingDialog();
    ASSERT_TRUE(start(dlg, 45, false));
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(dlg->watchList().size(), 4);
        EXPECT_FALSE(dlg->watchList().contains("13.1"));
        EXPECT_EQ(wall->tiles().first()->videoId(), "13.1") << "polling leaves the focus tile";
        // The first tile is the focus tile, so the polled list is compared with the tiles from the
        // second one on.
        EXPECT_EQ(tileIds(wall).mid(1), dlg->watchList());
        // Stepping at the end of the pass lets the first pass check the list that the start itself
        // produced.
        dlg->OnCountDown();
    }
}

TEST_F(Polling, IntervalsBelowThirtyAreRefused)
{
    KVideoWall* wall = startWall(Conference::VLO_4);
    VideoPollingSetDlg* dlg = wall->pollingDialog();
    // 29 is the highest refused value; the rotation test starts with 30, the lowest accepted one.
    // Synchronised polling is asked for here because it would send requests, so the empty request
    // list below shows that the refusal came before anything was sent.
    for (int seconds : {0, 29}) {
        QString box;
        // The answer is arranged before the click, since the box opens and is answered while
        // start() is still running.
        answerNextBox(ZTMsgBox::Ok, &box);
        EXPECT_FALSE(start(dlg, seconds, true)) << seconds;
        EXPECT_EQ(box, "Incorrect value!");
    }
    EXPECT_TRUE(rig.video->requests.isEmpty());
    // The spin box wraps at both ends.
    dlg->spinBox()->setValue(99);
    dlg->spinBox()->stepUp();
    EXPECT_EQ(dlg->spinBox()->value(), 0);
    dlg->spinBox()->stepDown();
    EXPECT_EQ(dlg->spinBox()->value(), 99);
}

// The client that polls sends its interval and its list to the server and applies the list when it
// comes back. The reports below carry terminal 1, this client, as the one who polls.
TEST_F(Polling, SynchronisedPollingGoesThroughTheServer)
{
    KVideoWall* wall = startWall(Conference::VLO_4);
    const QStringList before = tileIds(wall);
    VideoPollingSetDlg* dlg = wall->pollingDialog();
    ASSERT_TRUE(start(dlg, 40, true));
    EXPECT_EQ(dlg->pollingState(), VideoPollingSetDlg::SyncPolling);
    EXPECT_EQ(rig.video->requests,
              QStringList({"setVideoPolling 1 40", "updatePollingVideo 11.1 12.1 13.1 14.1"}));
    EXPECT_EQ(tileIds(wall), before) << "the wall waits for the server's list";
    // The server hands the list to every wall and announces the start.
    emit rig.video->s_updateVideoPolling({"15.1", "16.1"}, 1);
    // Two videos for four tiles: the tiles left over are emptied to "0.1" rather than keeping
    // their former videos.
    EXPECT_EQ(tileIds(wall), QStringList({"15.1", "16.1", "0.1", "0.1"}));
    emit rig.video->s_updateVideoPolling({}, 1);
    EXPECT_EQ(tileIds(wall), QStringList({"15.1", "16.1", "0.1", "0.1"})) << "an empty list changes nothing";
    // The report names this client, so its countdown must go on: it is the one that steps the
    // rotation. The same report from terminal 12 stops the timer in the next test.
    emit rig.video->s_enableVideoPolling(true, 40, 1);
    EXPECT_TRUE(dlg->countdownTimer().isActive()) << "the poller keeps its timer";
    // Closing the wall stops it on the server too.
    rig.video->requests.clear();
    // Stopping the wall ends the polling first and gives up the wall second; the comparison of the
    // whole list checks that order too.
    wall->ss_stopVideoWall();
    EXPECT_EQ(rig.video->requests, QStringList({"setVideoPolling 0 -1", "allowVideoWall 0"}));
    EXPECT_EQ(dlg->pollingState(), VideoPollingSetDlg::NotPolling);
}

TEST_F(Polling, ServerReportsAreAnnouncedAndShown)
{
    KVideoWall* wall = startWall(Conference::VLO_4);
    VideoPollingSetDlg* dlg = wall->pollingDialog();
    // A stop report before any start shows the spin box's own start value.
    dlg->spinBox()->setValue(45);
    // A stop report carrying the interval 0 puts the box back to 30, neither keeping the 45 typed
    // before nor taking over the 0.
    emit rig.video->s_enableVideoPolling(false, 0, 12);
    EXPECT_EQ(dlg->spinBox()->value(), 30);
    // Another member's local polling ends with a synchronised start.
    ASSERT_TRUE(start(dlg, 50, false));
    // A start by terminal 12 replaces the local polling: the own timer stops, the box takes over
    // 60 and is locked, since the interval now belongs to someone else.
    emit rig.video->s_enableVideoPolling(true, 60, 12);
    EXPECT_EQ(dlg->pollingState(), VideoPollingSetDlg::SyncPolling);
    EXPECT_FALSE(dlg->countdownTimer().isActive());
    EXPECT_EQ(dlg->spinBox()->value(), 60);
    EXPECT_FALSE(dlg->spinBox()->isEnabled());
    EXPECT_EQ(dlg->stateLabel()->text(), "B has started polling");
    // Terminal 0 stands for no member, and the message names "System" instead.
    emit rig.video->s_enableVideoPolling(false, 60, 0);
    EXPECT_EQ(dlg->stateLabel()->text(), "Not Started");
    // Three reports give three messages, the stop without a start among them. The local start in
    // between adds none.
    EXPECT_EQ(rig.ui.messages, QStringList({"\"B\"Stop Polling Video.", "\"B\"Start Polling Video.",
                                            "\"System\"Stop Polling Video."}));
}

TEST_F(Polling, LosingTheRoleStopsOwnPolling)
{
    KVideoWall* wall = startWall(Conference::VLO_4);
    VideoPollingSetDlg* dlg = wall->pollingDialog();
    // A row says how polling begins, the role after the change, whether polling must end and which
    // polling requests may go out. Own polling ends with the role, and the server hears of it only
    // if it was synchronised. Polling by terminal 12 goes on, and so does own polling when the new
    // role is host.
    const struct {
        const char* what;
        std::function<void()> begin;
        char newActor;
        bool stops;
        QStringList sent;
    } cases[] = {
        {"local", [&] { start(dlg, 30, false); }, 0, true, {}},
        {"own synchronised", [&] { start(dlg, 30, true); }, 0, true, {"setVideoPolling 0 -1"}},
        {"another's synchronised", [&] { dlg->onServerPolling(true, 30, 12); }, 0, false, {}},
        {"a role left", [&] { start(dlg, 30, false); }, char(Conference::HOST_AT), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one dialog, and the third leaves its polling running, so a stop report
        // brings it back to the idle state first.
        dlg->onServerPolling(false, 0, 0);
        c.begin();
        // Without this check a start that failed would look like polling stopped by the role
        // change.
        ASSERT_NE(dlg->pollingState(), VideoPollingSetDlg::NotPolling);
        // Cleared after the start, so that the requests of a synchronised start are not counted as
        // sent by the role change.
        rig.video->requests.clear();
        emit rig.members->s_actorTypeChanged(1, char(Conference::DEMO_AT), c.newActor);
        EXPECT_EQ(dlg->pollingState() == VideoPollingSetDlg::NotPolling, c.stops);
        QStringList sent;
        for (const QString& r : rig.video->requests)
            if (r.startsWith("setVideoPolling"))
                sent << r;
        EXPECT_EQ(sent, c.sent);
    }
}

// ---- network pause, prompts, input bridge ----

class WallReactions : public Polling {
  protected:
    void SetUp() override
    {
        Polling::SetUp();
        // The wall takes its time from this counter, so a test can move a minute ahead without
        // waiting. The function reads a member of the fixture, which is why TearDown takes it away
        // before the fixture is destroyed.
        KVideoWall::setTickSource([this] { return now; });
    }
    void TearDown() override { KVideoWall::setTickSource(nullptr); }
    quint32 now = 1000;
};

TEST_F(WallReactions, FourBadPingsInARowPauseTheWirelessWall)
{
    // Four bad pings must follow each other. In the first row 120 is good and the next four are
    // bad, -1 counting as bad too. In the second 700 ends a run of three. The third has six bad
    // pings but no wireless network, the fourth only three pings, the last none.
    const struct {
        QList<int> delays;
        bool wifi;
        bool pauses;
    } cases[] = {
        {{120, 900, -1, 950, 1000}, true, true},
        {{900, -1, 950, 700}, true, false},
        {{-1, -1, -1, -1, -1, -1}, false, false},
        {{-1, 900, 950}, true, false},
        {{}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(c.delays.begin(), c.delays.end())));
        // A new controller for each row brings a wall that is not paused and has no box open.
        ControllerScope fresh;
        KVideoWall* wall = fresh.controller.videoWall();
        KVideoTabWidget* tabs = fresh.controller.tabWidget();
        tabs->show();
        ASSERT_TRUE(tabs->isVideoTabCurrent());
        rig.video->wallAllowed = true;
        rig.video->layout = Conference::VLO_4;
        wall->ss_notifyVideoWallStarted(true);
        // A pause is refused within a minute of the start, so without this step the first row
        // could not pause.
        now += 60000;
        rig.login->wifi = c.wifi;
        rig.flk->setDelays(c.delays);
        wall->ss_time2GetNetScore();
        EXPECT_EQ(wall->isPaused(), c.pauses);
        EXPECT_EQ(wall->bar()->findChild<QToolButton*>("tb_playAll")->isVisibleTo(wall->bar()), c.pauses);
        // The test deletes the box itself, so that no window stays open into the next row.
        if (QWidget* box = wall->networkBadTip())
            delete box;
    }
}

TEST_F(WallReactions, LoginBringsTheWallsStateWithItsNetworkCheck)
{
    // The login answer tells the wall's state; no start or stop notice comes with it.
    KVideoTabWidget* tabs = scope.controller.tabWidget();
    KVideoWall* wall = tabs->videoWall();
    tabs->show();
    rig.video->wallAllowed = true;
    rig.video->layout = Conference::VLO_4;
    emit rig.login->s_loginSuccess();
    EXPECT_EQ(tileIds(wall), QStringList({"11.1", "12.1", "13.1", "14.1"}));
    EXPECT_TRUE(wall->netScoreTimer().isActive()) << "joining a running wall";
    EXPECT_EQ(wall->netScoreTimer().interval(), 1000);
    // Its check pauses the wall a minute after the join, as for those who saw it start.
    ASSERT_TRUE(tabs->isVideoTabCurrent());
    now += 60000;
    rig.login->wifi = true;
    rig.flk->setDelays({-1, -1, -1, -1});
    // The minute comes from the fake counter, but the check runs on a real timer of one second, so
    // the event loop has to turn until it fires.
    EXPECT_TRUE(waitUntil([wall] { return wall->isPaused(); }));
    delete wall->networkBadTip();

    // Logging in again to the same wall keeps its videos and its pause.
    wall->tiles()[0]->setVideoId("16.1");
    emit rig.login->s_loginSuccess();
    EXPECT_EQ(tileIds(wall), QStringList({"16.1", "12.1", "13.1", "14.1"}));
    EXPECT_TRUE(wall->isPaused());
    EXPECT_TRUE(wall->netScoreTimer().isActive());

    // The wall closed while this client was away: its tiles and its check stop.
    rig.video->wallAllowed = false;
    emit rig.login->s_loginSuccess();
    EXPECT_TRUE(wall->tiles().isEmpty());
    EXPECT_EQ(wall->layoutMode(), 0);
    EXPECT_FALSE(wall->isPaused());
    EXPECT_FALSE(wall->netScoreTimer().isActive());
}

TEST_F(WallReactions, PausesAreSixtySecondsApartAndShowOneBox)
{
    rig.members->add(1, "Me", Conference::VS_OPENED);
    KVideoWall* wall = startWall(Conference::VLO_4);
    // The wall started at tick 1000. At 60999 the pause is still refused, one tick later it is
    // accepted.
    now += 59999;
    wall->ss_PauseVideoWall();
    EXPECT_FALSE(wall->isPaused()) << "within a minute of the start";
    now += 1;
    wall->ss_PauseVideoWall();
    ASSERT_TRUE(wall->isPaused());
    // The own video on terminal 1 keeps playing; the tiles of the other members are paused.
    for (KVideoUI* t : wall->tiles())
        EXPECT_EQ(t->isPaused(), t->termId() != 1) << t->videoId().toStdString();
    QWidget* box = wall->networkBadTip();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());

    // Play all resumes every tile and starts the minute again; the tick may wrap meanwhile.
    now = 0xFFFFF000u;
    wall->ss_PlayVideoWall();
    EXPECT_FALSE(wall->isPaused());
    for (KVideoUI* t : wall->tiles())
        EXPECT_FALSE(t->isPaused());
    now += 30000;
    wall->ss_PauseVideoWall();
    EXPECT_FALSE(wall->isPaused());
    now += 30000;
    wall->ss_PauseVideoWall();
    EXPECT_TRUE(wall->isPaused());
    EXPECT_EQ(wall->networkBadTip(), box) << "one box at a time";
    delete box;

    // Nothing playing: the wall pauses without a box.
    wall->ss_PlayVideoWall();
    // The other tiles are paused by hand and the own one is emptied, which leaves no tile playing
    // when the pause comes. The null below also shows that the wall forgot the box deleted above.
    for (KVideoUI* t : wall->tiles())
        if (t->termId() != 1)
            t->setPaused(true);
    rig.members->status[1] = Conference::VS_CLOSED;
    wall->tiles().first()->setTermCam(0, 1);
    now += 60000;
    wall->ss_PauseVideoWall();
    EXPECT_TRUE(wall->isPaused());
    EXPECT_EQ(wall->networkBadTip(), nullptr);
}

TEST_F(WallReactions, HdQuestionTurnsHdOffOnlyWhenAccepted)
{
    KVideoWall* wall = startWall(Conference::VLO_4);
    for (const auto& [answer, calls] :
         {std::pair<int, QStringList>{ZTMsgBox::Yes, {"setHdMode 0"}}, {ZTMsgBox::No, {}}}) {
        // The rig collects calls across both answers, so the list is emptied first; otherwise the
        // call made for Yes would fail the check for No.
        rig.video->calls.clear();
        QString text;
        answerNextBox(answer, &text);
        emit rig.video->s_needToCloseHD(VideoMgr::CLOSEHD_NETWORK);
        EXPECT_EQ(text, "you network bandwidth can not support hd mode, close hd mode?");
        EXPECT_EQ(rig.video->calls, calls);
    }
    (void)wall;
}

TEST_F(WallReactions, InputBridgeNeedsThePresenter)
{
    // This client is a bridge terminal; the bridge module keeps the new output type before
    // it tells. An input bridge presenter's wall goes to one video, which nobody may change.
    const struct {
        unsigned char actor;
        short termId;
        int type;
        QStringList sent;
        int layout;
        bool layoutsEnabled;
    } cases[] = {
        {0, 1, 4, {}, Conference::VLO_9, false},
        {Conference::DEMO_AT, 7, 4, {}, Conference::VLO_9, true},
        {Conference::DEMO_AT, 1, 2, {}, Conference::VLO_9, true},
        {Conference::DEMO_AT,
         1,
         4,
         {"setVideoLayout 1", "allowVideoWall 1", "setFocusWindow 2 0"},
         Conference::VLO_1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.actor) << " " << c.termId << " " << c.type);
        ControllerScope fresh;
        KVideoWall* wall = fresh.controller.videoWall();
        rig.members->myActor = c.actor;
        rig.video->layout = Conference::VLO_9;
        wall->ss_setVLayoutModeFromNet(Conference::VLO_9);
        // Cleared after the layout is set, so that only what the bridge notice sends is compared.
        rig.video->requests.clear();
        rig.bridge->table.clear();
        rig.bridge->table[c.termId].outType = c.type;
        wall->slot_notifyBridgeOutType(c.termId, c.type, 5);
        EXPECT_EQ(rig.video->requests, c.sent);
        EXPECT_EQ(wall->layoutMode(), c.layout);
        EXPECT_EQ(wall->tiles().size(), c.layout == Conference::VLO_1 ? 1 : 9);
        EXPECT_TRUE(wall->bar()->layoutAction(c.layout)->isChecked());
        // The loop runs over the layout values, which are not the numbers of videos.
        for (int layout = Conference::VLO_1; layout <= Conference::VLO_16; ++layout)
            EXPECT_EQ(wall->bar()->layoutAction(layout)->isEnabled(), c.layoutsEnabled) << layout;
    }
}

} // namespace
