// The board controller in a meeting of stand-in modules: the per-kind limit of 20
// boards, the server's echoes of this member's own requests, the board list of a second
// login reconciled with the boards held, the presenter's hotspot relay, the question
// that offers the presenter follow mode, the save question when a board with unsaved
// changes is closed, a board closed by another member while it is being saved, and text
// style changes as undoable edits that reach the others.
#include "BoardMeeting.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"
#include "meeting/widgets/SaveFileAsk.h"
#include "support/AnswerNextBox.h"
#include "support/WaitUntil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace C = Conference;

namespace {

constexpr unsigned char kPresenterHost = C::DEMO_AT | C::HOST_AT;

class BoardControllerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        meeting.reset(kPresenterHost, {boardsvc::kRightCreateBoards}, C::SYNC_MODE_SYNC);
        boards = std::make_unique<KBoardController>();
        boards->setBoardFolder(dir.path());
    }
    void TearDown() override
    {
        setSaveFileAnswer(nullptr);
        // Closed boards go with the event loop's next turn, before their controller.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boards.reset();
    }

    int count(int type) const
    {
        int n = 0;
        for (const BoardInfo& info : boards->boards())
            n += info.type == type ? 1 : 0;
        return n;
    }

    BoardMeeting& meeting = boardMeeting();
    QTemporaryDir dir;
    std::unique_ptr<KBoardController> boards;
};

TEST_F(BoardControllerTest, TheTwentyFirstBoardOfAKindIsRefused)
{
    // Nineteen of this member's and one of Bob's: whiteboards are counted wherever they
    // come from.
    for (int i = 0; i < 19; ++i)
        boards->ss_createWbboardFromUi();
    meeting.board.s_create(boardDescribe(2, 1, "Bob-Whitboard1"), 2);
    ASSERT_EQ(count(0), 20);
    EXPECT_EQ(meeting.board.sent("create").size(), 19);
    EXPECT_EQ(boards->boards().first().title, "Ann-Whitboard1");

    QString said;
    answerNextBox(ZTMsgBox::Ok, &said);
    boards->ss_createWbboardFromUi();
    EXPECT_EQ(said, "Too many whiteboards could not creat new");
    answerNextBox(ZTMsgBox::Ok, &said);
    boards->ss_loadWbFile();
    EXPECT_EQ(said, "Too many whiteboards could not create new");
    EXPECT_EQ(count(0), 20);
    EXPECT_EQ(meeting.board.sent("create").size(), 19);

    // Documents have a limit of their own.
    EXPECT_TRUE(boards->canAddBoard(1));
    for (short i = 1; i <= 20; ++i)
        meeting.board.s_create(boardDescribe(2, short(100 + i), "doc", 1), 2);
    EXPECT_EQ(count(1), 20);
    EXPECT_FALSE(boards->canAddBoard(1));
    answerNextBox(ZTMsgBox::Ok, &said);
    boards->ss_createDocboardFromUi();
    EXPECT_EQ(said, "Too much documents, could not creat new");

    // Without the right to create boards nothing happens, and nothing is said.
    boards->closeBoard(boards->boards().first().tid, false);
    meeting.members.rights.clear();
    boards->ss_createWbboardFromUi();
    EXPECT_EQ(count(0), 19);
}

