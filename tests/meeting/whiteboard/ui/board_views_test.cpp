// A board's page view as its member meets it, in a meeting of stand-in modules: the
// corner "Page down" button and the menu's page entries of a document board, the
// page-turn bar offered at the ends of a page, the page painted again at each animation
// step, the whiteboard home page's import button, a board closed while several of its
// elements are selected or while the eraser's question is open, Bob's element shown once however often it
// reaches the page, a page that takes no more elements from the server than its bound, marking taken away
// while this member draws or moves an element, and the help pop-up on
// the presenter's marker.
#include "BoardMeeting.h"
#include "canvas/CanvasTestSupport.h"
#include "docconv/pages/DocDisplayMgr.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KHotspotItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/whiteboard/ui/canvas/KScrollContainterWidget.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>

namespace C = Conference;

namespace {

constexpr unsigned char kViewerPresents = C::DEMO_AT | C::HOST_AT;

C::WhiteBoardDescribe viewedDocument(short index, int pages, int height = 720)
{
    C::WhiteBoardDescribe d = boardDescribe(2, index, "plan", 1, pages);
    d.height = height;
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

// Counts the paint events of a widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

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

    // Bob's document as this member's window shows it.
    KBoard* shownDocument(const C::WhiteBoardDescribe& d)
    {
        meeting.board.s_create(d, 2);
        KBoard* board = boards->board(d.tid);
        if (!board)
            return nullptr;
        board->resize(900, 600);
        board->show();
        board->showThumbView(false, false);
        QCoreApplication::processEvents();
        meeting.board.requests.clear();
        return board;
    }

    BoardMeeting& meeting = boardMeeting();
    QTemporaryDir dir;
    std::unique_ptr<KBoardController> boards;
};

TEST_F(BoardViewsTest, TheCornerButtonAndTheMenuTurnADocumentsPages)
{
    KBoard* board = shownDocument(viewedDocument(5, 3));
    ASSERT_NE(board, nullptr);
    QToolButton* corner = board->container()->pageDownButton();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->toolTip(), "Page down (shortcut key PageDown)");
    corner->click();
    EXPECT_EQ(board->currentPageIndex(), 1);
    EXPECT_EQ(meeting.board.requests, QStringList{"setCurrentPage 2-5 1 0 1"});

    // The board's menu offers the page entries of a document, enabled as far as pages go.
    const KBoardEditToolBar::Form& f = board->editToolBar()->form;
    const QList<QAction*> entries = board->contextMenu()->actions();
    EXPECT_TRUE(entries.contains(f.wb_pageUpAt));
    EXPECT_TRUE(entries.contains(f.wb_pageDownAt));
    EXPECT_TRUE(entries.contains(f.wb_picSaveAs));
    f.wb_pageDownAt->trigger();
    EXPECT_EQ(board->currentPageIndex(), 2);
    EXPECT_FALSE(corner->isEnabled()) << "the last page has no next";
    EXPECT_FALSE(f.wb_pageDownAt->isEnabled());
    f.wb_pageUpAt->trigger();
    EXPECT_EQ(board->currentPageIndex(), 1);
    EXPECT_TRUE(corner->isEnabled());

    // A whiteboard has one page: no corner button, no page entries.
    boards->ss_createWbboardFromUi();
    KBoard* whiteboard = qobject_cast<KBoard*>(boards->boards().last().board);
    ASSERT_NE(whiteboard, nullptr);
    EXPECT_EQ(whiteboard->container()->pageDownButton(), nullptr);
    EXPECT_FALSE(
        whiteboard->contextMenu()->actions().contains(whiteboard->editToolBar()->form.wb_pageDownAt));
}

