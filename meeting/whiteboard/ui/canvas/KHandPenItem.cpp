#include "meeting/whiteboard/ui/canvas/KHandPenItem.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

KHandPenItem::KHandPenItem(QObject* scene, bool isHighlighter, QGraphicsItem* parent)
    : QGraphicsPathItem(parent), m_isHighlighter(isHighlighter)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemSendsGeometryChanges, false);
    setAcceptHoverEvents(true);
    QPainterPath start;
    start.moveTo(0, 0);
    start.lineTo(0, 0.1);
    setPath(start);
    m_pendingPoints = {QPointF(0, 0), QPointF(0, 0.1)};
    setData(WB_DATA_DRAWING, true);
    connectHoverLeave(this, scene);
}

void KHandPenItem::setPath(const QPainterPath& path)
{
    QGraphicsPathItem::setPath(path);
    const QRectF bounds = boundingRect();
    const bool small = bounds.width() <= kMaxCachedSide && bounds.height() <= kMaxCachedSide;
    setCacheMode(small ? DeviceCoordinateCache : NoCache);
}

QRectF KHandPenItem::boundingRect() const
{
    const double grow = m_boundsMargin + pen().widthF();
    return path().boundingRect().adjusted(-grow, -grow, grow, grow);
}

QPainterPath KHandPenItem::shape() const
{
    QPainterPath result = shapeFromPath(path(), pen());
    if (isSelected()) {
        const QRectF r = path().controlPointRect();
        QRegion band(rectFToRect(r.adjusted(-6, -6, 6, 6)));
        band -= QRegion(rectFToRect(r.adjusted(6, 6, -6, -6)));
        QPainterPath bandPath;
        bandPath.addRegion(band);
        result = result.united(bandPath);
    }
    return result;
}

void KHandPenItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const bool drawing = data(WB_DATA_DRAWING).toBool();
    if (drawing)
        return;
    QPen p = pen();
    painter->setBrush(Qt::NoBrush);
    if (m_isHighlighter) {
        painter->setOpacity(0.4);
        p.setCapStyle(Qt::RoundCap);
        painter->setPen(p);
        painter->drawPath(path());
    } else {
        p.setCapStyle(Qt::RoundCap);
        painter->setPen(p);
        painter->drawPoint(QPointF(0, 0));
        p.setCapStyle(Qt::FlatCap);
        painter->setPen(p);
        painter->drawPath(path());
        p.setCapStyle(Qt::RoundCap);
        painter->setPen(p);
        painter->drawPoint(path().currentPosition());
    }
    if (option->state & QStyle::State_Selected) {
        painter->setOpacity(1.0);
        painter->setPen(selectionPen());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
    }
}

void KHandPenItem::addSegment(const QPointF& p0, const QPointF& control, const QPointF& end, bool preview)
{
    QPainterPath segment;
    segment.moveTo(p0);
    segment.quadTo(control, end);
    QPainterPath whole = path();
    whole.addPath(segment);
    setPath(whole);
    if (!preview)
        return;
    auto* item = new QGraphicsPathItem(segment, this);
    QPen p = pen();
    if (m_isHighlighter) {
        item->setOpacity(0.4);
        p.setCapStyle(Qt::FlatCap);
    }
    item->setPen(p);
    item->setBrush(Qt::NoBrush);
    m_segmentPreviews.append(item);
}

void KHandPenItem::dropPreviews()
{
    qDeleteAll(m_segmentPreviews);
    m_segmentPreviews.clear();
}

void KHandPenItem::finishStroke(const QPointF& last)
{
    if (!m_pendingPoints.isEmpty()) {
        m_pendingPoints.append(last);
        if (m_pendingPoints.size() == 3)
            addSegment(m_pendingPoints[0], m_pendingPoints[1], m_pendingPoints[2], false);
        m_pendingPoints.clear();
    }
    setData(WB_DATA_DRAWING, false);
    dropPreviews();
    update();
}

void KHandPenItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (currentMode() == MODE_ERASER)
        return;
    if (!data(WB_DATA_DRAWING).toBool()) {
        QGraphicsPathItem::mouseMoveEvent(event);
        return;
    }
    const QPointF p = event->pos();
    if (path().elementCount() > kMaxPathElements) {
        finishStroke(p);
        emit itemInserted(this, false);
        setSelected(false);
        emit strokeLimitReached();
        return;
    }
    if (!m_pendingPoints.isEmpty()) {
        const QPointF d = p - m_pendingPoints.last();
        if (std::hypot(d.x(), d.y()) > kSampleDistance)
            m_pendingPoints.append(p);
    }
    if (m_pendingPoints.size() == 3) {
        const QPointF p0 = m_pendingPoints[0], p1 = m_pendingPoints[1], p2 = m_pendingPoints[2];
        const QPointF m((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2);
        addSegment(p0, p1, m, true);
        m_pendingPoints = {m, p2};
    }
}

void KHandPenItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!data(WB_DATA_DRAWING).toBool()) {
        QGraphicsPathItem::mouseReleaseEvent(event);
        return;
    }
    finishStroke(event->pos());
    emit itemInserted(this, false);
    QGraphicsPathItem::mouseReleaseEvent(event);
    setSelected(false);
}

void KHandPenItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (currentMode() == MODE_SELECT)
        setCursor(Qt::SizeAllCursor);
    else
        setToolCursor(this, true);
    QGraphicsPathItem::hoverMoveEvent(event);
}

void KHandPenItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setToolCursor(this, false);
    emit itemHoverLeave();
    QGraphicsPathItem::hoverLeaveEvent(event);
}

QVariant KHandPenItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSelectedHasChanged)
        emit selectedChange(this, value.toBool());
    if (change == ItemSceneHasChanged)
        KPaintBoardScene::reindexElement(this);
    return QGraphicsPathItem::itemChange(change, value);
}
