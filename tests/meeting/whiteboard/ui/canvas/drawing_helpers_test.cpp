// Arrow heads, hit shapes, inserted pictures, the undo references and the eight resize
// handles of shapes and pictures.
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KItem8Helper.h"

#include "support/TempProgramDir.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DrawingHelpers, ArrowHeadsOpenBackwardsAlongTheShaft)
{
    // The second point is the tip. Both strokes start there and open 0.45 radians to either side
    // of the way back: for length 15 they end at x 100 - 15 * 0.900 = 86.49 and y 6.52 above or
    // below the shaft. Left has the negative y, which is up on the screen.
    QLineF left, right;
    calcArrowLines(QPointF(0, 0), QPointF(100, 0), &left, &right, 15);
    EXPECT_EQ(left.p1(), QPointF(100, 0));
    EXPECT_NEAR(left.length(), 15, 1e-4);
    EXPECT_NEAR(left.p2().x(), 100 - 15 * std::cos(0.45), 1e-3);
    EXPECT_NEAR(left.p2().y(), -15 * std::sin(0.45), 1e-3);
    EXPECT_NEAR(right.p2().y(), 15 * std::sin(0.45), 1e-3);

    // No shaft: both strokes go left of the tip, one up, one down.
    calcArrowLines(QPointF(5, 5), QPointF(5, 5), &left, &right, 10);
    EXPECT_LT(left.p2().x(), 5);
    EXPECT_LT(right.p2().x(), 5);
    // This is (left y - 5) * (right y - 5) multiplied out. It is negative only if one stroke ends
    // above the tip and the other below: y 1 and 9 give 9 - 50 + 25 = -16, while y 1 and 2 give 2
    // - 15 + 25 = 12.
    EXPECT_LT(left.p2().y() * right.p2().y() - 5 * (left.p2().y() + right.p2().y()) + 25, 0);

    // A shaft too short to have a direction is one of no length: the strokes stay strokes.
    for (const double shaft : {2.5e-33, 1e-9}) {
        SCOPED_TRACE(shaft);
        calcArrowLines(QPointF(shaft, 5), QPointF(0, 5), &left, &right, 10);
        for (const QLineF& stroke : {left, right}) {
            // Dividing by such a tiny length can overflow to infinity or NaN, which would spoil
            // everything drawn from the stroke.
            EXPECT_TRUE(std::isfinite(stroke.p2().x()) && std::isfinite(stroke.p2().y()));
            EXPECT_NEAR(stroke.length(), 10, 1e-3);
            // The shaft itself runs leftwards, so a head that followed it would open to the right,
            // at positive x. A negative x shows that the rule for a shaft of no length was taken.
            EXPECT_LT(stroke.p2().x(), 0);
        }
    }
}

TEST(DrawingHelpers, ShapesRectanglesAndPens)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(100, 0);
    // A hairline still gives a shape that holds the line.
    const QPainterPath hair = shapeFromPath(path, QPen(Qt::black, 0));
    EXPECT_TRUE(hair.contains(QPointF(50, 0.004)));
    EXPECT_FALSE(hair.contains(QPointF(50, 1)));
    // A pen of 4 covers 2 on each side of the line, so a hit at 2.4 shows that the shape reaches a
    // little past the drawn ink.
    EXPECT_TRUE(shapeFromPath(path, QPen(Qt::black, 4)).contains(QPointF(50, 2.4)));
    EXPECT_TRUE(shapeFromPath(QPainterPath(), QPen()).isEmpty());
    // Each number is cut towards zero on its own: -1.9 becomes -1, where rounding down would give
    // -2, and the width 10.7 becomes 10 whatever the right edge comes to.
    EXPECT_EQ(rectFToRect(QRectF(1.9, -1.9, 10.7, 3.2)), QRect(1, -1, 10, 3));
    // The points may be any two opposite corners. QRect counts both end pixels, so 1 to 5 is 5
    // wide, not 4.
    EXPECT_EQ(rectFromPoints(QPoint(5, 1), QPoint(1, 5)), QRect(1, 1, 5, 5));
    EXPECT_EQ(handleBrush().style(), Qt::NoBrush);
    EXPECT_EQ(selectionPen().style(), Qt::DashLine);
}

