// The videos page and the shared video wall: which page shows, the wall's messages, tile
// sizes per layout, changing layouts, the switch menu and drops onto the focus tile.
#include "VideoUiTestSupport.h"
#include "meeting/video/ui/KVideoMonitorWall.h"
#include "meeting/video/ui/KVideoTabWidget.h"
#include "meeting/video/ui/KVideoWall.h"
#include "meeting/video/ui/KVideoWallBar.h"
#include "meeting/video/ui/KVideoWallDefault.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace videouitest;

namespace {

// Adds nothing to MeAndBob; it gives these tests a suite name of their own.
class VideoWallPage : public MeAndBob {};

TEST_F(VideoWallPage, PageFollowsWallStateLuboAndRole)
{
    KVideoTabWidget* tabs = scope.controller.tabWidget();
    // The monitor page needs three things together: a started wall, the property set to "1" and a
    // role. The rows take them away one at a time, and "0" and an empty property count the same.
    struct Case {
        bool started;
        const char* lubo;
        unsigned char actor;
        const char* page;
    } cases[] = {
        {false, "1", Conference::HOST_AT, "KVideoWallDefault"},
        {false, "", 0, "KVideoWallDefault"},
        {true, "1", Conference::HOST_AT, "VideoMonitorWall"},
        {true, "1", Conference::DEMO_AT, "VideoMonitorWall"},
        {true, "1", Conference::ASSISTANT_AT, "VideoMonitorWall"},
        {true, "1", 0, "VideoWall"},
        {true, "0", Conference::HOST_AT, "VideoWall"},
        {true, "", Conference::HOST_AT, "VideoWall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lubo) + (c.started ? " started" : " stopped") + " " +
                     std::to_string(c.actor));
        rig.video->wallAllowed = c.started;
        rig.members->properties[Conference::CONFINFO_VIDEO_LUBO] = c.lubo;
        rig.members->myActor = c.actor;
        // The values were written straight into the rig without a signal, so the page has to be
        // chosen by an explicit call.
        tabs->selectDefaultPage();
        EXPECT_EQ(tabs->currentWidget()->objectName(), c.page);
    }
    // The start button is for members with a role only.
    rig.members->myActor = 0;
    emit rig.members->s_actorTypeChanged(1, 2, 0);
    // isVisibleTo asks whether the button would show if its page did, so the answer does not
    // depend on which page is current.
    EXPECT_FALSE(tabs->startPage()->startButton()->isVisibleTo(tabs->startPage()));
    rig.members->myActor = Conference::HOST_AT;
    emit rig.members->s_actorTypeChanged(1, 0, 2);
    EXPECT_TRUE(tabs->startPage()->startButton()->isVisibleTo(tabs->startPage()));
}

TEST_F(VideoWallPage, OpeningAndClosingAreAnnounced)
{
    KVideoTabWidget* tabs = scope.controller.tabWidget();
    rig.members->myActor = Conference::HOST_AT;
    tabs->startPage()->startButton()->click();
    // The click only asks. The page changes when the server's answer arrives, which the test plays
    // with s_allowVideoWall below.
    EXPECT_EQ(rig.video->requests, QStringList({"allowVideoWall 1"}));
    rig.video->wallAllowed = true;
    // Layout value 6 is the one with nine videos, hence the nine tiles.
    rig.video->layout = 6;
    emit rig.video->s_allowVideoWall(true, 5);
    EXPECT_EQ(tabs->currentWidget(), tabs->videoWall());
    EXPECT_EQ(tabs->videoWall()->tiles().size(), 9);
    rig.video->requests.clear();
    tabs->videoWall()->bar()->button("tb_stopWall")->click();
    EXPECT_EQ(rig.video->requests, QStringList({"allowVideoWall 0"}));
    rig.video->wallAllowed = false;
    emit rig.video->s_allowVideoWall(false, 5);
    EXPECT_EQ(tabs->currentWidget(), tabs->startPage());
    EXPECT_TRUE(tabs->videoWall()->tiles().isEmpty());
    // The name comes from the terminal in the server's report, 5 for Bob, although the requests
    // were made by this client.
    EXPECT_EQ(rig.ui.messages,
              QStringList({"\"Bob\" opened the video wall!", "\"Bob\" closed the video wall!"}));
}

// The cameras that are on are counted: one for Me, one for Bob and three for Cy make five, so the
// layout for five is asked for. Dee's closed camera does not count. The layout goes out before the
// wall is opened.
TEST_F(VideoWallPage, AWallOpenedBeforeAnyLayoutWasChosenHasRoomForTheCamerasOn)
{
    KVideoTabWidget* tabs = scope.controller.tabWidget();
    rig.members->myActor = Conference::HOST_AT;
    rig.video->layout = Conference::VLO_1;
    // Me and Bob on; Cy with three cameras, Dee's closed.
    rig.members->add(7, "Cy", Conference::VS_OPENED, 3);
    rig.members->multi[7] = true;
    rig.members->add(8, "Dee", Conference::VS_CLOSED);
    rig.video->layoutChosen = false;
    tabs->startPage()->startButton()->click();
    EXPECT_EQ(rig.video->requests,
              QStringList({QStringLiteral("setVideoLayout %1").arg(Conference::VLO_5), "allowVideoWall 1"}));

    // A layout chosen before, one video among them, stays.
    rig.video->requests.clear();
    rig.video->layout = Conference::VLO_1;
    // The value of the layout is the same as in the first half; what differs is that somebody
    // chose it, and that alone keeps it.
    rig.video->layoutChosen = true;
    tabs->startPage()->startButton()->click();
    EXPECT_EQ(rig.video->requests, QStringList({"allowVideoWall 1"}));
}

// Each size is 16 to 9 with the height rounded to the nearest pixel: 935 wide gives 525.9, so 526,
// and 1403 gives 789.2, so 789. In the layout with a large first tile that tile is about three
// times as wide as the others.
TEST_F(VideoWallPage, TileSizesOfTheLayoutsOnAFullHdPage)
{
    KVideoWall* wall = scope.controller.videoWall();
    rig.video->wallAllowed = true;
    struct Case {
        int mode;
        QSize first;
        QSize other;
    } cases[] = {
        {3, QSize(935, 526), QSize(935, 526)},
        {1, QSize(1888, 1062), QSize()},
        {8, QSize(459, 258), QSize(459, 258)},
        {4, QSize(1403, 789), QSize(468, 263)},
    };
    // The page gets its size before the layouts are set, because the tile sizes are worked out
    // from it.
    wall->videosPage()->resize(1920, 1080);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        wall->ss_setVLayoutModeFromNet(static_cast<VIDEOLAYOUTMODE>(c.mode));
        ASSERT_FALSE(wall->tiles().isEmpty());
        EXPECT_EQ(wall->tiles().first()->minimumSize(), c.first);
        // With a single video there is no other tile to measure, and its row holds an invalid
        // size.
        if (c.other.isValid()) {
            EXPECT_EQ(wall->tiles().last()->minimumSize(), c.other);
        }
    }
    int w = 486, h = 582;
    // Both values are changed in place. A box of 486 by 582 is too tall, so the width stays and
    // the height becomes 486 * 9 / 16 = 273.4, cut to 273.
    KVideoWall::fitSixteenByNine(w, h);
    EXPECT_EQ(QSize(w, h), QSize(486, 273));
}