TEST_F(BoardControllerTest, TheServersEchoesOfOwnRequestsChangeNothing)
{
    QSignalSpy added(boards.get(), &KBoardUiControl::s_newBoard);
    QSignalSpy removed(boards.get(), &KBoardUiControl::s_delBoard);
    QSignalSpy renamed(boards.get(), &KBoardUiControl::s_titleChanged);
    boards->ss_createWbboardFromUi();
    ASSERT_EQ(boards->boards().size(), 1);
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added.first().at(1).toBool());
    const C::TabID mine = boards->boards().first().tid;
    EXPECT_EQ(meeting.board.requests, QStringList{"create 1-1"});

    // The echoes of its creation, a rename and a close sent by this member.
    C::WhiteBoardDescribe echo = boardDescribe(mine.ownerID, mine.index, "Ann-Whitboard1");
    meeting.board.s_create(echo, 1);
    meeting.board.s_changeName(mine, "Ann's plan", 1);
    meeting.board.s_close(mine, 1);
    EXPECT_EQ(boards->boards().size(), 1);
    EXPECT_EQ(boards->boards().first().title, "Ann-Whitboard1");
    EXPECT_EQ(added.size(), 1);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(renamed.size(), 0);
    EXPECT_TRUE(meeting.ui.messages.isEmpty());

    // The same from Bob take effect, each said in the system messages.
    meeting.board.s_changeName(mine, "Bob's plan", 2);
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(boards->boards().first().title, "Bob's plan");
    QPointer<KBoard> board = boards->board(mine);
    meeting.board.s_close(mine, 2);
    EXPECT_TRUE(boards->boards().isEmpty());
    ASSERT_EQ(removed.size(), 1);
    ASSERT_EQ(meeting.ui.messages.size(), 2) << meeting.ui.messages.join("|").toStdString();
    EXPECT_EQ(meeting.ui.messages.last(), "\"Bob\" close whiteboard Bob's plan");
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return board.isNull();
    }));
    // A notification for a board nobody holds changes nothing.
    meeting.board.s_close(mine, 2);
    EXPECT_EQ(removed.size(), 1);
}

TEST_F(BoardControllerTest, ASecondLoginReconcilesTheBoardList)
{
    QSignalSpy added(boards.get(), &KBoardUiControl::s_newBoard);
    QSignalSpy removed(boards.get(), &KBoardUiControl::s_delBoard);
    QSignalSpy renamed(boards.get(), &KBoardUiControl::s_titleChanged);
    C::WhiteBoardDescribe noPages = boardDescribe(2, 9, "broken");
    noPages.pageCount = 0;
    meeting.board.s_initAllBoardList({boardDescribe(2, 1, "gone"), boardDescribe(2, 2, "report", 1, 2),
                                      boardDescribe(3, 1, "kept"), noPages});
    ASSERT_EQ(boards->boards().size(), 3);
    EXPECT_EQ(added.size(), 3);
    EXPECT_FALSE(added.first().at(1).toBool());
    EXPECT_EQ(meeting.board.sent("queryElementByIDs").size(), 3);
    QPointer<KBoard> gone = boards->board({2, 1});
    QPointer<KBoard> report = boards->board({2, 2});
    QPointer<KBoard> kept = boards->board({3, 1});
    meeting.board.requests.clear();

    // The second login's list: "gone" went, "report" was renamed and has a page more,
    // "new" came.
    meeting.board.s_initAllBoardList(
        {boardDescribe(2, 2, "report 2", 1, 3), boardDescribe(3, 1, "kept"), boardDescribe(3, 2, "new")});
    ASSERT_EQ(boards->boards().size(), 3);
    EXPECT_TRUE(gone.isNull());
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first().at(0).value<C::TabID>().index, 1);
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed.first().at(1).toString(), "report 2");
    EXPECT_EQ(added.size(), 4);
    // The boards held keep their widgets and take the server's description.
    EXPECT_EQ(boards->board({2, 2}), report.data());
    EXPECT_EQ(boards->board({3, 1}), kept.data());
    EXPECT_EQ(report->pageCount(), 3);
    EXPECT_EQ(boards->boards()[0].title, "report 2");
    EXPECT_EQ(boards->boards()[2].title, "new");
    // Every board fetches its elements again.
    EXPECT_EQ(meeting.board.sent("queryElementByIDs").size(), 3);
    EXPECT_TRUE(meeting.board.sent("queryElementByIDs 2-2 3").size() == 1);
}