TEST_F(BoardViewsTest, ThePageTurnBarShowsAtThePagesEndsOnlyWhereThereIsAWayOn)
{
    // Pages taller than the view scroll; page 0 has a next page but no previous one.
    KBoard* board = shownDocument(viewedDocument(6, 2, 2000));
    ASSERT_NE(board, nullptr);
    QScrollBar* bar = board->container()->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    KTurnPageItem* next = boards->turnPageItem(2);
    KTurnPageItem* previous = boards->turnPageItem(1);
    KPaintBoardScene* page = board->pageScene(0);

    bar->setValue(bar->maximum());
    ASSERT_EQ(next->scene(), page);
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(next->nextButton()->isEnabled());
    EXPECT_FALSE(next->previousButton()->isEnabled());
    const QPointF atEnd = next->pos();

    // Scrolling on moves the bar with the view.
    bar->setValue(bar->maximum() / 2);
    EXPECT_TRUE(next->isVisible());
    EXPECT_LT(next->pos().y(), atEnd.y());

    // Back at the top there is no previous page: no bar there.
    bar->setValue(bar->minimum());
    EXPECT_NE(previous->scene(), page);

    // The next page's bar offers the way back and names pages, not steps.
    board->container()->pageDownButton()->click();
    ASSERT_EQ(board->currentPageIndex(), 1);
    QScrollBar* again = board->container()->scrollArea()->verticalScrollBar();
    again->setValue(again->maximum() / 2);
    again->setValue(again->minimum());
    ASSERT_EQ(previous->scene(), board->pageScene(1));
    EXPECT_TRUE(previous->isVisible());
    EXPECT_TRUE(previous->previousButton()->isEnabled());
}

TEST_F(BoardViewsTest, AnAnimationStepPaintsThePageAgain)
{
    KBoard* board = shownDocument(viewedDocument(7, 2));
    ASSERT_NE(board, nullptr);
    PaintCounter counter(board->boardView()->viewport());
    QCoreApplication::processEvents();
    counter.paints = 0;
    QCoreApplication::processEvents();
    ASSERT_EQ(counter.paints, 0) << "a page at rest is not painted";
    emit board->displayMgr()->s_PptAnimUpdate();
    EXPECT_TRUE(waitUntil([&] { return counter.paints > 0; }, 2000));
}

TEST_F(BoardViewsTest, TheWhiteboardHomePagesImportButtonOpensABoardFile)
{
    QWidget* home = boards->homeWidget(false);
    QToolButton* import = home->findChild<QToolButton*>("WBThumImportBtn");
    ASSERT_NE(import, nullptr);
    ASSERT_NE(home->findChild<QToolButton*>("WBThumNewBtn"), nullptr);
    QAction* action = ActionMgr::instance().getAction(boardsvc::kActionImportWhiteboard);
    // The button follows its action: its text, and whether the member may import now.
    EXPECT_EQ(import->text(), action->text());
    action->setEnabled(false);
    EXPECT_FALSE(import->isEnabled());
    action->setEnabled(true);
    ASSERT_TRUE(import->isEnabled());

    QString asked;
    QTimer::singleShot(0, [&] {
        waitUntil(
            [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return false;
                asked = dialog->windowTitle();
                dialog->reject();
                return true;
            },
            10000);
    });
    import->click();
    EXPECT_EQ(asked, "Import a whiteboard file");
    EXPECT_TRUE(boards->boards().isEmpty());
}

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

// The eraser's question on a large selection runs its own event loop, in which Bob closes
// the board, or the board controller goes with all its boards: the board and its view stay
// until the question returned, for the view's own handling of the release still runs on
// them, and nothing is deleted on the closed board.
TEST_F(BoardViewsTest, ABoardClosedWhileTheEraserAsksOutlivesTheQuestion)
{
    for (const bool controllerGoes : {false, true}) {
        for (const int answer : {int(ZTMsgBox::Yes), int(ZTMsgBox::Cancel)}) {
            SCOPED_TRACE(std::string(controllerGoes ? "the controller goes" : "Bob closes") + ", answer " +
                         std::to_string(answer));
            if (!boards) {
                boards = std::make_unique<KBoardController>();
                boards->setBoardFolder(dir.path());
            }
            C::WhiteBoardDescribe d = viewedDocument(short(40 + answer % 7), 1);
            d.type = C::WBBOARD_TYPE(0);
            KBoard* shown = shownDocument(d);
            ASSERT_NE(shown, nullptr);
            QPointer<KBoard> board(shown);
            KPaintBoardScene* page = board->pageScene(0);
            for (short serial = 1; serial <= KPaintBoardScene::kDeleteConfirmation + 10; ++serial)
                meeting.board.s_addElement(d.tid, 0, bobsRectangle(serial, 10 * serial), 2);
            page->selectAllItems(true);
            board->paintToolBar()->form.tb_erase->click();
            QWidget* viewport = board->boardView()->viewport();
            const QPoint on = board->boardView()->mapFromScene(QPointF(40, 70));
            // Qt's own view code, which the sanitizers do not see into, still runs on the
            // view once the question returned: the view must not go before the click is
            // handled.
            bool clicking = false, goneMidClick = false;
            QObject::connect(board->boardView(), &QObject::destroyed, [&] { goneMidClick = clicking; });

            bool asked = false;
            auto* timer = new QTimer;
            timer->setInterval(5);
            QObject::connect(timer, &QTimer::timeout, [&, timer] {
                auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible())
                    return;
                timer->stop();
                timer->deleteLater();
                asked = box->messageLabel()->text() == "delete items will not restore, continue?";
                if (controllerGoes)
                    boards.reset();
                else
                    meeting.board.s_close(d.tid, 2);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                box->button(answer)->click();
            });
            timer->start();
            meeting.board.requests.clear();
            clicking = true;
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, on);
            clicking = false;
            EXPECT_TRUE(asked);
            EXPECT_FALSE(goneMidClick) << "the view went while its own code handled the click";
            EXPECT_TRUE(meeting.board.sent("delElement").isEmpty());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(board.isNull());
            if (boards) {
                EXPECT_EQ(boards->board(d.tid), nullptr);
            }
        }
    }
}

