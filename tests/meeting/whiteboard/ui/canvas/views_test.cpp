// The page container, view, scroll area and overlays: view sizes and the background
// transform for zoom and rotation, the fitting zooms, the hotspot's directions, the wheel's
// three meanings, and the page-turn bar whose release decides the button.
#include "CanvasTestSupport.h"
#include "FakeBoardHost.h"

#include "docconv/pages/DocDisplayMgr.h"
#include "meeting/whiteboard/ui/canvas/KHotspotItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KPaintContainter.h"
#include "meeting/whiteboard/ui/canvas/KScrollContainterWidget.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Records what a page asks of its display manager.
class RecordingDisplay : public DocDisplayMgr {
  public:
    // The fixed answers describe a document of one page that is present, without animation or
    // further steps.
    void release() override {}
    void init(int, int, const QColor&) override {}
    bool setPageFile(unsigned, const QString&) override { return true; }
    bool hasPageFile(unsigned) override { return true; }
    int pageCount() override { return 1; }
    bool gotoPage(int) override { return true; }
    int currentPage() override { return 0; }
    void setKeepPageCache(bool) override {}
    // Every call is logged, repeats included, so comparing the whole list also shows a size that
    // was sent twice.
    void setViewSize(const QSize& size) override { viewSizes << size; }
    void renderPage(QPainter*, const QSize& size, unsigned, int, int) override { rendered << size; }
    void paint(QPainter*) override { ++paints; }
    bool isAnimMode() override { return false; }
    bool gotoPos(const DisplayPos&) override { return true; }
    void getPos(DisplayPos&) override {}
    int posFlags() override { return 0; }
    bool next() override { return false; }
    bool previous() override { return false; }

    QList<QSize> viewSizes;
    QList<QSize> rendered;
    int paints = 0;
};

TEST(PageBackground, TheDisplayGetsTheZoomedPageSizeOnceAndTheRotationStartsAtZero)
{
    FakeBoardHost host;
    auto* display = new RecordingDisplay;
    host.display = display;
    KPaintBoardScene scene(nullptr);
    scene.setBoard(&host, 0);
    // The display gets page size times zoom: 800 x 1.5 = 1200 and 600 x 1.5 = 900.
    scene.setPageGeometry(QSize(800, 600), 0, 1.5f);
    // 800 x 0.333 = 266.4 gives 266 and 600 x 0.333 = 199.8 gives 200, so the sides are rounded,
    // not cut off.
    scene.setPageGeometry(QSize(800, 600), 0, 0.333f);
    scene.addPasteCount();
    // The same geometry again must do nothing: no third size reaches the display, and the paste
    // count stays at 1.
    scene.setPageGeometry(QSize(800, 600), 0, 0.333f);
    EXPECT_EQ(display->viewSizes, (QList<QSize>{QSize(1200, 900), QSize(266, 200)}));
    EXPECT_EQ(scene.pasteCount(), 1);
    EXPECT_TRUE(KPaintBoardScene::makeBkTransform(QSize(800, 600), 1, 0).isIdentity());
    // A quarter turn makes the zoomed height, 600 x 2 = 1200, the width, and the page's origin
    // moves to the top right corner.
    const QTransform turned = KPaintBoardScene::makeBkTransform(QSize(800, 600), 2, 90);
    EXPECT_EQ(turned.map(QPointF(0, 0)), QPointF(1200, 0));
    // The 10 is not doubled: 1200 - 10 = 1190. The transform turns and shifts but does not scale,
    // since the display already draws at the zoomed size.
    EXPECT_EQ(turned.map(QPointF(0, 10)).toPoint(), QPoint(1190, 0));

    QImage device(600, 800, QImage::Format_ARGB32);
    QPainter painter(&device);
    scene.setSceneRect(0, 0, 600, 800);
    // The size passed in is that of the page as turned, 600 x 800. The display must still be asked
    // for the unturned 800 x 600, because the painter does the turning.
    scene.setPageGeometry(QSize(600, 800), 90, 1);
    scene.renderPage(&painter);
    EXPECT_EQ(display->rendered, (QList<QSize>{QSize(800, 600)}));
    // Deleted as a QObject, whose destructor is virtual, so the derived part goes with it.
    delete static_cast<QObject*>(display);
}

