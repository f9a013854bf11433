/*
 * Ties mouse, focus and width-handle handling of an editable text item together around one exit:
 * losing the focus. A press inside the text turns editing on, remembers the text and takes the
 * focus; a press on the frame, a deselection or a click elsewhere gives the focus up, and
 * editorLostFocus then decides which signal to send. The WB_DATA_DRAWING mark stays true until
 * that first loss, separating a text being created from one being changed. Width drags run beside
 * this, from press to release, on m_widthDrag and the frame remembered at the press.
 */
#include "meeting/whiteboard/ui/canvas/KTextItem.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace {

constexpr double kDocumentMargin = 10;

void setWrapAnywhere(QTextDocument* doc)
{
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    doc->setDefaultTextOption(option);
}

} // namespace

// The width asked for is capped so that the frame extra still fits: on a scene 900 wide the
// maximum is 800, so 790 becomes 780 and the text width 800. A width of 0 sets no text width, and
// the text then grows freely until documentSizeChanged stops it.
KTextItem::KTextItem(QObject* scene, int width, QGraphicsItem* parent) : QGraphicsTextItem(parent)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    // Position changes are not reported to itemChange; selection and scene changes still arrive
    // there without this flag.
    setFlag(ItemSendsGeometryChanges, false);
    setAcceptHoverEvents(true);
    setData(WB_DATA_DRAWING, true);
    frameMargin = 10;
    handleSize = 12;
    const auto* graphicsScene = qobject_cast<QGraphicsScene*>(scene);
    m_maxTextWidth = graphicsScene ? int(graphicsScene->sceneRect().width() / 9 * 8) : 0;
    if (width + kFrameExtra > m_maxTextWidth)
        width = m_maxTextWidth - kFrameExtra;
    if (width != 0)
        setTextWidth(width + kFrameExtra);
    connect(this, &KTextItem::lostFocus, this, &KTextItem::editorLostFocus);
    connectHoverLeave(this, scene);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &KTextItem::documentSizeChanged);
    document()->setDocumentMargin(kDocumentMargin);
    setWrapAnywhere(document());
}

QRectF KTextItem::frameRect() const
{
    return QGraphicsTextItem::boundingRect().adjusted(0, 0, kFrameExtra, 0);
}

// The margin of 10 holds the outer halves of the width handles, which reach 6 beyond the frame.
// Handles drawn outside this rectangle would leave traces and could not be hit.
QRectF KTextItem::boundingRect() const
{
    return frameRect().adjusted(-frameMargin, -frameMargin, frameMargin, frameMargin);
}

QPainterPath KTextItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

QRectF KTextItem::widthHandleRect(const QPointF& centre) const
{
    return QRectF(centre.x() - handleSize / 2.0, centre.y() - handleSize / 2.0, handleSize, handleSize);
}

// The right handle is tested first and wins where both overlap. *right is left untouched when the
// result is false, so callers must look at the result first.
bool KTextItem::hitWidthHandle(const QPointF& p, bool* right) const
{
    const QRectF f = frameRect();
    const double midY = f.top() + f.height() / 2;
    if (widthHandleRect(QPointF(f.right(), midY)).contains(p)) {
        *right = true;
        return true;
    }
    if (widthHandleRect(QPointF(f.left(), midY)).contains(p)) {
        *right = false;
        return true;
    }
    return false;
}

bool KTextItem::isOnFrame(const QPointF& p) const
{
    // With a document margin of 10 the inset is 0, so just the band around the yellow box counts
    // as frame: in a box 200 wide and 40 high, (-4, 20) is on the frame and (5, 5) is in the text.
    const double inset = document()->documentMargin() / 2 - 5;
    return !frameRect().adjusted(inset, inset, -inset, -inset).contains(p);
}

void KTextItem::drawWidthHandles(QPainter* painter) const
{
    const QRectF f = frameRect();
    const double midY = f.top() + f.height() / 2;
    painter->setPen(handlePen());
    painter->setBrush(handleBrush());
    painter->drawRect(widthHandleRect(QPointF(f.left(), midY)));
    painter->drawRect(widthHandleRect(QPointF(f.right(), midY)));
}

void KTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->save();
    const bool selected = option->state & QStyle::State_Selected;
    if (selected && hasFocus()) {
        painter->setPen(selectionPen());
        painter->setBrush(QColor(255, 255, 0, 160));
        painter->drawRect(frameRect());
        drawWidthHandles(painter);
    } else if (selected) {
        QPen pen = selectionPen();
        pen.setStyle(Qt::SolidLine);
        painter->setPen(pen);
        painter->setBrush(QColor(255, 255, 0, 30));
        painter->drawRect(frameRect());
        drawWidthHandles(painter);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 0, 30));
        painter->drawRect(frameRect());
    }
    painter->restore();
    // The base class draws its own dashed outline for a selected or focused item. Clearing both
    // states in a copy of the option leaves the frame above as the sole marking.
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QGraphicsTextItem::paint(painter, &plain, widget);
}

void KTextItem::paste()
{
    pastePlainText(this);
}

void KTextItem::documentSizeChanged(const QSizeF& newSize)
{
    // Setting the width changes the document size and so calls this slot again; the strict
    // comparison ends that once the document is exactly as wide as the maximum.
    if (m_maxTextWidth > 0 && newSize.width() > m_maxTextWidth)
        setTextWidth(m_maxTextWidth);
}

