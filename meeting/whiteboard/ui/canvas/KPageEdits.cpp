/*
 * Turns the edit signals of a page into commands on the undo stack. By the time a signal arrives
 * the item already has its new state, so the handlers pass the old value along, taken from the
 * item or from the signal. Moves are not handled here: the page pushes those itself. The stack is
 * the context of the connections, so they end when either the page or the stack is destroyed. They
 * are not unique: connecting a page twice would record an edit twice.
 */
#include "meeting/whiteboard/ui/canvas/KPageEdits.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/KImageItem.h"
#include "meeting/whiteboard/ui/canvas/KLineItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoCommands.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"

namespace {

// The rectangle a resized shape or picture had when the gesture began.
bool rectBeforeResize(QGraphicsItem* item, QRectF* out)
{
    // Only items with the eight-handle helper keep a press rectangle. For others the result is
    // false, out stays untouched and the caller pushes nothing.
    if (auto* helper = dynamic_cast<KItem8Helper*>(item)) {
        *out = helper->pressRect;
        return true;
    }
    return false;
}

} // namespace

void connectPageEdits(KPaintBoardScene* scene, KUndoStack* stack)
{
    QObject::connect(scene, &KPaintBoardScene::itemInserted, stack,
                     [scene, stack](QGraphicsItem* item, bool) {
                         if (item)
                             stack->push(new KAddItemCommand(scene, {item}), scene);
                     });
    // A batch becomes one command, so a single undo takes back the whole batch.
    QObject::connect(scene, &KPaintBoardScene::itemsInserted, stack,
                     [scene, stack](const QList<QGraphicsItem*>& items, bool) {
                         if (!items.isEmpty())
                             stack->push(new KAddItemCommand(scene, items), scene);
                     });
    QObject::connect(scene, &KPaintBoardScene::itemDeleted, stack,
                     [scene, stack](QList<QGraphicsItem*>& items) {
                         if (!items.isEmpty())
                             stack->push(new KDelItemCommand(scene, items), scene);
                     });
    QObject::connect(
        scene, &KPaintBoardScene::itemGeometryChanged, stack, [scene, stack](QGraphicsItem* item) {
            if (!item)
                return;
            // The kind picks the command, and the cast then guards against an item whose class
            // does not match its kind. The range tests rely on the kinds being consecutive. A kind
            // outside these branches leaves no undo step.
            const int kind = item->data(WB_DATA_KIND).toInt();
            QRectF before;
            if (kind >= WB_EK_LINE && kind <= WB_EK_DOUBLE_ARROW) {
                if (auto* line = dynamic_cast<KLineItem*>(item))
                    stack->push(new KChangeLineItemCommand(scene, item, line->pressLine()), scene);
            } else if (kind == WB_EK_TEXT) {
                if (auto* text = dynamic_cast<KTextItem*>(item))
                    stack->push(new KChangeTextItemCommand(scene, item, text->previousText()), scene);
            } else if (kind >= WB_EK_SOLID_RECT && kind <= WB_EK_PICTURE && rectBeforeResize(item, &before)) {
                stack->push(new KChangeGeometryItemCommand(scene, item, before), scene);
            }
        });
    // A shape's name uses the same command as a text element, with the name it had before.
    QObject::connect(scene, &KPaintBoardScene::itemNameChanged, stack,
                     [scene, stack](QGraphicsItem* item, const QString& preName) {
                         if (item)
                             stack->push(new KChangeTextItemCommand(scene, item, preName), scene);
                     });
    QObject::connect(scene, &KPaintBoardScene::itemTextWidthChanged, stack,
                     [scene, stack](QGraphicsItem* item, float preLen) {
                         if (item)
                             stack->push(new KChangeLenTextItemCommand(scene, item, preLen), scene);
                     });
}
