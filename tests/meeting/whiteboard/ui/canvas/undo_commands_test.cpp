// The undo commands on real items: add and delete keep their items alive while off the
// page, style commands restore each item's own value, and the single-item commands.
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KHandPenItem.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoCommands.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"

#include <QGraphicsScene>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// The scene deletes the items still on it when the fixture goes. Items that were taken off belong
// to the commands holding them. Commands made in a test body are destroyed before the scene is.
class UndoCommandsTest : public ::testing::Test {
  protected:
    UndoCommandsTest() { scene.setSceneRect(0, 0, 900, 600); }

    // Stamps an item with the data a board element carries and puts it on the scene. The terminal
    // id is 7 for all, so items within one test need different serials to stay distinct. The
    // concrete type is returned so that tests can call its own setters.
    template <class T> T* element(T* item, int kind, short serial)
    {
        item->setData(WB_DATA_KIND, kind);
        item->setData(WB_DATA_DRAWING, false);
        item->setData(WB_DATA_SERIAL, serial);
        item->setData(WB_DATA_TERMID, 7);
        scene.addItem(item);
        return item;
    }

    QGraphicsScene scene;
};

TEST_F(UndoCommandsTest, AnItemHeldByAnAddAndADeleteLivesUntilBothGo)
{
    // A QPointer turns null when its object is deleted, which lets the test see the moment the
    // stroke goes.
    QPointer<KHandPenItem> stroke = element(new KHandPenItem(&scene, false), WB_EK_PENCIL, 1);
    auto* add = new KAddItemCommand(&scene, {stroke});
    // element() has already put the stroke on the scene, so this redo meets an item that is there
    // already.
    add->redo();
    auto* del = new KDelItemCommand(&scene, {stroke});
    del->redo();
    EXPECT_EQ(stroke->scene(), nullptr);
    // One reference from the add and one from the delete; each command took its own.
    EXPECT_EQ(undoItemRefCount(stroke), 2);
    // This drops the count from 2 to 1. The stroke is off the page, so the delete command is all
    // that keeps it alive.
    delete add;
    ASSERT_FALSE(stroke.isNull());
    del->undo();
    del->undo(); // put back once only
    EXPECT_EQ(stroke->scene(), &scene);
    // The stroke has to be off the scene again when the last reference goes, because that is the
    // case in which it is deleted.
    del->redo();
    delete del;
    EXPECT_TRUE(stroke.isNull());
}

TEST_F(UndoCommandsTest, AnUndoneDrawingGoesWhenTheNextEditDropsItsCommand)
{
    KUndoStack stack(nullptr);
    QPointer<KHandPenItem> first = element(new KHandPenItem(&scene, false), WB_EK_PENCIL, 1);
    // push carries the command out as well as storing it, so no separate redo is needed.
    stack.push(new KAddItemCommand(&scene, {first}), &scene);
    stack.undo();
    EXPECT_EQ(first->scene(), nullptr);
    stack.redo();
    EXPECT_EQ(first->scene(), &scene);
    stack.undo();
    auto* second = element(new KHandPenItem(&scene, false), WB_EK_PEN, 2);
    // The undone add is discarded by this push. It held the last reference to the first stroke,
    // which is off the page, so the stroke is deleted with it.
    stack.push(new KAddItemCommand(&scene, {second}), &scene);
    EXPECT_TRUE(first.isNull());
}

TEST_F(UndoCommandsTest, AColourChangeRestoresEachItemsOwnColourAndKeepsFillAlpha)
{
    auto* stroke = element(new KHandPenItem(&scene, false), WB_EK_PENCIL, 1);
    stroke->setPen(QPen(Qt::red, 2));
    auto* rect = element(new KRectItem(&scene), WB_EK_SOLID_RECT, 2);
    rect->setPen(QPen(Qt::green, 2));
    // The alpha of 200 belongs to the fill, and the colour command has to carry it over.
    rect->setBrush(QColor(0, 255, 0, 200));
    auto* text = element(new KTextItem(&scene, 0), WB_EK_TEXT, 3);
    text->setDefaultTextColor(Qt::blue);

    // The old colours are recorded here, one for each item, so the items need their starting
    // colours before the command is built.
    KChangeColorItemCommand cmd(&scene, {stroke, rect, text}, QColor(Qt::magenta));
    cmd.redo();
    EXPECT_EQ(stroke->pen().color(), QColor(Qt::magenta));
    EXPECT_EQ(rect->pen().color(), QColor(Qt::magenta));
    // Red, green and blue come from magenta, while the 200 is the fill's own alpha. A plain copy
    // of the new colour would give 255.
    EXPECT_EQ(rect->brush().color(), QColor(255, 0, 255, 200));
    EXPECT_EQ(text->defaultTextColor(), QColor(Qt::magenta));
    cmd.undo();
    EXPECT_EQ(stroke->pen().color(), QColor(Qt::red));
    EXPECT_EQ(rect->brush().color(), QColor(0, 255, 0, 200));
    EXPECT_EQ(text->defaultTextColor(), QColor(Qt::blue));
}

