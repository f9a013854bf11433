// A board's page view as its member meets it, in a meeting of stand-in modules: a board
// closed while several of its elements are selected.
#include "BoardMeeting.h"
#include "docconv/pages/DocDisplayMgr.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/whiteboard/ui/canvas/KScrollContainterWidget.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace C = Conference;

namespace {

constexpr unsigned char kViewerPresents = C::DEMO_AT | C::HOST_AT;

C::WhiteBoardDescribe viewedDocument(short index, int pages, int height = 720)
{
    C::WhiteBoardDescribe d{};
    d.tid = {2, index};
    d.type = C::WBBOARD_TYPE(1);
    d.name = "plan";
    d.width = 1280;
    d.height = height;
    d.pageCount = pages;
    d.scale = C::WBS_STEP1;
    d.allAllow = true;
    return d;
}

// Bob's hollow rectangle at (x, 50).
C::ElementData bobsRectangle(short serial, int x)
{
    WbElementPaintInfo info;
    info.kind = WB_EK_HOLLOW_RECT;
    info.rect = QRectF(0, 0, 60, 40);
    info.pen = QPen(Qt::red, 2);
    C::ElementData e{};
    e.id.termId = 2;
    e.id.serial = serial;
    e.x = x;
    e.y = 50;
    e.zValue = serial;
    writeElementPaintInfo(info, e.paintInfo);
    return e;
}

class BoardViewsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        meeting.reset(kViewerPresents, {boardsvc::kRightCreateBoards}, C::SYNC_MODE_SYNC);
        boards = std::make_unique<KBoardController>();
        boards->setBoardFolder(dir.path());
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boards.reset();
    }

    BoardMeeting& meeting = boardMeeting();
    QTemporaryDir dir;
    std::unique_ptr<KBoardController> boards;
};

TEST_F(BoardViewsTest, ABoardClosedWithSeveralElementsSelectedGoesQuietly)
{
    struct Case {
        const char* name;
        bool byBob;
    };
    const Case cases[] = {{"closed here", false}, {"closed by Bob", true}};
    short index = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const C::TabID tid{2, ++index};
        C::WhiteBoardDescribe d = viewedDocument(index, 1);
        d.type = C::WBBOARD_TYPE(0);
        meeting.board.s_create(d, 2);
        QPointer<KBoard> board = boards->board(tid);
        ASSERT_FALSE(board.isNull());
        for (short serial = 1; serial <= 3; ++serial)
            meeting.board.s_addElement(tid, 0, bobsRectangle(serial, 100 * serial), 2);
        KPaintBoardScene* page = board->pageScene(0);
        page->selectAllItems(true);
        ASSERT_EQ(page->selectedItems().size(), 3);
        if (c.byBob)
            meeting.board.s_close(tid, 2);
        else
            ASSERT_TRUE(boards->closeBoard(tid, false));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(board.isNull());
    }
}

} // namespace
