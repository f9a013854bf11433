/*
 * Runs one whiteboard page: the tool current at a left press decides whether an item is drawn,
 * selected and moved, or erased. New items are wired so that their signals come out as the page's
 * own, from which undo commands are made; moves are the exception and go to the board's undo stack
 * directly. The press flags, the press position and the start positions carry a gesture from press
 * to release. The board pointer is null until setBoard and again during destruction, so code that
 * can run then must test it.
 */
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"
#include "meeting/whiteboard/ui/canvas/KBoardEditToolBar.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KHandPenItem.h"
#include "meeting/whiteboard/ui/canvas/KHotspotItem.h"
#include "meeting/whiteboard/ui/canvas/KImageItem.h"
#include "meeting/whiteboard/ui/canvas/KIndicateItem.h"
#include "meeting/whiteboard/ui/canvas/KLineItem.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"
#include "meeting/whiteboard/ui/canvas/KScrollContainterWidget.h"
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"
#include "meeting/whiteboard/ui/canvas/KTextItem.h"
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"
#include "meeting/whiteboard/ui/canvas/KUndoCommands.h"
#include "meeting/whiteboard/ui/canvas/KUndoStack.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

namespace {

bool isPenKind(int kind)
{
    // The range covers line, arrow and double arrow, so those kinds must stay consecutive.
    return kind == WB_EK_PENCIL || kind == WB_EK_PEN || kind == WB_EK_HIGHLIGHTER ||
           (kind >= WB_EK_LINE && kind <= WB_EK_DOUBLE_ARROW);
}

bool isNamedShape(int kind)
{
    // Likewise relies on the rectangle and ellipse kinds being consecutive; these are the shapes
    // that carry a name label.
    return kind >= WB_EK_SOLID_RECT && kind <= WB_EK_HOLLOW_ELLIPSE;
}

void registerSceneTypes()
{
    // A static local is initialised once, so the first page registers the types and later pages
    // skip it. Without the registered name, a signal carrying such a list could not be queued.
    static const bool registered = [] {
        qRegisterMetaType<QList<QGraphicsItem*>>("QList<QGraphicsItem*>");
        registerWbMimeDataMetaType();
        return true;
    }();
    (void)registered;
}

} // namespace

KPaintBoardScene::KPaintBoardScene(QObject* parent) : QGraphicsScene(parent)
{
    registerSceneTypes();
    // Items change their extent while they are drawn and edited: an index would lag behind.
    setItemIndexMethod(NoIndex);
    connect(this, &QGraphicsScene::selectionChanged, this, &KPaintBoardScene::onSelectedChange);
    if (QClipboard* clipboard = QApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &KPaintBoardScene::clipDataChanged);
}

KPaintBoardScene::~KPaintBoardScene()
{
    // The base class deletes the items after this part of the page is gone: a selection
    // that changes on the way must reach neither this page nor its board.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &KPaintBoardScene::onSelectedChange);
    // Done while this object is still whole; the later deletion of the items then finds nothing
    // selected.
    clearSelection();
    m_board = nullptr;
    // The items outlive the index: the base class deletes them.
    for (QGraphicsItem* item : std::as_const(m_elements))
        if (auto* helper = dynamic_cast<KItemHelper*>(item))
            helper->indexedIn = nullptr;
    m_elements.clear();
    // The shared overlays belong to the board controller, not to a page.
    for (QGraphicsItem* item : items())
        if (isSpecialItem(item))
            removeItem(item);
    // The base class deletes the items after this part of the object is gone, and the
    // selection changes with them: none of that may reach this class's slots.
    disconnect(this, nullptr, this, nullptr);
    for (QGraphicsItem* item : items())
        if (QGraphicsObject* object = item->toGraphicsObject())
            disconnect(object, nullptr, this, nullptr);
}

void KPaintBoardScene::setBoard(KBoardCanvasHost* board, int pageIndex)
{
    m_board = board;
    m_pageIndex = pageIndex;
}

int KPaintBoardScene::currentMode() const
{
    // Without a board or tool bar the page behaves as if the select tool were chosen, so a press
    // draws nothing.
    return m_board && m_board->paintToolBar() ? m_board->paintToolBar()->currentMode() : MODE_SELECT;
}

