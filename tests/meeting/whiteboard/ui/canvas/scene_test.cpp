// A page driven as its user drives it: drawing in each tool, the element limit, deleting
// many items, the key table, moves recorded as one command, text placement and the
// context menu's states.
#include "CanvasTestSupport.h"
#include "FakeBoardHost.h"

#include "meeting/whiteboard/ui/canvas/KLineItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoCommands.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

using canvastest::drag;

namespace {

// Sets up a page joined to a fake board that supplies the tool bars, the undo stack and the
// clipboard, and counts the calls made to it by name.
class SceneTest : public ::testing::Test {
  protected:
    SceneTest() : scene(nullptr)
    {
        scene.setSceneRect(0, 0, 900, 600);
        scene.setBoard(&host, 0);
    }

    QList<QGraphicsItem*> elements() const
    {
        QList<QGraphicsItem*> out;
        // Only top-level items count as elements; children such as a shape's label belong to their
        // parent. The list runs from the topmost item down, as QGraphicsScene::items() does.
        for (QGraphicsItem* item : scene.items())
            if (!item->parentItem())
                out << item;
        return out;
    }
    void fill(int count)
    {
        // 90 squares to a row in steps of 10, so a full row just fits the page's width of 900 and
        // item 92 lies at (20, 10). Even 801 of them end at y 85, which leaves the rest of the
        // page free for drawing.
        for (int i = 0; i < count; ++i) {
            auto* r = new QGraphicsRectItem(i % 90 * 10, i / 90 * 10, 5, 5);
            // selectAllItems() can take only selectable items, and a plain rectangle is not
            // selectable by default.
            r->setFlag(QGraphicsItem::ItemIsSelectable);
            scene.addItem(r);
        }
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QCoreApplication::sendEvent(&scene, &press);
    }

    // Declared before the scene, so it is destroyed after it: the page holds a pointer to the
    // board for its whole life.
    FakeBoardHost host;
    KPaintBoardScene scene;
};

TEST_F(SceneTest, ADrawnLineCarriesItsIdentityAndReachesTheBoardOnce)
{
    host.paintBar.form.tb_lineArrow->click();
    QSignalSpy inserted(&scene, &KPaintBoardScene::itemInserted);
    drag(scene, QPointF(100, 100), {QPointF(150, 120), QPointF(200, 140)});
    ASSERT_EQ(inserted.size(), 1);
    // The signal carries the base pointer, so the cast also checks that the tool made the right
    // class.
    auto* line = dynamic_cast<KLineItem*>(inserted[0][0].value<QGraphicsItem*>());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->data(WB_DATA_KIND).toInt(), WB_EK_ARROW);
    // The fake board gives 7 as the terminal, and the first element drawn gets serial 1. Together
    // they are the id by which the page finds it.
    EXPECT_EQ(line->data(WB_DATA_TERMID).toInt(), 7);
    EXPECT_EQ(line->data(WB_DATA_SERIAL).toInt(), 1);
    EXPECT_EQ(line->zValue(), KPaintBoardScene::kNewItemZ);
    EXPECT_EQ(line->pos(), QPointF(100, 100));
    // The press point went into the position, so the line runs from (0, 0) to (200, 140) - (100,
    // 100).
    EXPECT_EQ(line->line(), QLineF(0, 0, 100, 40));
}

