// The video tile: when it takes pictures, the wait page, its menus by kind, the photo file
// for a document board, drops between tiles and the size of its hover bar.
#include "VideoUiTestSupport.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/app/MemberMenu.h"
#include "meeting/core/app/ModuleActionContext.h"
#include "meeting/video/ui/KMainVideo.h"
#include "meeting/video/ui/videoUiBar.h"
#include "meeting/widgets/FakeMemberPanel.h"
#include "platform/FileHelpers.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace videouitest;

namespace {

// Three members cover the cases of a tile: the own camera and Bob's are on, Cy's is off. A test
// that changes a status or a name changes the shared rig, which the next SetUp resets.
class VideoTile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        rig.reset();
        rig.members->add(1, "Me");
        rig.members->add(5, "Bob");
        rig.members->add(6, "Cy", Conference::VS_CLOSED);
    }
    Rig& rig = Rig::get();
    ControllerScope scope;
};

// Turns a menu into a list that can be compared in one step, order included. A separator becomes
// "-", which keeps it apart from an entry whose text is empty.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QString("-") : a->text());
    return texts;
}

TEST_F(VideoTile, ReceivesOnlyWhenShownBoundUnpausedAndSending)
{
    // The first row meets all conditions and each of the next four breaks one of them. The last
    // shows the exception: the settings preview takes pictures of the own camera although its
    // status is closed.
    struct Case {
        const char* name;
        int kind;
        short termId;
        bool shown;
        bool paused;
        bool receiving;
    } cases[] = {
        {"bound wall tile of an open camera", KVideoUiControl::WallTile, 5, true, false, true},
        {"empty tile", KVideoUiControl::WallTile, 0, true, false, false},
        {"hidden tile", KVideoUiControl::WallTile, 5, false, false, false},
        {"paused tile", KVideoUiControl::WallTile, 5, true, true, false},
        {"closed camera", KVideoUiControl::WallTile, 6, true, false, false},
        {"settings preview of a closed own camera", KVideoUiControl::SettingsPreview, 1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == KVideoUiControl::SettingsPreview)
            rig.members->status[1] = Conference::VS_CLOSED;
        KVideoUI tile(c.kind, nullptr);
        tile.setTermCam(c.termId, 1);
        tile.setPaused(c.paused);
        if (c.shown)
            tile.show();
        EXPECT_EQ(tile.isReceiving(), c.receiving);
        // The controller's list of tiles for a terminal must agree with the tile's own answer, for
        // terminal 0 as well.
        EXPECT_EQ(scope.controller.tilesOf(c.termId).contains(&tile), c.receiving);
        EXPECT_EQ(tile.nameLabel()->isVisibleTo(&tile), c.termId != 0);
        // Undoes the change made for the preview row, so that no later step starts with the own
        // camera closed.
        rig.members->status[1] = Conference::VS_OPENED;
    }
    // A camera that closes stops the tile and clears its picture; reopening restarts it.
    KVideoUI tile(KVideoUiControl::WallTile, nullptr);
    tile.setTermCam(5, 1);
    tile.show();
    rig.video->deliver(5, 1, 4, 2, 0x40);
    EXPECT_TRUE(tile.hasFrame());
    // The change goes through changeStatus, not the status table alone, because the tile has to
    // hear of it. It stays bound to Bob while the camera is closed, which is why reopening
    // restarts it without another setTermCam.
    rig.members->changeStatus(5, Conference::VS_CLOSED);
    EXPECT_FALSE(tile.isReceiving());
    EXPECT_FALSE(tile.hasFrame());
    rig.members->changeStatus(5, Conference::VS_OPENED);
    EXPECT_TRUE(tile.isReceiving());
}

