// A camera photo made into a document board: converted on this computer into a board of
// one page titled after the picture, the board page shown in free mode, and a second photo
// refused while the first is still converting.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "support/AnswerNextBox.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(PhotoDocuments, APhotoBecomesADocumentBoardAndASecondWaitsForIt)
{
    ActionMgr::instance().initActions();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    KBoardController boards;
    boards.setBoardFolder(dir.path());
    QImage photo(320, 240, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    const QString first = dir.filePath("Ann.jpg");
    const QString second = dir.filePath("Bob.jpg");
    ASSERT_TRUE(photo.save(first, "JPG"));
    ASSERT_TRUE(photo.save(second, "JPG"));

    QSignalSpy shown(&boards, &KBoardUiControl::s_showBoard);
    boards.ss_createDocboardFromImg(first);
    EXPECT_TRUE(boards.isConverting());
    EXPECT_EQ(shown.size(), 1); // free mode: the board page comes forward

    QString said;
    answerNextBox(ZTMsgBox::Ok, &said);
    boards.ss_createDocboardFromImg(second);
    EXPECT_EQ(said, "current already has document convert task");
    EXPECT_EQ(boards.currentDocument(), first);

    QTRY_VERIFY_WITH_TIMEOUT(boards.boards().size() == 1 && !boards.isConverting(), 60000);
    auto* board = static_cast<KBoard*>(boards.boards().first().board);
    EXPECT_EQ(board->title(), "Ann");
    EXPECT_TRUE(board->isDocument());
    EXPECT_EQ(board->pageCount(), 1);
    EXPECT_EQ(board->filePath(), "Ann.jpg");
}

} // namespace
