// The board items driven through their own mouse handlers on a scene: which creation drags
// keep an element, what a kept element reports, geometry rules of lines, texts, strokes,
// shapes and their labels, and pictures that are stretched and never scaled past the view.
#include "CanvasTestSupport.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KHandPenItem.h"
#include "meeting/whiteboard/ui/canvas/KImageItem.h"
#include "meeting/whiteboard/ui/canvas/KLineItem.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

using canvastest::click;
using canvastest::drag;

namespace {

// Puts single items on a plain scene without the page's own logic, so each test makes the item
// itself, as the page would, and then sends the mouse to it.
class ItemsTest : public ::testing::Test {
  protected:
    // Unindexed like a page: items change their extent as they are drawn.
    ItemsTest() : bar(nullptr)
    {
        // The width matters to the text tests, whose cap is derived from it: 900 * 8 / 9 = 800.
        scene.setSceneRect(0, 0, 900, 600);
        scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    }

    // A new item as the page makes it for a press at at: kind, tool bar, drawing flag.
    template <class T> T* place(T* item, int kind, const QPointF& at)
    {
        // The drawing flag is left as the item's constructor has it. Tests that need a finished
        // element store false in it themselves; without that the next drag would count as the
        // creation.
        item->setData(WB_DATA_KIND, kind);
        item->setToolBar(&bar);
        scene.addItem(item);
        // With the item at the press point, the press is (0, 0) in its own coordinates and
        // geometry is measured from there.
        item->setPos(at);
        return item;
    }
    KLineItem* newLine(int kind, const QPointF& at)
    {
        auto* line = place(new KLineItem(&scene), kind, at);
        line->setPen(QPen(Qt::blue, 2));
        return line;
    }

