// The page overview of a board: thumbnail sizes from the first page's aspect and the
// rotation, the grid kept centred, the pressed page, pictures freed only after the strip
// stayed hidden, and a document board that opens on its overview and turns to the page
// whose thumbnail is clicked.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/FlowLayout.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/whiteboard/ui/KBoardController.h"
#include "meeting/whiteboard/ui/KDocThumWidget.h"
#include "meeting/whiteboard/ui/KThumLabel.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class ThumbnailStrip : public ::testing::Test {
  protected:
    void SetUp() override
    {
        for (QGraphicsScene& page : pages) {
            page.setSceneRect(0, 0, 1000, 750);
            list << &page;
        }
        strip.setPages(list);
    }

    QGraphicsScene pages[3];
    QList<QGraphicsScene*> list;
    KDocThumWidget strip;
};

TEST_F(ThumbnailStrip, ThumbnailsTakeTheFirstPagesAspectAndTurnWithTheRotation)
{
    EXPECT_EQ(strip.pageCount(), 3);
    EXPECT_EQ(strip.thumbSize(), QSize(245, 183)); // 245 / 1.3333 = 183.75, cut
    EXPECT_EQ(strip.entrySize(), QSize(249, 217));

    strip.resize(900, 700);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    QTRY_VERIFY(strip.thumbLabel(0)->hasImage());
    const int renders = strip.thumbLabel(0)->renderCount();
    strip.setRotation(0); // the same angle keeps the pictures
    EXPECT_TRUE(strip.thumbLabel(0)->hasImage());

    strip.setRotation(90);
    EXPECT_EQ(strip.thumbSize(), QSize(183, 245));
    EXPECT_EQ(strip.entrySize(), QSize(187, 279));
    // The pictures are drawn again at the turned size.
    EXPECT_FALSE(strip.thumbLabel(0)->hasImage());
    QTRY_VERIFY(strip.thumbLabel(0)->renderCount() > renders && strip.thumbLabel(0)->width() < 183);
}

TEST(ThumbnailStripGrid, SideMarginsCentreTheRows)
{
    struct Case {
        int width;
        int entry;
        int margin;
    } cases[] = {
        {600, 249, 40},   // two columns: (600 + 19 - 538) / 2
        {1000, 249, 106}, // three columns
        {100, 249, 59},   // narrower than one entry: no column in the formula
        {289, 249, 19},   // exactly one entry with spacing on both sides
    };
    for (const Case& c : cases)
        EXPECT_EQ(KDocThumWidget::sideMargin(c.width, c.entry), c.margin) << c.width;
}

TEST_F(ThumbnailStrip, ThePressedPageFollowsTheBoardAndEveryClickIsReported)
{
    EXPECT_EQ(strip.currentIndex(), -1);
    strip.setCurrentIndex(1);
    EXPECT_EQ(strip.currentIndex(), 1);
    strip.setCurrentIndex(-1);
    strip.setCurrentIndex(3);
    EXPECT_EQ(strip.currentIndex(), 1);

    QSignalSpy clicked(&strip, &KDocThumWidget::indexDbClicked);
    strip.thumbButton(2)->click();
    EXPECT_EQ(strip.currentIndex(), 2);
    strip.thumbButton(2)->click(); // the pressed one too
    EXPECT_EQ(clicked.size(), 2);

    strip.setThumbsEnabled(false);
    strip.thumbButton(0)->click();
    EXPECT_EQ(clicked.size(), 2);
    EXPECT_EQ(strip.currentIndex(), 2);
}

TEST_F(ThumbnailStrip, PicturesAreFreedOnlyAfterTheStripStaysHidden)
{
    strip.resize(900, 700);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    QTRY_VERIFY(strip.thumbLabel(2)->hasImage());
    // Shown again before the release delay: the pictures stay.
    strip.hide();
    strip.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(strip.thumbLabel(2)->hasImage());
    strip.hide();
    QTRY_VERIFY_WITH_TIMEOUT(!strip.thumbLabel(2)->hasImage(), 20000);
    EXPECT_FALSE(strip.thumbLabel(0)->hasImage());
}

TEST_F(ThumbnailStrip, GridStaysCentredWhenResized)
{
    strip.resize(640, 500);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    QTRY_VERIFY(strip.widget()->width() > 0);
    const int width = strip.widget()->width();
    EXPECT_EQ(strip.flowLayout()->contentsMargins().left(), KDocThumWidget::sideMargin(width, 249));
    EXPECT_EQ(strip.flowLayout()->contentsMargins().top(), KDocThumWidget::kSpacing);
}

class DocumentOverview : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ActionMgr::instance().initActions(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        boards.setBoardFolder(dir.path());
    }

    QTemporaryDir dir;
    KBoardController boards;
};