TEST(DrawingHelpers, InsertedPicturesFitIntoNineteenSixty)
{
    TempProgramDir dir;
    // The longer side is brought down to 1960 and the other follows in proportion: 500 x 4000
    // shrinks by 0.49 to 245 x 1960. A picture already within the limit keeps its size and is not
    // enlarged.
    const struct {
        QSize source;
        QSize written;
    } cases[] = {{{3920, 1000}, {1960, 500}}, {{1000, 800}, {1000, 800}}, {{500, 4000}, {245, 1960}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.width());
        QImage source(c.source, QImage::Format_RGB32);
        source.fill(Qt::darkCyan);
        ASSERT_TRUE(source.save(dir.file("in.png")));
        ASSERT_TRUE(preparePicture(dir.file("in.png"), dir.file("out.jpg")));
        // Each case writes over the same output file, so the size has to be read back before the
        // next round.
        EXPECT_EQ(QImage(dir.file("out.jpg")).size(), c.written);
    }
    EXPECT_FALSE(preparePicture(dir.file("missing.png"), dir.file("out2.jpg")));
}

TEST(DrawingHelpers, KindGroups)
{
    // One plain rectangle stands for every kind: the helpers go by the stored kind, not by the
    // class. The three answers are independent, as 9 takes a colour but no pen and 16 takes
    // neither, yet belongs to geometry group 1.
    QGraphicsRectItem item;
    const struct {
        int kind;
        bool colour, pen;
        int geometry;
    } cases[] = {{4, true, true, 0},    {6, true, true, 2},  {9, true, false, 3}, {12, true, true, 1},
                 {16, false, false, 1}, {17, true, true, 0}, {1, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        item.setData(WB_DATA_KIND, c.kind);
        EXPECT_EQ(isColourCapable(&item), c.colour);
        EXPECT_EQ(isPenCapable(&item), c.pen);
        EXPECT_EQ(geometryGroup(&item), c.geometry);
    }
    item.setData(WB_DATA_KIND, 10);
    EXPECT_FALSE(isTextCapable(&item)); // still being drawn: no data 1 yet
    // A missing flag and a stored false both read as false through toBool(), but only the stored
    // one means that the element is finished.
    item.setData(WB_DATA_DRAWING, false);
    EXPECT_TRUE(isTextCapable(&item));
    // Modes and kinds are numbered separately, so a mode must not be used as a kind directly: 18
    // becomes 17, 13 happens to stay 13, and 9 creates no element and gives 0.
    EXPECT_EQ(modeToElementKind(18), 17);
    EXPECT_EQ(modeToElementKind(9), 0);
    EXPECT_EQ(modeToElementKind(13), 13);
}

// Adds one to a counter of the test when it is destroyed, so that a deletion can be seen without
// touching the dead item. The counter must outlive the item.
class Counted : public QGraphicsRectItem {
  public:
    explicit Counted(int* gone) : m_gone(gone)
    {
        setData(WB_DATA_TERMID, 2);
        setData(WB_DATA_SERIAL, 5);
    }
    ~Counted() override { ++*m_gone; }

  private:
    int* m_gone;
};

TEST(DrawingHelpers, AnItemOutOfItsSceneLivesUntilTheLastCommandLetsGo)
{
    int gone = 0;
    QGraphicsScene scene;
    auto* item = new Counted(&gone);
    scene.addItem(item);
    addUndoItemRef(item);
    addUndoItemRef(item);
    // The scene gives up its ownership here, so from now on the two references alone keep the item
    // alive. The first release leaves one, the second destroys it, and the count can be asked only
    // in between.
    scene.removeItem(item);
    releaseUndoItemRef(item);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(undoItemRefCount(item), 1);
    releaseUndoItemRef(item);
    EXPECT_EQ(gone, 1);

    // Never referenced: nothing happens.
    auto* other = new Counted(&gone);
    // A release without a matching reference must not delete the item, or the delete below would
    // be the second one.
    releaseUndoItemRef(other);
    EXPECT_EQ(gone, 1);
    delete other;
}

// Runs one whole gesture on a finished shape: the press picks the handle under the point, and the
// drag moves the edges that belong to it. The result is in the item's own coordinates.
QRectF rectAfterDrag(const QRectF& start, const QPointF& press, const QPointF& to, bool picture)
{
    QGraphicsRectItem item(start);
    item.setData(WB_DATA_DRAWING, false);
    KItem8Helper helper;
    helper.pressAt(&item, press, picture);
    helper.dragTo(&item, to, picture);
    return item.rect();
}

TEST(Item8Helper, HandlesResizeShapesAndPictures)
{
    const QRectF r(0, 0, 40, 10.9);
    // Shapes and pictures part ways when a handle crosses the opposite side. A shape turns over:
    // with (0, 0) fixed, a corner at (-10, -5) gives 10 x 5 on the other side. A picture stops at
    // 1 and stays on its own side: with the right edge at 40 its left stops at 39. There the
    // bottom is kept too, so a height cut to 10 puts the top at 10.9 - 10 = 0.9.
    const struct {
        const char* name;
        QPointF press, to;
        bool picture;
        QRectF expected;
    } cases[] = {
        {"right handle keeps the truncated height", {40, 5.45}, {60.7, 30}, false, {0, 0, 60, 10}},
        {"right handle to half a unit keeps width 0", {40, 5.45}, {0.5, 5}, false, {0, 0, 0, 10}},
        {"corner dragged across turns over", {40, 10.9}, {-10, -5}, false, {-10, -5, 10, 5}},
        {"picture left handle past the right edge", {0, 5.45}, {70, 5}, true, {39, 0.9, 1, 10}},
        {"picture corner past the opposite corner", {40, 10.9}, {-30, -30}, true, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QRectF compares approximately, which this needs: 10.9 - 10 is not exactly 0.9 in binary.
        EXPECT_EQ(rectAfterDrag(r, c.press, c.to, c.picture), c.expected);
    }
}

TEST(Item8Helper, HandleOrderCornersFirstAndEdgesIncluded)
{
    KItem8Helper helper;
    // On a null rectangle every square coincides: the bottom-right handle wins.
    helper.hitHandle(QRectF(10, 10, 0, 0), QPointF(10, 10));
    EXPECT_EQ(helper.activeHandle(), KItem8Helper::BottomRight);
    // The border of a square counts.
    helper.hitHandle(QRectF(0, 0, 100, 100), QPointF(104, 54));
    EXPECT_EQ(helper.activeHandle(), KItem8Helper::Right);
    EXPECT_EQ(helper.cursorAt(QRectF(0, 0, 100, 100), QPointF(50, 50)), Qt::SizeAllCursor);
    EXPECT_EQ(helper.cursorAt(QRectF(0, 0, 100, 100), QPointF(0, 100)), Qt::SizeBDiagCursor);
}

TEST(Item8Helper, ReleaseSaysWhatTheGestureAmountedTo)
{
    // A new shape is too small only if both sides are below 15: 15 x 3 is kept, 14 x 14 is not.
    const struct {
        QSizeF drawn;
        int outcome;
    } cases[] = {{{15, 3}, KItem8Helper::Created}, {{14, 14}, KItem8Helper::TooSmall}};
    for (const auto& c : cases) {
        QGraphicsRectItem item(QRectF(5, 5, 0, 0));
        item.setData(WB_DATA_DRAWING, true);
        KItem8Helper helper;
        // The rectangle has no size yet, so all handles lie on the press point and the
        // bottom-right one is taken. That is why drawing a new shape is the same gesture as
        // dragging its corner.
        helper.pressAt(&item, QPointF(5, 5), false);
        helper.dragTo(&item, QPointF(5, 5) + QPointF(c.drawn.width(), c.drawn.height()), false);
        EXPECT_EQ(helper.releaseOutcome(&item, false), c.outcome);
        // A second gesture on the same shape is a change or nothing, never a creation.
        helper.pressAt(&item, item.rect().bottomRight(), false);
        EXPECT_EQ(helper.releaseOutcome(&item, false), KItem8Helper::Unchanged);
        helper.pressAt(&item, item.rect().bottomRight(), false);
        helper.dragTo(&item, item.rect().bottomRight() + QPointF(20, 20), false);
        EXPECT_EQ(helper.releaseOutcome(&item, false), KItem8Helper::Changed);
    }
    // Bounding rectangles: a shape adds half its pen's integer width.
    QGraphicsRectItem shape(QRectF(0, 0, 10, 10));
    shape.setPen(QPen(Qt::black, 3));
    KItem8Helper helper;
    // The margin is 4 plus half the pen's width cut to an integer: pen 3 gives 4 + 1.5 = 5.5, pen
    // 2.4 counts as 2 and gives 5. Pictures leave the pen out and get 4, the reach of a handle.
    EXPECT_EQ(helper.boundingRectOf(&shape, false), QRectF(-5.5, -5.5, 21, 21));
    shape.setPen(QPen(Qt::black, 2.4));
    EXPECT_EQ(helper.boundingRectOf(&shape, false), QRectF(-5, -5, 20, 20));
    EXPECT_EQ(helper.boundingRectOf(&shape, true), QRectF(-4, -4, 18, 18));
}

} // namespace