    QGraphicsScene scene;
    KBoardPaintToolBar bar;
};

TEST_F(ItemsTest, NewLinesAndArrowsAreKeptOnlyFromTheirMinimumLength)
{
    struct Case {
        int kind;
        double length;
        bool kept;
    };
    // Each pair sits on either side of a limit: 15 for both kinds of arrow, 2 for a plain line.
    // The limit itself is still kept.
    const Case cases[] = {
        {WB_EK_ARROW, 14.9, false},     {WB_EK_ARROW, 15, true},  {WB_EK_DOUBLE_ARROW, 14.9, false},
        {WB_EK_DOUBLE_ARROW, 15, true}, {WB_EK_LINE, 1.9, false}, {WB_EK_LINE, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " length " << c.length);
        KLineItem* line = newLine(c.kind, QPointF(100, 100));
        // The spies must be connected before the drag, since the verdict is given at the release
        // within it.
        QSignalSpy inserted(line, &KLineItem::itemInserted);
        QSignalSpy dropped(line, &KLineItem::itemDelByCreateSize);
        drag(scene, QPointF(100, 100), {QPointF(100 + c.length / 2, 100), QPointF(100 + c.length, 100)});
        EXPECT_EQ(inserted.size(), c.kept ? 1 : 0);
        EXPECT_EQ(dropped.size(), c.kept ? 0 : 1);
        // A refused line takes itself off the scene, but the object lives on and is still the
        // test's to delete.
        EXPECT_EQ(line->scene() == &scene, c.kept);
        EXPECT_FALSE(line->data(WB_DATA_DRAWING).toBool());
        // The signal's argument exists only if the line was dropped; it is the release point in
        // scene coordinates.
        if (!c.kept) {
            EXPECT_EQ(dropped[0][0].toPointF(), QPointF(100 + c.length, 100));
        }
        // Either way the line ends up outside the scene before it is deleted, and the next case
        // starts on an empty page where the press can hit only the new line.
        if (c.kept)
            scene.removeItem(line);
        delete line;
    }
}

TEST_F(ItemsTest, ALineIsBoundedByItsPenAndReshapedByItsEndHandle)
{
    KLineItem* line = newLine(WB_EK_LINE, QPointF(0, 0));
    line->setData(WB_DATA_DRAWING, false);
    line->setLine(QLineF(0, 0, 100, 0));
    // With a pen of 2 the bounds reach 6 past the line on each side, so even a level line has an
    // area 12 high.
    EXPECT_EQ(line->boundingRect(), QRectF(QPointF(-6, -6), QPointF(106, 6)));

    // The drag starts at the line's end point (100, 0). On a selected line this takes hold of the
    // end handle instead of moving the line.
    line->setSelected(true);
    QSignalSpy changed(line, &KLineItem::itemGeometryChanged);
    drag(scene, QPointF(100, 0), {QPointF(100, 25), QPointF(100, 50)});
    // Two moves but one report: the signal belongs to the release, not to each step.
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(line->line(), QLineF(0, 0, 100, 50));
    // The line from before the gesture is kept next to the current one, so both the old and the
    // new geometry are at hand when the change is reported.
    EXPECT_EQ(line->pressLine(), QLineF(0, 0, 100, 0));

    // Put back on its press position: nothing to report. Moving the whole line neither.
    drag(scene, QPointF(100, 50), {QPointF(100, 10), QPointF(100, 50)});
    EXPECT_EQ(changed.size(), 1);
    // (50, 25) is the middle of the line, away from both handles, so this drag changes the
    // position by (10, 10) and leaves the line's own geometry alone.
    drag(scene, QPointF(50, 25), {QPointF(60, 35)});
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(line->pos(), QPointF(10, 10));
}

TEST_F(ItemsTest, ArrowHeadsAreTwelveLongAndAZeroArrowPointsLeft)
{
    KLineItem* arrow = newLine(WB_EK_DOUBLE_ARROW, QPointF(0, 0));
    arrow->setPen(QPen(Qt::blue, 4, Qt::DotLine));
    arrow->setLine(QLineF(0, 0, 100, 0));
    const QList<QLineF> strokes = arrow->arrowStrokes();
    // Two strokes at each end of a double arrow.
    ASSERT_EQ(strokes.size(), 4);
    for (const QLineF& s : strokes)
        EXPECT_NEAR(s.length(), 12, 1e-6);
    // Without a direction both heads sit on the same point, and all their strokes fall back to
    // pointing left.
    arrow->setLine(QLineF(5, 5, 5, 5));
    for (const QLineF& s : arrow->arrowStrokes())
        EXPECT_LT(s.p2().x(), 5);
}

TEST_F(ItemsTest, TheEraserNeitherMovesNorReshapes)
{
    bar.form.tb_erase->click();
    // The items ask the tool bar for its mode during the gesture, so the mode has to be in place
    // before the drags.
    ASSERT_EQ(bar.currentMode(), MODE_ERASER);
    KLineItem* line = newLine(WB_EK_LINE, QPointF(0, 0));
    line->setData(WB_DATA_DRAWING, false);
    line->setLine(QLineF(0, 0, 100, 0));
    auto* rect = place(new KRectItem(&scene), WB_EK_SOLID_RECT, QPointF(0, 200));
    rect->setData(WB_DATA_DRAWING, false);
    rect->setRect(0, 0, 100, 100);
    // In select mode a drag from the middle of a line moves it. Here the same gesture must leave
    // both the position and the geometry as they were.
    drag(scene, QPointF(50, 0), {QPointF(80, 40)});
    drag(scene, QPointF(50, 250), {QPointF(80, 290)});
    EXPECT_EQ(line->pos(), QPointF(0, 0));
    EXPECT_EQ(line->line(), QLineF(0, 0, 100, 0));
    EXPECT_EQ(rect->pos(), QPointF(0, 200));
}

TEST_F(ItemsTest, TextWidthIsCappedAtEightNinthsOfThePage)
{
    // A requested 790 comes out as the full 800, the most this page allows.
    KTextItem wide(&scene, 790);
    EXPECT_EQ(wide.maxTextWidth(), 800);
    EXPECT_EQ(wide.textWidth(), 800);
    KTextItem free(&scene, 0);
    // Qt uses -1 for a text that has no set width and does not wrap, which is what a requested
    // width of 0 means.
    EXPECT_EQ(free.textWidth(), -1);
    // The long text pushes the item from its free width to the cap. It holds no spaces, so it has
    // to break inside the word; a height of more than two lines shows that it did.
    free.setPlainText(QString(400, QChar('w')));
    EXPECT_EQ(free.textWidth(), 800);
    EXPECT_GT(free.document()->size().height(), 2 * QFontMetricsF(free.font()).height());
}

TEST_F(ItemsTest, EndOfEditingReportsANewAChangedOrAnErasedText)
{
    auto* fresh = place(new KTextItem(&scene, 0), WB_EK_TEXT, QPointF(10, 10));
    QSignalSpy freshInserted(fresh, &KTextItem::itemInserted);
    // Nothing was typed, so there is no element to keep. The signal is still sent, with a null
    // item, so whoever receives it must check the pointer.
    fresh->editorLostFocus();
    ASSERT_EQ(freshInserted.size(), 1);
    EXPECT_EQ(freshInserted[0][0].value<QGraphicsItem*>(), nullptr);
    EXPECT_EQ(fresh->scene(), nullptr);

    auto* text = place(new KTextItem(&scene, 0), WB_EK_TEXT, QPointF(10, 10));
    text->setData(WB_DATA_DRAWING, false);
    text->setPlainText("abc");
    QSignalSpy changed(text, &KTextItem::itemGeometryChanged);
    QSignalSpy empty(text, &KTextItem::editEmpty);
    struct Case {
        const char* typed;
        int changes;
        int empties;
        const char* after;
    };
    // The spies are not cleared between the rounds, so the counts add up: abc to abd is the first
    // change, abd again adds none, and the empty text adds no change but one editEmpty and puts
    // abd back.
    const Case cases[] = {{"abd", 1, 0, "abd"}, {"abd", 1, 0, "abd"}, {"", 1, 1, "abd"}};
    for (const Case& c : cases) {
        // Each round begins with a click into the text, because the end of the previous round left
        // editing.
        click(scene, text->mapToScene(text->frameRect().center()));
        ASSERT_TRUE(text->isEditing());
        text->setPlainText(c.typed);
        text->clearFocus();
        // Called directly, so that the end of editing is reached whether or not this scene
        // delivers a focus event.
        text->editorLostFocus();
        EXPECT_EQ(changed.size(), c.changes) << c.typed;
        EXPECT_EQ(empty.size(), c.empties) << c.typed;
        EXPECT_EQ(text->toPlainText(), c.after);
    }
    EXPECT_EQ(text->previousText(), "abd");
    // No event loop runs in the test, so objects handed to deleteLater() would linger; this
    // delivers their deletion now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ItemsTest, AWidthDragKeepsTheFrameAtLeastFiftyWide)
{
    auto* text = place(new KTextItem(&scene, 180), WB_EK_TEXT, QPointF(100, 100));
    text->setData(WB_DATA_DRAWING, false);
    text->setPlainText("width");
    // The numbers below start from this frame of 220, so the test stops if it differs.
    ASSERT_EQ(text->frameRect().width(), 220);
    QSignalSpy widthChanged(text, &KTextItem::itemTextWidthChanged);
    const QRectF f = text->frameRect();
    const QPointF right = text->mapToScene(QPointF(f.right(), f.center().y()));
    // The right edge goes 100, 170 and 300 to the left of its start: the frame would be 120, then
    // 50, then -80, and the last one is held at 50.
    drag(scene, right, {right - QPointF(100, 0), right - QPointF(170, 0), right - QPointF(300, 0)});
    EXPECT_DOUBLE_EQ(text->frameRect().width(), 50);
    ASSERT_EQ(widthChanged.size(), 1);
    // The second argument is the width from before the drag: 200 goes with the starting frame of
    // 220, not with the final 50.
    EXPECT_FLOAT_EQ(widthChanged[0][1].toFloat(), 200);

    // The left handle moves the element with the edge; the right edge stays.
    const double rightEdge = text->mapToScene(text->frameRect().topRight()).x();
    const QPointF left = text->mapToScene(QPointF(text->frameRect().left(), text->frameRect().center().y()));
    drag(scene, left, {left - QPointF(40, 0)});
    EXPECT_DOUBLE_EQ(text->pos().x(), 60);
    EXPECT_DOUBLE_EQ(text->mapToScene(text->frameRect().topRight()).x(), rightEdge);
}

TEST_F(ItemsTest, AStrokeSamplesPointsMoreThanThreeApartAndEndsAtTheRelease)
{
    bar.form.tb_handPen->click();
    auto* stroke = place(new KHandPenItem(&scene, false), WB_EK_PENCIL, QPointF(50, 50));
    stroke->setPen(QPen(Qt::black, 2));
    QSignalSpy inserted(stroke, &KHandPenItem::itemInserted);
    // The path may already hold elements before the first move, so the checks count from here.
    const int start = stroke->path().elementCount();
    canvastest::sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(50, 50), QPointF(50, 50));
    // Only 2 away from the last point, so it is not sampled: neither the path nor the preview
    // grows.
    canvastest::sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(52, 50), QPointF(50, 50));
    EXPECT_EQ(stroke->path().elementCount(), start);
    EXPECT_EQ(stroke->previewCount(), 0);
    canvastest::sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(60, 50), QPointF(50, 50));
    // One sampled point adds four path elements, so the element count is not the number of points.
    EXPECT_EQ(stroke->path().elementCount(), start + 4);
    EXPECT_EQ(stroke->previewCount(), 1);
    canvastest::sendMouse(scene, QEvent::GraphicsSceneMouseRelease, QPointF(61, 51), QPointF(50, 50));
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(stroke->previewCount(), 0);
    EXPECT_FALSE(stroke->data(WB_DATA_DRAWING).toBool());
    // The release at (61, 51) is (11, 1) from the item's position. It is only about 1.4 from the
    // last sample, yet it is taken without the distance rule so that the stroke ends under the
    // pointer.
    EXPECT_EQ(stroke->path().currentPosition(), QPointF(11, 1));
}