TEST_F(VideoWallPage, ALayoutTheWallDoesNotOfferShowsNoTileAndTakesNoVideo)
{
    rig.members->add(6, "Cy");
    rig.members->add(7, "Dee");
    KVideoTabWidget* tabs = scope.controller.tabWidget();
    KVideoWall* wall = tabs->videoWall();
    rig.video->wallAllowed = true;
    rig.video->layout = Conference::VLO_4;
    emit rig.video->s_allowVideoWall(true, 5);
    // Tiles take pictures only while they are shown, so without this nothing would be subscribed.
    tabs->show();
    ASSERT_EQ(tabs->currentWidget(), wall);
    const std::set<short> all{1, 5, 6, 7};
    auto subscribed = [this](const std::set<short>& ids) {
        // The subscription may follow the change of layout later, so the event loop runs until the
        // latest list equals the expected one.
        return waitUntil(
            [&] { return !rig.video->subscriptions.empty() && rig.video->subscriptions.back() == ids; });
    };
    EXPECT_TRUE(subscribed(all));
    // The meeting's 25-video value, which another kind of client may set.
    wall->ss_setVLayoutModeFromNet(static_cast<VIDEOLAYOUTMODE>(9));
    EXPECT_EQ(wall->layoutMode(), 9);
    // All 25 tiles are created but stay hidden, and hidden tiles take no pictures. That is why the
    // subscription becomes empty although the members are still bound.
    EXPECT_EQ(wall->tiles().size(), 25);
    for (KVideoUI* t : wall->tiles())
        EXPECT_FALSE(t->isVisible()) << t->videoId().toStdString();
    EXPECT_TRUE(subscribed({}));
    // A layout the wall offers shows the videos again.
    wall->ss_setVLayoutModeFromNet(Conference::VLO_4);
    for (KVideoUI* t : wall->tiles())
        EXPECT_TRUE(t->isVisible()) << t->videoId().toStdString();
    EXPECT_TRUE(subscribed(all));
}

