// What a board takes from the server and the other members across its pages, in a meeting
// of stand-in modules: elements and paint bytes within the board's budget (answers, news,
// changes), texts cut at their bound, and boards from the network counted in the
// meeting's bound of boards.
#include "BoardMeeting.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/WbElementBounds.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace C = Conference;

namespace {

C::WhiteBoardDescribe bobsBoard(short index, int pages, int type = 0)
{
    return boardDescribe(2, index, "plan " + std::to_string(index), type, pages);
}

C::ElementData bobsElement(short termId, short serial, const WbElementPaintInfo& info)
{
    C::ElementData e{};
    e.id.termId = termId;
    e.id.serial = serial;
    e.x = serial % 1000;
    e.y = 50;
    e.zValue = serial;
    e.textWidth = 400;
    writeElementPaintInfo(info, e.paintInfo);
    return e;
}

C::ElementData rectangle(short termId, short serial)
{
    WbElementPaintInfo info;
    info.kind = WB_EK_HOLLOW_RECT;
    info.rect = QRectF(0, 0, 60, 40);
    info.pen = QPen(Qt::red, 2);
    return bobsElement(termId, serial, info);
}

C::ElementData text(short serial, int chars)
{
    WbElementPaintInfo info;
    info.kind = WB_EK_TEXT;
    info.font = QFont("Arial", 12);
    info.textColor = Qt::black;
    QString words;
    while (words.size() < chars)
        words += QStringLiteral("budget ");
    info.text = words.left(chars);
    return bobsElement(3, serial, info);
}

C::PageData pageOf(int page, const C::ElementSeq& elements)
{
    C::PageData data{};
    data.iPage = page;
    data.bakImgType = C::WB_BAKIMG_NONE;
    data.esData = elements;
    return data;
}

class BoardBudgetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        meeting.reset(C::DEMO_AT | C::HOST_AT, {boardsvc::kRightCreateBoards}, C::SYNC_MODE_SYNC);
        boards = std::make_unique<KBoardController>();
        boards->setBoardFolder(dir.path());
    }
    void TearDown() override
    {
        boards.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    KBoard* created(const C::WhiteBoardDescribe& d)
    {
        meeting.board.s_create(d, 2);
        return boards->board(d.tid);
    }

    TempProgramDir program;
    LogCapture log{program.path()};
    BoardMeeting& meeting = boardMeeting();
    QTemporaryDir dir;
    std::unique_ptr<KBoardController> boards;
};

// Five pages offered 2,000 rectangles each: the pages fill in the answer's order up to the
// board's budget, the rest is dropped with one line per page; news past it is dropped too,
// and taken again once an element went.
TEST_F(BoardBudgetTest, APagesElementsCountInTheBoardsBudget)
{
    const C::WhiteBoardDescribe d = bobsBoard(40, 5);
    KBoard* board = created(d);
    ASSERT_NE(board, nullptr);
    const int perPage = KPaintBoardScene::kPeerElementLimit;
    C::PageToDatas answer;
    for (int page = 0; page < 5; ++page) {
        C::ElementSeq elements;
        for (int i = 1; i <= perPage; ++i)
            elements.push_back(rectangle(short(2 + page), short(i)));
        answer[page] = pageOf(page, elements);
    }
    meeting.board.s_queryElementByIDs(d.tid, answer);
    const int budget = KBoard::kBoardElementLimit;
    EXPECT_EQ(board->peerUsage().elements, budget);
    int full = 0;
    for (int page = 0; page < 5; ++page)
        full += board->pageScene(page)->elementCount() == perPage ? 1 : 0;
    EXPECT_EQ(full, budget / perPage);
    EXPECT_EQ(board->pageScene(budget / perPage)->elementCount(), budget % perPage);
    EXPECT_EQ(
        log.count(QString("board 2-40 page 4 dropped %1 elements of the board's answer past the board's "
                          "budget of %2 elements")
                      .arg(perPage)
                      .arg(budget)),
        1);

    meeting.board.s_addElement(d.tid, 4, rectangle(9, 1), 2);
    meeting.board.s_addElement(d.tid, 4, rectangle(9, 2), 2);
    EXPECT_EQ(board->pageScene(4)->elementCount(), 0);
    EXPECT_EQ(log.count(QString("board 2-40 holds %1 elements and").arg(budget)), 1) << "once a run of drops";
    meeting.board.s_delElement(d.tid, 0, C::ElementIDSeq{rectangle(2, 1).id}, 2);
    meeting.board.s_addElement(d.tid, 4, rectangle(9, 3), 2);
    EXPECT_EQ(board->pageScene(4)->elementCount(), 1);
    EXPECT_EQ(board->peerUsage().elements, budget);
}