// The page finds its elements by id through every road by which one comes, goes, comes
// back or changes its id: drawn, taken off and put back by undo, given new ids, deleted
// while on the page, moved to another page.
TEST_F(SceneTest, ElementsAreFoundByIdWhereverTheyComeAndGo)
{
    host.paintBar.form.tb_lineArrow->click();
    QSignalSpy inserted(&scene, &KPaintBoardScene::itemInserted);
    drag(scene, QPointF(100, 100), {QPointF(150, 120), QPointF(200, 140)});
    ASSERT_EQ(inserted.size(), 1);
    auto* line = inserted[0][0].value<QGraphicsItem*>();
    const Conference::ElementID drawn{7, 1};
    EXPECT_EQ(scene.findItem(drawn), line);
    EXPECT_EQ(scene.elementCount(), 1);

    {
        // Redo takes the line off the page without destroying it. The command itself dies at the
        // end of this block, and as the line is back on the page by then it must survive that.
        KDelItemCommand del(&scene, {line});
        del.redo();
        EXPECT_EQ(scene.findItem(drawn), nullptr);
        EXPECT_EQ(scene.elementCount(), 0);
        del.undo();
        EXPECT_EQ(scene.findItem(drawn), line);
    }

    // The line is on the page while its id changes, so the index has to drop the old id and take
    // up the new one in the same step.
    KPaintBoardScene::setElementId(line, 3, 40);
    EXPECT_EQ(scene.findItem(drawn), nullptr);
    EXPECT_EQ(scene.findItem({3, 40}), line);

    KPaintBoardScene other(nullptr);
    // Adding an item to a second scene takes it out of the first, so both indexes must change
    // although the first page was not called.
    other.addItem(line);
    EXPECT_EQ(scene.findItem({3, 40}), nullptr);
    EXPECT_EQ(other.findItem({3, 40}), line);
    scene.addItem(line);

    // Two items of one id (a paste of a copy not yet renumbered): each is found until it goes.
    auto* twin = new KRectItem(&scene);
    twin->setData(WB_DATA_KIND, WB_EK_HOLLOW_RECT);
    KPaintBoardScene::setElementId(twin, 3, 40);
    scene.addItem(twin);
    // The line leaves the index through its destructor, and only its own entry may go: removing by
    // id alone would lose the twin as well.
    delete line;
    EXPECT_EQ(scene.findItem({3, 40}), twin);
    delete twin;
    EXPECT_EQ(scene.findItem({3, 40}), nullptr);
    EXPECT_EQ(scene.elementCount(), 0);
    EXPECT_EQ(other.elementCount(), 0);

    // Items that outlive their page's index as the page goes.
    {
        auto* page = new KPaintBoardScene(nullptr);
        auto* rect = new KRectItem(page);
        KPaintBoardScene::setElementId(rect, 3, 41);
        page->addItem(rect);
        EXPECT_EQ(page->elementCount(), 1);
        // The base class deletes the remaining items after the page's own members are gone. An
        // item leaving at that point must not reach for the index; the check is simply that the
        // test gets through.
        delete page;
    }
}

TEST_F(SceneTest, NoNewElementOnAPageOfMoreThanEightHundredItems)
{
    struct Case {
        int items;
        bool drawn;
    };
    // The count is taken before the new element is added, so a page of 800 still accepts one and
    // ends at 801. From there on the board is told of the limit instead.
    for (const Case& c : {Case{800, true}, Case{801, false}}) {
        scene.clear();
        host.calls.clear();
        fill(c.items);
        host.paintBar.form.tb_line->click();
        QSignalSpy inserted(&scene, &KPaintBoardScene::itemInserted);
        // y 300 is clear of the squares, so the press meets empty page and starts a line.
        drag(scene, QPointF(100, 300), {QPointF(200, 300)});
        EXPECT_EQ(inserted.size(), c.drawn ? 1 : 0) << c.items;
        EXPECT_EQ(host.calls.value("elementLimit"), c.drawn ? 0 : 1) << c.items;
        EXPECT_EQ(scene.items().size(), c.items + (c.drawn ? 1 : 0));
    }
}

