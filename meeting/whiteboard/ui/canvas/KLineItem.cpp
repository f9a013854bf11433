/*
 * Draws a line with its optional arrow heads and turns mouse gestures on it into signals. A press
 * grabs one end or none, moves drag that end or the whole item, and the release decides what is
 * reported. The WB_DATA_DRAWING value separates the first gesture, which draws the line, from
 * later ones, which edit it. Painting, bounds and hit shape take the head strokes from the same
 * function, so what is seen, repainted and clicked agrees.
 */
#include "meeting/whiteboard/ui/canvas/KLineItem.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

KLineItem::KLineItem(QObject* scene, QGraphicsItem* parent) : QGraphicsLineItem(parent)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemSendsGeometryChanges, false);
    setAcceptHoverEvents(true);
    // Set until the first release. An item given a finished line needs this cleared, or its first
    // click would end as a new drawing and emit itemInserted.
    setData(WB_DATA_DRAWING, true);
    connectHoverLeave(this, scene);
}

QList<QLineF> KLineItem::arrowStrokes() const
{
    QList<QLineF> strokes;
    const int kind = data(WB_DATA_KIND).toInt();
    QLineF a, b;
    if (kind == WB_EK_ARROW || kind == WB_EK_DOUBLE_ARROW) {
        calcArrowLines(line().p1(), line().p2(), &a, &b, m_arrowLength);
        strokes << a << b;
    }
    // A double arrow adds the same head with the ends swapped: a single arrow has two strokes, a
    // double one four.
    if (kind == WB_EK_DOUBLE_ARROW) {
        calcArrowLines(line().p2(), line().p1(), &a, &b, m_arrowLength);
        strokes << a << b;
    }
    return strokes;
}

QRectF KLineItem::handleRect(const QPointF& p) const
{
    return QRectF(p.x() - m_handleSize / 2.0, p.y() - m_handleSize / 2.0, m_handleSize, m_handleSize);
}

void KLineItem::grabHandleAt(const QPointF& p)
{
    m_startGrabbed = false;
    m_endGrabbed = false;
    // The end is tested before the start. A new line has both ends at the press point, so the end
    // is grabbed and the start stays where the drag began.
    if (handleRect(line().p2()).contains(p))
        m_endGrabbed = true;
    else if (handleRect(line().p1()).contains(p))
        m_startGrabbed = true;
}

QRectF KLineItem::boundingRect() const
{
    QList<QPointF> points{line().p1(), line().p2()};
    for (const QLineF& s : arrowStrokes())
        points << s.p1() << s.p2();
    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY;
    for (const QPointF& p : points) {
        minX = qMin(minX, p.x());
        maxX = qMax(maxX, p.x());
        minY = qMin(minY, p.y());
        maxY = qMax(maxY, p.y());
    }
    // The margin of 4 is half the handle size of 8, so the handle squares stay inside the bounds.
    // With a pen 3 wide the box grows by 7 on each side. A larger handle needs a larger margin, or
    // it leaves traces when the line moves.
    const double grow = m_boundsMargin + pen().widthF();
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY)).adjusted(-grow, -grow, grow, grow);
}

QPainterPath KLineItem::shape() const
{
    QPainterPath path;
    path.moveTo(line().p1());
    path.lineTo(line().p2());
    for (const QLineF& s : arrowStrokes()) {
        path.moveTo(s.p1());
        path.lineTo(s.p2());
    }
    QPainterPath result = shapeFromPath(path, pen());
    // The handle squares belong to the hit area, so a press beside a thin line but within a handle
    // still reaches the item.
    QRegion handles(rectFToRect(handleRect(line().p1())));
    handles += rectFToRect(handleRect(line().p2()));
    QPainterPath handlePath;
    handlePath.addRegion(handles);
    return result.united(handlePath);
}

void KLineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->setPen(pen());
    painter->drawLine(line());
    const QList<QLineF> strokes = arrowStrokes();
    if (!strokes.isEmpty()) {
        // The heads use a solid pen, because a dashed or dotted one would break up such short
        // strokes.
        QPen solid = pen();
        solid.setStyle(Qt::SolidLine);
        painter->setPen(solid);
        for (const QLineF& s : strokes)
            painter->drawLine(s);
    }
    if (option->state & QStyle::State_Selected) {
        painter->setPen(handlePen());
        painter->setBrush(handleBrush());
        painter->drawRect(handleRect(line().p1()));
        painter->drawRect(handleRect(line().p2()));
    }
}

void KLineItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (currentMode() != MODE_SELECT) {
        setToolCursor(this, true);
    } else if (!isSelected()) {
        setCursor(Qt::SizeAllCursor);
    } else {
        // The same test as for a press, used here only to pick the cursor; the next press sets
        // both flags again.
        grabHandleAt(event->pos());
        setCursor(m_startGrabbed || m_endGrabbed ? Qt::SizeVerCursor : Qt::SizeAllCursor);
    }
    QGraphicsLineItem::hoverMoveEvent(event);
}

void KLineItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setToolCursor(this, false);
    emit itemHoverLeave();
    QGraphicsLineItem::hoverLeaveEvent(event);
}

void KLineItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    grabHandleAt(event->pos());
    // Kept as the old line for the release comparison and, through pressLine(), for the undo
    // command. It must be taken before a move changes the line.
    if (!data(WB_DATA_DRAWING).toBool())
        m_pressLine = line();
    QGraphicsLineItem::mousePressEvent(event);
}

void KLineItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (currentMode() == MODE_ERASER)
        return;
    // A grabbed end follows the cursor in item coordinates while the item's position stays;
    // without a grabbed end the base class moves the whole item.
    if (m_startGrabbed)
        setLine(QLineF(event->pos(), line().p2()));
    else if (m_endGrabbed)
        setLine(QLineF(line().p1(), event->pos()));
    else
        QGraphicsLineItem::mouseMoveEvent(event);
}

void KLineItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_startGrabbed = false;
    m_endGrabbed = false;
    if (data(WB_DATA_DRAWING).toBool()) {
        setData(WB_DATA_DRAWING, false);
        const int kind = data(WB_DATA_KIND).toInt();
        // An arrow of length 14.9 is dropped and one of 15 is kept; a plain line is kept from 2
        // on.
        const double length = line().length();
        const bool arrow = kind == WB_EK_ARROW || kind == WB_EK_DOUBLE_ARROW;
        if ((arrow && length < kMinArrowLength) || (kind == WB_EK_LINE && length < kMinLineLength)) {
            const QPointF at = event->scenePos();
            // Taken off the scene at once, but deleted later, because this handler still runs on
            // the item. Returning here skips itemInserted, so no undo command is made.
            if (scene())
                scene()->removeItem(this);
            deleteLater();
            emit itemDelByCreateSize(at);
            return;
        }
        // A plain move changes the position and not the line, so neither signal is sent for it;
        // the page records moves itself.
        emit itemInserted(this, true);
    } else if (line() != m_pressLine) {
        emit itemGeometryChanged(this);
    }
    QGraphicsLineItem::mouseReleaseEvent(event);
}

QVariant KLineItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged)
        emit selectedChange(this, value.toBool());
    // Sent after the item has entered or left a scene, so the page's element index can follow.
    if (change == ItemSceneHasChanged)
        KPaintBoardScene::reindexElement(this);
    return QGraphicsLineItem::itemChange(change, value);
}