bool KPaintBoardScene::isSpecialItem(const QGraphicsItem* item) const
{
    if (!item)
        return false;
    // The two overlays are told apart by kind alone. Hit tests, selection and teardown use this to
    // leave them out.
    const int kind = item->data(WB_DATA_KIND).toInt();
    return kind == WB_EK_HOTSPOT || kind == WB_EK_TURN_PAGE;
}

void KPaintBoardScene::selectAllItems(bool select)
{
    int count = 0;
    for (QGraphicsItem* item : items()) {
        // Child items such as name labels are passed over: selection belongs to the shape that
        // owns them.
        if (isSpecialItem(item) || item->parentItem())
            continue;
        item->setSelected(select);
        ++count;
    }
    zlog::WhiteBoard.detail("sel items %d", count);
}

bool KPaintBoardScene::isEditing() const
{
    // Editing needs exactly one selected item. A text element must also hold the focus, while a
    // shape counts as edited when its label is. The key and menu handlers ask this before they act
    // on the selection.
    const QList<QGraphicsItem*> selected = selectedItems();
    if (selected.size() != 1)
        return false;
    QGraphicsItem* item = selected.first();
    const int kind = item->data(WB_DATA_KIND).toInt();
    if (kind == WB_EK_TEXT) {
        auto* text = dynamic_cast<KTextItem*>(item);
        return text && text->hasFocus() && text->isEditing();
    }
    if (KInsideText* label = shapeLabel(item))
        return label->isEditing();
    return false;
}

void KPaintBoardScene::connectItem(QObject* item, bool relayInserted, bool isText, bool hasName)
{
    // Unique connections allow this to be called again for the same item without doubling its
    // signals. The itemInserted relay is not unique, so relayInserted may be true only once per
    // item; a second time would record the insertion twice. Pictures have no insertion relay here.
    const auto unique = Qt::UniqueConnection;
    if (auto* line = qobject_cast<KLineItem*>(item)) {
        if (relayInserted)
            connect(line, &KLineItem::itemInserted, this, &KPaintBoardScene::itemInserted);
        connect(line, &KLineItem::itemGeometryChanged, this, &KPaintBoardScene::itemGeometryChanged, unique);
    } else if (auto* stroke = qobject_cast<KHandPenItem*>(item)) {
        if (relayInserted)
            connect(stroke, &KHandPenItem::itemInserted, this, &KPaintBoardScene::itemInserted);
        connect(stroke, &KHandPenItem::itemGeometryChanged, this, &KPaintBoardScene::itemGeometryChanged,
                unique);
        connect(stroke, &KHandPenItem::strokeLimitReached, this, &KPaintBoardScene::strokeLimitReached,
                unique);
    } else if (auto* text = qobject_cast<KTextItem*>(item)) {
        if (relayInserted)
            connect(text, &KTextItem::itemInserted, this, &KPaintBoardScene::itemInserted);
        connect(text, &KTextItem::itemGeometryChanged, this, &KPaintBoardScene::itemGeometryChanged, unique);
        if (isText) {
            connect(text, &KTextItem::editEmpty, this, &KPaintBoardScene::editEmpty, unique);
            connect(text, &KTextItem::itemTextWidthChanged, this, &KPaintBoardScene::itemTextWidthChanged,
                    unique);
        }
    } else if (auto* rect = qobject_cast<KRectItem*>(item)) {
        if (relayInserted)
            connect(rect, &KRectItem::itemInserted, this, &KPaintBoardScene::itemInserted);
        connect(rect, &KRectItem::itemGeometryChanged, this, &KPaintBoardScene::itemGeometryChanged, unique);
        if (hasName)
            connect(rect, &KRectItem::itemNameChanged, this, &KPaintBoardScene::itemNameChanged, unique);
    } else if (auto* ellipse = qobject_cast<KEllipseItem*>(item)) {
        if (relayInserted)
            connect(ellipse, &KEllipseItem::itemInserted, this, &KPaintBoardScene::itemInserted);
        connect(ellipse, &KEllipseItem::itemGeometryChanged, this, &KPaintBoardScene::itemGeometryChanged,
                unique);
        if (hasName)
            connect(ellipse, &KEllipseItem::itemNameChanged, this, &KPaintBoardScene::itemNameChanged,
                    unique);
    } else if (auto* picture = qobject_cast<KImageItem*>(item)) {
        connect(picture, &KImageItem::itemGeometryChanged, this, &KPaintBoardScene::itemGeometryChanged,
                unique);
    }
}