TEST_F(SceneTest, DeletingMoreThanFiftyAsksFirst)
{
    struct Case {
        int selected;
        bool answer;
        int asked;
        int deleted;
    };
    // 50 is the most that goes without a question, and there the prepared answer plays no part.
    // From 51 on a refusal deletes nothing, not even the first 50.
    const Case cases[] = {{50, false, 0, 50}, {51, false, 1, 0}, {51, true, 1, 51}};
    for (const Case& c : cases) {
        scene.clear();
        host.calls.clear();
        host.confirmAnswer = c.answer;
        fill(c.selected);
        scene.selectAllItems(true);
        // Starts at 0 because a refused deletion sends no signal at all.
        int deleted = 0;
        QObject::connect(&scene, &KPaintBoardScene::itemDeleted, &scene,
                         [&deleted](QList<QGraphicsItem*>& items) { deleted = items.size(); });
        scene.deleteSelectedItems();
        EXPECT_EQ(host.calls.value("confirm"), c.asked);
        EXPECT_EQ(deleted, c.deleted);
        // The lambda refers to this round's counter, so it must be disconnected before that goes
        // out of scope.
        QObject::disconnect(&scene, &KPaintBoardScene::itemDeleted, &scene, nullptr);
    }
}

// Another member closes the board while the deletion question is open: the page goes in
// the question's event loop, and whatever asked must leave it alone once it returns.
TEST_F(SceneTest, APageThatGoesWhileTheDeletionQuestionIsOpenIsLeftAlone)
{
    // Three roads lead to the same question: the Delete key, Control+X and a press with the eraser
    // on a selected item.
    for (const char* how : {"Delete", "Cut", "eraser"}) {
        host.calls.clear();
        auto* page = new KPaintBoardScene(nullptr);
        page->setSceneRect(0, 0, 900, 600);
        page->setBoard(&host, 0);
        // 60 items are enough to have the question asked.
        for (int i = 0; i < 60; ++i) {
            auto* r = new QGraphicsRectItem(i % 90 * 10, i / 90 * 10, 5, 5);
            r->setFlag(QGraphicsItem::ItemIsSelectable);
            page->addItem(r);
        }
        page->selectAllItems(true);
        // Becomes null as soon as the page is deleted, so the test can ask about the page without
        // touching freed memory.
        QPointer<KPaintBoardScene> alive(page);
        int deletions = 0;
        QObject::connect(page, &KPaintBoardScene::itemDeleted, page,
                         [&deletions](QList<QGraphicsItem*>&) { ++deletions; });
        // The fake board runs this inside its confirm call, so the page is gone before the answer
        // gets back to the code that asked.
        host.whileAsking = [&alive] { delete alive.data(); };
        if (QString(how) == "eraser") {
            host.paintBar.form.tb_erase->click();
            canvastest::sendMouse(*page, QEvent::GraphicsSceneMousePress, QPointF(2, 2), QPointF(2, 2));
            canvastest::sendMouse(*page, QEvent::GraphicsSceneMouseRelease, QPointF(2, 2), QPointF(2, 2));
            host.paintBar.form.tb_sel->click();
        } else {
            QKeyEvent press(QEvent::KeyPress, QString(how) == "Cut" ? Qt::Key_X : Qt::Key_Delete,
                            QString(how) == "Cut" ? Qt::ControlModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(page, &press);
        }
        EXPECT_EQ(host.calls.value("confirm"), 1) << how;
        EXPECT_TRUE(alive.isNull()) << how;
        EXPECT_EQ(deletions, 0) << how;
        // The hook refers to a variable of this round and has to go before the next one.
        host.whileAsking = nullptr;
        // Does nothing once the page is gone; if it was not deleted as expected, this keeps it
        // from leaking into the next round.
        delete alive.data();
    }
}

TEST_F(SceneTest, KeysGoToTheBoardByTheTable)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool withSelection;
        const char* call;
    };
    // The selection decides what a key does: Up turns the page only while nothing is selected,
    // whereas PageUp and PageDown turn it either way. A null call means that the board must hear
    // nothing.
    const Case cases[] = {
        {Qt::Key_Up, Qt::NoModifier, false, "previousPage"},
        {Qt::Key_Down, Qt::NoModifier, false, "nextPage"},
        {Qt::Key_PageUp, Qt::NoModifier, true, "previousPage"},
        {Qt::Key_PageDown, Qt::NoModifier, true, "nextPage"},
        {Qt::Key_Z, Qt::ControlModifier, false, "undo"},
        {Qt::Key_Y, Qt::ControlModifier, false, "redo"},
        {Qt::Key_Left, Qt::NoModifier, false, "scrollLeft"},
        {Qt::Key_Right, Qt::NoModifier, false, "scrollRight"},
        {Qt::Key_Plus, Qt::ControlModifier, false, "zoomIn"},
        {Qt::Key_Equal, Qt::ControlModifier, false, "zoomIn"},
        {Qt::Key_Minus, Qt::ControlModifier, false, "zoomOut"},
        {Qt::Key_Insert, Qt::ControlModifier, true, nullptr},
        {Qt::Key_Up, Qt::NoModifier, true, nullptr},
    };
    fill(1);
    for (const Case& c : cases) {
        host.calls.clear();
        scene.selectAllItems(c.withSelection);
        key(c.key, c.modifiers);
        if (c.call) {
            EXPECT_EQ(host.calls.value(c.call), 1) << c.key << " " << c.call;
            // The call must also be the only one, so no key may set off two actions.
            EXPECT_EQ(host.calls.size(), 1) << c.key;
        } else {
            EXPECT_TRUE(host.calls.isEmpty()) << c.key;
        }
    }
    // Only Control+C copies the selection into the board clipboard.
    EXPECT_TRUE(host.clipboard.format.isEmpty());
    scene.selectAllItems(true);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(host.clipboard.format, "wbmimedata");
}

