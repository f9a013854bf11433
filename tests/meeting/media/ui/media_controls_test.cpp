// The tool bar (times, levels, seeking, volume, roles, definition) and the player (files
// started only once the module is idle, the give-up when it never is, pictures pulled
// into the frame, clicks that pause and double clicks that go full screen).
#include "MediaUiFixture.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/media/ui/MediaPlayList.h"
#include "meeting/media/ui/MediaPlayer.h"
#include "meeting/media/ui/MediaToolBar.h"
#include "meeting/media/ui/QClickSlider.h"
#include "meeting/widgets/CToolTip.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the real tool bar and player on top of MediaUiWorld and judges them by the calls that reach
// the fake module, by the recorded service calls and by the child widgets' texts and visibility.
// The tests play the module's part themselves: they set world.media.info or frames first and then
// notify the player, because the fake announces nothing. Steps within a test build on each other,
// since the call lists grow until they are cleared. Delayed actions, such as a start after a close
// or a pause after a click, are awaited through waitUntil or qWait.
TEST(MediaToolBarTest, FormatsTimesAndLevelsOfPictureWidths)
{
    EXPECT_EQ(MediaToolBar::formatTime(0), "00:00:00");
    // 3725 is 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(MediaToolBar::formatTime(3725), "01:02:05");
    // 360000 seconds are 100 hours: the hours field grows to three digits instead of wrapping at a
    // day.
    EXPECT_EQ(MediaToolBar::formatTime(360000), "100:00:00");
    // The upper bounds belong to the lower level: 960 is still level 2 and 961 is level 3. The
    // height stays at 100 for all of them, so the width alone makes the difference.
    const std::pair<int, int> levels[] = {{480, 0}, {640, 1}, {960, 2}, {961, 3}, {0, 0}};
    for (auto [width, level] : levels)
        EXPECT_EQ(MediaToolBar::levelOfSize(QSize(width, 100)), level) << width;
}

TEST(MediaToolBarTest, AClickOnTheProgressSeeksAndThePlayersOwnMovesDoNot)
{
    MediaUiWorld world;
    MediaToolBar bar(nullptr, world.services());
    bar.setPresenterMode(true);
    bar.resize(800, 90);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.setDuration(200);
    // One move forwards and one back, so that a seek sent in either direction would show in calls.
    bar.setPosition(150);
    bar.setPosition(20);
    EXPECT_TRUE(world.media.calls.filter("seek").isEmpty());
    EXPECT_EQ(bar.findChild<QLabel*>("PlayTimelabel")->text(), "00:00:20");
    EXPECT_EQ(bar.findChild<QLabel*>("TotalTimelabel")->text(), "00:03:20");

    QClickSlider* slider = bar.progressBar();
    // The click lies 3/10 along the slider, and 3/10 of the 200 seconds set above is 60. The
    // duration has to be set and the bar laid out before this, as both enter the result.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 10, slider->height() / 2));
    EXPECT_EQ(world.media.calls.filter("seek"), QStringList{"seek 60"});
}

TEST(MediaToolBarTest, VolumeReachesTheEngineUnlessMutedAndTheTipComesOnce)
{
    MediaUiWorld world;
    MediaToolBar bar(nullptr, world.services());
    bar.setPresenterMode(true);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // One volume, 255, has reached the engine before the user touches anything; the later lists
    // include it.
    EXPECT_EQ(world.volumes, QList<int>{255});
    auto* mute = bar.findChild<QToolButton*>("VolumeBtn");
    mute->click();
    bar.volumeBar()->setValue(100);
    EXPECT_EQ(world.volumes, (QList<int>{255, 0})) << "muted: the slider changes nothing";
    // Unmuting sends the value the slider has now, 100, not the 255 that held before muting.
    mute->click();
    EXPECT_EQ(world.volumes, (QList<int>{255, 0, 100}));

    // The tip comes once per process, so no test running earlier in the same process may bring it
    // up by a slider move.
    bar.ss_sliderMoved(90);
    EXPECT_TRUE(bar.tip()->isVisible());
    // Hidden by hand, so that a visible tip at the end could come only from a second showing.
    bar.tip()->hide();
    MediaToolBar other(nullptr, world.services());
    other.setPresenterMode(true);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.ss_sliderMoved(80);
    bar.ss_sliderMoved(70);
    EXPECT_FALSE(other.tip()->isVisible());
    EXPECT_FALSE(bar.tip()->isVisible()) << "once per process";
}