TEST_F(BoardControllerTest, ThePresentersHotspotGoesOutAtMostEveryPeriod)
{
    boards->ss_createWbboardFromUi();
    const C::TabID tid = boards->boards().first().tid;
    KBoard* board = boards->board(tid);
    meeting.sync.subTab = tid;
    // Sends go out on the turns of the relay only; its period is the limit. (Measured
    // gaps between sends say nothing on a loaded machine: a late first turn shortens them.)
    auto* relay = boards->findChild<QTimer*>("hotspotRelay");
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->interval(), KBoardController::kHotspotPeriodMs);
    QSignalSpy turns(relay, &QTimer::timeout);

    // A move is not sent at once: the relay's next turn sends the last point.
    emit board->s_hotspotMoved(tid, 0, QPointF(10.7, 20.2));
    EXPECT_TRUE(meeting.board.sent("setHotspot").isEmpty());
    ASSERT_TRUE(waitUntil([&] { return meeting.board.hotspotSentMs.size() == 1; }));
    EXPECT_EQ(meeting.board.sent("setHotspot"), QStringList{"setHotspot 1-1 0 10 20"});
    const qsizetype firstTurn = turns.size();
    EXPECT_GE(firstTurn, 1);
    emit board->s_hotspotMoved(tid, 0, QPointF(30, 40));
    emit board->s_hotspotMoved(tid, 0, QPointF(50, 60));
    EXPECT_EQ(meeting.board.hotspotSentMs.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return meeting.board.hotspotSentMs.size() == 2; }));
    EXPECT_EQ(meeting.board.sent("setHotspot").last(), "setHotspot 1-1 0 50 60");
    EXPECT_GT(turns.size(), firstTurn);

    // The same point again, the presenter on another tab, or another member: nothing.
    boards->ss_boardcastPos();
    emit board->s_hotspotMoved(tid, 0, QPointF(70, 80));
    meeting.sync.subTab = {1, 99};
    boards->ss_boardcastPos();
    meeting.sync.subTab = tid;
    meeting.members.myActor = C::HOST_AT;
    boards->ss_boardcastPos();
    EXPECT_EQ(meeting.board.sent("setHotspot").size(), 2);

    // Another member takes the presenter's hotspot; the presenter ignores it.
    meeting.board.s_setHotspot(tid, 0, 5, 6, 2);
    C::TabID at{};
    int page = -1;
    QPointF point;
    boards->lastHotspot(at, page, point);
    EXPECT_EQ(at.index, tid.index);
    EXPECT_EQ(point, QPointF(5, 6));
    meeting.members.myActor = kPresenterHost;
    meeting.board.s_setHotspot(tid, 0, 7, 8, 2);
    boards->lastHotspot(at, page, point);
    EXPECT_EQ(point, QPointF(5, 6));
}

// The presenter who turns a page by hand in free mode is offered follow mode once in a
// run, and only once boards have existed for more than 15 s.
TEST_F(BoardControllerTest, ThePresenterIsOfferedFollowModeOnceAfterFifteenSeconds)
{
    qint64 now = 1000000;
    KBoard::setFollowQuestionClock([&now] { return now; });
    meeting.sync.mode = C::SYNC_MODE_FREE;
    QSignalSpy force(boards.get(), &KBoardUiControl::s_setForceMode);
    AnswerEveryBox boxes(ZTMsgBox::No);
    KBoard plan(boards.get(), 1, 0, "plan", "plan.pdf", 4, QSize(800, 600));
    auto pageShown = [&](int page) { return waitUntil([&] { return plan.currentPageIndex() == page; }); };

    struct Case {
        const char* what;
        qint64 sinceFirstMs;
        unsigned char actor;
        C::SYNCMODE mode;
    };
    const Case quiet[] = {
        {"at exactly 15 s", 15000, kPresenterHost, C::SYNC_MODE_FREE},
        {"not the presenter", 20000, C::HOST_AT, C::SYNC_MODE_FREE},
        {"synchronised mode", 20000, kPresenterHost, C::SYNC_MODE_SYNC},
    };
    int page = 0;
    for (const Case& c : quiet) {
        now = 1000000 + c.sinceFirstMs;
        meeting.members.myActor = c.actor;
        meeting.sync.mode = c.mode;
        plan.nextPage();
        ASSERT_TRUE(pageShown(++page)) << c.what;
        EXPECT_TRUE(boxes.texts.isEmpty()) << c.what;
    }
    // The presenter's own page turns went out; the host who is not presenter stopped
    // following the presenter instead.
    EXPECT_EQ(meeting.board.sent("setCurrentPage").size(), 2);
    EXPECT_EQ(meeting.ui.syncWithDemo, QList<bool>{false});

    // A page turned by the server asks nothing either.
    meeting.members.myActor = kPresenterHost;
    meeting.sync.mode = C::SYNC_MODE_FREE;
    now = 1000000 + 15001;
    meeting.board.s_setCurrentPage(plan.tabId(), 0, 0, 1, 2);
    ASSERT_TRUE(pageShown(0));
    EXPECT_TRUE(boxes.texts.isEmpty());

    // The first page turn by hand after 15 s asks; no keeps the mode, and it is not
    // asked again.
    plan.nextPage();
    ASSERT_TRUE(waitUntil([&] { return boxes.texts.size() == 1; }));
    EXPECT_EQ(boxes.texts.first(),
              "for other participaters see the same page, you can set follow mode, set or not?");
    EXPECT_EQ(force.size(), 0);
    plan.nextPage();
    ASSERT_TRUE(pageShown(2));
    EXPECT_EQ(boxes.texts.size(), 1);

    // In the next run, yes asks the main window for follow mode.
    KBoard::setFollowQuestionClock([&now] { return now; });
    KBoard next(boards.get(), 1, 0, "next", "next.pdf", 2, QSize(800, 600));
    now += 15001;
    boxes.code = ZTMsgBox::Yes;
    next.nextPage();
    ASSERT_TRUE(waitUntil([&] { return boxes.texts.size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return force.size() == 1; }));
    KBoard::setFollowQuestionClock(nullptr);
}