// The picture dialog runs its own event loop, in which Bob may close the board: the board
// is deleted there, and the chosen file is then put nowhere.
TEST_F(BoardViewsTest, ABoardClosedWhileItsPictureDialogIsOpenTakesNoPicture)
{
    const C::TabID tid{2, 31};
    C::WhiteBoardDescribe d = viewedDocument(31, 1);
    d.type = C::WBBOARD_TYPE(0);
    meeting.board.s_create(d, 2);
    QPointer<KBoard> board = boards->board(tid);
    ASSERT_FALSE(board.isNull());
    QToolButton* addPicture = board->paintToolBar()->form.tb_addPic;
    ASSERT_NE(addPicture, nullptr);
    QTemporaryDir dir;
    const QString picture = dir.filePath("dot.png");
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(picture));

    bool asked = false;
    QTimer::singleShot(0, [&] {
        waitUntil(
            [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return false;
                asked = true;
                meeting.board.s_close(tid, 2);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                dialog->selectFile(picture);
                static_cast<QDialog*>(dialog)->accept();
                return true;
            },
            10000);
    });
    addPicture->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(board.isNull());
    EXPECT_EQ(boards->board(tid), nullptr);
}

// Bob's element reaches the page in the board's query answer and again in the news of
// its adding (or that news comes twice): the page shows it once, and Bob's delete takes
// it off.
TEST_F(BoardViewsTest, BobsElementIsShownOnceHoweverOftenItArrives)
{
    C::WhiteBoardDescribe d = viewedDocument(30, 1);
    d.type = C::WBBOARD_TYPE(0);
    const C::TabID tid = d.tid;
    meeting.board.s_create(d, 2);
    KBoard* board = boards->board(tid);
    ASSERT_NE(board, nullptr);
    KPaintBoardScene* page = board->pageScene(0);
    const C::ElementData rect = bobsRectangle(12, 100);
    const auto copies = [&] {
        int n = 0;
        for (QGraphicsItem* item : page->items())
            n += !item->parentItem() && item->data(WB_DATA_TERMID).toInt() == 2 &&
                         item->data(WB_DATA_SERIAL).toInt() == 12
                     ? 1
                     : 0;
        return n;
    };
    C::PageData data{};
    data.iPage = 0;
    data.bakImgType = C::WB_BAKIMG_NONE;
    data.esData.push_back(rect);
    meeting.board.s_queryElementByIDs(tid, C::PageToDatas{{0, data}});
    EXPECT_EQ(copies(), 1);
    meeting.board.s_addElement(tid, 0, rect, 2);
    EXPECT_EQ(copies(), 1);
    meeting.board.s_addElement(tid, 0, rect, 2);
    EXPECT_EQ(copies(), 1);
    meeting.board.s_delElement(tid, 0, C::ElementIDSeq{rect.id}, 2);
    EXPECT_EQ(copies(), 0);
}