// Fractions are cut off, not rounded: 2.7 is stored as 2 and 5.9 is applied as 5.
TEST_F(UndoCommandsTest, PenWidthsAreWholeNumbers)
{
    auto* stroke = element(new KHandPenItem(&scene, false), WB_EK_PENCIL, 1);
    QPen pen(Qt::red);
    pen.setWidthF(2.7);
    stroke->setPen(pen);
    KChangePenWidthItemCommand cmd(&scene, {stroke}, 5.9f);
    EXPECT_EQ(cmd.oldValues().value(0), 2);
    cmd.redo();
    EXPECT_EQ(stroke->pen().widthF(), 5.0);
    // Undo brings back the stored 2, not the 2.7 the pen had before.
    cmd.undo();
    EXPECT_EQ(stroke->pen().widthF(), 2.0);
}

TEST_F(UndoCommandsTest, FontCommandsReachTextsAndShapeLabelsOnly)
{
    auto* text = element(new KTextItem(&scene, 0), WB_EK_TEXT, 1);
    auto* ellipse = element(new KEllipseItem(&scene), WB_EK_SOLID_ELLIPSE, 2);
    auto* stroke = element(new KHandPenItem(&scene, false), WB_EK_PENCIL, 3);
    QFont font = text->font();
    // Sizes are in pixels. A font whose size was set in points reports a pixel size of -1, so the
    // test sets one first.
    font.setPixelSize(19);
    text->setFont(font);
    ellipse->insideText()->setLabelFont(font);
    KChangeFontSizeItemCommand size(&scene, {text, ellipse, stroke}, 30);
    // The list has one value for each item, in the items' order. The stroke has no font and gets
    // 14 as a filler, which keeps the positions aligned.
    EXPECT_EQ(size.oldValues(), (QList<quint8>{19, 19, 14}));
    size.redo();
    EXPECT_EQ(text->font().pixelSize(), 30);
    EXPECT_EQ(ellipse->insideText()->font().pixelSize(), 30);
    KChangeFontItalicItemCommand italic(&scene, {text}, true);
    KChangeFontItemCommand family(&scene, {text}, "Serif");
    // Both commands carry the same text, so the command type is what tells them apart.
    EXPECT_EQ(italic.text(), family.text());
    EXPECT_EQ(italic.commandType(), 4);
    EXPECT_EQ(family.commandType(), 5);
    italic.redo();
    EXPECT_TRUE(text->font().italic());
    italic.undo();
    EXPECT_FALSE(text->font().italic());
}

// These commands are given the old value and take the new one from the item as it stands. The item
// must therefore be changed before its command is built, and undo is the first step that does
// anything visible.
TEST_F(UndoCommandsTest, SingleItemCommandsSwapBeforeAndAfter)
{
    auto* rect = element(new KRectItem(&scene), WB_EK_HOLLOW_RECT, 1);
    rect->setRect(0, 0, 200, 100);
    KChangeGeometryItemCommand geometry(&scene, rect, QRectF(0, 0, 100, 100));
    geometry.undo();
    EXPECT_EQ(rect->rect(), QRectF(0, 0, 100, 100));
    // The label area has to follow the rectangle: for 100 x 100 it starts 20 in from each side,
    // which leaves 60 x 60.
    EXPECT_EQ(rect->insideText()->area(), QRectF(20, 20, 60, 60));
    geometry.redo();
    EXPECT_EQ(rect->rect(), QRectF(0, 0, 200, 100));

    auto* text = element(new KTextItem(&scene, 0), WB_EK_TEXT, 2);
    text->setPlainText("after");
    text->setTextWidth(300);
    KChangeTextItemCommand retype(&scene, text, "before");
    // A text width of -1 is Qt's value for no fixed width, so undo returns the text to unwrapped
    // lines.
    KChangeLenTextItemCommand width(&scene, text, -1);
    retype.undo();
    width.undo();
    EXPECT_EQ(text->toPlainText(), "before");
    EXPECT_EQ(text->textWidth(), -1);
    retype.redo();
    width.redo();
    EXPECT_EQ(text->toPlainText(), "after");
    EXPECT_EQ(text->textWidth(), 300);

    // Given a shape instead of a text item, the same command works on the label inside the shape.
    KChangeTextItemCommand rename(&scene, rect, "old name");
    rename.undo();
    EXPECT_EQ(rect->insideText()->toPlainText(), "old name");
}

} // namespace