bool KPaintBoardScene::fitNameText(QGraphicsItem* item)
{
    return updateShapeLabelArea(item);
}

void KPaintBoardScene::refreshCursor()
{
    if (!m_board)
        return;
    // Needed after a deletion: the item under the pointer may be gone although the mouse has not
    // moved, so no hover event would correct the cursor.
    if (KPaintBoardView* view = m_board->boardView())
        view->refreshHover();
    m_board->updateToolCursor();
}

void KPaintBoardScene::itemHoverLeave()
{
    if (m_board)
        m_board->updateToolCursor();
}

void KPaintBoardScene::itemDelByCreateSize(QPointF p)
{
    // A drawing too small to keep is treated as a click: the topmost element under it is selected
    // and the tool goes back to select. The dropped item has already left the scene and is not
    // found here.
    const QList<QGraphicsItem*> under = items(p);
    for (QGraphicsItem* item : under) {
        // Overlays are skipped, and a hit on a label selects its shape; the search stops at the
        // first match.
        if (isSpecialItem(item))
            continue;
        (item->parentItem() ? item->parentItem() : item)->setSelected(true);
        break;
    }
    if (m_board)
        m_board->resetToSelectTool();
}

void KPaintBoardScene::editEmpty(KTextItem* ti)
{
    // The signal takes its list by non-const reference, so a named list is needed.
    QList<QGraphicsItem*> list{ti};
    emit itemDeleted(list);
    refreshCursor();
}

void KPaintBoardScene::strokeLimitReached()
{
    if (m_board)
        m_board->showStrokeLimit();
}

void KPaintBoardScene::deleteSelectedItems()
{
    QList<QGraphicsItem*> selected = selectedItems();
    if (selected.isEmpty())
        return;
    if (selected.size() > kDeleteConfirmation) {
        // The question runs its own event loop, in which another member may close the
        // board, and this page goes with it.
        const QPointer<KPaintBoardScene> alive(this);
        // Without a board nobody can be asked, and the large deletion does not happen.
        const bool confirmed = m_board && m_board->confirmLargeDeletion();
        if (!alive || !confirmed)
            return;
        // Read again because the selection may have changed while the question was open; the
        // earlier pointers could be stale.
        selected = selectedItems();
        if (selected.isEmpty())
            return;
    }
    // The list is a copy, so unselecting the items does not disturb the loop or shorten what is
    // reported as deleted.
    for (QGraphicsItem* item : selected)
        item->setSelected(false);
    emit itemDeleted(selected);
    refreshCursor();
}

void KPaintBoardScene::onCut()
{
    // Copying comes first, as deletion empties the selection. If the user declines a large
    // deletion, the copy has still been made.
    onCopy();
    deleteSelectedItems();
}

void KPaintBoardScene::onDel()
{
    deleteSelectedItems();
}

void KPaintBoardScene::onChangeName()
{
    const QList<QGraphicsItem*> selected = selectedItems();
    // Also taken when nothing is selected, since a name edit needs exactly one item.
    if (selected.size() != 1) {
        zlog::WhiteBoard.warning("change name failed: change name items more than one");
        return;
    }
    if (auto* shape = dynamic_cast<KShapeBehaviour*>(selected.first()))
        if (isNamedShape(selected.first()->data(WB_DATA_KIND).toInt()))
            shape->startNameEdit();
}

void KPaintBoardScene::reflectPen(const QPen& pen)
{
    KBoardPaintToolBar* bar = m_board ? m_board->paintToolBar() : nullptr;
    if (!bar)
        return;
    bar->setColor(pen.color());
    bar->setLineType(int(pen.style()));
    bar->setLineWidth(float(pen.widthF()));
}