// A server that offers a page more elements than any page holds: the page takes the first
// of them up to its bound, from the board's answer and from the news of added elements
// alike, and takes one more once Bob deleted one.
TEST_F(BoardViewsTest, APageTakesNoMoreElementsThanItsBoundFromTheServer)
{
    C::WhiteBoardDescribe d = viewedDocument(32, 1);
    d.type = C::WBBOARD_TYPE(0);
    const C::TabID tid = d.tid;
    meeting.board.s_create(d, 2);
    KBoard* board = boards->board(tid);
    ASSERT_NE(board, nullptr);
    KPaintBoardScene* page = board->pageScene(0);
    const int bound = KPaintBoardScene::kPeerElementLimit;
    C::PageData data{};
    data.iPage = 0;
    data.bakImgType = C::WB_BAKIMG_NONE;
    for (int serial = 1; serial <= bound + 10; ++serial)
        data.esData.push_back(bobsRectangle(short(serial), serial % 1000));
    // The answer names its first element twice.
    data.esData.insert(data.esData.begin() + 1, bobsRectangle(1, 5));
    meeting.board.s_queryElementByIDs(tid, C::PageToDatas{{0, data}});
    EXPECT_EQ(page->elementCount(), bound);
    EXPECT_NE(page->findItem(bobsRectangle(short(bound), 0).id), nullptr);
    EXPECT_EQ(page->findItem(bobsRectangle(short(bound + 1), 0).id), nullptr);

    meeting.board.s_addElement(tid, 0, bobsRectangle(short(bound + 20), 100), 2);
    EXPECT_EQ(page->findItem(bobsRectangle(short(bound + 20), 0).id), nullptr);
    meeting.board.s_delElement(tid, 0, C::ElementIDSeq{bobsRectangle(1, 0).id}, 2);
    EXPECT_EQ(page->elementCount(), bound - 1);
    meeting.board.s_addElement(tid, 0, bobsRectangle(short(bound + 20), 100), 2);
    EXPECT_NE(page->findItem(bobsRectangle(short(bound + 20), 0).id), nullptr);
    EXPECT_EQ(page->elementCount(), bound);
}

// Bob forbids marking on his whiteboard while this member, an attendee, is at work on it:
// a stroke still being drawn goes without ever reaching the others, and an element being
// moved is asked of the server again, whose version puts it back.
TEST_F(BoardViewsTest, MarkingTakenAwayMidWorkDropsTheStrokeAndRestoresTheElement)
{
    meeting.reset(0, {}, C::SYNC_MODE_SYNC);
    C::WhiteBoardDescribe d = viewedDocument(31, 1);
    d.type = C::WBBOARD_TYPE(0);
    const C::TabID tid = d.tid;
    KBoard* board = shownDocument(d);
    ASSERT_NE(board, nullptr);
    KPaintBoardScene* page = board->pageScene(0);
    meeting.board.s_addElement(tid, 0, bobsRectangle(12, 100), 2);
    QGraphicsItem* rect = page->findItem(bobsRectangle(12, 100).id);
    ASSERT_NE(rect, nullptr);
    const auto strokes = [&] {
        int n = 0;
        for (QGraphicsItem* item : page->items())
            n += item->data(WB_DATA_KIND).toInt() == WB_EK_PENCIL ? 1 : 0;
        return n;
    };

    // Pressed and moved with the pencil, not released.
    board->paintToolBar()->form.tb_handPen->click();
    canvastest::sendMouse(*page, QEvent::GraphicsSceneMousePress, QPointF(400, 300), QPointF(400, 300));
    canvastest::sendMouse(*page, QEvent::GraphicsSceneMouseMove, QPointF(450, 320), QPointF(400, 300));
    ASSERT_EQ(strokes(), 1);
    meeting.board.s_setMarkTerms(tid, false, {});
    EXPECT_EQ(strokes(), 0);
    EXPECT_TRUE(meeting.board.sent("addElement").isEmpty());
    EXPECT_TRUE(meeting.board.sent("queryPageElementByIDs").isEmpty());
    EXPECT_NE(page->findItem(bobsRectangle(12, 100).id), nullptr);

    // Bob's rectangle selected and moved here, the move not yet sent.
    meeting.board.s_setMarkTerms(tid, true, {});
    rect->setSelected(true);
    rect->setPos(300, 50);
    meeting.board.s_setMarkTerms(tid, false, {});
    EXPECT_EQ(meeting.board.sent("queryPageElementByIDs"),
              QStringList({"queryPageElementByIDs 2-31 0 2-12"}));
    EXPECT_FALSE(rect->isSelected());
    meeting.board.s_queryPageElementByIDs(tid, 0, {bobsRectangle(12, 100)});
    EXPECT_EQ(rect->pos(), QPointF(100, 50));
    EXPECT_TRUE(meeting.board.sent("moveElement").isEmpty());

    // Forbidding again, with nothing in hand, asks nothing.
    meeting.board.s_setMarkTerms(tid, false, {});
    EXPECT_EQ(meeting.board.sent("queryPageElementByIDs").size(), 1);
}

