// The base of a board's undo commands: the items a command acts on, the page scene it was
// made on, and its kind, by which the undo stack announces it. A command does nothing when
// built; redo applies it, undo reverts it.
#pragma once

#include <QList>
#include <QUndoCommand>

namespace Conference {
struct ElementID;
}

class QGraphicsItem;
class QGraphicsScene;

// Command kinds; the undo stack depends on 0 (add), 14 (delete) and 15 (move).
enum KUndoCommandKind {
    CMD_ADD = 0,
    CMD_CHANGE_COLOR = 1,
    CMD_CHANGE_FONT_COLOR = 2,
    CMD_CHANGE_FONT_BOLD = 3,
    CMD_CHANGE_FONT_ITALIC = 4,
    CMD_CHANGE_FONT = 5,
    CMD_CHANGE_FONT_SIZE = 6,
    CMD_CHANGE_FONT_UNDERLINE = 7,
    CMD_CHANGE_GEOMETRY = 8,
    CMD_CHANGE_LINE = 9,
    CMD_CHANGE_PEN_TYPE = 10,
    CMD_CHANGE_PEN_WIDTH = 11,
    CMD_CHANGE_TEXT = 12,
    CMD_CHANGE_TEXT_LEN = 13,
    CMD_DELETE = 14,
    CMD_MOVE = 15,
};

class KUndoCommand : public QUndoCommand {
  public:
    KUndoCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, int kind);
    KUndoCommand(QGraphicsScene* scene, int kind);

    // True when some item carries the element id (item data 4 and 3).
    virtual bool containsElement(const Conference::ElementID& id) const;
    // The first item with that element id, or null.
    QGraphicsItem* findItem(const Conference::ElementID& id) const;
    // True when redo would leave every item as it is (a style every item has already).
    virtual bool changesNothing() const { return false; }

    QGraphicsScene* scene() const { return m_scene; }
    const QList<QGraphicsItem*>& items() const { return m_items; }
    int commandType() const { return m_kind; }

  protected:
    QList<QGraphicsItem*> m_items;

  private:
    QGraphicsScene* m_scene;
    const int m_kind;
};