TEST_F(VideoTile, WaitPageAfterTenSecondsWithoutPicturesGoesWithTheNextOne)
{
    KVideoUI tile(KVideoUiControl::WallTile, nullptr);
    tile.setTermCam(5, 2);
    tile.show();
    // The second camera adds its number to the name; a first camera shows the bare name.
    EXPECT_EQ(tile.displayName(), "Bob-2");
    rig.video->deliver(5, 2, 4, 2, 0x10, 2);
    EXPECT_TRUE(tile.hdLabel()->isVisibleTo(&tile));
    EXPECT_EQ(tile.hdLabel()->text(), "UD");
    EXPECT_TRUE(tile.noDataTimer().isActive());
    EXPECT_EQ(tile.noDataTimer().interval(), 10000);
    // Calling the timer's slot directly stands in for ten seconds without a picture.
    tile.slot_recvDataTimer();
    EXPECT_TRUE(tile.isWaiting());
    // One picture does two things: it takes the wait page away, and its last argument, 0 instead
    // of 2, hides the "UD" mark.
    rig.video->deliver(5, 2, 4, 2, 0x20, 0);
    EXPECT_FALSE(tile.isWaiting());
    EXPECT_FALSE(tile.hdLabel()->isVisibleTo(&tile));
    // A paused tile keeps its picture and ignores new ones.
    tile.setPaused(true);
    EXPECT_TRUE(tile.pauseLabel()->isVisibleTo(&tile));
    rig.video->deliver(5, 2, 4, 2, 0x30, 0);
    // The pictures are filled with one byte each, so the first byte tells which one is kept: still
    // 0x20, not the 0x30 that arrived during the pause.
    EXPECT_EQ(quint8(tile.image().bits()[0]), 0x20);
}

TEST_F(VideoTile, MenusFollowTheKind)
{
    // The expected lists hold empty strings for entries that have no text here. They are counted
    // so that a missing or misplaced entry is noticed.
    struct Case {
        int kind;
        short termId;
        QStringList entries;
    } cases[] = {
        {KVideoUiControl::WallTile, 5, {"Switch video", "", "", "Take a photo"}},
        {KVideoUiControl::MonitorTile, 5, {"Switch video", "", "", "Take a photo"}},
        // No member actions are built in this program yet: only their separator.
        {KVideoUiControl::ThumbnailTile, 5, {"Switch video", "Take a photo", "-"}},
        {KVideoUiControl::OwnMainTile, 1, {"", "", "Take a photo", "Local video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        KVideoUI tile(c.kind, nullptr);
        tile.setTermCam(c.termId, 1);
        QMenu* menu = tile.buildContextMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menuTexts(menu), c.entries);
        // The caller owns the menu that buildContextMenu returns and has to delete it.
        delete menu;
    }
    KVideoUI preview(KVideoUiControl::SettingsPreview, nullptr);
    EXPECT_EQ(preview.buildContextMenu(), nullptr);

    // The main video's tiles choose how the own video shows.
    KMainVideo* area = scope.controller.mainVideoArea();
    QMenu* menu = area->secondTile()->buildContextMenu();
    auto* local = menu->findChild<QMenu*>("localVideoMenu");
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(menuTexts(local), QStringList({"Do not show", "PIP mode", "Tile mode"}));
    // Picture in picture is the mode at the start, so its entry, the second, is the one ticked.
    // Triggering the third switches to tiles.
    EXPECT_TRUE(local->actions()[1]->isChecked());
    local->actions()[2]->trigger();
    EXPECT_EQ(area->showMode(), KMainVideo::Tiled);
    delete menu;
    // The tile's close button is a second way to stop showing the own video: only the focus video
    // remains.
    area->secondTile()->closeButton()->click();
    EXPECT_EQ(area->showMode(), KMainVideo::FocusOnly);
}

// The main video told to show a member the member table does not hold yet: its name tag
// fills in once the member enters.
TEST_F(VideoTile, TheNameTagComesWithAMemberWhoEntersAfterTheTile)
{
    KVideoUI tile(KVideoUiControl::MainFocusTile, nullptr);
    tile.setTermCam(7, 1);
    EXPECT_EQ(tile.nameLabel()->text(), "");
    rig.members->add(7, "Dora");
    emit rig.members->s_entered(7, false);
    EXPECT_EQ(tile.nameLabel()->text(), "Dora");
    // Bob's name changes in the table and his entry is signalled, yet this tile is bound to
    // terminal 7 and must keep "Dora".
    rig.members->table[5].member.nickname = "Bobby";
    emit rig.members->s_entered(5, false);
    EXPECT_EQ(tile.nameLabel()->text(), "Dora") << "another member's entry changes nothing";
}

TEST_F(VideoTile, ThumbnailMenuEndsWithTheMembersActions)
{
    // The action manager is a single object that outlives the test and keeps a pointer to the
    // context, so the context is static. The small guard below takes the pointer back on leaving,
    // also when an ASSERT returns early.
    static ModuleActionContext context;
    ActionMgr::instance().initActions();
    ActionMgr::instance().setContext(&context);
    struct ContextReset {
        ~ContextReset() { ActionMgr::instance().setContext(nullptr); }
    } reset;
    rig.members->myActor = Conference::HOST_AT;
    // A menu's actions in order, a null for each separator.
    auto entries = [](const QList<QAction*>& actions) {
        // Each menu creates its own separators, so their pointers differ between two equal menus.
        // Writing null for them leaves the shared actions to be compared by pointer.
        QList<QAction*> out;
        for (QAction* a : actions)
            out << (a->isSeparator() ? nullptr : a);
        return out;
    };
    // Bob's actions, as the member list shows them, aimed at Bob; a terminal without a
    // member has none. The shared actions outlive each menu.
    for (short termId : {5, 77}) {
        SCOPED_TRACE(termId);
        KVideoUI tile(KVideoUiControl::ThumbnailTile, nullptr);
        tile.setTermCam(termId, 1);
        QMenu* menu = tile.buildContextMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menuTexts(menu).mid(0, 3), QStringList({"Switch video", "Take a photo", "-"}));
        // Three entries belong to the tile itself; what follows comes from the member's actions.
        const QList<QAction*> tail = entries(menu->actions().mid(3));
        // The pointers in the tail are still used after this. That works because the member
        // actions belong to the action manager and not to the menu.
        delete menu;
        for (QAction* a : tail) {
            if (a) {
                // Read before buildMemberMenu runs below, as that call works with the same shared
                // actions and could hide a wrong target.
                EXPECT_EQ(a->property("extLstTermID").toInt(), termId) << a->text().toStdString();
            }
        }
        QMenu expected;
        buildMemberMenu(&expected, termId);
        EXPECT_EQ(tail, entries(expected.actions()));
        const bool canSetPresenter =
            tail.contains(ActionMgr::instance().getMemberAction(ACT_SET_PRESENTER, termId));
        EXPECT_EQ(canSetPresenter, termId == 5) << "a host may make Bob the presenter";
    }
}

