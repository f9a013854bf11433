// Board files as a member meets them outside a meeting: a whiteboard and a document saved,
// reopened as new boards with their elements and page pictures, the companion picture
// export, failed saves that keep the board modified, picture names from a file that never
// leave the board folder, and saving all boards into folders named after their titles.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/BoardFile.h"
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "support/AnswerNextBox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QByteArray itemRecord(int kind, const QRectF& rect)
{
    WbItemPaintInfo info;
    info.kind = quint8(kind);
    info.pos = QPointF(0, 0);
    info.rect = rect;
    info.line = QLineF(rect.topLeft(), rect.bottomRight());
    info.pen = QPen(Qt::blue, 3);
    info.brush = QBrush(Qt::red);
    return writeItemPaintInfo(info);
}

QByteArray pngBytes(const QColor& colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Closes the next message box on screen, modal or not, and records its text.
void closeNextBox(QString* text)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<ZTMsgBox*>(w); box && box->isVisible()) {
                *text = box->messageLabel()->text();
                timer->stop();
                timer->deleteLater();
                box->reject();
                return;
            }
    });
    timer->start();
}

int elementCount(KPaintBoardScene* scene)
{
    int n = 0;
    for (QGraphicsItem* item : scene->items())
        n += !item->parentItem() && item->data(WB_DATA_TERMID).isValid() ? 1 : 0;
    return n;
}

class BoardFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(folder());
        boards.setBoardFolder(folder());
    }
    QString folder() const { return dir.filePath("board-folder"); }
    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const BoardFileContent& content)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writeBoardFile(content));
    }
    KBoard* lastBoard() const { return static_cast<KBoard*>(boards.boards().last().board); }
    BoardFileContent readBack(const QString& name) const
    {
        QFile file(path(name));
        BoardFileContent content;
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(readBoardFile(file.readAll(), content)) << name.toStdString();
        return content;
    }

    QTemporaryDir dir;
    KBoardController boards;
};

TEST_F(BoardFiles, AWhiteboardReopensWithItsElementsUnderItsFileName)
{
    BoardFileContent content;
    content.header = BoardFileHeader{"ZTBoard", 1, 0, 0, 1, 1280, 720};
    content.pageElements = {{itemRecord(WB_EK_SOLID_RECT, QRectF(10, 10, 100, 50)),
                             itemRecord(WB_EK_LINE, QRectF(200, 200, 80, 40))}};
    writeFile("plan.cbb", content);

    boards.openBoardFile(path("plan.cbb"), 0);
    ASSERT_EQ(boards.boards().size(), 1);
    KBoard* plan = lastBoard();
    EXPECT_EQ(plan->title(), "plan");
    EXPECT_FALSE(plan->isDocument());
    EXPECT_EQ(elementCount(plan->pageScene(0)), 2);

    // Saved again, the file holds the same kinds, oldest first; no pictures for a whiteboard.
    ASSERT_TRUE(plan->saveToFile(path("again.CBB")));
    const BoardFileContent again = readBack("again.CBB");
    EXPECT_EQ(again.header.type, 0u);
    EXPECT_TRUE(again.pictures.isEmpty());
    ASSERT_EQ(again.pageElements.size(), 1);
    ASSERT_EQ(again.pageElements[0].size(), 2);
    WbItemPaintInfo first;
    ASSERT_TRUE(readItemPaintInfo(again.pageElements[0][0], first));
    EXPECT_EQ(first.kind, WB_EK_SOLID_RECT);

    // A second board of the same file takes the nickname on its title.
    boards.openBoardFile(path("plan.cbb"), 0);
    ASSERT_EQ(boards.boards().size(), 2);
    EXPECT_EQ(lastBoard()->title(), "plan-0");

    // A document file refused as a whiteboard, and a whiteboard file as a document.
    QString said;
    answerNextBox(ZTMsgBox::Ok, &said);
    boards.openBoardFile(path("plan.cbb"), 1);
    EXPECT_EQ(said, "Unrecognized file");
    EXPECT_EQ(boards.boards().size(), 2);
}

