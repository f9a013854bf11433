// A board's history of edits on one page at a time. It carries out every command pushed
// on it, keeps at most 20 for undo and redo, and announces each command it carries out,
// undoes or redoes with one of four item signals, by which the board tells the server.
// A push for another page scene first drops the history. GUI thread only.
#pragma once

#include "meeting/whiteboard/ui/canvas/KUndoCommand.h"

#include <QGraphicsItem>
#include <QList>
#include <QObject>

class QGraphicsScene;

class KUndoStack : public QObject {
    Q_OBJECT
  public:
    // A deletion of more items than this is carried out but cannot be undone (the page
    // asks the user first).
    static constexpr int kMaxUndoableDeletion = 50;

    explicit KUndoStack(QObject* parent);
    ~KUndoStack() override;

    // Carries out cmd (built without applying it) on scene and records it; the stack owns it.
    void push(KUndoCommand* cmd, QGraphicsScene* scene);
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    // Discards the whole history.
    void clear();
    // Discards cmd together with every command on its side of the index.
    void remove(KUndoCommand* cmd);
    int count() const { return m_commands.size(); }
    KUndoCommand* command(int position) const { return m_commands.value(position); }
    int index() const { return m_index; }
    void setUndoLimit(int limit) { m_limit = limit; }

  signals:
    void itemChangedCast(const QList<QGraphicsItem*>& item);
    void itemInsertedCast(const QList<QGraphicsItem*>& items);
    void itemMovedCast(const QList<QGraphicsItem*>& items);
    void itemDeletedCast(const QList<QGraphicsItem*>& items);
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);

  private:
    void announce(const KUndoCommand* cmd, bool redone);
    void emitState();
    // Deletes the commands from position from to the end, newest first.
    void dropFrom(int from);
    // Deletes the newest command that holds one of items, with every command older than it.
    void dropMentioning(const QList<QGraphicsItem*>& items);

    int m_limit = 20;
    int m_index = 0;
    QList<KUndoCommand*> m_commands;
    QGraphicsScene* m_lastScene = nullptr;
};