TEST_F(ItemsTest, AStrokeEndsItselfPastAThousandElements)
{
    bar.form.tb_handPen->click();
    auto* stroke = place(new KHandPenItem(&scene, true), WB_EK_HIGHLIGHTER, QPointF(0, 0));
    QSignalSpy inserted(stroke, &KHandPenItem::itemInserted);
    QSignalSpy limit(stroke, &KHandPenItem::strokeLimitReached);
    QList<QPointF> path;
    // Neighbouring points are about 4.1 apart, so each is far enough away to be sampled. At four
    // elements a sample, 300 of them would come to some 1200, well past the limit.
    for (int i = 1; i <= 300; ++i)
        path << QPointF(i * 4 % 800, 5 + i);
    drag(scene, QPointF(0, 0), path);
    // The stroke finishes in the middle of the drag. The remaining moves and the release still
    // arrive, and must neither lengthen it nor insert it again.
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(limit.size(), 1);
    // The limit is noticed only after a sample has been added, so the path may run a few elements
    // over it.
    EXPECT_LE(stroke->path().elementCount(), KHandPenItem::kMaxPathElements + 8);
    EXPECT_FALSE(stroke->data(WB_DATA_DRAWING).toBool());
}

TEST_F(ItemsTest, ShapesBelowFifteenByFifteenAreDropped)
{
    struct Case {
        QPointF to;
        bool kept;
        QRectF rect;
    };
    // One side of 15 is enough: 14 x 100 stays, 14.9 x 14.9 goes. Dragged up and to the left, the
    // item keeps its position at the press and the rectangle gets a negative origin with a
    // positive size.
    const Case cases[] = {
        {QPointF(214, 300), true, QRectF(0, 0, 14, 100)},
        {QPointF(214.9, 214.9), false, QRectF()},
        {QPointF(150, 160), true, QRectF(-50, -40, 50, 40)},
    };
    bar.form.tb_rect2->click();
    for (const Case& c : cases) {
        auto* rect = place(new KRectItem(&scene), WB_EK_SOLID_RECT, QPointF(200, 200));
        QSignalSpy inserted(rect, &KRectItem::itemInserted);
        QSignalSpy dropped(rect, &KRectItem::itemDelByCreateSize);
        drag(scene, QPointF(200, 200), {c.to});
        EXPECT_EQ(inserted.size(), c.kept ? 1 : 0);
        EXPECT_EQ(dropped.size(), c.kept ? 0 : 1);
        if (c.kept) {
            EXPECT_EQ(rect->rect(), c.rect);
            scene.removeItem(rect);
        }
        delete rect;
    }
}