// The nickname becomes a file name, so characters that could lead out of the folder are replaced
// one for one. In "../../etc/passwd" the first six characters give six underscores and the later
// slash one more. Tabs and line ends are replaced as well, and an empty name gets a fixed one.
TEST_F(VideoTile, DocumentPhotoStaysInTheTmpFolder)
{
    struct Case {
        std::string nickname;
        QString file;
    } cases[] = {
        {"Bob", "Bob.jpg"},
        {"../../etc/passwd", "______etc_passwd.jpg"},
        {"a/b\\c", "a_b_c.jpg"},
        {"..", "__.jpg"},
        {"tab\tname\n", "tab_name_.jpg"},
        {"", "unkown.jpg"},
    };
    // Files from an earlier run would satisfy the checks below, so the folder is removed; saving
    // has to create it again.
    QDir(getExeDir() + "Tmp").removeRecursively();
    QSignalSpy docs(&scope.controller, &KVideoUiController::s_createDoc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        rig.members->table[5].member.nickname = c.nickname;
        KVideoUI tile(KVideoUiControl::WallTile, nullptr);
        tile.setTermCam(5, 1);
        tile.show();
        rig.video->deliver(5, 1, 8, 4, 0x55);
        tile.OnCreateWbClicked();
        // takeLast on an empty list is not allowed, so the test stops here if no signal came.
        // Taking the entry also empties the spy for the next name.
        ASSERT_FALSE(docs.isEmpty());
        const QString path = docs.takeLast().at(0).toString();
        EXPECT_EQ(path, getExeDir() + "Tmp/" + c.file);
        // Compares the folder the file really lies in, which would differ if a separator had
        // survived in the name.
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(getExeDir() + "Tmp").absolutePath());
        EXPECT_FALSE(QImage(path).isNull());
    }
    // Without a picture nothing is saved or handed on.
    KVideoUI empty(KVideoUiControl::WallTile, nullptr);
    empty.setTermCam(5, 1);
    EXPECT_EQ(empty.savePictureForDoc(), QString());
    EXPECT_FALSE(scope.controller.createDocFromTile(&empty));
}