void KPaintBoardScene::reflectText(const QFont& font, const QColor& color)
{
    KBoardPaintToolBar* bar = m_board ? m_board->paintToolBar() : nullptr;
    if (!bar)
        return;
    bar->setBold(font.bold());
    bar->setItalic(font.italic());
    bar->setUnderline(font.underline());
    bar->setColor(color);
    // Qt gives -1 here for a font sized in points; createDrawnItem applies a size only when it is
    // above zero.
    bar->setFontSize(font.pixelSize());
    bar->setFontFamily(font.family());
}

void KPaintBoardScene::onSelectedChange()
{
    const QList<QGraphicsItem*> selected = selectedItems();
    // With several items, or one that has no kind, there is no single style to show, so the tool
    // bar stays as it is.
    if (selected.size() != 1 || !selected.first()->data(WB_DATA_KIND).isValid())
        return;
    QGraphicsItem* item = selected.first();
    const int kind = item->data(WB_DATA_KIND).toInt();
    if (kind == WB_EK_TEXT) {
        if (auto* text = dynamic_cast<KTextItem*>(item))
            reflectText(text->font(), text->defaultTextColor());
    } else if (isNamedShape(kind)) {
        // Text and pen both set the tool bar's colour. The pen goes second, so for a shape the
        // outline colour is the one that remains.
        if (KInsideText* label = shapeLabel(item))
            reflectText(label->font(), label->defaultTextColor());
        if (auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(item))
            reflectPen(shape->pen());
    } else if (isPenKind(kind)) {
        // A line item is not an abstract shape item in Qt's class tree, so both casts are needed
        // to reach the pen.
        if (auto* line = dynamic_cast<QGraphicsLineItem*>(item))
            reflectPen(line->pen());
        else if (auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(item))
            reflectPen(shape->pen());
    }
}

