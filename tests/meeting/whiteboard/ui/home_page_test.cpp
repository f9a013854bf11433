// The whiteboard home page: one tile per whiteboard (documents get none), titles that
// follow renames, clicks that ask for the board, and tiles kept centred in rows.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/FlowLayout.h"
#include "meeting/whiteboard/ui/KWbHomeWidget.h"

#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

Conference::TabID tab(short owner, short index)
{
    Conference::TabID id{};
    id.ownerID = owner;
    id.index = index;
    return id;
}

class HomePage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }

    // The page is new for every test, so the positions used below count only the tiles that test
    // has added.
    KWbHomeWidget home{nullptr};
    QWidget boardA;
    QWidget boardB;
};

TEST_F(HomePage, WhiteboardsGetTilesThatFollowTheirTitlesAndDocumentsNone)
{
    EXPECT_EQ(home.tileSize(), QSize(254, 174));
    home.ss_newBoard(BoardInfo{tab(1, 1), 0, &boardA, "Ann-Whitboard1"}, true, 0);
    home.ss_newBoard(BoardInfo{tab(2, 1), 1, &boardB, "Report"}, false, 1);
    // Shares its widget pointer with the document above but is kind 0, so it gets a tile and
    // becomes position 1, right after the first whiteboard.
    home.ss_newBoard(BoardInfo{tab(2, 2), 0, &boardB, "Bob-Whitboard1"}, false, 0);
    ASSERT_EQ(home.tileCount(), 2);
    EXPECT_EQ(home.tileTitle(0), "Ann-Whitboard1");

    home.ss_titleChanged(tab(1, 1), "plan", 0);
    // Same id but kind 1: it comes after the valid rename so that a wrongly accepted title would
    // replace "plan" and be seen.
    home.ss_titleChanged(tab(1, 1), "not a document", 1);
    EXPECT_EQ(home.tileTitle(0), "plan");

    // Both halves of the id must match.
    home.ss_delBoard(tab(1, 2), 0);
    // A matching id is not enough either; kind 1 leaves the whiteboard's tile in place.
    home.ss_delBoard(tab(1, 1), 1);
    EXPECT_EQ(home.tileCount(), 2);
    // Takes the id alone, without a kind, and removes the tile directly; the remaining one moves
    // to position 0.
    home.removeBoardTile(tab(1, 1));
    ASSERT_EQ(home.tileCount(), 1);
    EXPECT_EQ(home.tileTitle(0), "Bob-Whitboard1");
}

TEST_F(HomePage, ATileClickAsksForItsBoardAndDisabledTilesStayDisabled)
{
    home.ss_newBoard(BoardInfo{tab(1, 1), 0, &boardA, "one"}, true, 0);
    home.setBoardsEnabled(false);
    // Joins while tiles are disabled and must come up disabled too.
    home.ss_newBoard(BoardInfo{tab(3, 4), 0, &boardB, "two"}, false, 0);
    const QList<QToolButton*> tiles = home.widget()->findChildren<QToolButton*>("Oid_ThumViewBtn");
    ASSERT_EQ(tiles.size(), 2);
    for (QToolButton* tile : tiles)
        EXPECT_FALSE(tile->isEnabled());
    home.setBoardsEnabled(true);
    QSignalSpy asked(&home, &KWbHomeWidget::s_setCurrentTab);
    tiles.at(1)->click();
    ASSERT_EQ(asked.size(), 1);
    const auto id = asked.at(0).at(0).value<Conference::TabID>();
    EXPECT_EQ(id.ownerID, 3);
    EXPECT_EQ(id.index, 4);
    EXPECT_EQ(asked.at(0).at(1).toInt(), 0);
}

TEST_F(HomePage, TilesStayCentredInTheirRows)
{
    // 1000 pixels hold three 254-pixel tiles with 40 between: 118 left, split on both sides.
    home.resize(1000, 600);
    home.show();
    // The ids run from index 1 to 4 over one shared widget; the titles "0" to "3" follow the order
    // of adding.
    for (int i = 0; i < 4; ++i)
        home.ss_newBoard(BoardInfo{tab(1, short(i + 1)), 0, &boardA, QString::number(i)}, true, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(home.widget()->width(), 1000);
    // Each tile is counted with one gap: 3 * (254 + 40) = 882, leaving 118, or 59 a side.
    const QMargins m = home.flowLayout()->contentsMargins();
    EXPECT_EQ(m.left(), 59);
    EXPECT_EQ(m.right(), 59);
    EXPECT_EQ(m.top(), 40);
    // The first tile (create) and three boards fill the first row; the fourth board wraps.
    const QList<QToolButton*> tiles = home.widget()->findChildren<QToolButton*>("Oid_ThumViewBtn");
    // The create tile does not carry this object name, so the list holds the four boards alone and
    // at(0) is the second tile on the page.
    ASSERT_EQ(tiles.size(), 4);
    EXPECT_EQ(tiles.at(0)->y(), 40);
    EXPECT_EQ(tiles.at(0)->x(), 59 + 254 + 40);
    // With the create tile in the first place, boards 0 and 1 complete the row of three, and board
    // 2 starts the next row at the left margin.
    EXPECT_GT(tiles.at(2)->y(), 40);
    EXPECT_EQ(tiles.at(2)->x(), 59);
}

TEST(FlowLayout, WrapsAtTheRightMarginAndReportsItsHeight)
{
    QWidget host;
    // The arguments are the margin, the gap between columns and the gap between rows.
    auto* flow = new FlowLayout(&host, 10, 5, 7);
    for (int i = 0; i < 5; ++i) {
        auto* w = new QWidget(&host);
        w->setFixedSize(100, 50);
        flow->addWidget(w);
    }
    // 10 + 100 + 5 + 100 + 5 + 100 + 10 = 330: three per row, then two.
    flow->setGeometry(QRect(0, 0, 330, 400));
    const QList<QWidget*> items = host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(items.at(2)->geometry(), QRect(220, 10, 100, 50));
    // The fourth item opens the second row: 10 + 50 + 7 = 67 down.
    EXPECT_EQ(items.at(3)->geometry(), QRect(10, 67, 100, 50));
    EXPECT_EQ(flow->heightForWidth(330), 10 + 50 + 7 + 50 + 10);
    // One pixel less and the third item, which ends at 320, passes the right limit of 319. Two fit
    // per row, so five items need three rows: 184 high instead of 127.
    EXPECT_EQ(flow->heightForWidth(329), 10 + 3 * 50 + 2 * 7 + 10);
}

} // namespace
