// The media panel against the fake module: its state text and event lines, the player or
// the waiting panel by role, the next file after an end or a failure, and full screen.
#include "MediaUiFixture.h"

#include "meeting/media/ui/MediaPlayList.h"
#include "meeting/media/ui/MediaPlayer.h"
#include "meeting/media/ui/MediaShareUI.h"

#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Tests that need a viewer set world.presenter before calling make(), so that the panel is built
// in that role. The panel is declared after the world and is therefore destroyed first, while the
// services it was given still exist.
class MediaShareUiTest : public testing::Test {
  protected:
    MediaUiWorld world;
    std::unique_ptr<MediaShareUI> panel;

    void make()
    {
        panel = std::make_unique<MediaShareUI>(nullptr, world.services());
        panel->resize(900, 600);
        // isVisible() is true only if every ancestor is shown too, so without this call the
        // visibility checks on child widgets would fail.
        panel->show();
    }
    // With no paths this only switches the play mode, which lets a test change modes without
    // touching the rows already there.
    void listOf(std::initializer_list<const char*> paths, int mode)
    {
        MediaPlayList* list = panel->player()->playList();
        for (const char* p : paths)
            list->addItem(p);
        for (QAction* a : list->modeMenu()->actions())
            if (a->isCheckable() && a->data().toInt() == mode)
                a->trigger();
    }
    // The own playback of `path` ends for `reason`.
    void ownPlaybackEnds(const char* path, MediaMgr::STOP_REASON reason, const QString& desc = "MEDIA_FINI")
    {
        panel->player()->playFile(path);
        // The module's state is set to idle before the signal goes out, so a handler that asks for
        // it finds the playback already over.
        world.media.info = {0, Conference::MEDIA_IDLE, ""};
        // playFile() leaves its own start in the record. Clearing it here means that whatever the
        // test finds afterwards was caused by the stop.
        world.media.calls.clear();
        emit world.media.s_mediaStop(101, reason, desc);
    }
};

TEST_F(MediaShareUiTest, AnotherMembersPlaybackIsShownAndEveryEventWritten)
{
    world.presenter = false;
    make();
    EXPECT_EQ(panel->stateLabel()->text(), "There is no media sharing currently!");
    EXPECT_TRUE(panel->waitingPanel()->isVisible());
    EXPECT_FALSE(panel->player()->isVisible());
    EXPECT_EQ(panel->waitingPanel()->findChild<QLabel*>("mediaDesc")->text(),
              "Only the Presenter can start media");

    // The state goes in before the signal, as in the real order of events: handlers may look at it
    // while the signal is being delivered.
    world.media.info = {102, Conference::MEDIA_PLAYING, "film.mp4"};
    emit world.media.s_mediaStart(102);
    EXPECT_EQ(panel->stateLabel()->text(), "Bob <b> is video sharing...");
    // The nickname contains what looks like a tag. As plain text it is shown literally, where
    // automatic format detection could take it for markup.
    EXPECT_EQ(panel->stateLabel()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(panel->waitingPanel()->isVisible());
    EXPECT_TRUE(panel->player()->isVisible());
    emit world.media.s_mediaPause(102, true);
    emit world.media.s_mediaPause(102, false);
    world.media.info = {0, Conference::MEDIA_IDLE, ""};
    emit world.media.s_mediaStop(102, MediaMgr::STOP_NORMAL, "MEDIA_CLOSE");
    emit world.media.s_mediaStart(77); // unknown to the member table
    EXPECT_EQ(world.systemMessages,
              (QStringList{"\"Bob <b>\" has started media sharing.", "\"Bob <b>\" has paused media sharing.",
                           "\"Bob <b>\" has resumed media sharing.", "\"Bob <b>\" has stopped media sharing.",
                           "\"\" has started media sharing."}));
    EXPECT_TRUE(world.media.calls.filter("start").isEmpty()) << "a viewer never goes on with a file";
}

TEST_F(MediaShareUiTest, ARoleChangeSwapsThePlayerAndTheWaitingPanel)
{
    world.presenter = false;
    make();
    ASSERT_TRUE(world.roleChanged);
    world.presenter = true;
    // The role flag has already changed, but the id belongs to another member, so the panel must
    // not react until its own id, 101, is announced.
    world.roleChanged(102); // someone else's role: nothing
    EXPECT_TRUE(panel->waitingPanel()->isVisible());
    world.roleChanged(101);
    EXPECT_FALSE(panel->waitingPanel()->isVisible());
    EXPECT_TRUE(panel->player()->isVisible());
    // The search covers nested labels. The waiting panel's text may still exist, but a label under
    // a hidden parent is not visible and passes.
    for (QLabel* label : panel->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text().contains("can start media"))
            << "the presenter is not told that only the presenter can start media";
    world.presenter = false;
    world.roleChanged(101);
    EXPECT_TRUE(panel->waitingPanel()->isVisible());
    EXPECT_FALSE(panel->player()->isVisible());
}

TEST_F(MediaShareUiTest, AFinishedFileGoesOnByPlayModeAndAStopNever)
{
    make();
    // Only STOP_FINISHED moves on to another file. STOP_NORMAL ends the series even in the cycling
    // modes, and ByOrder stops after the last row, where ListCycle wraps from 2 to 1.
    const struct {
        int mode;
        const char* finished;
        MediaMgr::STOP_REASON reason;
        QStringList expected;
    } cases[] = {
        {MediaPlayList::Single, "/m/1.mp4", MediaMgr::STOP_FINISHED, {}},
        {MediaPlayList::ListCycle, "/m/1.mp4", MediaMgr::STOP_FINISHED, {"start /m/2.mp4"}},
        {MediaPlayList::ListCycle, "/m/2.mp4", MediaMgr::STOP_FINISHED, {"start /m/1.mp4"}},
        {MediaPlayList::ListCycle, "/m/1.mp4", MediaMgr::STOP_NORMAL, {}},
        {MediaPlayList::SingleCycle, "/m/2.mp4", MediaMgr::STOP_NORMAL, {}},
        {MediaPlayList::ByOrder, "/m/2.mp4", MediaMgr::STOP_FINISHED, {}},
    };
    // The rows are added once; the calls inside the loop pass no paths and change only the mode.
    listOf({"/m/1.mp4", "/m/2.mp4"}, MediaPlayList::Single);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.finished << " " << c.reason);
        listOf({}, c.mode);
        ownPlaybackEnds(c.finished, c.reason);
        EXPECT_EQ(world.media.calls, c.expected);
    }
    EXPECT_TRUE(world.boxes.isEmpty());
}