TEST_F(BoardViewsTest, ThePresentersMarkerComesWithItsHelpForTheOthersOnly)
{
    // The pop-ups' counts live in the program folder.
    TempProgramDir programDir;
    PopupInfoControl* pop = PopupInfoControl::instance();
    pop->init();
    const auto dropHelp = [pop] { delete pop->dialogOf(boardsvc::kHelpHotspot); };
    dropHelp();

    // The presenter places no marker of her own, and hears nothing of it.
    KBoard* own = shownDocument(viewedDocument(30, 2));
    ASSERT_NE(own, nullptr);
    own->setHotspotOnPage(0, 200, 150);
    EXPECT_EQ(pop->dialogOf(boardsvc::kHelpHotspot), nullptr);

    meeting.reset(0, {}, C::SYNC_MODE_SYNC);
    KBoard* board = shownDocument(viewedDocument(31, 2));
    ASSERT_NE(board, nullptr);
    board->setHotspotOnPage(0, 200, 150);
    PopupInfoDlg* help = pop->dialogOf(boardsvc::kHelpHotspot);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(waitUntil([help] { return help->isVisible(); }, 5000));
    // It points at the marker: the marker's place in the page view lies under the pop-up's
    // side or tip, not across the screen.
    KPaintBoardView* view = board->container()->view();
    const QPoint marker = view->mapToGlobal(view->mapFromScene(board->hotspotItem()->pos()));
    const QRect near = help->frameGeometry().adjusted(-80, -80, 80, 80);
    EXPECT_TRUE(near.contains(marker)) << "marker at " << marker.x() << "," << marker.y();

    // The presenter's strokes move the marker: the one help stays, neither closed nor made
    // anew, past its own checks of the marker's place; once it closed, no other comes in
    // this meeting.
    QPointer<PopupInfoDlg> first = help;
    for (int i = 1; i <= 4; ++i) {
        board->setHotspotOnPage(0, 200 + 20 * i, 150 + 10 * i);
        QTest::qWait(250);
        EXPECT_EQ(pop->dialogOf(boardsvc::kHelpHotspot), first.data()) << "stroke " << i;
        ASSERT_FALSE(first.isNull()) << "stroke " << i;
        EXPECT_TRUE(first->isVisible()) << "stroke " << i;
    }
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    board->setHotspotOnPage(0, 300, 200);
    EXPECT_EQ(pop->dialogOf(boardsvc::kHelpHotspot), nullptr) << "once per meeting";
    dropHelp();
}

TEST_F(BoardViewsTest, TheFullScreenButtonsHelpShowsOnlyWhileTheButtonDoes)
{
    TempProgramDir programDir;
    PopupInfoControl* pop = PopupInfoControl::instance();
    pop->init();
    const auto dropHelp = [pop] { delete pop->dialogOf(boardsvc::kHelpFullScreenButton); };
    dropHelp();

    KBoard* board = shownDocument(viewedDocument(32, 2));
    ASSERT_NE(board, nullptr);
    // The main window's page offers full screen: the board's own button stays hidden, and
    // so does its word.
    board->popFullBtnTip();
    EXPECT_EQ(pop->dialogOf(boardsvc::kHelpFullScreenButton), nullptr);

    const KBoardEditToolBar::Form& f = board->editToolBar()->form;
    f.fullScreenWdg->show();
    f.wb_fst->show();
    ASSERT_TRUE(waitUntil([&f] { return f.wb_fst->isVisible(); }, 5000));
    board->popFullBtnTip();
    PopupInfoDlg* help = pop->dialogOf(boardsvc::kHelpFullScreenButton);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(waitUntil([help] { return help->isVisible(); }, 5000));
    dropHelp();
    f.fullScreenWdg->hide();
}

} // namespace