// Closing a board with changes not saved asks whether to save it first: yes saves through
// the board's save dialog, no closes without saving, cancel, a cancelled or failed save,
// and a close by another member while the question is open all keep what is there.
TEST_F(BoardControllerTest, ClosingABoardWithUnsavedChangesAsksToSaveItFirst)
{
    QString saveAs;
    setSaveFileAnswer([&](QWidget*, const QString&, const QString&, const QString&) { return saveAs; });
    ASSERT_TRUE(QDir().mkpath(dir.filePath("taken.cbb")));
    struct Case {
        const char* what;
        QList<int> answers; // save question, then any error box
        const char* saveAs; // the save dialog's answer; empty: cancelled
        bool closedByBob;   // while the save question is open
        bool closed;
        const char* written;
    };
    const Case cases[] = {
        {"no", {ZTMsgBox::No}, "", false, true, nullptr},
        {"cancel", {ZTMsgBox::Cancel}, "", false, false, nullptr},
        {"box closed", {0}, "", false, false, nullptr},
        {"yes, saved", {ZTMsgBox::Yes}, "plan1.cbb", false, true, "plan1.jpg"},
        {"yes, dialog cancelled", {ZTMsgBox::Yes}, "", false, false, nullptr},
        {"yes, save failed", {ZTMsgBox::Yes, ZTMsgBox::Ok}, "taken.cbb", false, false, nullptr},
        {"closed by Bob meanwhile", {ZTMsgBox::No}, "", true, false, nullptr},
    };
    short index = 0;
    for (const Case& c : cases) {
        const C::TabID tid{2, ++index};
        meeting.board.s_create(boardDescribe(2, index, "plan"), 2);
        ASSERT_TRUE(boards->hasBoard(tid)) << c.what;
        ASSERT_TRUE(boards->board(tid)->isModified()) << c.what;
        meeting.board.requests.clear();
        saveAs = *c.saveAs ? dir.filePath(c.saveAs) : QString();
        QList<AnswerBoxesInTurn::Answer> answers;
        for (int code : c.answers)
            answers << AnswerBoxesInTurn::Answer{code, {}};
        if (c.closedByBob)
            answers.first().first = [&] { meeting.board.s_close(tid, 2); };
        AnswerBoxesInTurn boxes(answers);

        EXPECT_EQ(boards->closeBoard(tid, true), c.closed) << c.what;
        ASSERT_FALSE(boxes.shown.isEmpty()) << c.what;
        EXPECT_EQ(boxes.shown.first(), "Whiteboard|Save\"plan\"?") << c.what;
        EXPECT_EQ(boxes.defaults.first(), int(ZTMsgBox::No)) << c.what;
        EXPECT_EQ(boxes.shown.size(), c.answers.size()) << boxes.shown.join(" / ").toStdString();
        EXPECT_EQ(boards->hasBoard(tid), !c.closed && !c.closedByBob) << c.what;
        EXPECT_EQ(meeting.board.sent("close").size(), c.closed ? 1 : 0) << c.what;
        if (c.written) {
            EXPECT_TRUE(QFileInfo(dir.filePath(c.written)).isFile()) << c.what;
        }
        if (boards->hasBoard(tid)) {
            EXPECT_TRUE(boards->board(tid)->isModified()) << c.what;
        }
    }
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.cbb")).isDir());

    // A board saved since its last change, or closed without askSave, closes unasked.
    {
        AnswerBoxesInTurn none({});
        boards->ss_createWbboardFromUi();
        const C::TabID mine = boards->boards().last().tid;
        EXPECT_FALSE(boards->board(mine)->isModified());
        EXPECT_TRUE(boards->closeBoard(mine, true));
        meeting.board.s_create(boardDescribe(2, 50, "saved"), 2);
        ASSERT_TRUE(boards->board({2, 50})->saveWithCompanion(dir.filePath("saved.cbb")));
        EXPECT_TRUE(boards->closeBoard({2, 50}, true));
        meeting.board.s_create(boardDescribe(2, 51, "unasked"), 2);
        EXPECT_TRUE(boards->closeBoard({2, 51}, false));
        EXPECT_TRUE(none.shown.isEmpty()) << none.shown.join(" / ").toStdString();
    }

    // A document asks its close confirmation first, then to save under its own title.
    meeting.board.s_create(boardDescribe(2, 60, "report", 1), 2);
    saveAs = dir.filePath("report.cdd");
    AnswerBoxesInTurn yes({{ZTMsgBox::Yes, {}}, {ZTMsgBox::Yes, {}}});
    EXPECT_TRUE(boards->closeBoard({2, 60}, true));
    EXPECT_EQ(yes.shown, QStringList({"Sign|Are you sure, you want to close the document?",
                                      "Docs presentation|Save\"report\"?"}));
    EXPECT_TRUE(QFileInfo(dir.filePath("report.cdd")).isFile());
}