TEST(MediaToolBarTest, PresentersGetTheFullBarOthersTheReducedOne)
{
    MediaUiWorld world;
    MediaToolBar bar(nullptr, world.services());
    // The bar must be shown, since isVisible() is false for each child of a hidden window.
    bar.show();
    // These are the object names of the child widgets; renaming one in the bar needs the same
    // change here.
    const char* presenterOnly[] = {"PlayProgressArea", "MediaStopBtn",  "MediaPlayBtn",
                                   "VolumeBtn",        "VolumeCtrlBar", "MediaListBtn"};
    for (bool presenter : {true, false}) {
        SCOPED_TRACE(presenter);
        bar.setPresenterMode(presenter);
        EXPECT_EQ(bar.height(), presenter ? 90 : 40);
        for (const char* name : presenterOnly)
            EXPECT_EQ(bar.findChild<QWidget*>(name)->isVisible(), presenter) << name;
        EXPECT_EQ(bar.findChild<QToolButton*>("MediaDefinitionBtn")->isEnabled(), presenter);
    }
}

TEST(MediaToolBarTest, DefinitionFollowsThePictureAndRefusesMoreThanItHas)
{
    MediaUiWorld world;
    MediaToolBar bar(nullptr, world.services());
    bar.setPresenterMode(true);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    auto* defButton = bar.findChild<QToolButton*>("MediaDefinitionBtn");
    EXPECT_EQ(defButton->text(), "SD");
    // Setting up the bar already tells the module its starting level, 1.
    EXPECT_EQ(world.media.calls, QStringList{"level 1"});
    // Finds the menu entry by the level stored in its data, so neither its text nor its position
    // matters; null if no entry has that level.
    auto action = [&](int level) {
        for (QAction* a : bar.definitionMenu()->actions())
            if (a->data().toInt() == level)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    // While nothing plays, every level goes.
    action(2)->trigger();
    EXPECT_EQ(bar.currentLevel(), 2);
    action(1)->trigger();

    world.media.info = {101, Conference::MEDIA_PLAYING, "/m/a.mp4"};
    bar.setVideoSize(QSize(640, 360));
    // A picture 640 wide is level 1, so level 2 asks for more than the film has: the level stays,
    // the check mark returns to the old entry and the tip appears.
    action(2)->trigger();
    EXPECT_EQ(bar.currentLevel(), 1);
    EXPECT_TRUE(action(1)->isChecked());
    EXPECT_TRUE(bar.tip()->isVisible());
    action(0)->trigger();
    EXPECT_EQ(bar.currentLevel(), 0);
    EXPECT_EQ(world.media.calls.last(), "level 0");

    // Another member's film: the button shows what arrives; wider than 960 is "UD" with
    // no menu entry checked.
    bar.followPictureSize(QSize(960, 540));
    EXPECT_EQ(defButton->text(), "HD");
    bar.followPictureSize(QSize(1280, 720));
    EXPECT_EQ(defButton->text(), "UD");
    // The level taken from the arriving picture is passed on to the module too, not just shown on
    // the button.
    EXPECT_EQ(world.media.calls.last(), "level 3");
    for (QAction* a : bar.definitionMenu()->actions())
        EXPECT_FALSE(a->isChecked()) << a->text().toStdString();
}

// The world is declared before the player and so destroyed after it, which the services' pointers
// into the world require.
class MediaPlayerTest : public testing::Test {
  protected:
    MediaUiWorld world;
    std::unique_ptr<MediaPlayer> player;
    void SetUp() override
    {
        player = std::make_unique<MediaPlayer>(nullptr, world.services());
        player->resize(800, 600);
        player->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(player.get()));
        // Building the player already logs calls, such as the tool bar's level; dropping them lets
        // the tests compare whole lists.
        world.media.calls.clear();
    }
};

TEST_F(MediaPlayerTest, AFileChosenDuringAPlaybackStartsOnceTheModuleIsIdle)
{
    world.media.info = {101, Conference::MEDIA_PLAYING, "/m/old.mp4"};
    emit player->playList()->s_itemDoubleClicked("/m/new.mp4");
    // The fake is idle as soon as close returns, yet the start has not come by now: it follows
    // later, from the event loop.
    EXPECT_EQ(world.media.calls, QStringList{"close"});
    ASSERT_TRUE(waitUntil([&] { return !player->isWaitingForIdle(); }, 10000));
    EXPECT_EQ(world.media.calls, (QStringList{"close", "start /m/new.mp4"}));
    EXPECT_EQ(player->playList()->currentPath(), "/m/new.mp4");
}

TEST_F(MediaPlayerTest, AFileGivesUpWhenTheOtherPlaybackDoesNotEnd)
{
    world.media.info = {102, Conference::MEDIA_PLAYING, "bob.mp4"};
    // The fake still logs the close but keeps Bob's playback, so the idle state the player waits
    // for never comes.
    world.media.closeRefused = true;
    player->slot_playMedia("/m/mine.mp4");
    ASSERT_TRUE(waitUntil([&] { return !player->isWaitingForIdle(); }, 30000));
    // A single entry also shows that the player does not repeat the close while it waits.
    EXPECT_EQ(world.media.calls, QStringList{"close"}) << "nothing started";
    ASSERT_EQ(world.systemMessages.size(), 1);
    EXPECT_TRUE(world.systemMessages.at(0).contains("mine.mp4"));
    // Once the other playback ended, a new choice plays.
    world.media.info = {0, Conference::MEDIA_IDLE, ""};
    player->slot_playMedia("/m/mine.mp4");
    ASSERT_TRUE(waitUntil([&] { return !player->isWaitingForIdle(); }, 10000));
    EXPECT_EQ(world.media.calls.last(), "start /m/mine.mp4");
}