TEST_F(SceneTest, ArrowKeysMoveTheSelectionUnlessItWouldLeaveThePage)
{
    auto* near = new QGraphicsRectItem(0, 0, 10, 10);
    near->setFlag(QGraphicsItem::ItemIsSelectable);
    // Half a unit from the left edge: a step of 1 to the left would end at -0.5, off the page, so
    // the item stays where it is and no command is recorded. To the right the same step gives 1.5.
    near->setPos(0.5, 100);
    scene.addItem(near);
    near->setSelected(true);
    key(Qt::Key_Left);
    EXPECT_EQ(near->pos(), QPointF(0.5, 100));
    EXPECT_EQ(host.stack.count(), 0);
    key(Qt::Key_Right);
    EXPECT_EQ(near->pos(), QPointF(1.5, 100));
    EXPECT_EQ(host.stack.count(), 1);
}

TEST_F(SceneTest, ADragPushesOneMoveCommandForAllSelectedItems)
{
    fill(3);
    const QList<QGraphicsItem*> items = elements();
    for (QGraphicsItem* item : items)
        item->setFlag(QGraphicsItem::ItemIsMovable);
    // A click on one item that does not move it pushes nothing.
    drag(scene, QPointF(2, 2), {QPointF(2, 2)});
    EXPECT_EQ(host.stack.count(), 0);
    scene.selectAllItems(true);
    // The press lands on the second square, but since it is selected all three move along by (30,
    // 30), and they share one command.
    drag(scene, QPointF(12, 2), {QPointF(30, 20), QPointF(42, 32)});
    // Stops the test here if nothing was pushed, as command(0) would then be null.
    ASSERT_EQ(host.stack.count(), 1);
    EXPECT_EQ(host.stack.command(0)->items().size(), 3);
    EXPECT_EQ(host.stack.command(0)->commandType(), CMD_MOVE);
    host.stack.undo();
    // The squares' places are in their rectangles, so the position before the move is (0, 0) for
    // each.
    EXPECT_EQ(items[0]->pos(), QPointF(0, 0));
}

