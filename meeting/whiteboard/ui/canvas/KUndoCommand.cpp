/*
 * Stores what the undo commands have in common and looks up their items by element id.
 */
#include "meeting/whiteboard/ui/canvas/KUndoCommand.h"

#include "meeting/whiteboard/WbPaintRecords.h"

#include <ice/Control/WhiteBoard.h>

#include <QGraphicsItem>

namespace {

bool carries(const QGraphicsItem* item, const Conference::ElementID& id)
{
    // Both values must be set: an unset one converts to 0 and would wrongly match an id containing
    // 0.
    const QVariant term = item->data(WB_DATA_TERMID);
    const QVariant serial = item->data(WB_DATA_SERIAL);
    return term.isValid() && serial.isValid() && term.toInt() == id.termId && serial.toInt() == id.serial;
}

} // namespace

KUndoCommand::KUndoCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, int kind)
    : m_items(items), m_scene(scene), m_kind(kind)
{
}

// Starts with an empty item list, so findItem returns null until a subclass fills it.
KUndoCommand::KUndoCommand(QGraphicsScene* scene, int kind) : m_scene(scene), m_kind(kind) {}

bool KUndoCommand::containsElement(const Conference::ElementID& id) const
{
    return findItem(id) != nullptr;
}

QGraphicsItem* KUndoCommand::findItem(const Conference::ElementID& id) const
{
    for (QGraphicsItem* item : m_items)
        if (item && carries(item, id))
            return item;
    return nullptr;
}