TEST_F(ItemsTest, AResizedShapeReportsOnceAndItsLabelFollows)
{
    auto* ellipse = place(new KEllipseItem(&scene), WB_EK_HOLLOW_ELLIPSE, QPointF(100, 100));
    ellipse->setData(WB_DATA_DRAWING, false);
    ellipse->setRect(0, 0, 200, 100);
    // Brings the label in line with the rectangle set by hand. During the drag below the shape has
    // to do this by itself.
    ellipse->updateLabelArea();
    ellipse->setSelected(true);
    QSignalSpy changed(ellipse, &KEllipseItem::itemGeometryChanged);
    // (300, 200) is the bottom-right corner in the scene: the position (100, 100) plus the size
    // 200 x 100.
    drag(scene, QPointF(300, 200), {QPointF(350, 250)});
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(ellipse->rect(), QRectF(0, 0, 250, 150));
    // The area lies 20 inside the rectangle on every side: 250 - 40 = 210 and 150 - 40 = 110.
    EXPECT_EQ(ellipse->insideText()->area(), QRectF(20, 20, 210, 110));
}

TEST_F(ItemsTest, ALabelWrapsToItsAreaAndIsCentred)
{
    KRectItem rect(&scene);
    rect.setData(WB_DATA_KIND, WB_EK_HOLLOW_RECT);
    rect.setRect(0, 0, 200, 100);
    rect.updateLabelArea();
    KInsideText* label = rect.insideText();
    label->setPlainText("ab");
    const QRectF b = label->boundingRect();
    // A short label is not wrapped and keeps its natural width, so centring has to go by its
    // bounds and not by a text width.
    EXPECT_EQ(label->textWidth(), -1);
    // The label sits 10 to the right of the exact middle, so that is taken off before comparing
    // with the centre at 100. Vertically there is no such offset.
    EXPECT_NEAR(label->pos().x() - 10 + b.width() / 2, 100, 0.5);
    EXPECT_NEAR(label->pos().y() + b.height() / 2, 50, 0.5);
    label->setPlainText(QString(80, QChar('m')));
    // The long label wraps at 160, the shape's 200 less 20 on each side.
    EXPECT_FLOAT_EQ(float(label->textWidth()), 160);
    EXPECT_GT(label->document()->size().height(), 2 * QFontMetricsF(label->font()).height());
}