// Three pages of 800 x 600, set up as a document: the last argument of initPages is 1 here, and 0
// makes a whiteboard. The area of 1026 x 526 leaves 1000 x 500 inside its margins, and the
// expected numbers build on that.
class ContainerTest : public ::testing::Test {
  protected:
    ContainerTest()
    {
        container.resize(1026, 526);
        container.initPages(QSize(800, 600), 3, 1);
        container.show();
        container.scrollArea()->resize(1026, 526);
    }
    KPaintContainter container;
};

TEST_F(ContainerTest, FitZoomsFollowTheAreaLessItsMargins)
{
    // The height decides, as 500 / 600 = 0.8333 is less than 1000 / 800 = 1.25. The expected zoom
    // is slightly smaller still: 600 x 0.8325 = 499.5, which stays inside the 500.
    EXPECT_FLOAT_EQ(container.fitPageScale(false), 0.8325f);
    const int bar = container.scrollArea()->verticalScrollBar()->width();
    // A page fitted to the width is taller than the area, so room for the vertical bar is taken
    // off first. With a bar of 16 the zoom is 984 / 800 = 1.23 and the page 738 high, against 500
    // visible. The real bar width depends on the style and is read from the widget.
    EXPECT_FLOAT_EQ(container.fitWidthScale(false), (1000.0f - bar) / 800.0f);
    container.setScrollPolicyForScale(4);
    EXPECT_EQ(container.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(container.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // With scale 5 the page may run past the bottom but not the side, so the vertical bar alone
    // may appear.
    container.setScrollPolicyForScale(5);
    EXPECT_EQ(container.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(container.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ContainerTest, PagesShowOneAtATimeAndADocumentGetsItsCornerButton)
{
    ASSERT_NE(container.pageDownButton(), nullptr);
    container.setCurrentPage(1);
    EXPECT_EQ(container.currentPageIndex(), 1);
    EXPECT_TRUE(container.pageScene(1)->isShown());
    // Indexes run from 0 to 2. A request for 3 is ignored and page 1 stays current.
    container.setCurrentPage(3);
    EXPECT_EQ(container.currentPageIndex(), 1);
    container.setCurrentPage(2);
    EXPECT_FALSE(container.pageScene(1)->isShown());
    EXPECT_EQ(container.indexOfScene(container.pageScene(2)), 2);
    KPaintContainter whiteboard;
    whiteboard.initPages(QSize(800, 600), 3, 0);
    EXPECT_EQ(whiteboard.pageDownButton(), nullptr);
}

TEST_F(ContainerTest, TheHotspotPointsTowardsWhereItLeftTheVisiblePart)
{
    container.setCurrentPage(0);
    // Pending layout and scroll events have to be handled before the visible part is read.
    QApplication::processEvents();
    // Starts at -1, which none of the expected directions uses, so a call that leaves it unwritten
    // shows up.
    int direction = -1;
    // The whole 800 x 600 page is taller than the 500 visible: the top part shows.
    const QPointF inside = container.hotspotPosition(QPointF(100, 100), &direction);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(inside, QPointF(100, 100));
    // The zoom is 1 and 500 of the height is visible, so y = 590 lies below the visible part; 8
    // stands for straight down.
    container.hotspotPosition(QPointF(400, 590), &direction);
    EXPECT_EQ(direction, 8);
    // Close to the page's right edge at 800 the right side counts as well, and the direction
    // becomes 7, down and to the right.
    container.hotspotPosition(QPointF(799, 590), &direction);
    EXPECT_EQ(direction, 7);
}

TEST(ScrollArea, TheWheelZoomsWithAModifierAndScrollsOnlyWhenAllowed)
{
    KScrollContainterWidget area(13, nullptr);
    QSignalSpy zoom(&area, &KScrollContainterWidget::scaleChanged);
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int delta;
        int zooms;
    };
    // Either modifier zooms, in both wheel directions. A wheel event without movement must not
    // zoom, nor may a plain wheel.
    for (const Case& c : {Case{Qt::ControlModifier, 120, 1}, Case{Qt::AltModifier, -120, 1},
                          Case{Qt::ControlModifier, 0, 0}, Case{Qt::NoModifier, 120, 0}}) {
        // One spy serves all the cases, so its count starts again for each.
        zoom.clear();
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                          c.modifiers, Qt::NoScrollPhase, false);
        // A scroll area receives its wheel events through the viewport, so the event is sent there
        // and not to the area itself.
        QApplication::sendEvent(area.viewport(), &wheel);
        EXPECT_EQ(zoom.size(), c.zooms);
    }
}

TEST(PageView, WithoutAScrollBarTheWheelAsksForThePageTurnBar)
{
    KScrollContainterWidget area(13, nullptr);
    area.resize(400, 400);
    KPaintBoardView view;
    view.setContainer(&area);
    QSignalSpy turn(&view, &KPaintBoardView::showTurnPageItem);
    // Only a delta above zero means the previous page; 0 counts as next, the same as -120.
    for (int delta : {120, 0, -120}) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    }
    // An assertion that stops the test, because the lines below index the three recorded signals.
    ASSERT_EQ(turn.size(), 3);
    EXPECT_EQ(turn[0][0].value<Turn_Page_Type>(), TPT_PREVIOUS);
    EXPECT_EQ(turn[1][0].value<Turn_Page_Type>(), TPT_NEXT);
    EXPECT_EQ(turn[2][0].value<Turn_Page_Type>(), TPT_NEXT);
}

TEST(TurnPageBar, TheReleaseDecidesTheButtonAndTheBarHidesAgain)
{
    QGraphicsScene scene;
    KTurnPageItem bar(2);
    scene.addItem(&bar);
    bar.setRect(0, 0, 400, 40);
    // Places the two buttons for the new rectangle: page up in the left part, page down in the
    // right.
    bar.relayout();
    bar.showForAWhile();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_TRUE(bar.isHideTimerActive());
    QSignalSpy up(&bar, &KTurnPageItem::onPageUpClicked);
    QSignalSpy down(&bar, &KTurnPageItem::onPageDownClicked);
    // Pressed over page up and released over page down: only page down reports a click.
    canvastest::drag(scene, QPointF(50, 20), {QPointF(350, 20)});
    EXPECT_EQ(up.size(), 0);
    EXPECT_EQ(down.size(), 1);
    canvastest::drag(scene, QPointF(350, 20), {QPointF(50, 20)});
    EXPECT_EQ(up.size(), 1);
    // Switches page up off and leaves page down on, so the click at x = 50 adds nothing to the
    // count.
    bar.setPageState(false, true);
    canvastest::click(scene, QPointF(50, 20));
    EXPECT_EQ(up.size(), 1);
    // Called directly in place of waiting for the hide timer.
    bar.timeout();
    EXPECT_FALSE(bar.isVisible());
    // The scene owns the items on it, and this bar is a local variable, so it is taken off before
    // both go.
    scene.removeItem(&bar);
}

// Direction pictures come in two sorts: direction 4 is an animated gif, direction 0 a still
// picture. The hotspot has to switch between them.
TEST(Hotspot, AMovieKeepsPlayingForTheSamePicture)
{
    KHotspotItem hotspot;
    hotspot.setPicture(KHotspotItem::directionPicture(4));
    EXPECT_EQ(hotspot.moviePath(), ":/Res/hotspot_t.gif");
    // The first frame must be there at once, although no event loop has run to advance the movie.
    EXPECT_FALSE(hotspot.pixmap().isNull());
    hotspot.setPicture(KHotspotItem::directionPicture(0));
    // Setting a still picture clears the movie path, so the earlier gif no longer counts as the
    // current picture.
    EXPECT_TRUE(hotspot.moviePath().isEmpty());
    EXPECT_EQ(hotspot.pixmap().size(), QSize(24, 24));
}

} // namespace
