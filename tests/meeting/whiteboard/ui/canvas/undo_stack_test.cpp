// The board's undo stack with plain commands on a scene: what it keeps, what it announces
// and in which order, the page rule, and deletions too large to undo.
#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"

#include <ice/Control/WhiteBoard.h>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Sets a value on its items: enough to see redo and undo happen.
class MarkCommand : public KUndoCommand {
  public:
    MarkCommand(QGraphicsScene* scene, QList<QGraphicsItem*> items, int kind, int* deleted = nullptr)
        : KUndoCommand(scene, items, kind), m_deleted(deleted)
    {
    }
    ~MarkCommand() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    void redo() override { ++redone; }
    void undo() override { ++undone; }
    int redone = 0;
    int undone = 0;

  private:
    int* m_deleted;
};

// Takes its items off the scene and holds them as the board's deletion does.
class DeleteCommand : public KUndoCommand {
  public:
    DeleteCommand(QGraphicsScene* scene, const QList<QGraphicsItem*>& items)
        : KUndoCommand(scene, items, CMD_DELETE)
    {
        for (QGraphicsItem* item : items)
            addUndoItemRef(item);
    }
    ~DeleteCommand() override
    {
        for (QGraphicsItem* item : m_items)
            releaseUndoItemRef(item);
    }
    void redo() override
    {
        for (QGraphicsItem* item : m_items)
            if (item->scene() == scene())
                scene()->removeItem(item);
    }
    void undo() override
    {
        for (QGraphicsItem* item : m_items)
            if (!item->scene())
                scene()->addItem(item);
    }
};

// An element item that reports its deletion.
class Element : public QGraphicsRectItem {
  public:
    Element(short term, short serial, int* gone) : m_gone(gone)
    {
        setData(WB_DATA_KIND, int(WB_EK_HOLLOW_RECT));
        setData(WB_DATA_TERMID, term);
        setData(WB_DATA_SERIAL, serial);
    }
    ~Element() override { ++*m_gone; }

  private:
    int* m_gone;
};

class UndoStack_ : public ::testing::Test {
  protected:
    UndoStack_()
        : inserted(&stack, &KUndoStack::itemInsertedCast), deleted(&stack, &KUndoStack::itemDeletedCast),
          changed(&stack, &KUndoStack::itemChangedCast), moved(&stack, &KUndoStack::itemMovedCast),
          canUndo(&stack, &KUndoStack::canUndoChanged), canRedo(&stack, &KUndoStack::canRedoChanged)
    {
    }
    MarkCommand* push(int kind = CMD_CHANGE_COLOR, QGraphicsScene* on = nullptr)
    {
        auto* cmd = new MarkCommand(on ? on : &scene, {}, kind, &commandsDeleted);
        stack.push(cmd, on ? on : &scene);
        return cmd;
    }
    QList<QGraphicsItem*> elements(int n)
    {
        QList<QGraphicsItem*> items;
        for (int i = 0; i < n; ++i) {
            auto* e = new Element(3, short(i + 1), &itemsGone);
            scene.addItem(e);
            items.append(e);
        }
        return items;
    }
    static QList<bool> flags(const QSignalSpy& spy)
    {
        QList<bool> out;
        for (const auto& args : spy)
            out.append(args.at(0).toBool());
        return out;
    }

    QGraphicsScene scene;
    QGraphicsScene otherPage;
    KUndoStack stack{nullptr};
    int commandsDeleted = 0;
    int itemsGone = 0;
    QSignalSpy inserted, deleted, changed, moved, canUndo, canRedo;
};

TEST_F(UndoStack_, ANewEditDropsWhatWasUndone)
{
    push();
    push();
    push();
    stack.undo();
    stack.undo();
    EXPECT_TRUE(stack.canRedo());
    push();
    EXPECT_EQ(commandsDeleted, 2);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.index(), 2);
    EXPECT_FALSE(stack.canRedo());
    EXPECT_EQ(changed.count(), 6); // four pushes and two undos of change commands
}

TEST_F(UndoStack_, KeepsTwentyCommands)
{
    MarkCommand* first = push();
    for (int i = 0; i < 19; ++i)
        push();
    EXPECT_EQ(commandsDeleted, 0);
    push();
    EXPECT_EQ(commandsDeleted, 1);
    EXPECT_EQ(stack.count(), 20);
    EXPECT_EQ(stack.index(), 20);
    EXPECT_NE(stack.command(0), first);
}

