// The main video beside the meeting (sizes per show mode, the own picture in picture,
// the second tile's switch menu, classes), the primary-video dialog and the member
// panel's thumbnail list.
#include "VideoUiTestSupport.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/MainVideoItem.h"
#include "meeting/mainwindow/ui/RightBarItem.h"
#include "meeting/video/ui/KMainVideo.h"
#include "meeting/video/ui/KMainVideoSetDlg.h"
#include "meeting/video/ui/KVideoThumbnail.h"
#include "meeting/video/ui/videoUiBar.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace videouitest;

namespace {

// Each test gets its own controller from the fixture, and with it a main video in its starting
// state.
class MainVideo : public MeAndBob {};

// One picture is 16 to 9: 288 wide gives 162, and 100 wide gives 56.25, cut to 56. Mode 2 stacks
// two of them, so its heights are 324 and 112. Modes 0 and 1 need the room of a single picture.
TEST_F(MainVideo, SizeFollowsTheShowMode)
{
    KMainVideo* area = scope.controller.mainVideoArea();
    ASSERT_NE(area, nullptr);
    area->show();
    EXPECT_EQ(area->showMode(), KMainVideo::PictureInPicture);
    const struct {
        int mode;
        int width;
        QSize size;
    } cases[] = {
        {0, 288, {288, 162}}, {1, 288, {288, 162}}, {2, 288, {288, 324}},
        {1, 100, {100, 56}},  {2, 100, {100, 112}},
    };
    for (const auto& c : cases) {
        area->setShowMode(c.mode);
        EXPECT_EQ(area->sizeForWidth(c.width), c.size) << c.mode << " " << c.width;
        EXPECT_EQ(scope.controller.mainVideoSizeForWidth(c.width), c.size);
    }

    // Stacking doubles the height and unstacking halves it; 0 and 1 only lay out again.
    area->setShowMode(1);
    area->resize(288, 162);
    // The spy starts after mode 1 has been set, so it counts the three changes that follow, to 2,
    // to 1 and to 0.
    QSignalSpy changed(area, &KMainVideo::s_MainShowTypeChanged);
    area->setShowMode(2);
    EXPECT_EQ(area->size(), QSize(288, 324));
    EXPECT_EQ(area->secondTile()->geometry(), QRect(0, 162, 288, 162));
    area->setShowMode(1);
    EXPECT_EQ(area->size(), QSize(288, 162));
    // In picture in picture the second tile is a child of the focus tile, so its position counts
    // from that tile's corner. It lies two pixels from the right and bottom edges: x is 288 - 115
    // - 2 = 171 and y is 162 - 64 - 2 = 96.
    EXPECT_EQ(area->secondTile()->parentWidget(), area->focusTile());
    EXPECT_EQ(area->secondTile()->geometry(), QRect(288 - 115 - 2, 162 - 64 - 2, 115, 64));
    area->setShowMode(0);
    EXPECT_EQ(area->size(), QSize(288, 162));
    // Mode 0 keeps the size of mode 1 and differs by hiding the second tile.
    EXPECT_TRUE(area->secondTile()->isHidden());
    EXPECT_EQ(changed.count(), 3);
    area->setShowMode(0);
    EXPECT_EQ(changed.count(), 3) << "the current mode again changes nothing";
}

TEST_F(MainVideo, OwnPictureInPictureHidesWhileClosedOrInTheFocus)
{
    KMainVideo* area = scope.controller.mainVideoArea();
    area->resize(288, 162);
    area->show();
    // The focus is set before the login signal, after which the tiles are expected to show Bob in
    // the focus and this client in the second tile.
    rig.video->focusTerm = 5;
    emit rig.login->s_loginSuccess();
    EXPECT_EQ(area->focusTile()->termId(), 5);
    EXPECT_EQ(area->secondTile()->termId(), 1);
    EXPECT_EQ(area->secondTile()->nameLabel()->text(), "I");
    EXPECT_EQ(scope.controller.mainVideoCaption(), "Bob");
    EXPECT_TRUE(area->showTimer().isActive());
    EXPECT_EQ(area->showTimer().timerType(), Qt::VeryCoarseTimer) << "shares the one-second wake-ups";
    const struct {
        int ownStatus;
        short focus;
        bool shown;
    } cases[] = {
        {Conference::VS_OPENED, 5, true},    {Conference::VS_CLOSED, 5, false},
        {Conference::VS_OPENED, 5, true},    {Conference::VS_OPENED, 1, false},
        {Conference::VS_NODEVICE, 5, false},
    };
    // The own state is written straight into the map without its signal, so the running timer has
    // to notice it. The cases cover the reasons for hiding: camera closed, no device, and this
    // client being in the focus already.
    for (const auto& c : cases) {
        rig.members->status[1] = c.ownStatus;
        emit rig.video->s_focusWindowChanged(c.focus);
        // The check runs every second; the state shows within the next one.
        EXPECT_TRUE(waitUntil([&] { return area->secondTile()->isVisible() == c.shown; }))
            << c.ownStatus << " focus " << c.focus;
    }
    // The right bar's item follows the main video's height.
    rig.members->status[1] = Conference::VS_OPENED;
    {
        // The item borrows the controller's main video for as long as it lives. The block ends its
        // life, so that the check after it sees the main video without a parent.
        MainVideoItem item(0, nullptr);
        item.show();
        EXPECT_EQ(item.contentWidget(), area);
        const int w = rightBarWidth();
        // The height is rounded to the nearest pixel: a bar 300 wide would give 168.75 and so 169.
        // Tiled mode takes exactly twice the rounded height.
        const int h = int(w / (16.0 / 9.0) + 0.5);
        EXPECT_EQ(area->size(), QSize(w, h));
        area->setShowMode(KMainVideo::Tiled);
        EXPECT_EQ(area->size(), QSize(w, 2 * h));
        area->setShowMode(KMainVideo::PictureInPicture);
        EXPECT_EQ(area->size(), QSize(w, h));
    }
    EXPECT_EQ(area->parentWidget(), nullptr) << "the item gives the main video back";
}

TEST_F(MainVideo, SwitchMenuOffersEveryCameraButTheFocusMembersFirst)
{
    // This replaces the Bob made by the fixture with one who has two cameras. The multi flag has
    // to be set separately, as add() leaves it alone.
    rig.members->add(5, "Bob", Conference::VS_OPENED, 2);
    rig.members->multi[5] = true;
    rig.members->add(7, "Dee", Conference::VS_OPENED, 3);
    rig.members->multi[7] = true;
    rig.members->add(8, "Eve", Conference::VS_CLOSED);
    KMainVideo* area = scope.controller.mainVideoArea();
    rig.video->focusTerm = 5;
    emit rig.login->s_loginSuccess();
    QList<QAction*> actions = area->secondVideoActions();
    // Bob is in the focus with his first camera, so only Bob-2 is offered of him. A first camera
    // carries the plain name and further ones a number, while Eve is missing because her camera is
    // closed.
    EXPECT_EQ(actionTexts(actions), QStringList({"Me", "Bob-2", "Dee", "Dee-2", "Dee-3"}));
    // Choosing one binds the second tile; choosing the current one changes nothing.
    actions[2]->trigger();
    // A video id is the terminal and the camera joined by a dot: the third entry, Dee, is camera 1
    // of terminal 7.
    EXPECT_EQ(area->secondTile()->videoId(), "7.1");
    actions[2]->trigger();
    EXPECT_EQ(area->secondTile()->videoId(), "7.1");
    // The returned actions belong to the caller, so the test deletes them.
    qDeleteAll(actions);

    // Nothing left to offer: only the inert entry.
    rig.members->reset();
    rig.members->add(1, "Me", Conference::VS_CLOSED);
    // The only member left has a closed camera, so the list of actions is empty and the menu puts
    // in its single text entry.
    MenuWid* menu = MenuWid::popUpFor(area->secondTile(), area->secondVideoActions(), false);
    EXPECT_EQ(actionTexts(menu->actions()), QStringList({"No switchable video"}));
    delete menu;
}

TEST_F(MainVideo, ClassesShowASecondParticipant)
{
    // The business type has to be set before the main video is constructed, which is when it
    // settles on the tiled mode.
    UIBusinessMgr::instance().setBusinessType(1);
    rig.members->add(6, "Cy", Conference::VS_OPENED);
    rig.members->add(7, "Dee", Conference::VS_CLOSED);
    // The test builds a main video of its own because the fixture's controller was made before the
    // business type changed.
    KMainVideo area;
    // The manager is shared by the whole test program, so the type goes back as soon as the
    // constructor has used it.
    UIBusinessMgr::instance().setBusinessType(0);
    EXPECT_EQ(area.showMode(), KMainVideo::Tiled);
    EXPECT_EQ(area.secondTile()->kind(), KVideoUiControl::MainSecondTile);
    rig.video->focusTerm = 1;
    // The login slot is called directly on this one object, so the controller's windows are not
    // involved.
    area.ss_loginSuccess();
    // The focus shows this client: the second tile takes another member with an open camera.
    const short second = area.secondTile()->termId();
    // Bob and Cy both have open cameras and either is accepted. Dee is closed and may not be
    // taken.
    EXPECT_TRUE(second == 5 || second == 6) << second;
    // The focus moves to the member in the second tile: the own camera takes its place.
    rig.video->focusTerm = second;
    // The member shown in the second tile is now the focus member as well; showing the same camera
    // twice is avoided by putting terminal 1 there.
    emit rig.video->s_focusWindowChanged(second);
    EXPECT_EQ(area.focusTile()->termId(), second);
    EXPECT_EQ(area.secondTile()->termId(), 1);
    // An empty second tile takes the next camera that opens, never the focus member's.
    area.secondTile()->setTermCam(0, 1);
    // The focus member's camera was open already, but the signal is sent all the same, and the
    // empty tile has to ignore it. Terminal 7 opening next is the first it may take.
    rig.members->changeStatus(second, Conference::VS_OPENED);
    EXPECT_EQ(area.secondTile()->termId(), 0);
    rig.members->changeStatus(7, Conference::VS_OPENED);
    EXPECT_EQ(area.secondTile()->termId(), 7);
}

// ---- primary-video dialog ----

class PrimaryVideoDialog : public MainVideo {};

// The dialog has to start from the module's current choice: a fixed member, terminal 7, so the
// member button is checked and Dee's row is selected.
TEST_F(PrimaryVideoDialog, OpensOnTheCurrentChoiceWithOpenCamerasFirst)
{
    rig.members->add(6, "Cy", Conference::VS_NODEVICE);
    rig.members->add(7, "Dee", Conference::VS_CLOSED);
    rig.members->add(8, "Phone", Conference::VS_OPENED);
    // Any terminal type other than a computer keeps a member out of the table, even with an open
    // camera.
    rig.members->table[8].member.termType = 2;
    rig.video->focusMode = Conference::WM_SPEC;
    rig.video->focusTerm = 7;
    KMainVideoSetDlg dlg(nullptr);
    EXPECT_TRUE(dlg.memberButton()->isChecked());
    EXPECT_EQ(dlg.presenterButton()->text(), "The current Presenter");
    QTableWidget* table = dlg.memberTable();
    QStringList rows;
    QList<bool> icons;
    for (int r = 0; r < table->rowCount(); ++r) {
        rows << table->item(r, 0)->text();
        // Whether the second column has an item at all stands for the camera icon.
        icons << (table->item(r, 1) != nullptr);
    }
    // Open cameras, then closed ones, then the rest; only computers.
    ASSERT_EQ(rows.size(), 4);
    // The order among the open cameras is not fixed, so the first two rows are compared as a set.
    EXPECT_EQ(QSet<QString>(rows.begin(), rows.begin() + 2), QSet<QString>({"Me", "Bob"}));
    EXPECT_EQ(rows.mid(2), QStringList({"Dee", "Cy"}));
    // Dee's closed camera still has an icon, but Cy, who has no device, has none.
    EXPECT_EQ(icons, QList<bool>({true, true, true, false}));
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(table->selectionModel()->selectedRows().first().data().toString(), "Dee");

    // Following the speaker sends (1, 0) whatever row was selected.
    dlg.speakerButton()->click();
    EXPECT_TRUE(table->selectedItems().isEmpty());
    table->selectRow(0);
    // setChecked() does not emit clicked, so the row selected just before stays selected.
    // Confirming must then go by the checked button and send terminal 0.
    dlg.speakerButton()->setChecked(true);
    dlg.confirmButton()->click();
    EXPECT_EQ(rig.video->requests, QStringList({"setFocusWindow 1 0"}));
}

TEST_F(PrimaryVideoDialog, ConfirmAndDoubleClick)
{
    // The fake records a focus request without changing its mode, so each case opens a dialog that
    // has the presenter checked. That is why the first case can confirm without choosing anything.
    rig.video->focusMode = Conference::WM_PRESENTER;
    // Me and Bob may come in either order, so the expected terminal is read from the row itself.
    auto termOfRow = [](KMainVideoSetDlg& d, int row) {
        return d.memberTable()->item(row, 0)->data(KMainVideoSetDlg::kTermIdRole).toInt();
    };
    struct Case {
        const char* what;
        // Each action returns the requests it should have caused, because some of them depend on
        // the dialog's rows.
        std::function<QStringList(KMainVideoSetDlg&)> act; // what should go out
        QString box;
    } cases[] = {
        {"presenter",
         [](KMainVideoSetDlg& d) {
             d.confirmButton()->click();
             return QStringList({"setFocusWindow 2 0"});
         },
         ""},
        {"member without a row",
         [](KMainVideoSetDlg& d) {
             d.memberButton()->click();
             d.confirmButton()->click();
             return QStringList();
         },
         "You must specify the member of the lock video"},
        {"member row",
         [&](KMainVideoSetDlg& d) {
             d.memberTable()->selectRow(1);
             d.memberButton()->click();
             d.confirmButton()->click();
             return QStringList({QStringLiteral("setFocusWindow 0 %1").arg(termOfRow(d, 1))});
         },
         ""},
        {"double click while following the speaker",
         [&](KMainVideoSetDlg& d) {
             d.speakerButton()->click();
             // The double click is on the second column, yet the member of the row is taken. It
             // sends the choice without a click on confirm and overrides the checked speaker
             // button.
             emit d.memberTable()->doubleClicked(d.memberTable()->model()->index(0, 1));
             return QStringList({QStringLiteral("setFocusWindow 0 %1").arg(termOfRow(d, 0))});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig.video->requests.clear();
        KMainVideoSetDlg dlg(nullptr);
        dlg.show();
        QString box;
        // The answer has to be prepared before the action runs, as the message box blocks until
        // somebody closes it.
        if (!c.box.isEmpty())
            answerNextBox(ZTMsgBox::Ok, &box);
        const QStringList expected = c.act(dlg);
        EXPECT_EQ(rig.video->requests, expected);
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(dlg.isVisible(), !c.box.isEmpty()) << "the dialog stays open only for the message";
    }
}

TEST_F(PrimaryVideoDialog, CommandOpensTheDialog)
{
    ActionMgr::instance().initActions();
    rig.members->myActor = Conference::HOST_AT;
    scope.controller.videoTabWidget();
    QAction* command = ActionMgr::instance().getAction(54);
    ASSERT_NE(command, nullptr);
    QString title;
    // The command opens a modal dialog and returns only after it has closed, so the test cannot
    // operate it in a straight line. This timer fires inside the dialog's event loop and does the
    // clicking.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &title] {
        auto* dlg = qobject_cast<KMainVideoSetDlg*>(QApplication::activeModalWidget());
        // The dialog may not be up yet at this tick; the next one, 5 milliseconds later, looks
        // again.
        if (!dlg)
            return;
        title = dlg->windowTitle();
        // The timer is stopped before the confirming click closes the dialog, so no further tick
        // runs against it.
        timer->stop();
        timer->deleteLater();
        dlg->speakerButton()->click();
        dlg->confirmButton()->click();
    });
    timer->start();
    // Returns once the timer has confirmed the dialog, so the title is filled in by the next line.
    emit command->triggered(false);
    EXPECT_EQ(title, "Setup the primary video");
    EXPECT_EQ(rig.video->requests, QStringList({"setFocusWindow 1 0"}));
}

// ---- thumbnails ----

class Thumbnails : public MainVideo {
  protected:
    // Members 10.. with the given number, open cameras on every other one.
    void addMembers(int count)
    {
        // Removes Bob as well, so that count is the total including this client. addMembers(15)
        // gives Me and M1 to M14 with ids 11 to 24, M1 open, M2 closed and so on.
        rig.members->reset();
        rig.members->add(1, "Me");
        for (int i = 1; i < count; ++i)
            rig.members->add(short(10 + i), "M" + std::to_string(i),
                             i % 2 ? Conference::VS_OPENED : Conference::VS_CLOSED);
    }
};

TEST_F(Thumbnails, OpenCamerasFirstOwnLastInItsGroup)
{
    rig.members->add(6, "Cy", Conference::VS_CLOSED);
    rig.members->add(7, "Dee", Conference::VS_OPENED);
    KVideoThumbnail* list = scope.controller.thumbnailList();
    // The list fills on this signal, so the list and the members both have to exist before it is
    // sent.
    emit rig.login->s_afterLoginSuccess();
    QList<short> ids = list->listModel()->list();
    ASSERT_EQ(ids.size(), 4);
    // The open cameras of others come first in either order, then the own one, then the closed one
    // of Cy.
    EXPECT_EQ(QSet<short>(ids.begin(), ids.begin() + 2), QSet<short>({5, 7}));
    EXPECT_EQ(ids.mid(2), QList<short>({1, 6}));
    // A hidden member leaves; a new one joins at the end whatever its camera.
    rig.members->add(9, "Fay", Conference::VS_CLOSED);
    rig.members->table[5].visible = false;
    // The signal carries pointers to the changed members, and the receiver tells leaving from
    // joining by their visible flag.
    MembersMap change;
    change.insert(5, &rig.members->table[5]);
    emit rig.members->s_memberVisibleChanged(change);
    // Emptied so that the second signal reports Fay alone.
    change.clear();
    change.insert(9, &rig.members->table[9]);
    emit rig.members->s_memberVisibleChanged(change);
    ids.removeAll(5);
    EXPECT_EQ(list->listModel()->list(), ids + QList<short>({9}));
}

TEST_F(Thumbnails, ScrollBarOnlyWhenTheRowsDoNotFit)
{
    // The pair sits on the boundary: at a height of 600, 14 rows fit and 15 do not.
    for (const auto& c : {std::pair<int, bool>{15, true}, {14, false}}) {
        addMembers(c.first);
        // A new list for each count, made before the login signal that fills it.
        KVideoThumbnail list;
        emit rig.login->s_afterLoginSuccess();
        list.resize(300, 600);
        list.show();
        EXPECT_EQ(list.listModel()->rowCount(), c.first);
        EXPECT_EQ(list.scrollBarNeeded(), c.second) << c.first;
        EXPECT_EQ(list.verticalScrollBarPolicy(), c.second ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

TEST_F(Thumbnails, EditorsOnlyForRowsInViewChangedOnceAfterScrolling)
{
    addMembers(200);
    KVideoThumbnail* list = scope.controller.thumbnailList();
    emit rig.login->s_afterLoginSuccess();
    list->resize(300, 600);
    list->show();
    // The tiles are editors that appear some time after the list is shown, so the test waits for
    // the first one.
    ASSERT_TRUE(waitUntil([&] { return list->tileOfRow(0) != nullptr; }));
    const int first = list->firstVisibleRow();
    const int last = list->lastVisibleRow();
    EXPECT_EQ(first, 0);
    EXPECT_GT(last, 10);
    EXPECT_LT(last, 40);
    int tiles = 0;
    for (int r = 0; r < 200; ++r)
        tiles += list->tileOfRow(r) ? 1 : 0;
    // One tile per row in view and none elsewhere keeps the cost of 200 members down to that of
    // the visible ones.
    EXPECT_EQ(tiles, last - first + 1);
    EXPECT_EQ(list->tileOfRow(0)->kind(), KVideoUiControl::ThumbnailTile);

    // Many scroll steps: the editors stay until the settle timer fires, once.
    for (int v = 1; v <= 20; ++v)
        list->verticalScrollBar()->setValue(v * 40);
    EXPECT_TRUE(list->settleTimer().isActive());
    // firstVisibleRow() still tells the row from before the scrolling, since it is updated when
    // the timer fires and not with each step.
    EXPECT_EQ(list->firstVisibleRow(), first) << "nothing changes while scrolling";
    ASSERT_TRUE(waitUntil([&] { return !list->settleTimer().isActive(); }));
    EXPECT_GT(list->firstVisibleRow(), first);
    // After settling, rows that left the view have lost their editors and the rows now in view
    // have theirs.
    EXPECT_EQ(list->tileOfRow(0), nullptr);
    EXPECT_NE(list->tileOfRow(list->firstVisibleRow()), nullptr);
}

TEST_F(Thumbnails, SwitchExchangesPlacesAndIgnoresMembersWithoutARow)
{
    rig.members->add(7, "Dee", Conference::VS_OPENED);
    rig.members->add(8, "Phone", Conference::VS_OPENED);
    // The phone gets no row in the list but still appears in the switch menu below, which is the
    // case this test needs.
    rig.members->table[8].member.termType = 2;
    KVideoThumbnail* list = scope.controller.thumbnailList();
    emit rig.login->s_afterLoginSuccess();
    list->resize(300, 600);
    list->show();
    ASSERT_TRUE(waitUntil([&] { return list->tileOfRow(0) != nullptr; }));
    const QList<short> before = list->listModel()->list();
    ASSERT_EQ(before.size(), 3);
    KVideoUI* target = list->tileOfRow(0);
    const short first = before[0];
    const short other = before[1];
    QList<QAction*> actions = list->switchActions(target);
    EXPECT_EQ(actionTexts(actions), QStringList({"Me", "Bob", "Dee", "Phone"}));
    // The controller makes actions of its own for the same tile, so they are deleted separately
    // from the list's.
    const QList<QAction*> controllers = scope.controller.tileSwitchActions(target);
    EXPECT_EQ(controllers.size(), 4);
    qDeleteAll(controllers);
    // An action carries its member's terminal id as data, so the entry is found by member and not
    // by its place in the menu.
    auto choose = [&](short termId) {
        for (QAction* a : actions)
            if (a->data().toInt() == termId)
                a->trigger();
    };
    choose(first); // the member already there
    EXPECT_EQ(list->listModel()->list(), before);
    choose(8); // no row: nothing is overwritten
    EXPECT_EQ(list->listModel()->list(), before);
    choose(other);
    // The two members exchange rows and the third stays: with 5, 7, 1 before, choosing 7 for the
    // first row gives 7, 5, 1.
    EXPECT_EQ(list->listModel()->list(), QList<short>({other, first, before[2]}));
    qDeleteAll(actions);
    // The tile follows the changed list later and may be missing for a moment, hence the null
    // check inside the wait.
    ASSERT_TRUE(waitUntil([&] { return list->tileOfRow(0) && list->tileOfRow(0)->termId() == other; }));
}

} // namespace
