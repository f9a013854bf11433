/*
 * Keeps the commands in one list, oldest first, with m_index counting how many of them are applied
 * now: undo takes the command just below the index, redo the one at it. Each step changes the
 * scene, then announces the items, then moves the index and last reports the new state, so a slot
 * called by an announcement still sees the old index. The stack owns its commands, and whatever
 * leaves the list is deleted.
 */
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"

#include <QSet>
#include <algorithm>

KUndoStack::KUndoStack(QObject* parent) : QObject(parent) {}

KUndoStack::~KUndoStack()
{
    clear();
}

void KUndoStack::announce(const KUndoCommand* cmd, bool redone)
{
    // Undoing an add is announced as a deletion and undoing a delete as an insertion; changes and
    // moves send the same signal both ways. The range test relies on the enumerators of the
    // content changes lying between CMD_CHANGE_COLOR and CMD_CHANGE_TEXT_LEN.
    const int kind = cmd->commandType();
    const QList<QGraphicsItem*>& items = cmd->items();
    if (kind == CMD_ADD)
        emit(redone ? itemInsertedCast(items) : itemDeletedCast(items));
    else if (kind >= CMD_CHANGE_COLOR && kind <= CMD_CHANGE_TEXT_LEN)
        emit itemChangedCast(items);
    else if (kind == CMD_DELETE)
        emit(redone ? itemDeletedCast(items) : itemInsertedCast(items));
    else if (kind == CMD_MOVE)
        emit itemMovedCast(items);
}

void KUndoStack::emitState()
{
    emit canUndoChanged(canUndo());
    emit canRedoChanged(canRedo());
}

void KUndoStack::dropFrom(int from)
{
    while (m_commands.size() > from)
        delete m_commands.takeLast();
}

void KUndoStack::dropMentioning(const QList<QGraphicsItem*>& items)
{
    const QSet<QGraphicsItem*> gone(items.cbegin(), items.cend());
    for (int position = m_commands.size() - 1; position >= 0; --position) {
        const QList<QGraphicsItem*>& held = m_commands.at(position)->items();
        if (std::any_of(held.cbegin(), held.cend(),
                        [&gone](QGraphicsItem* item) { return gone.contains(item); })) {
            // With five commands and the newest match at position 2, the first three go and an
            // index of 5 becomes 2.
            for (int i = 0; i <= position; ++i)
                delete m_commands.takeFirst();
            m_index = std::max(0, m_index - (position + 1));
            return;
        }
    }
}

void KUndoStack::push(KUndoCommand* cmd, QGraphicsScene* scene)
{
    if (!cmd)
        return;
    if (scene != m_lastScene) {
        clear();
        m_lastScene = scene;
    }
    cmd->redo();
    announce(cmd, true);
    // Either way the undone commands behind the index are gone: a new edit ends their
    // branch of the history.
    dropFrom(m_index);
    if (cmd->commandType() == CMD_DELETE && cmd->items().size() > kMaxUndoableDeletion) {
        // Not kept: deleting the command lets its items go with it. The steps that still
        // hold one of them go first, each with everything older, as they could no longer
        // be undone and would reach freed items.
        dropMentioning(cmd->items());
        delete cmd;
    } else {
        m_commands.append(cmd);
        // With the limit at 20, the 21st command pushes out the oldest, and the index set below
        // stays at 20.
        if (m_commands.size() > m_limit)
            delete m_commands.takeFirst();
    }
    m_index = m_commands.size();
    emitState();
}

void KUndoStack::undo()
{
    if (m_commands.isEmpty() || m_index < 1)
        return;
    KUndoCommand* cmd = m_commands.at(m_index - 1);
    cmd->undo();
    announce(cmd, false);
    --m_index;
    emitState();
}

void KUndoStack::redo()
{
    if (m_commands.isEmpty() || m_index >= m_commands.size())
        return;
    KUndoCommand* cmd = m_commands.at(m_index);
    cmd->redo();
    announce(cmd, true);
    ++m_index;
    emitState();
}

bool KUndoStack::canUndo() const
{
    return !m_commands.isEmpty() && m_index > 0;
}

bool KUndoStack::canRedo() const
{
    return !m_commands.isEmpty() && m_index < m_commands.size();
}

void KUndoStack::clear()
{
    while (!m_commands.isEmpty())
        delete m_commands.takeFirst();
    m_index = 0;
    emit canUndoChanged(false);
    emit canRedoChanged(false);
}

void KUndoStack::remove(KUndoCommand* cmd)
{
    const int position = m_commands.indexOf(cmd);
    if (position < 0)
        return;
    // An applied command takes the older ones with it: removing position 1 at index 3 deletes two
    // commands and leaves index 1. An undone one takes the newer ones, and the index stays.
    if (position < m_index) {
        for (int i = 0; i <= position; ++i)
            delete m_commands.takeFirst();
        m_index -= position + 1;
    } else {
        dropFrom(position);
    }
    emitState();
}