TEST_F(UndoStack_, EachKindIsAnnouncedOnItsSignalBothWays)
{
    const struct {
        int kind;
        QSignalSpy* onRedo;
        QSignalSpy* onUndo;
    } cases[] = {
        {CMD_ADD, &inserted, &deleted},
        {CMD_CHANGE_LINE, &changed, &changed},
        {CMD_CHANGE_TEXT_LEN, &changed, &changed},
        {CMD_DELETE, &deleted, &inserted},
        {CMD_MOVE, &moved, &moved},
        {16, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QList<QGraphicsItem*> items = {reinterpret_cast<QGraphicsItem*>(0x10)};
        for (QSignalSpy* s : {&inserted, &deleted, &changed, &moved})
            s->clear();
        stack.push(new MarkCommand(&scene, items, c.kind), &scene);
        const auto total = [&] {
            return inserted.count() + deleted.count() + changed.count() + moved.count();
        };
        EXPECT_EQ(total(), c.onRedo ? 1 : 0);
        if (c.onRedo) {
            EXPECT_EQ(c.onRedo->last().at(0).value<QList<QGraphicsItem*>>(), items);
        }
        stack.undo();
        EXPECT_EQ(total(), c.onRedo ? 2 : 0);
        if (c.onUndo) {
            EXPECT_EQ(c.onUndo->last().at(0).value<QList<QGraphicsItem*>>(), items);
        }
        stack.redo();
        EXPECT_EQ(total(), c.onRedo ? 3 : 0);
    }
}

TEST_F(UndoStack_, StateSignalsFollowEveryStepUndoFirst)
{
    MarkCommand* cmd = push();
    stack.undo();
    stack.redo();
    // The first push is onto a new page: the clearing speaks first.
    EXPECT_EQ(flags(canUndo), (QList<bool>{false, true, false, true}));
    EXPECT_EQ(flags(canRedo), (QList<bool>{false, false, true, false}));
    EXPECT_EQ(cmd->redone, 2);
    EXPECT_EQ(cmd->undone, 1);

    // Nothing to undo or redo, or a command the stack does not hold: no signal at all.
    stack.redo();
    MarkCommand stranger(&scene, {}, CMD_CHANGE_COLOR);
    stack.remove(&stranger);
    KUndoStack empty(nullptr);
    QSignalSpy emptyUndo(&empty, &KUndoStack::canUndoChanged);
    empty.undo();
    EXPECT_EQ(canUndo.count(), 4);
    EXPECT_EQ(emptyUndo.count(), 0);
}

TEST_F(UndoStack_, AnotherPageDropsTheHistoryFirst)
{
    push();
    push();
    canUndo.clear();
    canRedo.clear();
    push(CMD_CHANGE_COLOR, &otherPage);
    EXPECT_EQ(flags(canUndo), (QList<bool>{false, true}));
    EXPECT_EQ(flags(canRedo), (QList<bool>{false, false}));
    EXPECT_EQ(commandsDeleted, 2);
    stack.undo();
    EXPECT_FALSE(stack.canUndo());
}

TEST_F(UndoStack_, RemoveTakesEverythingOnTheCommandsSide)
{
    QList<MarkCommand*> cmds;
    for (int i = 0; i < 5; ++i)
        cmds.append(push());
    stack.remove(cmds[4]);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(stack.index(), 0);

    cmds.clear();
    for (int i = 0; i < 5; ++i)
        cmds.append(push());
    stack.undo();
    stack.undo(); // index 3: commands 3 and 4 are undone
    stack.remove(cmds[3]);
    EXPECT_EQ(stack.count(), 3);
    EXPECT_EQ(stack.index(), 3);
    stack.remove(cmds[1]);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.index(), 1);
    EXPECT_EQ(stack.command(0), cmds[2]);
}

TEST_F(UndoStack_, DeletionsOfFiftyCanBeUndoneLargerOnesAreFinal)
{
    // Fifty: kept; the items live on in the command and come back.
    const QList<QGraphicsItem*> fifty = elements(50);
    stack.push(new DeleteCommand(&scene, fifty), &scene);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_TRUE(stack.canUndo());
    EXPECT_EQ(scene.items().size(), 0);
    EXPECT_EQ(itemsGone, 0);
    stack.undo();
    EXPECT_EQ(scene.items().size(), 50);

    // With that deletion undone, 51 more: announced, carried out, then let go at once with
    // their items, and the undone deletion behind it is gone too.
    const QList<QGraphicsItem*> more = elements(51);
    deleted.clear();
    stack.push(new DeleteCommand(&scene, more), &scene);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).value<QList<QGraphicsItem*>>().size(), 51);
    EXPECT_EQ(itemsGone, 51);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_FALSE(stack.canRedo());
    EXPECT_FALSE(stack.canUndo());
    // The fifty brought back stay on the page.
    EXPECT_EQ(scene.items().size(), 50);
}

TEST_F(UndoStack_, AFinalDeletionTakesTheStepsThatHoldItsItems)
{
    // Older steps hold the items by plain pointer: once the deletion lets them go, the
    // step that moved some of them, and everything older, must go too, or an undo or a
    // look-up for another member's change would reach freed items.
    const QList<QGraphicsItem*> items = elements(51);
    MarkCommand* oldest = push(CMD_CHANGE_COLOR);
    auto* moveStep = new MarkCommand(&scene, {items[7], items[30]}, CMD_MOVE, &commandsDeleted);
    stack.push(moveStep, &scene);
    MarkCommand* unrelated = push(CMD_CHANGE_FONT);
    ASSERT_NE(oldest, nullptr);
    ASSERT_EQ(stack.count(), 3);

    stack.push(new DeleteCommand(&scene, items), &scene);
    EXPECT_EQ(itemsGone, 51);
    EXPECT_EQ(commandsDeleted, 2);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.index(), 1);
    EXPECT_EQ(stack.command(0), unrelated);
    stack.undo();
    EXPECT_EQ(unrelated->undone, 1);
    EXPECT_FALSE(stack.canUndo());

    // Nothing of the page's history mentions them: every step stays.
    const QList<QGraphicsItem*> others = elements(51);
    MarkCommand* kept = push(CMD_CHANGE_COLOR);
    stack.push(new DeleteCommand(&scene, others), &scene);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.command(0), kept);
}

TEST_F(UndoStack_, CommandsFindTheirItemsByElementId)
{
    const QList<QGraphicsItem*> items = elements(2);
    MarkCommand cmd(&scene, items, CMD_MOVE);
    EXPECT_TRUE(cmd.containsElement({3, 2}));
    EXPECT_EQ(cmd.findItem({3, 2}), items[1]);
    EXPECT_EQ(cmd.findItem({4, 2}), nullptr);
    EXPECT_FALSE(cmd.containsElement({3, 9}));
}

} // namespace
