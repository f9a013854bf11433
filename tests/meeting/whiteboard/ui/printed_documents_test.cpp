// Documents of a kind the conversion library has no route of its own for are printed into
// the virtual printer: the printer is checked first and installed when it is missing; a
// printer that cannot be installed sends the document to the conversion servers with that
// reason, and documents of the other kinds never ask for the printer.
#include "BoardMeeting.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "support/AnswerNextBox.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace C = Conference;

namespace {

const char kFigure[] = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n%%EndComments\n"
                       "/Helvetica findfont 24 scalefont setfont 10 30 moveto (fig) show\n%%EOF\n";

class PrintedDocuments : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        meeting.reset(C::DEMO_AT | C::HOST_AT, {boardsvc::kRightCreateBoards}, C::SYNC_MODE_SYNC);
        boards.setBoardFolder(dir.path());
    }
    QString file(const QString& name, const QByteArray& bytes, qint64 size = -1)
    {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        if (size >= 0) {
            EXPECT_TRUE(out.resize(size));
        }
        return out.fileName();
    }
    // Converts here, which without a print service fails, and then on the servers, which
    // refuse or cannot be reached: the box that ends it, once the conversion is over.
    QString ending(AnswerEveryBox& boxes, int before)
    {
        EXPECT_TRUE(waitUntil([&] { return boxes.texts.size() > before && !boards.isConverting(); }, 120000));
        return boxes.texts.value(before);
    }

    BoardMeeting& meeting = boardMeeting();
    QTemporaryDir dir;
    KBoardController boards;
};

TEST_F(PrintedDocuments, OnlyDocumentsThatPrintAskForTheVirtualPrinter)
{
    AnswerEveryBox boxes(ZTMsgBox::Yes);
    boards.startLocalConversion(file("plan.pdf", "not a PDF"));
    EXPECT_EQ(meeting.extensions.checks, 0);
    EXPECT_TRUE(boards.isConverting());
    EXPECT_TRUE(ending(boxes, 0).startsWith("Server conversion failure("))
        << boxes.texts.value(0).toStdString();

    // A usable printer takes the figure at once; without a print service here it fails,
    // and the servers take no such kind.
    boards.startLocalConversion(file("figure.eps", kFigure));
    EXPECT_EQ(meeting.extensions.checks, 1);
    EXPECT_TRUE(meeting.extensions.installs.isEmpty());
    EXPECT_TRUE(boards.isConverting());
    EXPECT_TRUE(ending(boxes, 1).startsWith("Document conversion failure(Non-supported file formats)!"));
}

TEST_F(PrintedDocuments, AMissingPrinterIsInstalledFirst)
{
    meeting.extensions.printerUsable = false;
    const QString figure = file("figure.eps", kFigure);
    boards.startLocalConversion(figure);
    EXPECT_EQ(meeting.extensions.installs, QStringList{"0 Install a virtual printer"});
    EXPECT_FALSE(boards.isConverting());

    // Installed: the figure is converted here after all.
    AnswerEveryBox boxes(ZTMsgBox::Yes);
    emit meeting.extensions.s_installModuleRslt(0, true, QString());
    EXPECT_TRUE(boards.isConverting());
    ending(boxes, 0);

    // Not installed: the servers get it with that reason, which shows when they refuse a
    // document above their limit.
    boards.startLocalConversion(file("poster.eps", kFigure, KBoardController::kMaxServerDocumentBytes + 1));
    EXPECT_EQ(meeting.extensions.installs.size(), 2);
    emit meeting.extensions.s_installModuleRslt(0, false, "setup failed");
    EXPECT_EQ(
        ending(boxes, 1),
        "Failed to insatll document convertion component! You can use screen sharing instead of document "
        "present.");
}

} // namespace