TEST_F(MediaShareUiTest, AFailureAsksBeforeGoingOn)
{
    make();
    listOf({"/m/1.mp4", "/m/2.mp4"}, MediaPlayList::ByOrder);
    ownPlaybackEnds("/m/1.mp4", MediaMgr::STOP_ERROR, "no such file");
    // The third field tells whether a choice is offered: 1 while a next file exists, 0 when the
    // failed file was the last and only Ok makes sense.
    EXPECT_EQ(world.boxes, QStringList{"Tips|open \"/m/1.mp4\" failed: no such file|1|5"});
    EXPECT_EQ(world.media.calls, QStringList{"start /m/2.mp4"}) << "Ok (or its countdown) goes on";

    // 16 is the answer for "Stop playing" and 1 the one for Ok.
    world.boxAnswer = 16;
    ownPlaybackEnds("/m/1.mp4", MediaMgr::STOP_ERROR, "no such file");
    EXPECT_TRUE(world.media.calls.isEmpty()) << "\"Stop playing\" ends the series";

    // The boxes pile up over the test, so they are emptied before the next exact comparison.
    world.boxes.clear();
    world.boxAnswer = 1;
    ownPlaybackEnds("/m/2.mp4", MediaMgr::STOP_ERROR, "bad data");
    EXPECT_EQ(world.boxes, QStringList{"Tips|open \"/m/2.mp4\" failed: bad data|0|5"})
        << "no next file: Ok only";
    EXPECT_TRUE(world.media.calls.isEmpty());
}

TEST_F(MediaShareUiTest, FullScreenShowsTheFloatingItemAndHidesTheTitle)
{
    make();
    EXPECT_EQ(world.floatItemsAdded, 1);
    panel->setFullScreen(true);
    // The list records each switch in order, so a repeated or missing call would show up as well
    // as a wrong final state.
    EXPECT_EQ(world.floatItem, QList<bool>{true});
    EXPECT_FALSE(panel->titleBar()->isVisible());
    EXPECT_TRUE(panel->player()->findChild<QWidget*>("MediaExitFullBtn")->isVisible());
    panel->setFullScreen(false);
    EXPECT_EQ(world.floatItem, (QList<bool>{true, false}));
    EXPECT_TRUE(panel->titleBar()->isVisible());
    EXPECT_FALSE(panel->player()->findChild<QWidget*>("MediaExitFullBtn")->isVisible());
}

} // namespace
