// The document home page: a button per document (whiteboards get none) with the picture of
// its kind, titles that follow renames, clicks that ask for the document, rows kept centred.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/FlowLayout.h"
#include "meeting/whiteboard/ui/KDocHomeWidget.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Empty braces zero whatever else the id holds, so two ids built here differ only in owner and
// index.
Conference::TabID docTab(short owner, short index)
{
    Conference::TabID id{};
    id.ownerID = owner;
    id.index = index;
    return id;
}

class DocHomePage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }

    // Built afresh for each test, so tile counts start from none. One board widget serves several
    // entries below, which leaves the ids to tell them apart.
    KDocHomeWidget home;
    QWidget board;
};

TEST(DocHomeIcon, EveryKindHasItsPicture)
{
    const struct {
        const char* file;
        const char* icon;
    } cases[] = {
        {"a.doc", ":/Res/DocIcon.png"},     {"b.DOCX", ":/Res/DocIcon.png"},
        {"c.ppt", ":/Res/PptIcon.png"},     {"d.pptx", ":/Res/PptIcon.png"},
        {"e.Pdf", ":/Res/PdfIcon.png"},     {"f.xls", ":/Res/XlsIcon.png"},
        {"g.xlsx", ":/Res/XlsIcon.png"},    {"h.png", ":/Res/ImageIcon.png"},
        {"i.JPG", ":/Res/ImageIcon.png"},   {"j.jpeg", ":/Res/ImageIcon.png"},
        {"k.bmp", ":/Res/ImageIcon.png"},   {"l.txt", ":/Res/TxtIcon.png"},
        {"m.log", ":/Res/TxtIcon.png"},     {"n.odt", ":/Res/DefaultIcon.png"},
        {"noext", ":/Res/DefaultIcon.png"},
    };
    // Upper and mixed case endings must find the same picture as lower case, while an unlisted
    // ending or a name without a dot falls back to the default one.
    for (const auto& c : cases) {
        EXPECT_EQ(KDocHomeWidget::docIcon(c.file), c.icon) << c.file;
        // A path that is missing from the resources or cannot be decoded gives a null pixmap, so
        // this catches a name that matches but has no picture behind it.
        EXPECT_FALSE(QPixmap(c.icon).isNull()) << c.icon;
    }
    EXPECT_FALSE(QPixmap(":/Res/openDoc.png").isNull());
}

TEST_F(DocHomePage, DocumentsGetButtonsThatFollowTheirTitlesAndWhiteboardsNone)
{
    EXPECT_EQ(home.tileSize(), QSize(255, 190));
    EXPECT_EQ(home.widget()->objectName(), "Oid_DocHome");
    ASSERT_NE(home.widget()->findChild<QToolButton*>("DocHowNewBtn"), nullptr);
    // The second field and the last argument both carry the kind: 1 for a document, 0 for a
    // whiteboard. Of the three boards added, the two of kind 1 count.
    home.ss_newBoard(BoardInfo{docTab(1, 1), 1, &board, "report"}, true, 1);
    home.ss_newBoard(BoardInfo{docTab(1, 2), 0, &board, "Ann-Whitboard1"}, true, 0);
    home.ss_newBoard(BoardInfo{docTab(2, 1), 1, &board, "plan"}, false, 1);
    ASSERT_EQ(home.tileCount(), 2);

    home.ss_titleChanged(docTab(1, 1), "not a whiteboard", 0);
    home.ss_titleChanged(docTab(1, 1), "report-2", 1);
    EXPECT_EQ(home.tileTitle(0), "report-2");

    // First the right id with the wrong kind, then the right kind with an index no button has;
    // neither may remove anything.
    home.ss_delBoard(docTab(2, 1), 0);
    home.ss_delBoard(docTab(2, 2), 1);
    EXPECT_EQ(home.tileCount(), 2);
    home.ss_delBoard(docTab(1, 1), 1);
    ASSERT_EQ(home.tileCount(), 1);
    // Removing the first button moves the next one down to position 0.
    EXPECT_EQ(home.tileTitle(0), "plan");
}

TEST_F(DocHomePage, AClickAsksForTheDocumentAndDisabledButtonsStayDisabled)
{
    home.ss_newBoard(BoardInfo{docTab(1, 1), 1, &board, "one"}, true, 1);
    home.setThumbsEnabled(false);
    // Added while the buttons are disabled, so it must take over that state instead of starting
    // enabled.
    home.ss_newBoard(BoardInfo{docTab(3, 4), 1, &board, "two"}, false, 1);
    const QList<QToolButton*> buttons = home.widget()->findChildren<QToolButton*>("DocHomeThumBtn");
    ASSERT_EQ(buttons.size(), 2);
    for (QToolButton* button : buttons)
        EXPECT_FALSE(button->isEnabled());
    home.setThumbsEnabled(true);
    QSignalSpy asked(&home, &KDocHomeWidget::s_setCurrentTab);
    // The second button carries owner 3 and index 4, unlike the first, so a click wired to the
    // wrong document would show in the id.
    buttons.at(1)->click();
    ASSERT_EQ(asked.size(), 1);
    const auto id = asked.at(0).at(0).value<Conference::TabID>();
    EXPECT_EQ(id.ownerID, 3);
    EXPECT_EQ(id.index, 4);
    EXPECT_EQ(asked.at(0).at(1).toInt(), 1);
}

TEST_F(DocHomePage, RowsStayCentred)
{
    // 1000 pixels hold three 255-pixel buttons with 40 between: 115 left, 57 each side.
    home.resize(1000, 600);
    home.show();
    // Resize and layout events must be handled before the margins are read.
    QCoreApplication::processEvents();
    ASSERT_EQ(home.widget()->width(), 1000);
    // The gap counts once per button, the last included: 3 * (255 + 40) = 885, 1000 - 885 = 115,
    // and halving drops the odd pixel to give 57.
    const QMargins m = home.flowLayout()->contentsMargins();
    EXPECT_EQ(m.left(), 57);
    EXPECT_EQ(m.right(), 57);
    EXPECT_EQ(m.top(), 40);
}

} // namespace
