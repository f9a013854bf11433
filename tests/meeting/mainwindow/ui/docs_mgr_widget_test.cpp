// The whiteboard and document pages against a stand-in board controller: tabs coming and
// going, what is reported to the view synchronisation, renaming, the hidden-page badge and
// the full-screen tip.
#include "FakeBoards.h"
#include "PageTestSupport.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/mainwindow/ui/DocsMgrWidget.h"
#include "meeting/mainwindow/ui/MainVideoItem.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/QTabItemBtn.h"

#include <QApplication>
#include <QMap>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

Conference::TabID tid(short owner, short index)
{
    // The braces zero any member not set below, so that two ids built from the same owner and
    // index compare equal.
    Conference::TabID id{};
    id.ownerID = owner;
    id.index = index;
    return id;
}

class DocsPageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }

    void SetUp() override
    {
        KBoardUiControl::setInstance(&boards);
        fullMeetUi::setInstance(&ui);
    }
    void TearDown() override
    {
        // The page is destroyed while the board controller and the window it was built with are
        // still set; only then are they taken away.
        page.reset();
        fullMeetUi::setInstance(nullptr);
        KBoardUiControl::setInstance(nullptr);
    }

    void build(int kind, Ice::Byte actor)
    {
        ASSERT_TRUE(members.loginAs(actor));
        DocsMgrWidget::Services s;
        s.members = [this] { return &members; };
        s.sync = [this] { return &sync; };
        s.isSharing = [this] { return sharing; };
        // A null typedTitle plays a cancelled question. An empty but non-null one counts as
        // answered, so the page itself has to reject the empty title.
        s.askTitle = [this](QWidget*, const QString&, QString& title) {
            title = typedTitle;
            return !typedTitle.isNull();
        };
        s.warn = [this](QWidget*, const QString& text) { warnings << text; };
        s.popInfo = [this](PopupInfoDat& dat) { tips << dat.type; };
        s.mainVideoFloats = [this] { return videoFloats; };
        s.mainVideoItem = [this] { return &mainVideo; };
        // The new page is constructed before the assignment destroys an old one, so a test that
        // calls build() again without a reset has two pages alive for a moment.
        page = std::make_unique<DocsMgrWidget>(nullptr, kind, s);
    }

    QToolButton* home() { return page->findChild<QToolButton*>("btnHome"); }
    // The index follows the current tab list: after a tab is closed, the same number may mean
    // another board.
    QTabItemBtn* button(int i) { return page->tabs().at(i)->button; }
    // Opens the tab menu of a button the way the page does, without running it.
    void pickForMenu(QTabItemBtn* b)
    {
        // The menu carries its target as the button's address in the "owner" property, stored as
        // quintptr; it must be set before a menu action such as OnModifyTitle() is called.
        page->tabMenu()->setProperty("owner", QVariant::fromValue(reinterpret_cast<quintptr>(b)));
    }

    FakeBoards boards;
    FakeUi ui;
    TestMembers members;
    FakeSync sync;
    bool sharing = false;
    bool videoFloats = false;
    ::MainVideoItem mainVideo{RightBar::MainVideoItem, nullptr};
    QString typedTitle;
    QStringList warnings;
    QList<int> tips;
    std::unique_ptr<DocsMgrWidget> page;
};

TEST_F(DocsPageTest, ClosingTheCurrentTabMovesToANeighbourOrHome)
{
    build(DocsMgrWidget::WhiteboardPage, Conference::DEMO_AT);
    QWidget* a = boards.announce(tid(1, 1), 0);
    QWidget* b = boards.announce(tid(1, 2), 0);
    boards.announce(tid(1, 3), 1); // another kind's board stays off this page
    ASSERT_EQ(page->tabs().size(), 2);

    // The last of several: the one before it is shown and reported.
    button(1)->click();
    EXPECT_EQ(page->currentPage(), b);
    EXPECT_EQ(sync.subTab, tid(1, 2));
    page->BtnClosed(button(1));
    ASSERT_EQ(page->tabs().size(), 1);
    EXPECT_EQ(page->currentPage(), a);
    EXPECT_TRUE(button(0)->isChecked());
    EXPECT_EQ(sync.subTab, tid(1, 1));

    // A refused close keeps the tab.
    boards.closeAnswer = false;
    page->BtnClosed(button(0));
    EXPECT_EQ(page->tabs().size(), 1);

    // The only tab: home is shown, checked and reported.
    boards.closeAnswer = true;
    page->BtnClosed(button(0));
    EXPECT_TRUE(page->tabs().isEmpty());
    EXPECT_EQ(page->currentPage(), &boards.home);
    EXPECT_TRUE(home()->isChecked());
    EXPECT_EQ(sync.subTab, page->getHomeSubPageId());
    // Home has a tab id of its own with owner -1: {-1, 3} here, as opposed to {-1, 2}, which is
    // reported as the main tab of the whiteboard page.
    EXPECT_EQ(page->getCurrentSubPageId(), tid(-1, 3));
}