void KTextItem::editorLostFocus()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    if (isEditing())
        setTextInteractionFlags(Qt::NoTextInteraction);
    // The first loss of focus ends the creation. An empty new text leaves the scene and is
    // announced with a null item; deleteLater is needed because focusOutEvent of this same object
    // is still running.
    if (data(WB_DATA_DRAWING).toBool()) {
        setData(WB_DATA_DRAWING, false);
        if (toPlainText().isEmpty()) {
            if (scene())
                scene()->removeItem(this);
            deleteLater();
            emit itemInserted(nullptr, true);
        } else {
            emit itemInserted(this, true);
        }
        return;
    }
    const QString text = toPlainText();
    if (text.isEmpty()) {
        // The old text goes back before the signal, so the receiver gets an item with its content
        // intact.
        setPlainText(m_previousText);
        emit editEmpty(this);
    } else if (text != m_previousText) {
        emit itemGeometryChanged(this);
    }
}

bool KTextItem::event(QEvent* ev)
{
    if (takePasteKey(ev, this))
        return true;
    return QGraphicsTextItem::event(ev);
}

void KTextItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!hasFocus())
        return;
    // Opening the menu can take the focus away. While this flag is set focusOutEvent does not emit
    // lostFocus, so the edit goes on under the menu.
    m_menuOpening = true;
    QGraphicsTextItem::contextMenuEvent(event);
    m_menuOpening = false;
}

void KTextItem::focusInEvent(QFocusEvent* event)
{
    QGraphicsTextItem::focusInEvent(event);
    if (toolBar)
        toolBar->setTextColorMode(true);
}

void KTextItem::focusOutEvent(QFocusEvent* event)
{
    if (!m_menuOpening)
        emit lostFocus();
    QGraphicsTextItem::focusOutEvent(event);
    if (toolBar)
        toolBar->setTextColorMode(false);
}

void KTextItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (currentMode() != MODE_SELECT) {
        setToolCursor(this, true);
    } else {
        bool right = false;
        if (isSelected() && hitWidthHandle(event->pos(), &right))
            setCursor(Qt::SizeHorCursor);
        else
            setCursor(isOnFrame(event->pos()) ? Qt::SizeAllCursor : Qt::IBeamCursor);
    }
    QGraphicsTextItem::hoverMoveEvent(event);
}

void KTextItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setToolCursor(this, false);
    emit itemHoverLeave();
    QGraphicsTextItem::hoverLeaveEvent(event);
}

void KTextItem::startWidthDrag(bool right)
{
    m_widthDrag = true;
    m_dragRight = right;
    m_oldTextWidth = float(textWidth());
    m_dragFrame = frameRect();
    // What the frame has beyond the document, normally 20. Taking it off a dragged frame width
    // gives the text width to set.
    m_dragExtra = m_dragFrame.width() - document()->size().width();
}

void KTextItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsTextItem::mousePressEvent(event);
    bool right = false;
    if (data(WB_DATA_DRAWING).toBool()) {
        if (hitWidthHandle(event->pos(), &right))
            startWidthDrag(right);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier)
        return;
    // A text not yet selected replaces the current selection; one already selected leaves the
    // others selected too.
    if (!isSelected() && scene())
        scene()->clearSelection();
    if (hitWidthHandle(event->pos(), &right)) {
        startWidthDrag(right);
        return;
    }
    if (isOnFrame(event->pos())) {
        setSelected(true);
        if (isEditing())
            setTextInteractionFlags(Qt::NoTextInteraction);
        clearFocus();
        return;
    }
    if (!isEditing()) {
        setTextInteractionFlags(Qt::TextEditorInteraction);
        // Taken just when editing begins, so further clicks during the same edit do not move the
        // text that editorLostFocus compares with.
        m_previousText = toPlainText();
    }
    setSelected(true);
    // The item accepts the focus only with text interaction on, so this must follow
    // setTextInteractionFlags.
    setFocus(Qt::OtherFocusReason);
    const int position = document()->documentLayout()->hitTest(event->pos(), Qt::FuzzyHit);
    if (position >= 0) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
    }
}

void KTextItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (currentMode() == MODE_ERASER)
        return;
    if (!m_widthDrag) {
        QGraphicsTextItem::mouseMoveEvent(event);
        return;
    }
    const double x = event->pos().x();
    if (m_dragRight) {
        if (x - m_dragFrame.left() < kMinFrameWidth)
            return;
        m_dragFrame.setRight(x);
        setTextWidth(m_dragFrame.width() - m_dragExtra);
        return;
    }
    if (m_dragFrame.right() - x < kMinFrameWidth)
        return;
    // Moving the left edge moves the item's origin, so the frame is read again afterwards in the
    // new coordinates. With a frame from 0 to 200 and an extra of 20, x = -30 shifts the item 30
    // to the left and sets a text width of 210.
    m_dragFrame.setLeft(x);
    setPos(mapToScene(m_dragFrame.topLeft()));
    setTextWidth(m_dragFrame.width() - m_dragExtra);
    m_dragFrame = frameRect();
    m_dragExtra = m_dragFrame.width() - document()->size().width();
}

void KTextItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_widthDrag) {
        m_widthDrag = false;
        if (!data(WB_DATA_DRAWING).toBool()) {
            setTextWidth(m_dragFrame.width() - m_dragExtra);
            setPos(mapToScene(m_dragFrame.topLeft()));
            // Sent after the final width is set, since KChangeLenTextItemCommand reads the new
            // width from the item. The old width is -1 if none had been fixed.
            emit itemTextWidthChanged(this, m_oldTextWidth);
        }
    }
    QGraphicsTextItem::mouseReleaseEvent(event);
}

QVariant KTextItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged) {
        // Deselecting drops the focus, which also ends a running edit through focusOutEvent.
        if (!value.toBool())
            clearFocus();
        emit selectedChange(this, value.toBool());
    }
    if (change == ItemSceneHasChanged)
        KPaintBoardScene::reindexElement(this);
    return QGraphicsTextItem::itemChange(change, value);
}