TEST_F(ItemsTest, APictureIsStretchedAndItsScaledCopyNeverExceedsTheDevice)
{
    QTemporaryDir dir;
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::red);
    const QString path = dir.filePath("p.png");
    ASSERT_TRUE(source.save(path));
    auto* picture = place(new KImageItem(&scene), WB_EK_PICTURE, QPointF(0, 0));
    picture->setPicturePath(path);
    ASSERT_FALSE(picture->picture().isNull());

    struct Case {
        QRectF rect;
        QSize device;
        QSize scaled;
    };
    // The scaled copy takes the rectangle's size and ignores the 2:1 shape of the source. Where
    // the rectangle is larger than the device the copy stops at the device's size; a million by a
    // million pixels could not be allocated.
    const Case cases[] = {
        {QRectF(0, 0, 30, 90), QSize(200, 200), QSize(30, 90)},
        {QRectF(0, 0, 1e6, 1e6), QSize(300, 200), QSize(300, 200)},
    };
    QStyleOptionGraphicsItem option;
    for (const Case& c : cases) {
        picture->setRect(c.rect);
        QImage device(c.device, QImage::Format_ARGB32);
        device.fill(Qt::white);
        QPainter painter(&device);
        picture->paint(&painter, &option, nullptr);
        // The painter has to let go of the image before its pixels are read.
        painter.end();
        EXPECT_EQ(picture->scaledPicture().size(), c.scaled);
        // Stretched over the whole rectangle, not letterboxed.
        if (c.rect.width() < c.device.width()) {
            // With its proportions kept, the picture would be only 15 high in a rectangle 30 wide,
            // and row 85 would still be white.
            EXPECT_EQ(QColor(device.pixel(15, 85)), QColor(Qt::red));
        }
    }

    // A corner dragged past the opposite one leaves 1 x 1 on its own side.
    picture->setRect(0, 0, 100, 50);
    picture->setPos(200, 200);
    picture->setSelected(true);
    QSignalSpy changed(picture, &KImageItem::itemGeometryChanged);
    // The corner starts at (300, 250) and ends beyond the top-left one at (200, 200). Unlike a
    // shape, the picture does not turn over.
    drag(scene, QPointF(300, 250), {QPointF(250, 220), QPointF(150, 150)});
    EXPECT_EQ(picture->rect(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(changed.size(), 1);

    // Off the page it holds no pixels; back on it, it reads the file again.
    scene.removeItem(picture);
    EXPECT_TRUE(picture->picture().isNull());
    scene.addItem(picture);
    EXPECT_FALSE(picture->picture().isNull());
}

} // namespace