TEST_F(VideoTile, DropsEmitOnlyForAnotherTileOfAnotherCamera)
{
    KVideoUI target(KVideoUiControl::WallTile, nullptr);
    target.setTermCam(5, 1);
    // The walls switch drops on for their tiles.
    target.setAcceptDrops(true);
    KVideoUI other(KVideoUiControl::WallTile, nullptr);
    other.setTermCam(1, 1);
    KVideoUI same(KVideoUiControl::WallTile, nullptr);
    same.setTermCam(5, 1);
    QSignalSpy drops(&target, &KVideoUI::s_dropEvent);
    // Qt hands a drop only to the widget that accepted the drag's entry.
    auto drop = [&target](QMimeData* data) {
        // Both events are sent directly and handled before sendEvent returns. The events do not
        // own the data, so it is deleted here once the drop is done, and callers must not use it
        // again.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
        delete data;
    };
    auto* foreign = new QMimeData;
    foreign->setData("text/plain", "1");
    drop(foreign);
    // This has the right format but is not a MyDragMimeData, so it names no source tile.
    auto* plain = new QMimeData;
    plain->setData(KVideoUI::kDragFormat, "1");
    drop(plain);
    // The target itself and a second tile of the same camera, 5.1: exchanging either with the
    // target would change nothing.
    for (KVideoUI* source : {&target, &same}) {
        auto* data = new MyDragMimeData(source);
        data->setData(KVideoUI::kDragFormat, "1");
        drop(data);
    }
    EXPECT_EQ(drops.count(), 0);
    // The source tile is deleted while the drag data still refers to it, as can happen when the
    // wall is rebuilt during a drag. The drop must then emit nothing.
    auto* gone = new KVideoUI(KVideoUiControl::WallTile, nullptr);
    gone->setTermCam(6, 1);
    auto* stale = new MyDragMimeData(gone);
    stale->setData(KVideoUI::kDragFormat, "1");
    delete gone;
    drop(stale);
    EXPECT_EQ(drops.count(), 0);
    auto* good = new MyDragMimeData(&other);
    good->setData(KVideoUI::kDragFormat, "1");
    drop(good);
    ASSERT_EQ(drops.count(), 1);
    // The signal carries the source first and the target second.
    EXPECT_EQ(drops.at(0).at(0).value<KVideoUI*>(), &other);
    EXPECT_EQ(drops.at(0).at(1).value<KVideoUI*>(), &target);
}

TEST_F(VideoTile, BarFitsItsEnabledButtons)
{
    FakeMemberPanel panel;
    // The bar is as wide as its enabled buttons need: 24 for one, 90 for four, 0 for none, while
    // the height stays 24. The photo button depends on a picture, the audio and video buttons on
    // the member's jobs.
    struct Case {
        const char* name;
        int audioJob;
        int videoJob;
        bool picture;
        QSize size;
    } cases[] = {
        {"all four", 1, 1, true, QSize(90, 24)},
        {"photo only", MemberPanelSource::kNoJob, MemberPanelSource::kNoJob, true, QSize(24, 24)},
        {"none", MemberPanelSource::kNoJob, MemberPanelSource::kNoJob, false, QSize(0, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.jobs[5] = c.audioJob;
        panel.videoJobs[5] = c.videoJob;
        KVideoUI tile(KVideoUiControl::WallTile, nullptr);
        tile.setTermCam(5, 1);
        tile.show();
        if (c.picture)
            rig.video->deliver(5, 1, 4, 2, 0x33);
        tile.ensureBar();
        // The switch button goes with its action, as a primary tile's shared one does for
        // a member without a role.
        tile.bar()->action(0)->setEnabled(c.audioJob == 1);
        // The action was changed from outside, so the bar is asked to work out its size again
        // before it is measured.
        tile.bar()->refresh();
        EXPECT_EQ(tile.bar()->size(), c.size);
    }
}

} // namespace