// A board that goes while this member saves it: Bob closes it, or the board list of a new
// login no longer holds it. The news arrives while a save's progress dialog lets events
// run (the board's own dialog once it shows, or the main window's while all boards are
// saved), and the save stops with no file written; the board's own save says that the
// board was closed.
TEST_F(BoardControllerTest, ABoardThatGoesDuringItsSaveStopsTheSave)
{
    meeting.members.rights << 7; // saving the boards of others
    short index = 0;
    for (const bool all : {false, true})
        for (const bool relogin : {false, true}) {
            const QString what = QString("all %1, relogin %2").arg(all).arg(relogin);
            const C::TabID tid{2, ++index};
            meeting.board.s_create(boardDescribe(2, index, "plan", 0, 3), 2);
            QPointer<KBoard> board = boards->board(tid);
            ASSERT_TRUE(board);
            int steps = 0;
            QObject::connect(board, &KBoard::saveProgressForward, board, [&] {
                // The board's dialog shows once the save has run longer than a moment.
                if (++steps == 1 && !all)
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (qobject_cast<QProgressDialog*>(w))
                            QMetaObject::invokeMethod(w, "forceShow");
                // The news is a notification: the next event processing delivers it.
                if (steps == 2)
                    QMetaObject::invokeMethod(
                        &meeting.board,
                        [&] {
                            if (relogin)
                                meeting.board.s_initAllBoardList({});
                            else
                                meeting.board.s_close(tid, 2);
                        },
                        Qt::QueuedConnection);
                if (all)
                    QCoreApplication::processEvents();
            });
            const QString out = dir.filePath(what);
            ASSERT_TRUE(QDir().mkpath(out));
            AnswerBoxesInTurn boxes(QList<AnswerBoxesInTurn::Answer>{{ZTMsgBox::Ok, {}}});
            if (all) {
                boards->saveAllBoards(out);
            } else {
                // The member presses the board's Save button and keeps the name "plan.cbb".
                setSaveFileAnswer([&](QWidget*, const QString&, const QString&, const QString&) {
                    return QDir(out).filePath("plan.cbb");
                });
                QEventLoop loop;
                QTimer::singleShot(0, &loop, [&] {
                    board->editToolBar()->form.wb_save->click();
                    loop.quit();
                });
                loop.exec();
            }
            EXPECT_FALSE(boards->hasBoard(tid)) << qPrintable(what);
            // Bob's close frees the board with the next turn of events once the save went
            // on; a new login's list frees it at once.
            EXPECT_EQ(steps, all && !relogin ? 3 : 2) << qPrintable(what);
            EXPECT_EQ(boxes.shown,
                      all ? QStringList() : QStringList({"Error|already be closed, can not save"}))
                << qPrintable(what);
            QDirIterator written(out, QDir::Files, QDirIterator::Subdirectories);
            EXPECT_FALSE(written.hasNext()) << qPrintable(what) << " " << qPrintable(written.next());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(board) << qPrintable(what);
            fullMeetUi::instance()->setSaveCanceled(false);
        }
}