TEST_F(VideoWallPage, SixteenToFourKeepsTheFocusAndTheFirstVideos)
{
    // Together with Me on terminal 1 this makes 17 open cameras, one more than the largest layout
    // here has tiles. Terminal 5, Bob, is replaced by M5.
    for (short t = 2; t <= 17; ++t)
        rig.members->add(t, "M" + std::to_string(t));
    KVideoWall* wall = scope.controller.videoWall();
    rig.video->wallAllowed = true;
    wall->ss_setVLayoutModeFromNet(Conference::VLO_16);
    ASSERT_EQ(wall->tiles().size(), 16);
    EXPECT_EQ(tileIds(wall).mid(0, 3), QStringList({"1.1", "2.1", "3.1"}));
    // Tiles switched by the user stay in their places.
    wall->tiles()[0]->setVideoId("9.1");
    wall->tiles()[1]->setVideoId("12.1");
    wall->ss_setVLayoutModeFromNet(Conference::VLO_4);
    // The smaller layout keeps the first four tiles as they are, the two switched ones included,
    // instead of filling up from the first member again.
    EXPECT_EQ(tileIds(wall), QStringList({"9.1", "12.1", "3.1", "4.1"}));
    // With a focus member, a layout with a focus tile puts it first.
    rig.video->focusTerm = 4;
    wall->ss_setVLayoutModeFromNet(Conference::VLO_5);
    // The focus member 4 moves to the front and is not shown twice. The other three keep their
    // order behind it, and the fifth tile takes the first camera not yet on the wall, 1.1.
    EXPECT_EQ(tileIds(wall), QStringList({"4.1", "9.1", "12.1", "3.1", "1.1"}));
    EXPECT_EQ(wall->tiles().first()->kind(), KVideoUiControl::WallFocusTile);
    EXPECT_EQ(wall->tiles().first()->nameLabel()->text(), "Main video:M4");
    // Without one, the single tile is an empty focus tile and two videos need no front.
    rig.video->focusTerm = 0;
    wall->ss_setVLayoutModeFromNet(Conference::VLO_1);
    EXPECT_EQ(tileIds(wall), QStringList({"0.1"}));
    wall->ss_setVLayoutModeFromNet(Conference::VLO_2);
    // The single empty focus tile left no videos to carry over, so the two tiles are filled from
    // the first member on.
    EXPECT_EQ(tileIds(wall), QStringList({"1.1", "2.1"}));
}

TEST_F(VideoWallPage, SwitchMenuOffersCamerasAndSwaps)
{
    rig.members->add(6, "Cy", Conference::VS_OPENED, 2);
    rig.members->multi[6] = true;
    rig.members->add(7, "Dee", Conference::VS_CLOSED);
    KVideoWall* wall = scope.controller.videoWall();
    rig.video->wallAllowed = true;
    wall->ss_setVLayoutModeFromNet(Conference::VLO_9);
    EXPECT_EQ(tileIds(wall), QStringList({"1.1", "5.1", "6.1", "6.2", "0.1", "0.1", "0.1", "0.1", "0.1"}));
    KVideoUI* empty = wall->tiles()[4];
    QStringList texts;
    // The actions returned belong to the caller, who deletes them after use. An empty tile has
    // nothing to cancel, so its list starts with the first camera; Dee is missing because her
    // camera is closed.
    const QList<QAction*> emptys = wall->switchActions(empty);
    for (QAction* a : emptys)
        texts << a->text();
    qDeleteAll(emptys);
    EXPECT_EQ(texts, QStringList({"Me", "Bob", "Cy", "Cy-2"}));
    KVideoUI* target = wall->tiles()[0];
    const QList<QAction*> actions = wall->switchActions(target);
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions.first()->text(), "Cancel");
    // Choosing a video another tile shows exchanges the two.
    for (QAction* a : actions)
        if (a->data().toString() == "6.2")
            a->trigger();
    // Tile 0 showed 1.1 and tile 3 showed 6.2; they changed places, so no camera is on the wall
    // twice and none is lost.
    EXPECT_EQ(tileIds(wall).mid(0, 4), QStringList({"6.2", "5.1", "6.1", "1.1"}));
    // The first action is "Cancel", which empties the tile. The actions must still exist at this
    // point, so they are deleted only afterwards.
    actions.first()->trigger();
    EXPECT_EQ(wall->tiles()[0]->videoId(), "0.1");
    qDeleteAll(actions);
    // A member whose camera opens fills the first empty tile; closing empties it.
    rig.members->changeStatus(7, Conference::VS_OPENED);
    // Tile 0 was emptied just before and comes ahead of the empty tiles 4 to 8, so Dee appears
    // there.
    EXPECT_EQ(wall->tiles()[0]->videoId(), "7.1");
    rig.members->changeStatus(7, Conference::VS_CLOSED);
    EXPECT_EQ(wall->tiles()[0]->videoId(), "0.1");
}