TEST_F(SceneTest, ANewTextStartsTenLeftOfTheClickInEditingWithSelectBack)
{
    host.paintBar.form.tb_text->click();
    ASSERT_EQ(host.paintBar.currentMode(), MODE_TEXT);
    // The press alone is enough: no release is sent, and the text is already there and in editing.
    canvastest::sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(300, 200), QPointF(300, 200));
    KTextItem* text = nullptr;
    for (QGraphicsItem* item : elements())
        text = text ? text : dynamic_cast<KTextItem*>(item);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->pos().x(), 290);
    EXPECT_TRUE(text->isSelected());
    EXPECT_TRUE(text->isEditing());
    EXPECT_EQ(host.paintBar.currentMode(), MODE_SELECT);
    // The text's middle lies level with the click, not its top. The tolerance is wide because the
    // height depends on the font.
    EXPECT_NEAR(text->mapToScene(QPointF(0, text->boundingRect().height() / 2)).y(), 200 + 10 - 10, 12);
}

TEST_F(SceneTest, AClickWithAShapeToolSelectsWhatLiesThereAndGoesBackToSelect)
{
    fill(1);
    host.paintBar.form.tb_rect->click();
    // A move of 1 is far below the least size of a shape, so the gesture counts as a click and the
    // square under it is selected.
    drag(scene, QPointF(2, 2), {QPointF(3, 3)});
    QCoreApplication::processEvents();
    // processEvents() alone may leave deleteLater() requests pending, so they are delivered
    // separately before the elements are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.paintBar.currentMode(), MODE_SELECT);
    // The refused shape is gone and only the square from before is left.
    EXPECT_EQ(elements().size(), 1);
    EXPECT_TRUE(elements().first()->isSelected());
}

TEST_F(SceneTest, TheContextMenuOffersWhatItsTargetAllows)
{
    auto* rect = new KRectItem(&scene);
    rect->setData(WB_DATA_KIND, WB_EK_HOLLOW_RECT);
    rect->setData(WB_DATA_DRAWING, false);
    rect->setRect(0, 0, 100, 100);
    rect->setPos(100, 100);
    scene.addItem(rect);
    struct Case {
        QPointF at;
        bool paste;
        bool target;
        bool rename;
    };
    // The first point lies on the rectangle, the second on empty page. Paste and target have
    // opposite values in both cases, so a paste entry that followed the target instead of the
    // clipboard would show.
    const Case cases[] = {{QPointF(101, 101), false, true, true}, {QPointF(500, 500), true, false, false}};
    const KBoardEditToolBar::Form& f = host.editBar.form;
    for (const Case& c : cases) {
        if (c.paste)
            QApplication::clipboard()->setText("a note");
        else
            QApplication::clipboard()->clear();
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        event.setScenePos(c.at);
        QCoreApplication::sendEvent(&scene, &event);
        // Closed at once, so that the next event does not meet a menu that is still open.
        host.menu.close();
        EXPECT_EQ(rect->isSelected(), c.target);
        EXPECT_EQ(f.wb_cut->isEnabled(), c.target);
        EXPECT_EQ(f.wb_copy->isEnabled(), c.target);
        EXPECT_EQ(f.wb_del->isEnabled(), c.target);
        EXPECT_EQ(f.wb_paste->isEnabled(), c.paste);
        EXPECT_EQ(f.wb_changeName->isEnabled(), c.rename);
        // Saving a picture stays in the menu even where it cannot be used; only its enabled state
        // changes.
        EXPECT_TRUE(f.wb_picSaveAs->isVisible());
        EXPECT_EQ(f.wb_picSaveAs->isEnabled(), c.target);
        EXPECT_FALSE(f.wb_setTop->isEnabled() || f.wb_setBottom->isEnabled());
    }
    // The menu's delete reaches the page.
    int deleted = 0;
    QObject::connect(&scene, &KPaintBoardScene::itemDeleted, &scene,
                     [&deleted](QList<QGraphicsItem*>&) { ++deleted; });
    // The last case clicked on empty page and cleared the selection, so the menu has to be opened
    // on the rectangle again before its delete has something to act on.
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos(QPointF(101, 101));
    QCoreApplication::sendEvent(&scene, &event);
    host.menu.close();
    f.wb_del->trigger();
    EXPECT_EQ(deleted, 1);
}

} // namespace