TEST_F(DocsPageTest, ABoardDeletedElsewhereIsLeftWithoutReport)
{
    build(DocsMgrWidget::DocumentPage, Conference::DEMO_AT);
    boards.announce(tid(2, 1), 1);
    QWidget* second = boards.announce(tid(2, 2), 1);
    button(0)->click();
    // The click above has already reported, so the count is remembered and compared. Unlike
    // BtnClosed(), a deletion arriving from the controller moves the page without telling the
    // others.
    const int reports = sync.setTabCalls;
    emit boards.s_delBoard(tid(2, 1), 1);
    ASSERT_EQ(page->tabs().size(), 1);
    EXPECT_EQ(page->currentPage(), second);
    emit boards.s_delBoard(tid(2, 2), 1);
    EXPECT_EQ(page->currentPage(), &boards.home);
    EXPECT_TRUE(home()->isChecked());
    EXPECT_EQ(sync.setTabCalls, reports);
}

// The presenter's board can be told current before its creation reaches this member: the
// page shows it once it comes, but not when another page was shown in between.
TEST_F(DocsPageTest, ABoardToldCurrentBeforeItComesIsShownWhenItComes)
{
    build(DocsMgrWidget::WhiteboardPage, 0);
    sync.freeMode = false;
    page->setCurrentSubPage(tid(1, 1));
    EXPECT_EQ(page->currentPage(), &boards.home);
    boards.announce(tid(1, 5), 0);
    EXPECT_EQ(page->currentPage(), &boards.home) << "another board stays in the background";
    QWidget* told = boards.announce(tid(1, 1), 0);
    EXPECT_EQ(page->currentPage(), told);
    EXPECT_EQ(page->getCurrentSubPageId(), tid(1, 1));
    EXPECT_EQ(sync.setTabCalls, 0) << "following reports nothing";

    page->setCurrentSubPage(tid(1, 2));
    // Showing home must drop the remembered id (1, 2); otherwise that board's arrival would pull
    // the view away from home.
    page->setCurrentSubPage(page->getHomeSubPageId());
    boards.announce(tid(1, 2), 0);
    EXPECT_EQ(page->currentPage(), &boards.home) << "home was shown after it was told";
    page->setCurrentSubPage(tid(1, 3));
    // (1, 1) already has a tab and is shown at once, which must likewise drop the waiting (1, 3).
    page->setCurrentSubPage(tid(1, 1));
    boards.announce(tid(1, 3), 0);
    EXPECT_EQ(page->currentPage(), told) << "a shown board was chosen after it was told";
}

TEST_F(DocsPageTest, OwnNewBoardIsShownOnlyInFreeMode)
{
    build(DocsMgrWidget::WhiteboardPage, Conference::DEMO_AT);
    sync.freeMode = false;
    boards.announce(tid(1, 1), 0, true);
    EXPECT_EQ(page->currentPage(), &boards.home);
    EXPECT_FALSE(button(0)->isEnabled()) << "forced mode: the tabs follow the presenter";
    EXPECT_EQ(sync.setTabCalls, 0);

    sync.freeMode = true;
    QWidget* mine = boards.announce(tid(1, 2), 0, true);
    EXPECT_EQ(page->currentPage(), mine);
    EXPECT_EQ(sync.subTab, tid(1, 2));
    EXPECT_EQ(sync.mainTab, tid(-1, 2));
}

TEST_F(DocsPageTest, BoardsArrivingWhileHiddenCountOnTheBadge)
{
    build(DocsMgrWidget::WhiteboardPage, 0);
    boards.announce(tid(2, 1), 0);
    boards.announce(tid(2, 2), 0);
    EXPECT_EQ(page->newBoardCount(), 2);
    // The page has been hidden since build(). Showing it clears the count of 2, and a board
    // arriving while it is visible no longer adds to it.
    page->show();
    EXPECT_EQ(page->newBoardCount(), 0);
    boards.announce(tid(2, 3), 0);
    EXPECT_EQ(page->newBoardCount(), 0);
}

TEST_F(DocsPageTest, AnAttendeeLeavingThePresentersBoardStopsFollowing)
{
    build(DocsMgrWidget::WhiteboardPage, 0);
    boards.announce(tid(2, 1), 0);
    boards.announce(tid(2, 2), 0);
    // Plays a presenter who is on the whiteboard page with board (2, 1) open. The first click
    // matches that and changes nothing; the second goes to (2, 2), which turns following off once.
    sync.mainTab = tid(-1, 2);
    sync.subTab = tid(2, 1);
    button(0)->click();
    EXPECT_TRUE(ui.syncWithDemo.isEmpty()) << "the presenter's own board";
    button(1)->click();
    EXPECT_EQ(ui.syncWithDemo, QList<bool>{false});
    EXPECT_EQ(sync.setTabCalls, 0);
}

TEST_F(DocsPageTest, APresenterSharingTheScreenReportsNothing)
{
    build(DocsMgrWidget::WhiteboardPage, Conference::DEMO_AT);
    // A presenter's tab click is normally reported; the sharing flag, read through the services,
    // is what keeps the count at 0.
    sharing = true;
    boards.announce(tid(1, 1), 0);
    button(0)->click();
    EXPECT_EQ(sync.setTabCalls, 0);
}