TEST_F(DocumentOverview, ADocumentOfSeveralPagesOpensOnItsOverviewAndAClickTurnsToThatPage)
{
    KBoard doc(&boards, 1, 0, "plan", "plan.pdf", 3, QSize(800, 600));
    const KBoardEditToolBar::Form& f = doc.editToolBar()->form;
    ASSERT_TRUE(doc.isThumbViewShown());
    EXPECT_FALSE(f.wb_fromThum->isHidden());
    EXPECT_TRUE(f.wb_toThum->isHidden());
    EXPECT_TRUE(f.wb_undo->isHidden());
    EXPECT_EQ(doc.thumbView()->currentIndex(), 0);

    doc.thumbView()->thumbButton(2)->click();
    EXPECT_FALSE(doc.isThumbViewShown());
    EXPECT_EQ(doc.currentPageIndex(), 2);
    EXPECT_FALSE(doc.describe().showThum);
    EXPECT_TRUE(f.wb_fromThum->isHidden());
    EXPECT_FALSE(f.wb_toThum->isHidden());

    // Page turns move the pressed thumbnail with them.
    doc.previousPage();
    EXPECT_EQ(doc.thumbView()->currentIndex(), 1);
    f.wb_toThum->click();
    EXPECT_TRUE(doc.isThumbViewShown());
    EXPECT_TRUE(doc.describe().showThum);
}

TEST_F(DocumentOverview, OnePageDocumentsAndWhiteboardsOpenOnTheirPage)
{
    KBoard one(&boards, 1, 0, "photo", "photo.jpg", 1, QSize(800, 600));
    EXPECT_FALSE(one.isThumbViewShown());
    KBoard wb(&boards, 0, 0, "Ann-Whitboard1", QString(), 1, QSize(1280, 720));
    EXPECT_FALSE(wb.isThumbViewShown());
    const KBoardEditToolBar::Form& f = wb.editToolBar()->form;
    for (QWidget* w : std::initializer_list<QWidget*>{f.wb_toThum, f.wb_fromThum, f.wb_rotate, f.wb_pageUp})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    wb.showThumbView(true, true);
    EXPECT_FALSE(wb.isThumbViewShown());
}

// The board's paint bar is as wide as its font boxes need: a cap of 55 pixels cut the
// font size box to "1'" and the font box to its first letters.
TEST_F(DocumentOverview, ThePaintBarShowsItsFontSizeWhole)
{
    KBoard wb(&boards, 0, 0, "Ann-Whitboard1", QString(), 1, QSize(1280, 720));
    wb.resize(1280, 720);
    wb.show();
    QCoreApplication::processEvents();
    const KBoardPaintToolBar::Form& p = wb.paintToolBar()->form;
    EXPECT_GE(p.wbt_size->width(), p.wbt_size->sizeHint().width());
    wb.hide();
}

TEST_F(DocumentOverview, RotationTurnsThePageViewAndTheThumbnailsAndWrapsAround)
{
    KBoard doc(&boards, 1, 0, "plan", "plan.pdf", 2, QSize(800, 600));
    const KBoardEditToolBar::Form& f = doc.editToolBar()->form;
    doc.showThumbView(false, false);
    ASSERT_FALSE(f.wb_rotate->isHidden()); // the owner may turn it
    const QSize upright = doc.boardView()->size();

    f.wb_left->trigger(); // from 0 to the left: 270 degrees
    EXPECT_EQ(int(doc.describe().rotate), 3);
    EXPECT_EQ(doc.thumbView()->rotation(), 270);
    EXPECT_EQ(doc.thumbView()->thumbSize(), QSize(183, 245));
    EXPECT_EQ(doc.boardView()->size(), upright.transposed());

    f.wb_right->trigger(); // and back to the right past 3: 0
    EXPECT_EQ(int(doc.describe().rotate), 0);
    EXPECT_EQ(doc.thumbView()->rotation(), 0);
    EXPECT_EQ(doc.boardView()->size(), upright);
    for (int i = 0; i < 2; ++i)
        f.wb_right->trigger();
    EXPECT_EQ(int(doc.describe().rotate), 2);
    EXPECT_EQ(doc.boardView()->size(), upright);
    // Out-of-range rotations from elsewhere change nothing.
    doc.applyRotate(7);
    EXPECT_EQ(int(doc.describe().rotate), 2);
}
TEST_F(DocumentOverview, FullScreenShowsAPresentationAsWholePagesAndLeavesOtherDocuments)
{
    KBoard deck(&boards, 1, 0, "deck", "deck.pptx", 2, QSize(800, 600));
    KBoard plan(&boards, 1, 0, "plan", "plan.pdf", 2, QSize(800, 600));
    for (KBoard* doc : {&deck, &plan}) {
        doc->editToolBar()->form.wb_scale200->trigger();
        ASSERT_EQ(int(doc->describe().scale), 3);
        // The board's own pair of buttons stays hidden: the document page has the button.
        EXPECT_TRUE(doc->editToolBar()->form.wb_fst->isHidden());
        doc->setFullScreen(true);
        doc->setFullScreen(false);
    }
    EXPECT_EQ(int(deck.describe().scale), 4);
    EXPECT_TRUE(deck.editToolBar()->form.wb_scaleSAdp->isChecked());
    EXPECT_EQ(int(plan.describe().scale), 3);
}

} // namespace