// A hundred texts of 100,000 characters: each is cut at the text bound (and logged), and
// the board takes them while their records fit its paint bytes; a change that would grow
// an element past them is refused, one that shrinks it is taken.
TEST_F(BoardBudgetTest, TextsAreCutAndTheirBytesCountInTheBoardsBudget)
{
    const C::WhiteBoardDescribe d = bobsBoard(41, 2);
    KBoard* board = created(d);
    ASSERT_NE(board, nullptr);
    C::ElementSeq texts;
    for (short i = 1; i <= 100; ++i)
        texts.push_back(text(i, 100000));
    const qint64 record = qint64(texts.front().paintInfo.size());
    ASSERT_GT(record, 200000);
    meeting.board.s_queryElementByIDs(d.tid, C::PageToDatas{{0, pageOf(0, texts)}});
    KPaintBoardScene* page = board->pageScene(0);
    EXPECT_EQ(page->elementCount(), int(KBoard::kBoardPaintBytes / record));
    EXPECT_LE(board->peerUsage().bytes, KBoard::kBoardPaintBytes);
    auto* first = dynamic_cast<KTextItem*>(page->findItem(texts.front().id));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->toPlainText().size(), wbbounds::kMaxTextChars);
    EXPECT_EQ(log.count("board 2-41 page 0 element 3-1: a text of 100000 characters cut at 10000"), 1);

    // A small text grown to a large one: refused while the bytes are spent.
    const C::ElementData small = text(500, 20);
    meeting.board.s_queryElementByIDs(d.tid, C::PageToDatas{{1, pageOf(1, {small})}});
    ASSERT_NE(board->pageScene(1)->findItem(small.id), nullptr);
    C::ElementData grown = text(500, 100000);
    meeting.board.s_modifyElement(d.tid, 1, grown, 3);
    EXPECT_EQ(dynamic_cast<KTextItem*>(board->pageScene(1)->findItem(small.id))->toPlainText().size(), 20);
    EXPECT_EQ(log.count("board 2-41 page 1 element 3-500 not changed"), 1);
    C::ElementData shrunk = text(1, 30);
    meeting.board.s_modifyElement(d.tid, 0, shrunk, 3);
    EXPECT_EQ(first->toPlainText().size(), 30);
    EXPECT_EQ(page->elementBytes() + board->pageScene(1)->elementBytes(), board->peerUsage().bytes);
}

// Boards announced by the server, or listed at a login, count in the meeting's bound of
// boards of their kind: past it they are not shown (logged), and the member's own "New"
// finds the bound reached.
TEST_F(BoardBudgetTest, BoardsFromTheNetworkCountInTheMeetingsBound)
{
    const int bound = KBoardController::kMaxBoardsPerKind;
    for (short i = 1; i <= bound + 2; ++i)
        meeting.board.s_create(bobsBoard(i, 1), 2);
    EXPECT_EQ(boards->boards().size(), bound);
    EXPECT_EQ(boards->board(bobsBoard(short(bound + 1), 1).tid), nullptr);
    EXPECT_EQ(log.count(QString("board 2-%1 not shown: the meeting holds %2 whiteboards, the most it takes")
                            .arg(bound + 1)
                            .arg(bound)),
              1);
    EXPECT_FALSE(boards->canAddBoard(0));
    EXPECT_TRUE(boards->canAddBoard(1)) << "documents count apart";

    // A login lists other boards: those gone leave first, then the listed ones count.
    C::WhiteBoardDescribeSeq listed;
    for (short i = 100; i < 100 + bound + 5; ++i)
        listed.push_back(bobsBoard(i, 1));
    listed.push_back(bobsBoard(300, 1, 1));
    meeting.board.s_initAllBoardList(listed);
    EXPECT_EQ(boards->boards().size(), bound + 1);
    EXPECT_NE(boards->board(bobsBoard(short(100 + bound - 1), 1).tid), nullptr);
    EXPECT_EQ(boards->board(bobsBoard(short(100 + bound), 1).tid), nullptr);
    EXPECT_NE(boards->board(bobsBoard(300, 1, 1).tid), nullptr);
}

} // namespace