TEST_F(BoardFiles, ADocumentsPagePicturesStayInTheBoardFolderUnderFreshNames)
{
    BoardFileContent content;
    content.header = BoardFileHeader{"ZTBoard", 1, 1, 0, 2, 640, 480};
    // Stored names are only where the suffix comes from: "../" leads nowhere.
    content.pictures = {BoardPagePicture{0, 1, "../../escape.png", pngBytes(Qt::red)},
                        BoardPagePicture{1, 1, "/etc/x.PNG", pngBytes(Qt::green)}};
    content.pageElements = {{itemRecord(WB_EK_HOLLOW_RECT, QRectF(5, 5, 50, 50))}, {}};
    writeFile("report.cdd", content);

    boards.openBoardFile(path("report.cdd"), 1);
    boards.openBoardFile(path("report.cdd"), 1);
    ASSERT_EQ(boards.boards().size(), 2);
    KBoard* report = static_cast<KBoard*>(boards.boards().first().board);
    EXPECT_TRUE(report->isDocument());
    EXPECT_EQ(report->pageCount(), 2);
    EXPECT_EQ(report->filePath(), "report.cdd");
    EXPECT_EQ(elementCount(report->pageScene(0)), 1);
    EXPECT_FALSE(QFile::exists(dir.filePath("escape.png")));
    // Two loads, two pictures each, none shared.
    const QStringList pictures = QDir(folder()).entryList({"*.png"}, QDir::Files);
    EXPECT_EQ(pictures.size(), 4) << pictures.join(' ').toStdString();

    ASSERT_TRUE(report->saveToFile(path("copy.cdd")));
    const BoardFileContent copy = readBack("copy.cdd");
    ASSERT_EQ(copy.pictures.size(), 2);
    EXPECT_EQ(copy.pictures[0].data, content.pictures[0].data);
    EXPECT_EQ(copy.pictures[1].data, content.pictures[1].data);
    EXPECT_TRUE(copy.pictures[1].fileName.endsWith(".png"));
    EXPECT_TRUE(copy.pictures[1].fileName.startsWith("{"));

    // Closing the board removes its pictures from the board folder.
    report->deletePageFiles();
    EXPECT_EQ(QDir(folder()).entryList({"*.png"}, QDir::Files).size(), 2);
}

TEST_F(BoardFiles, CompanionsFollowTheChosenEnding)
{
    const struct {
        const char* chosen;
        bool document;
        const char* companion;
    } cases[] = {
        {"/x/plan.jpg", false, "/x/plan.cbb"},
        {"/x/plan.cbb", false, "/x/plan.jpg"},
        {"/x/plan.CDD", true, "/x/plan.jpg"},
        {"/x/plan.jpg", true, "/x/plan.cdd"},
        {"/x/plan.pdf", false, ""},
        {"/x/plan", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KBoard::companionPath(c.chosen, c.document), c.companion) << c.chosen;
}

TEST_F(BoardFiles, AFailedSaveKeepsTheOldFileAndTheBoardModified)
{
    Conference::WhiteBoardDescribe desc{};
    desc.tid = Conference::TabID{7, 3};
    desc.name = "shared";
    desc.width = 1280;
    desc.height = 720;
    desc.pageCount = 1;
    desc.scale = Conference::WBS_STEP1;
    boards.ss_initAllBoardList({desc});
    ASSERT_EQ(boards.boards().size(), 1);
    KBoard& board = *lastBoard();
    ASSERT_TRUE(board.isModified());

    // A folder where the file should go: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(path("taken.cbb")));
    QString said;
    closeNextBox(&said);
    EXPECT_FALSE(board.saveWithCompanion(path("taken.cbb")));
    EXPECT_TRUE(said.contains("could not be saved")) << said.toStdString();
    EXPECT_TRUE(board.isModified());
    EXPECT_TRUE(QFileInfo(path("taken.cbb")).isDir());

    // A name without a board file's or a picture's ending writes nothing and says so.
    for (const char* name : {"plan", "plan.pdf", "plan.txt"}) {
        said.clear();
        closeNextBox(&said);
        EXPECT_FALSE(board.saveWithCompanion(path(name))) << name;
        EXPECT_TRUE(said.contains("could not be saved")) << name << ": " << said.toStdString();
        EXPECT_TRUE(board.isModified()) << name;
        EXPECT_FALSE(QFileInfo::exists(path(name))) << name;
    }

    // An existing file is replaced only by a whole new one.
    QFile old(path("plan.cbb"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes");
    old.close();
    EXPECT_TRUE(board.saveWithCompanion(path("plan.cbb")));
    EXPECT_FALSE(board.isModified());
    EXPECT_EQ(readBack("plan.cbb").header.pageCount, 1u);
    EXPECT_FALSE(QImage(path("plan.jpg")).isNull());
}

TEST_F(BoardFiles, SaveAllWritesEveryBoardIntoAFolderNamedAfterItsTitle)
{
    boards.ss_createWbboardFromUi();
    ASSERT_EQ(boards.boards().size(), 1);
    boards.renameBoard(boards.boards().first().tid, "a/b");
    EXPECT_EQ(boards.saveStepCount(), 2);
    const QString out = path("Docs");
    ASSERT_TRUE(QDir().mkpath(out));
    QSignalSpy steps(&boards, &KBoardUiControl::saveProgressForward);
    boards.saveAllBoards(out);
    boards.saveAllBoards(out);
    EXPECT_EQ(steps.size(), 4);
    for (const char* name : {"a_b/a_b.cbb", "a_b/a_b.jpg", "a_b(1)/a_b.cbb", "a_b(1)/a_b.jpg"})
        EXPECT_TRUE(QFile::exists(QDir(out).filePath(name))) << name;
    EXPECT_FALSE(QFile::exists(QDir(out).filePath("a")));
}

} // namespace
