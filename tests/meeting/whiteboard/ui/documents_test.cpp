// Documents that go to the conversion servers: the 100 MiB limit (a sparse file of exactly
// that size is still sent, one byte more is refused), unsupported kinds refused, and the
// server's page list turned into a document board only when every page can be shown.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/fileTransfSvr.h"
#include "support/AnswerNextBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ServerDocuments : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        boards.setBoardFolder(dir.path());
    }
    QString sparse(const QString& name, qint64 size)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    }

    QTemporaryDir dir;
    KBoardController boards;
};

TEST_F(ServerDocuments, OneByteAboveOneHundredMebibytesIsRefused)
{
    QString said;
    answerNextBox(ZTMsgBox::Yes, &said);
    boards.convertOnServer(sparse("big.pdf", KBoardController::kMaxServerDocumentBytes + 1),
                           "Local failure.");
    EXPECT_EQ(said, "Local failure. You can use screen sharing instead of document present.");
    EXPECT_EQ(fileTransfSvr::current(), nullptr);
    EXPECT_FALSE(boards.isConverting());

    answerNextBox(ZTMsgBox::Yes, &said);
    boards.convertOnServer(sparse("data.xyz", 10), "Local failure.");
    EXPECT_TRUE(said.startsWith("Document conversion failure(Non-supported file formats)!"));
    EXPECT_EQ(fileTransfSvr::current(), nullptr);

    // Exactly the limit goes to the servers' window, which, without a conversion module
    // here, says so at once and lets the next document start.
    answerNextBox(ZTMsgBox::Yes, &said);
    boards.convertOnServer(sparse("limit.pdf", KBoardController::kMaxServerDocumentBytes), "Local failure.");
    EXPECT_TRUE(said.startsWith("Server conversion failure(")) << said.toStdString();
    EXPECT_FALSE(boards.isConverting());
}

TEST_F(ServerDocuments, TheServersPagesBecomeABoardOnlyWithinBounds)
{
    answerNextBox(ZTMsgBox::Yes);
    boards.convertOnServer(sparse("report.pdf", 10), "r");
    DocConverter::DocConvertResponse none{0, 800, 600, {}};
    boards.ss_covDoc2EmfSvrOk(none);
    DocConverter::DocConvertResponse huge{0, 100000, 600, {"a.png"}};
    boards.ss_covDoc2EmfSvrOk(huge);
    EXPECT_TRUE(boards.boards().isEmpty());

    DocConverter::DocConvertResponse pages{0, 800, 600, {"p1.png", "sub/../p2.png"}};
    boards.ss_covDoc2EmfSvrOk(pages);
    ASSERT_EQ(boards.boards().size(), 1);
    auto* report = static_cast<KBoard*>(boards.boards().first().board);
    EXPECT_EQ(report->title(), "report");
    EXPECT_TRUE(report->isDocument());
    EXPECT_EQ(report->pageCount(), 2);
    EXPECT_EQ(report->filePath(), "report.pdf");
    // Downloads, not uploads: nothing of this member's is still on its way.
    EXPECT_TRUE(report->isUploadFinished());
    EXPECT_FALSE(boards.isConverting());
}

} // namespace