QGraphicsItem* KPaintBoardScene::createDrawnItem(int mode, const QPointF& at)
{
    // The caller must have checked the board and its tool bar. The result is null for a pointer
    // mark and for a mode that draws nothing.
    KBoardPaintToolBar* bar = m_board->paintToolBar();
    QPen pen(bar->penColor());
    pen.setStyle(Qt::PenStyle(bar->lineType()));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setWidthF(bar->lineWidth());
    // The fill takes the pen colour with its own transparency, and only the solid kinds use it.
    QColor fill = bar->penColor();
    fill.setAlpha(bar->fillAlpha());
    const QBrush brush(fill, Qt::SolidPattern);
    QFont font = bar->currentFont();
    font.setUnderline(bar->isUnderline());
    font.setBold(bar->isBold());
    font.setItalic(bar->isItalic());
    // Qt refuses a pixel size of zero or less; the font then keeps the size it came with.
    if (bar->fontSize() > 0)
        font.setPixelSize(bar->fontSize());

    // A QGraphicsItem is not a QObject, so the item is held under both types: one for the scene,
    // the other for its signals. placed tells whether it must still be added and positioned at the
    // end.
    QGraphicsItem* item = nullptr;
    QObject* object = nullptr;
    bool placed = true;
    switch (mode) {
    case MODE_PENCIL:
    case MODE_PEN:
    case MODE_HIGHLIGHTER: {
        // The highlighter has a fixed width, whatever the tool bar shows.
        if (mode == MODE_HIGHLIGHTER)
            pen.setWidthF(kHighlighterWidth);
        auto* stroke = new KHandPenItem(this, mode == MODE_HIGHLIGHTER);
        stroke->setToolBar(bar);
        stroke->setPen(pen);
        item = stroke;
        object = stroke;
        // Queued, as for the other drawn kinds, because the signal comes from inside the item's
        // own release handler. The slot changes the selection and the tool, which should wait
        // until that event is finished.
        connect(stroke, &KHandPenItem::itemDelByCreateSize, this, &KPaintBoardScene::itemDelByCreateSize,
                Qt::QueuedConnection);
        break;
    }
    case MODE_LINE:
    case MODE_ARROW:
    case MODE_DOUBLE_ARROW: {
        auto* line = new KLineItem(this);
        line->setToolBar(bar);
        line->setPen(pen);
        item = line;
        object = line;
        connect(line, &KLineItem::itemDelByCreateSize, this, &KPaintBoardScene::itemDelByCreateSize,
                Qt::QueuedConnection);
        break;
    }
    case MODE_TEXT: {
        auto* text = new KTextItem(this, 0);
        text->setToolBar(bar);
        text->setTextInteractionFlags(Qt::TextEditorInteraction);
        // The tool goes back to select at once, so the next click works on the text instead of
        // placing another. The press handler has already read the old mode and therefore does not
        // start a move.
        m_board->resetToSelectTool();
        clearSelection();
        text->setFont(font);
        addItem(text);
        text->setSelected(true);
        // The height is known only once the font is set. A text 30 high gives 15 - 10 = 5, so its
        // top lies 5 above the click, and its left edge kTextPlacement to the left of it.
        const double h = text->boundingRect().height();
        text->setPos(at - QPointF(kTextPlacement, std::trunc(h / 2) - 10));
        text->setDefaultTextColor(bar->textColor());
        item = text;
        object = text;
        placed = false;
        break;
    }
    case MODE_SOLID_RECT:
    case MODE_HOLLOW_RECT:
    case MODE_SOLID_ROUNDRECT:
    case MODE_HOLLOW_ROUNDRECT: {
        auto* rect = new KRectItem(this);
        rect->setToolBar(bar);
        rect->setPen(pen);
        // Hollow shapes get no brush, so their inside stays unpainted.
        if (mode == MODE_SOLID_RECT || mode == MODE_SOLID_ROUNDRECT)
            rect->setBrush(brush);
        rect->insideText()->setLabelFont(font);
        rect->insideText()->setDefaultTextColor(bar->penColor());
        item = rect;
        object = rect;
        connect(rect, &KRectItem::itemDelByCreateSize, this, &KPaintBoardScene::itemDelByCreateSize,
                Qt::QueuedConnection);
        break;
    }
    case MODE_SOLID_ELLIPSE:
    case MODE_HOLLOW_ELLIPSE: {
        auto* ellipse = new KEllipseItem(this);
        ellipse->setToolBar(bar);
        ellipse->setPen(pen);
        if (mode == MODE_SOLID_ELLIPSE)
            ellipse->setBrush(brush);
        ellipse->insideText()->setLabelFont(font);
        ellipse->insideText()->setDefaultTextColor(bar->penColor());
        item = ellipse;
        object = ellipse;
        connect(ellipse, &KEllipseItem::itemDelByCreateSize, this, &KPaintBoardScene::itemDelByCreateSize,
                Qt::QueuedConnection);
        break;
    }
    case MODE_INDICATOR:
        // A pointer mark stays on this member's page: no identity, never sent.
        addItem(new KIndicateItem(at));
        return nullptr;
    default:
        return nullptr;
    }
    // A text was added and placed in its own branch; doing it again here would overwrite its
    // offset with the bare click point.
    if (placed) {
        addItem(item);
        item->setPos(at);
    }
    // Nothing goes on the undo stack yet. A line, for example, reports itself when its first drag
    // ends, and the relay connected below passes that on.
    setElementId(item, m_board->myTermId(), m_board->newElementId());
    item->setData(WB_DATA_KIND, modeToElementKind(mode));
    connectItem(object, true, mode == MODE_TEXT, isNamedShape(modeToElementKind(mode)));
    item->setZValue(kNewItemZ);
    return item;
}

void KPaintBoardScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Other buttons stop here, so a right press does not change the selection; the context menu
    // handler does its own selecting.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const int mode = currentMode();
    // A drawing can start only inside the page; a press outside it goes on to the base class
    // without creating an item.
    if (mode != MODE_SELECT && mode != MODE_ERASER && m_board && m_board->paintToolBar() &&
        sceneRect().contains(event->scenePos())) {
        // items() counts labels and overlays as well as elements. Returning before the base class
        // runs means that no item receives this press.
        if (items().size() > kItemLimit) {
            m_board->showElementLimit();
            return;
        }
        // The item must exist before the base class handles the event, because the same press is
        // then delivered to it and starts its drawing drag. A new line sits at the press point and
        // so finds its end handle under the cursor.
        createDrawnItem(mode, event->scenePos());
    }
    m_selectPressed = false;
    m_eraserPressed = false;
    if (mode == MODE_SELECT) {
        m_selectPressed = true;
        m_pressPos = event->scenePos();
    } else if (mode == MODE_ERASER) {
        m_eraserPressed = true;
    }
    QGraphicsScene::mousePressEvent(event);
    if (mode == MODE_SELECT) {
        // Taken after the base class, which may change the selection on this press, and before a
        // move can shift the items. These are the old positions for the undo command.
        m_moveStart.clear();
        for (QGraphicsItem* item : selectedItems())
            m_moveStart.insert(item, item->pos());
    }
    // The eraser only selects here; the release deletes. A hit on a label selects the whole shape.
    if (m_eraserPressed && mode == MODE_ERASER) {
        for (QGraphicsItem* item : items(event->scenePos())) {
            if (isSpecialItem(item))
                continue;
            (item->parentItem() ? item->parentItem() : item)->setSelected(true);
            break;
        }
        m_selectPressed = false;
    }
}

void KPaintBoardScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    if (!m_board)
        return;
    // Stands before the tool test, so a presenter's pointer is reported with whichever tool is in
    // use.
    if (m_board->isPresenter())
        m_board->hotspotMoved(m_board->currentPageIndex(), event->scenePos());
    if (currentMode() != MODE_SELECT)
        return;
    KPaintBoardView* view = m_board->boardView();
    if (!view || !m_scrollArea)
        return;
    // The view can be larger than the scroll area that shows it, so the part on screen is where
    // the two overlap. Global coordinates make both comparable with the cursor.
    const QRect viewRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    QWidget* port = m_scrollArea->viewport();
    const QRect portRect(port->mapToGlobal(QPoint(0, 0)), port->size());
    const QRect visible = viewRect.intersected(portRect);
    const QPoint cursor = event->screenPos();
    if (!visible.contains(cursor))
        return;
    // If the visible part ran from 100 to 499 and kTurnBand were 40, a cursor at 139 would give
    // band 1 and one at 460 band 2. In a part too low for two bands the lower one wins where they
    // overlap.
    int band = 0;
    if (cursor.y() < visible.top() + kTurnBand)
        band = 1;
    if (cursor.y() > visible.bottom() - kTurnBand)
        band = 2;
    if (band == 0)
        return;
    KBoardEditToolBar* edit = m_board->editToolBar();
    // With neither page button enabled there is nowhere to turn to, and no turn button appears.
    if (!edit || (!edit->form.wb_pageUp->isEnabled() && !edit->form.wb_pageDown->isEnabled()))
        return;
    placeTurnButton(band, false);
}

void KPaintBoardScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    const int mode = currentMode();
    if (m_selectPressed && mode == MODE_SELECT) {
        m_selectPressed = false;
        m_eraserPressed = false;
        // A click that did not move the cursor leaves no undo step.
        const QPointF d = event->scenePos() - m_pressPos;
        const bool moved = std::abs(d.x()) > 1e-12 || std::abs(d.y()) > 1e-12;
        const QList<QGraphicsItem*> selected = selectedItems();
        if (moved && !selected.isEmpty() && !m_moveStart.isEmpty() && m_board && m_board->undoStack()) {
            QList<QGraphicsItem*> moving;
            QList<QPointF> before, after;
            for (QGraphicsItem* item : selected) {
                moving << item;
                // An item without a stored start position counts as unmoved.
                before << m_moveStart.value(item, item->pos());
                after << item->pos();
            }
            // A single item can stay in place although the cursor moved, for example when a line
            // is reshaped by its handle. The item reports that change itself, so no move is
            // recorded.
            if (moving.size() > 1 || before.first() != after.first())
                m_board->undoStack()->push(new KMoveItemCommand(this, moving, before, after), this);
        }
        // The keys are item pointers, which must not be kept beyond the gesture because the items
        // may be deleted.
        m_moveStart.clear();
    }
    if (m_eraserPressed && mode == MODE_ERASER) {
        m_eraserPressed = false;
        m_selectPressed = false;
        // The deletion may ask for confirmation and return with this page destroyed; then not even
        // the base class handler may be called.
        const QPointer<KPaintBoardScene> alive(this);
        deleteSelectedItems();
        if (!alive)
            return;
    }
    QGraphicsScene::mouseReleaseEvent(event);
}

void KPaintBoardScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    const int mode = currentMode();
    // Qt delivers the second press of a quick pair as a double click. With these two tools it is
    // dropped, so it does not act on the item under the cursor.
    if (mode == MODE_PENCIL || mode == MODE_HIGHLIGHTER) {
        event->ignore();
        return;
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void KPaintBoardScene::moveSelectedItems(int direction)
{
    const QList<QGraphicsItem*> selected = selectedItems();
    const QRectF page = sceneRect();
    for (QGraphicsItem* item : selected) {
        const QRectF b = item->sceneBoundingRect();
        // Directions are 0 up, 1 down, 2 left and 3 right. If one item would cross the edge, the
        // whole selection stays, so the items keep their distances. On a page 800 high, a bottom
        // at 799 may still move down and one at 799.5 may not. The test takes the page to start at
        // zero.
        if ((direction == 0 && b.top() - 1 < 0) || (direction == 1 && b.bottom() + 1 > page.height()) ||
            (direction == 2 && b.left() - 1 < 0) || (direction == 3 && b.right() + 1 > page.width()))
            return;
    }
    // Ordered by the direction numbers tested above; a direction outside 0 to 3 would read past
    // the array.
    static const QPointF steps[] = {QPointF(0, -1), QPointF(0, 1), QPointF(-1, 0), QPointF(1, 0)};
    QList<QPointF> before, after;
    for (QGraphicsItem* item : selected) {
        before << item->pos();
        item->setPos(item->pos() + steps[direction]);
        after << item->pos();
    }
    // Each call records its own step of one unit. Without an undo stack the items have moved all
    // the same.
    if (!selected.isEmpty() && m_board && m_board->undoStack())
        m_board->undoStack()->push(new KMoveItemCommand(this, selected, before, after), this);
}

void KPaintBoardScene::keyPressEvent(QKeyEvent* event)
{
    if (!m_board) {
        QGraphicsScene::keyPressEvent(event);
        return;
    }
    // Both states are read once, before a branch can change the selection.
    const bool editing = isEditing();
    const bool nothingSelected = selectedItems().isEmpty();
    if (event->matches(QKeySequence::Delete)) {
        if (!editing)
            deleteSelectedItems();
    } else if (event->matches(QKeySequence::SelectAll)) {
        if (!editing)
            selectAllItems(true);
    } else if (event->matches(QKeySequence::MoveToPreviousLine) && nothingSelected) {
        // The line keys turn pages only while nothing is selected.
        m_board->previousPage();
    } else if (event->matches(QKeySequence::MoveToNextLine) && nothingSelected) {
        m_board->nextPage();
    } else if (event->matches(QKeySequence::MoveToPreviousLine) ||
               event->matches(QKeySequence::MoveToNextLine)) {
        // With a selection, the line keys go to the item that has the focus, such as a text being
        // edited.
        QGraphicsScene::keyPressEvent(event);
    } else if (event->matches(QKeySequence::MoveToPreviousPage)) {
        if (!editing)
            m_board->previousPage();
    } else if (event->matches(QKeySequence::MoveToNextPage)) {
        if (!editing)
            m_board->nextPage();
    } else if (event->matches(QKeySequence::Copy)) {
        // Only Control+C copies; Control+Insert does nothing here.
        if (!editing && event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier))
            onCopy();
    } else if (event->matches(QKeySequence::Paste)) {
        if (!editing && canPaste())
            onPaste();
    } else if (event->matches(QKeySequence::Cut)) {
        // Cutting can open the deletion question, during which the page may be destroyed, so the
        // base class is called only if it still exists.
        const QPointer<KPaintBoardScene> alive(this);
        if (!editing && m_board->isMarkAllowed())
            onCut();
        if (alive)
            QGraphicsScene::keyPressEvent(event);
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Back)) {
        if (!editing)
            m_board->undo();
    } else if (event->matches(QKeySequence::Redo)) {
        if (!editing)
            m_board->redo();
    } else if (event->matches(QKeySequence::MoveToPreviousChar) && !editing) {
        // Here the editing test is part of the condition, so while a text is edited the key falls
        // through to the last branch and moves the caret.
        if (nothingSelected)
            m_board->scrollStepLeft();
        else
            moveSelectedItems(2);
    } else if (event->matches(QKeySequence::MoveToNextChar) && !editing) {
        if (nothingSelected)
            m_board->scrollStepRight();
        else
            moveSelectedItems(3);
    } else if (event->matches(QKeySequence::ZoomIn) ||
               (event->key() == Qt::Key_Equal && (event->modifiers() & Qt::ControlModifier))) {
        // Control with the equals key zooms in too, which spares Shift where plus and equals share
        // a key.
        if (!editing)
            m_board->changeScaleLevel(true);
    } else if (event->matches(QKeySequence::ZoomOut)) {
        if (!editing)
            m_board->changeScaleLevel(false);
    } else {
        QGraphicsScene::keyPressEvent(event);
    }
}

void KPaintBoardScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // During text editing the base class passes the event to the item, which can then handle it.
    if (isEditing() || !m_board || !m_board->editToolBar() || !m_board->contextMenu()) {
        QGraphicsScene::contextMenuEvent(event);
        return;
    }
    QGraphicsItem* found = nullptr;
    // Only the topmost hit counts, and it may be an overlay; that case is sorted out when the
    // actions are enabled.
    for (QGraphicsItem* item : items(event->scenePos())) {
        found = item->parentItem() ? item->parentItem() : item;
        break;
    }
    // A right click inside the selection keeps it, so the menu acts on the whole group. On another
    // item it selects just that one, and on empty space it clears the selection.
    if (found && !found->isSelected()) {
        selectAllItems(false);
        found->setSelected(true);
    } else if (!found) {
        selectAllItems(false);
    }
    // An overlay under the cursor is not a target, which disables cut, copy, delete and save.
    const bool target = found && !isSpecialItem(found);
    const KBoardEditToolBar::Form& f = m_board->editToolBar()->form;
    const QList<QAction*> actions{f.wb_setTop, f.wb_setBottom, f.wb_cut,       f.wb_del,
                                  f.wb_copy,   f.wb_paste,     f.wb_picSaveAs, f.wb_changeName};
    // The actions belong to the board's tool bar and outlive one menu. Dropping their earlier
    // connections keeps another page that showed the menu before from reacting as well.
    for (QAction* action : actions)
        disconnect(action, nullptr, nullptr, nullptr);
    f.wb_setTop->setEnabled(false);
    f.wb_setBottom->setEnabled(false);
    f.wb_cut->setEnabled(target);
    f.wb_copy->setEnabled(target);
    f.wb_paste->setEnabled(canPaste());
    f.wb_del->setEnabled(target);
    f.wb_picSaveAs->setVisible(true);
    f.wb_picSaveAs->setEnabled(target && selectedItems().size() == 1);
    const int kind = found ? found->data(WB_DATA_KIND).toInt() : 0;
    // Renaming needs one selected shape of a kind that has a label, the same conditions
    // onChangeName tests again.
    f.wb_changeName->setEnabled(selectedItems().size() == 1 && found && isNamedShape(kind));
    connect(f.wb_setTop, &QAction::triggered, this, &KPaintBoardScene::onSetTop, Qt::UniqueConnection);
    connect(f.wb_setBottom, &QAction::triggered, this, &KPaintBoardScene::onSetBottom, Qt::UniqueConnection);
    connect(f.wb_changeName, &QAction::triggered, this, &KPaintBoardScene::onChangeName,
            Qt::UniqueConnection);
    connect(f.wb_cut, &QAction::triggered, this, &KPaintBoardScene::onCut, Qt::UniqueConnection);
    connect(f.wb_del, &QAction::triggered, this, &KPaintBoardScene::onDel, Qt::UniqueConnection);
    connect(f.wb_copy, &QAction::triggered, this, &KPaintBoardScene::onCopy, Qt::UniqueConnection);
    connect(f.wb_paste, &QAction::triggered, this, &KPaintBoardScene::onPaste, Qt::UniqueConnection);
    connect(f.wb_picSaveAs, &QAction::triggered, this, &KPaintBoardScene::onSavePic, Qt::UniqueConnection);
    // popup() returns at once and the chosen action runs later, so the position is stored first,
    // in scene coordinates; the menu itself opens in screen coordinates.
    m_menuPos = event->scenePos();
    m_board->contextMenu()->popup(event->screenPos());
}