TEST_F(DocsPageTest, RenameRefusals)
{
    build(DocsMgrWidget::WhiteboardPage, Conference::DEMO_AT);
    boards.announce(tid(1, 1), 0, false, "Plan");
    boards.usedTitles = {"Taken"};
    struct Case {
        QString typed;
        QString textAfter;
        int warningsAfter;
        int renamesAfter;
    };
    // The cases work on one tab in order and the counts are running totals, so the "Budget" row
    // still expects the one warning that "Taken" caused.
    const Case cases[] = {
        {QString(), "Plan", 0, 0},  // cancelled
        {"", "Plan", 0, 0},         // empty
        {"Plan", "Plan", 0, 0},     // unchanged
        {"Taken", "Plan", 1, 0},    // another board's title
        {"Budget", "Budget", 1, 1}, // renamed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        typedTitle = c.typed;
        pickForMenu(button(0));
        page->OnModifyTitle();
        EXPECT_EQ(button(0)->text(), c.textAfter);
        EXPECT_EQ(warnings.size(), c.warningsAfter);
        EXPECT_EQ(boards.renamed.size(), c.renamesAfter);
    }
    EXPECT_EQ(warnings.first(), "Same name is not allowed");
    EXPECT_EQ(boards.renamed.first().second, "Budget");
    emit boards.s_titleChanged(tid(1, 1), "From elsewhere", 0);
    EXPECT_EQ(button(0)->text(), "From elsewhere");
}

TEST_F(DocsPageTest, FullScreenTipOnlyForAPresenterShowingADocument)
{
    struct Case {
        int kind;
        Ice::Byte actor;
        bool onBoard;
        bool tip;
    };
    // The first row meets the three conditions; each later row breaks one of them: home instead of
    // a board, an attendee's role, or a whiteboard page.
    const Case cases[] = {
        {DocsMgrWidget::DocumentPage, Conference::DEMO_AT, true, true},
        {DocsMgrWidget::DocumentPage, Conference::DEMO_AT, false, false},
        {DocsMgrWidget::DocumentPage, 0, true, false},
        {DocsMgrWidget::WhiteboardPage, Conference::DEMO_AT, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.actor);
        tips.clear();
        build(c.kind, c.actor);
        page->show();
        // The page kind doubles as the board kind, so the board lands on the page just built and
        // button(0) exists.
        boards.announce(tid(2, 7), c.kind);
        if (c.onBoard)
            button(0)->click();
        else
            home()->click();
        EXPECT_EQ(tips.contains(42), c.tip);
    }
}

TEST_F(DocsPageTest, FullScreenFloatsTheMainVideoWhenItHasSomethingToShow)
{
    // The window the board fills while in full screen.
    QNoNCDialog host(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    QFullScreen::instance()->setHost(&host);
    for (const bool floats : {false, true}) {
        SCOPED_TRACE(floats ? "a shown video in the focus window" : "nothing to show");
        build(DocsMgrWidget::DocumentPage, Conference::DEMO_AT);
        videoFloats = floats;
        sync.fullScreen.clear();
        page->setFullScreen(true);
        EXPECT_TRUE(page->isFullScreen());
        EXPECT_EQ(mainVideo.isFloating(), floats);
        page->setFullScreen(false);
        EXPECT_FALSE(page->isFullScreen());
        EXPECT_FALSE(mainVideo.isFloating()) << "the float closes with the full screen";
        EXPECT_EQ(sync.fullScreen, QList<bool>({true, false})) << "a presenter reports both";
        // Destroys the page while the full-screen host is still set, and before the next round
        // builds another one.
        page.reset();
    }
    // The host is a local of this test while the full-screen object is shared, so its pointer must
    // not be left behind.
    QFullScreen::instance()->setHost(nullptr);
}

TEST_F(DocsPageTest, RoleChangesWithoutTabsLeaveHomeAlone)
{
    build(DocsMgrWidget::WhiteboardPage, 0);
    sync.freeMode = false;
    ASSERT_TRUE(home()->isEnabled());
    page->ss_actorChanged(1, 0, 1);
    page->ss_setSyncMode(Conference::SYNCMODE(2), 1);
    EXPECT_TRUE(home()->isEnabled());
    // With free mode off, the first tab is what disables home: the two notices above changed
    // nothing because there were no tabs to hold back.
    boards.announce(tid(2, 1), 0);
    EXPECT_FALSE(home()->isEnabled());
}

TEST_F(DocsPageTest, NewButtonFollowsItsAction)
{
    build(DocsMgrWidget::DocumentPage, 0);
    QAction* action = ActionMgr::instance().getAction(47);
    ASSERT_NE(action, nullptr);
    auto* newButton = page->findChild<QToolButton*>("Oid_DocAddBtn");
    ASSERT_NE(newButton, nullptr);
    action->setEnabled(false);
    EXPECT_FALSE(newButton->isEnabled());
    // Both directions are checked, which makes the button's initial state irrelevant. The action
    // is shared with other tests, so it is left enabled.
    action->setEnabled(true);
    EXPECT_TRUE(newButton->isEnabled());
    EXPECT_EQ(newButton->toolTip(), action->toolTip());
}

} // namespace