TEST_F(VideoWallPage, DropOnTheFocusTileAsksForANewFocus)
{
    rig.members->add(6, "Cy", Conference::VS_OPENED, 2);
    rig.members->multi[6] = true;
    rig.members->myActor = Conference::HOST_AT;
    rig.video->focusTerm = 5;
    KVideoWall* wall = scope.controller.videoWall();
    rig.video->wallAllowed = true;
    wall->ss_setVLayoutModeFromNet(Conference::VLO_6);
    EXPECT_EQ(tileIds(wall), QStringList({"5.1", "1.1", "6.1", "6.2", "0.1", "0.1"}));
    EXPECT_TRUE(wall->tiles()[0]->acceptDrops());
    wall->ss_dropEvent(wall->tiles()[3], wall->tiles()[0]);
    // Tile 3 shows the second camera of terminal 6. The camera is chosen first and the focus is
    // asked for second, so the order of the two requests matters.
    EXPECT_EQ(rig.video->requests, QStringList({"setCameraByID 6 2", "setFocusWindow 0 6"}));
    EXPECT_EQ(tileIds(wall).first(), "5.1");
    // The server's answer moves the old focus member into the new one's tile.
    rig.video->focusTerm = 6;
    wall->ss_focusWindowChanged(6);
    // Terminal 6 takes the front and the former focus 5.1 goes to tile 2, where 6.1 was. The tile
    // with 6.2 stays as it is.
    EXPECT_EQ(tileIds(wall), QStringList({"6.1", "1.1", "5.1", "6.2", "0.1", "0.1"}));
    // Two ordinary tiles exchange at once.
    wall->ss_dropEvent(wall->tiles()[1], wall->tiles()[2]);
    EXPECT_EQ(tileIds(wall), QStringList({"6.1", "5.1", "1.1", "6.2", "0.1", "0.1"}));
    // An attendee may not drop onto the focus tile.
    rig.members->myActor = 0;
    // The role was changed in the rig without a signal, so the tiles have to be told to look at it
    // again.
    wall->refreshDropTargets();
    EXPECT_FALSE(wall->tiles()[0]->acceptDrops());
}

TEST_F(VideoWallPage, BarsReportChoices)
{
    KVideoWall* wall = scope.controller.videoWall();
    KVideoWallBar* bar = wall->bar();
    rig.members->myActor = Conference::HOST_AT;
    rig.video->layout = 3;
    bar->updateLayoutEnabled();
    QSignalSpy chosen(bar, &KVideoWallBar::clickedLayout);
    // Layout 3 is the current one, and choosing it again is ignored: no signal here, and no
    // request in the list checked below. Layout 6 is a change, so it signals once, sends one
    // request and gives nine tiles.
    bar->triggerLayout(3);
    EXPECT_EQ(chosen.count(), 0);
    bar->triggerLayout(6);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(rig.video->requests, QStringList({"setVideoLayout 6"}));
    EXPECT_EQ(wall->tiles().size(), 9);
    rig.members->myActor = 0;
    bar->updateLayoutEnabled();
    EXPECT_FALSE(bar->layoutAction(6)->isEnabled());

    KVideoMonitorBar* monitor = scope.controller.tabWidget()->monitorWall()->bar();
    rig.members->properties[Conference::CONFINFO_VIDEO_LUBO] = "1";
    monitor->refreshForLogin();
    EXPECT_EQ(monitor->layoutMode(), 1);
    QSignalSpy monitorChosen(monitor, &KVideoMonitorBar::clickedLayout);
    // The monitor bar differs from the wall's bar: choosing the layout it already has, 1, still
    // emits the signal.
    monitor->selectLayout(1);
    EXPECT_EQ(monitorChosen.count(), 1);
}

} // namespace