// The text style controls change the selected text as one undoable edit each, and the
// edit, its undo and its redo each reach the others as the element's new data.
TEST_F(BoardControllerTest, TextStyleChangesAreUndoableEditsSentToTheOthers)
{
    boards->ss_createWbboardFromUi();
    KBoard* board = boards->board(boards->boards().first().tid);
    ASSERT_NE(board, nullptr);
    KPaintBoardScene* scene = board->pageScene(board->currentPageIndex());
    KBoardPaintToolBar* bar = board->paintToolBar();
    auto* text = new KTextItem(scene, 0);
    text->setData(WB_DATA_KIND, WB_EK_TEXT);
    text->setData(WB_DATA_DRAWING, false);
    text->setData(WB_DATA_TERMID, 2);
    text->setData(WB_DATA_SERIAL, 7);
    QFont font("Arial");
    font.setPixelSize(19);
    text->setFont(font);
    text->setDefaultTextColor(Qt::black);
    text->setPlainText("agenda");
    scene->addItem(text);
    const auto style = [](const QFont& f, const QColor& colour) {
        return QString("%1 %2 %3 %4 %5 %6")
            .arg(f.bold())
            .arg(f.italic())
            .arg(f.underline())
            .arg(f.pixelSize())
            .arg(f.family(), colour.name());
    };
    const auto shown = [&] { return style(text->font(), text->defaultTextColor()); };
    const auto lastSent = [&] {
        WbElementPaintInfo info;
        if (meeting.board.modified.isEmpty() ||
            !readElementPaintInfo(meeting.board.modified.last().paintInfo, info))
            return QString("nothing sent");
        return style(info.font, info.textColor);
    };

    // The tool bar taking on the style of the newly selected text changes nothing.
    bar->setBold(true);
    text->setSelected(true);
    EXPECT_FALSE(bar->isBold());
    EXPECT_EQ(board->undoStack()->count(), 0);
    EXPECT_TRUE(meeting.board.modified.isEmpty());

    QAbstractButton* red = nullptr;
    for (QAbstractButton* b : bar->colorBtns->buttons())
        if (b->property("WbColor").value<QColor>() == QColor(Qt::red))
            red = b;
    ASSERT_NE(red, nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"bold", [&] { bar->form.wbt_bold->click(); }},
        {"italic", [&] { bar->form.wbt_italic->click(); }},
        {"underline", [&] { bar->form.wbt_underline->click(); }},
        {"size", [&] { emit bar->form.wbt_size->textActivated("30"); }},
        {"font",
         [&] {
             bar->form.wbt_font->setCurrentIndex(2);
             emit bar->form.wbt_font->activated(2);
         }},
        {"colour", [&] { red->click(); }},
    };
    int sent = 0;
    for (const Case& c : cases) {
        const QString before = shown();
        c.change();
        const QString after = shown();
        EXPECT_NE(after, before) << c.what;
        EXPECT_EQ(meeting.board.modified.size(), ++sent) << c.what;
        EXPECT_EQ(lastSent(), after) << c.what;
        ASSERT_TRUE(board->undoStack()->canUndo()) << c.what;
        board->undo();
        EXPECT_EQ(shown(), before) << c.what;
        EXPECT_EQ(meeting.board.modified.size(), ++sent) << c.what;
        EXPECT_EQ(lastSent(), before) << c.what;
        board->redo();
        EXPECT_EQ(shown(), after) << c.what;
        EXPECT_EQ(meeting.board.modified.size(), ++sent) << c.what;
        EXPECT_EQ(lastSent(), after) << c.what;
    }
    EXPECT_EQ(meeting.board.sent("modifyElement 1-1 0").size(), sent);
    EXPECT_TRUE(board->isModified());

    // Without a selected text the controls change nothing.
    text->setSelected(false);
    bar->form.wbt_italic->click();
    EXPECT_EQ(meeting.board.modified.size(), sent);
}

} // namespace