TEST_F(MediaPlayerTest, PicturesGoToTheFrameWhilePlayingAndTheStopBringsTheDefaultPanelBack)
{
    player->playFile("/m/a.mp4");
    // Called by hand, because the fake's start changed info without a signal.
    player->onMediaStateChanged();
    MediaFrame frame;
    // Four bytes for each pixel: 64 * 48 * 4 = 12288. The size must agree with the width and
    // height set below.
    frame.data = QByteArray(64 * 48 * 4, '\x50');
    frame.width = 64;
    frame.height = 48;
    // In milliseconds: 12500 shows as 00:00:12, with the half second dropped.
    frame.pts = 12500;
    // Has to be stored before the signal, which carries just the member's id; the player then
    // fetches the picture through getMediaFrame.
    world.media.frames[101] = frame;
    emit world.media.s_memberMediaData(101);
    EXPECT_FALSE(player->picFrame()->isIdle());
    EXPECT_EQ(player->toolBar()->findChild<QLabel*>("PlayTimelabel")->text(), "00:00:12");
    // From "/m/a.mp4" the label keeps "a", without folder and extension.
    EXPECT_EQ(player->toolBar()->findChild<QLabel*>("Playinglabel")->text(), "playing:a");

    world.media.info = {0, Conference::MEDIA_IDLE, ""};
    player->onMediaStateChanged();
    EXPECT_TRUE(player->picFrame()->isIdle());
    EXPECT_EQ(player->toolBar()->findChild<QLabel*>("Playinglabel")->text(), "Media");
    EXPECT_EQ(player->toolBar()->findChild<QLabel*>("TotalTimelabel")->text(), "00:00:00");

    // Another member's film sets the definition it arrives in.
    world.media.info = {102, Conference::MEDIA_PLAYING, "b.mp4"};
    frame.data = QByteArray(960 * 540 * 4, '\x50');
    frame.width = 960;
    frame.height = 540;
    world.media.frames[102] = frame;
    emit world.media.s_memberMediaData(102);
    // 960 wide is level 2, "HD". The picture alone brings this about, as no state change was
    // announced for Bob's film.
    EXPECT_EQ(player->toolBar()->findChild<QToolButton*>("MediaDefinitionBtn")->text(), "HD");
}

TEST_F(MediaPlayerTest, ClicksPauseAndResumeADoubleClickGoesFullScreenOnly)
{
    player->playFile("/m/a.mp4");
    QWidget* picture = player->picFrame();
    const QPoint middle = picture->rect().center();
    QTest::mouseClick(picture, Qt::LeftButton, {}, middle);
    // A single click acts only after the 200 ms double-click time has passed, hence the wait. It
    // also keeps the next click from counting as the second half of a double click.
    ASSERT_TRUE(waitUntil([&] { return world.media.calls.contains("pause 1"); }, 10000));
    QTest::mouseClick(picture, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(waitUntil([&] { return world.media.calls.contains("pause 0"); }, 10000));

    world.media.calls.clear();
    QTest::mouseDClick(picture, Qt::LeftButton, {}, middle);
    EXPECT_EQ(world.triggered, QList<int>{ACT_FULL_SCREEN});
    QTest::qWait(400); // past the double-click time: the pending pause was cancelled
    EXPECT_TRUE(world.media.calls.isEmpty());

    // Not the presenter: a click does nothing.
    world.presenter = false;
    QTest::mouseClick(picture, Qt::LeftButton, {}, middle);
    // Twice the double-click time, so a pause still pending would have arrived by now.
    QTest::qWait(400);
    EXPECT_TRUE(world.media.calls.isEmpty());
}

TEST_F(MediaPlayerTest, ThePlayButtonBeforeAnyFileDoesNothing)
{
    player->toolBar()->findChild<QToolButton*>("MediaPlayBtn")->click();
    EXPECT_TRUE(world.media.calls.isEmpty());
    player->playFile("/m/a.mp4");
    // playFile left the fake playing; set back to idle, the button starts the remembered file
    // again instead of pausing.
    world.media.info = {0, Conference::MEDIA_IDLE, ""};
    player->toolBar()->findChild<QToolButton*>("MediaPlayBtn")->click();
    // The first start comes from playFile, the second from the button.
    EXPECT_EQ(world.media.calls, (QStringList{"start /m/a.mp4", "start /m/a.mp4"}));
}

} // namespace
