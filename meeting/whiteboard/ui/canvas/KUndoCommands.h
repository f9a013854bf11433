// The board's undo commands, one per kind of local edit of a page's elements. Each holds
// its items, its page scene and the values before and after; redo applies the edit, undo
// reverts it, and the board's stack announces the items afterwards, which is how every
// edit, undo and redo reaches the other members. Add and delete commands keep their items
// alive (one undo reference each) while they are off the page.
#pragma once

#include "meeting/whiteboard/ui/canvas/KUndoCommand.h"

#include <QColor>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>

class KAddItemCommand : public KUndoCommand {
  public:
    KAddItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items);
    ~KAddItemCommand() override;
    void undo() override;
    void redo() override;
};

class KDelItemCommand : public KUndoCommand {
  public:
    KDelItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items);
    ~KDelItemCommand() override;
    void undo() override;
    void redo() override;
};

class KMoveItemCommand : public KUndoCommand {
  public:
    KMoveItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, const QList<QPointF>& oldPos,
                     const QList<QPointF>& newPos);
    void undo() override;
    void redo() override;

  private:
    QList<QPointF> m_oldPos;
    QList<QPointF> m_newPos;
};

// The style commands: one new value for all items, the old value per item. Kinds a command
// does not govern keep the command's default and are left alone.
template <class T> class KStyleItemCommand : public KUndoCommand {
  public:
    using Reader = T (*)(const QGraphicsItem*);
    using Writer = void (*)(QGraphicsItem*, const T&);
    KStyleItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, const T& value, int kind,
                      const char* tag, Reader read, Writer write)
        : KUndoCommand(scene, items, kind), m_new(value), m_write(write)
    {
        setText(tag);
        for (QGraphicsItem* item : items)
            m_old.append(read(item));
    }
    void undo() override
    {
        for (int i = 0; i < m_items.size(); ++i)
            m_write(m_items[i], m_old.value(i));
    }
    void redo() override
    {
        for (QGraphicsItem* item : m_items)
            m_write(item, m_new);
    }
    const QList<T>& oldValues() const { return m_old; }
    bool changesNothing() const override
    {
        for (const T& old : m_old)
            if (!(old == m_new))
                return false;
        return true;
    }

  private:
    QList<T> m_old;
    T m_new;
    Writer m_write;
};

class KChangeColorItemCommand : public KStyleItemCommand<QColor> {
  public:
    KChangeColorItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, const QColor& color);
};
class KChangeFontColorItemCommand : public KStyleItemCommand<QColor> {
  public:
    KChangeFontColorItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items,
                                const QColor& color);
};
class KChangeFontBoldItemCommand : public KStyleItemCommand<bool> {
  public:
    KChangeFontBoldItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, bool on);
};
class KChangeFontItalicItemCommand : public KStyleItemCommand<bool> {
  public:
    KChangeFontItalicItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, bool on);
};
class KChangeFontUnderlineItemCommand : public KStyleItemCommand<bool> {
  public:
    KChangeFontUnderlineItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, bool on);
};
class KChangeFontItemCommand : public KStyleItemCommand<QString> {
  public:
    KChangeFontItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, const QString& family);
};
class KChangeFontSizeItemCommand : public KStyleItemCommand<quint8> {
  public:
    KChangeFontSizeItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, quint8 pixelSize);
};
class KChangePenTypeItemCommand : public KStyleItemCommand<int> {
  public:
    KChangePenTypeItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, int style);
};
// Widths are whole numbers: 2.7 is kept and restored as 2.
class KChangePenWidthItemCommand : public KStyleItemCommand<quint8> {
  public:
    KChangePenWidthItemCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items, float width);
};

class KChangeGeometryItemCommand : public KUndoCommand {
  public:
    KChangeGeometryItemCommand(QGraphicsScene* scene, QGraphicsItem* item, const QRectF& oldRect);
    void undo() override;
    void redo() override;

  private:
    void apply(const QRectF& r);
    QRectF m_old;
    QRectF m_new;
};

class KChangeLineItemCommand : public KUndoCommand {
  public:
    KChangeLineItemCommand(QGraphicsScene* scene, QGraphicsItem* item, const QLineF& oldLine);
    void undo() override;
    void redo() override;

  private:
    QLineF m_old;
    QLineF m_new;
};

class KChangeTextItemCommand : public KUndoCommand {
  public:
    KChangeTextItemCommand(QGraphicsScene* scene, QGraphicsItem* item, const QString& oldText);
    void undo() override;
    void redo() override;

  private:
    void apply(const QString& text);
    QString m_old;
    QString m_new;
};

class KChangeLenTextItemCommand : public KUndoCommand {
  public:
    KChangeLenTextItemCommand(QGraphicsScene* scene, QGraphicsItem* item, float oldWidth);
    void undo() override;
    void redo() override;

  private:
    void apply(float width);
    float m_old;
    float m_new;
};
