#include "meeting/whiteboard/ui/canvas/KItem8Helper.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

constexpr int kHandleOrder[8] = {KItem8Helper::BottomRight, KItem8Helper::TopRight, KItem8Helper::BottomLeft,
                                 KItem8Helper::TopLeft,     KItem8Helper::Right,    KItem8Helper::Left,
                                 KItem8Helper::Bottom,      KItem8Helper::Top};
constexpr int kMinKeptSide = 15;

QPointF centreOf(int handle, const QRectF& r)
{
    const qreal w = r.width(), h = r.height();
    switch (handle) {
    case KItem8Helper::BottomRight:
        return r.bottomRight();
    case KItem8Helper::Right:
        return QPointF(r.right(), r.top() + h / 2);
    case KItem8Helper::TopRight:
        return r.topRight();
    case KItem8Helper::BottomLeft:
        return r.bottomLeft();
    case KItem8Helper::Left:
        return QPointF(r.left(), r.top() + h / 2);
    case KItem8Helper::TopLeft:
        return r.topLeft();
    case KItem8Helper::Top:
        return QPointF(r.left() + w / 2, r.top());
    default:
        return QPointF(r.left() + w / 2, r.bottom());
    }
}

QPointF anchorOf(int handle, const QRectF& r)
{
    switch (handle) {
    case KItem8Helper::BottomRight:
    case KItem8Helper::Right:
    case KItem8Helper::Bottom:
        return r.topLeft();
    case KItem8Helper::TopRight:
        return r.bottomLeft();
    case KItem8Helper::BottomLeft:
        return r.topRight();
    default:
        return r.bottomRight();
    }
}

Qt::CursorShape cursorOf(int handle)
{
    switch (handle) {
    case KItem8Helper::BottomRight:
    case KItem8Helper::TopLeft:
        return Qt::SizeFDiagCursor;
    case KItem8Helper::TopRight:
    case KItem8Helper::BottomLeft:
        return Qt::SizeBDiagCursor;
    case KItem8Helper::Right:
    case KItem8Helper::Left:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeVerCursor;
    }
}

QRectF rectOf(const QGraphicsItem* item)
{
    if (const auto* r = dynamic_cast<const QGraphicsRectItem*>(item))
        return r->rect();
    if (const auto* e = dynamic_cast<const QGraphicsEllipseItem*>(item))
        return e->rect();
    return QRectF();
}

void setRectOf(QGraphicsItem* item, const QRectF& rect)
{
    if (auto* r = dynamic_cast<QGraphicsRectItem*>(item))
        r->setRect(rect);
    else if (auto* e = dynamic_cast<QGraphicsEllipseItem*>(item))
        e->setRect(rect);
}

int penWidthOf(const QGraphicsItem* item)
{
    if (const auto* shape = dynamic_cast<const QAbstractGraphicsShapeItem*>(item))
        return shape->pen().width();
    return 0;
}

} // namespace

KItem8Helper::KItem8Helper() = default;

void KItem8Helper::clearHandles()
{
    std::fill(std::begin(m_handles), std::end(m_handles), false);
}

bool KItem8Helper::isResizing() const
{
    return activeHandle() >= 0;
}

int KItem8Helper::activeHandle() const
{
    for (int i = 0; i < 8; ++i)
        if (m_handles[i])
            return i;
    return -1;
}

QRectF KItem8Helper::handleRect(const QPointF& centre) const
{
    const qreal half = handleSize / 2.0;
    return QRectF(centre - QPointF(half, half), QSizeF(handleSize, handleSize));
}

QList<QRectF> KItem8Helper::handleRects(const QRectF& r) const
{
    QList<QRectF> rects;
    for (int handle : kHandleOrder)
        rects.append(handleRect(centreOf(handle, r)));
    return rects;
}

QRegion KItem8Helper::handleRegion(const QRectF& r) const
{
    QRegion region;
    for (const QRectF& square : handleRects(r))
        region += rectFToRect(square);
    return region;
}

void KItem8Helper::hitHandle(const QRectF& r, const QPointF& p)
{
    clearHandles();
    for (int handle : kHandleOrder) {
        const QRectF square = handleRect(centreOf(handle, r));
        // Edges included.
        if (p.x() >= square.left() && p.x() <= square.right() && p.y() >= square.top() &&
            p.y() <= square.bottom()) {
            m_handles[handle] = true;
            return;
        }
    }
}

Qt::CursorShape KItem8Helper::cursorAt(const QRectF& r, const QPointF& p)
{
    hitHandle(r, p);
    const int handle = activeHandle();
    return handle < 0 ? Qt::SizeAllCursor : cursorOf(handle);
}

void KItem8Helper::beginResize(const QRectF& r)
{
    const int handle = activeHandle();
    if (handle < 0)
        return;
    anchor = anchorOf(handle, r);
    if (handle == Right || handle == Left)
        fixedHeight = int(r.height());
    else if (handle == Top || handle == Bottom)
        fixedWidth = int(r.width());
}

QRectF KItem8Helper::resizedRect(const QPointF& p) const
{
    const QPointF a = anchor;
    switch (activeHandle()) {
    case BottomRight:
        return QRectF(a, p);
    case TopRight:
        return QRectF(QPointF(a.x(), p.y()), QPointF(p.x(), a.y()));
    case BottomLeft:
        return QRectF(QPointF(p.x(), a.y()), QPointF(a.x(), p.y()));
    case TopLeft:
        return QRectF(p, a);
    case Right:
        return QRectF(a, QSizeF(int(p.x() - a.x()), fixedHeight));
    case Left: {
        const int d = int(a.x() - p.x());
        return QRectF(a - QPointF(d, fixedHeight), QSizeF(d, fixedHeight));
    }
    case Top: {
        const int d = int(a.y() - p.y());
        return QRectF(a - QPointF(fixedWidth, d), QSizeF(fixedWidth, d));
    }
    case Bottom:
        return QRectF(a, QSizeF(fixedWidth, int(p.y() - a.y())));
    default:
        return QRectF();
    }
}

QRectF KItem8Helper::pictureRect(const QPointF& pointer) const
{
    const QPointF a = anchor;
    QPointF p = pointer;
    switch (activeHandle()) {
    case BottomRight:
        p.setX(qMax(p.x(), a.x() + 1));
        p.setY(qMax(p.y(), a.y() + 1));
        return QRectF(a, p);
    case TopRight:
        p.setX(qMax(p.x(), a.x() + 1));
        p.setY(qMin(p.y(), a.y() - 1));
        return QRectF(QPointF(a.x(), p.y()), QPointF(p.x(), a.y()));
    case BottomLeft:
        p.setX(qMin(p.x(), a.x() - 1));
        p.setY(qMax(p.y(), a.y() + 1));
        return QRectF(QPointF(p.x(), a.y()), QPointF(a.x(), p.y()));
    case TopLeft:
        p.setX(qMin(p.x(), a.x() - 1));
        p.setY(qMin(p.y(), a.y() - 1));
        return QRectF(p, a);
    case Right:
        return QRectF(a, QSizeF(qMax(1, int(p.x() - a.x())), fixedHeight));
    case Left: {
        const int d = qMax(1, int(a.x() - p.x()));
        return QRectF(a - QPointF(d, fixedHeight), QSizeF(d, fixedHeight));
    }
    case Top: {
        const int d = qMax(1, int(a.y() - p.y()));
        return QRectF(a - QPointF(fixedWidth, d), QSizeF(fixedWidth, d));
    }
    case Bottom:
        return QRectF(a, QSizeF(fixedWidth, qMax(1, int(p.y() - a.y()))));
    default:
        return QRectF();
    }
}

void KItem8Helper::pressAt(QGraphicsItem* item, const QPointF& p, bool picture)
{
    const QRectF r = rectOf(item);
    hitHandle(r, p);
    beginResize(r);
    if (picture || !item->data(WB_DATA_DRAWING).toBool())
        pressRect = r;
}

void KItem8Helper::dragTo(QGraphicsItem* item, const QPointF& p, bool picture)
{
    if (picture) {
        setRectOf(item, pictureRect(p));
        return;
    }
    QRectF r = resizedRect(p);
    if (!r.isValid())
        r = r.normalized();
    setRectOf(item, r);
}

int KItem8Helper::releaseOutcome(QGraphicsItem* item, bool picture)
{
    clearHandles();
    const QRectF r = rectOf(item);
    if (picture || !item->data(WB_DATA_DRAWING).toBool())
        return r == pressRect ? Unchanged : Changed;
    item->setData(WB_DATA_DRAWING, false);
    return r.width() < kMinKeptSide && r.height() < kMinKeptSide ? TooSmall : Created;
}

void KItem8Helper::hoverAt(QGraphicsItem* item, const QPointF& p)
{
    item->setCursor(item->isSelected() ? cursorAt(rectOf(item), p) : Qt::SizeAllCursor);
}

QRectF KItem8Helper::boundingRectOf(const QGraphicsItem* item, bool picture) const
{
    const qreal grow = picture ? frameMargin : frameMargin + penWidthOf(item) / 2.0;
    return rectOf(item).adjusted(-grow, -grow, grow, grow);
}

QPainterPath KItem8Helper::shapeOfPicture(const QGraphicsItem* item) const
{
    QPainterPath path;
    path.addRect(rectOf(item).adjusted(-frameMargin, -frameMargin, frameMargin, frameMargin));
    return path;
}

void KItem8Helper::paintSelection(QPainter* painter, const QStyleOptionGraphicsItem* option,
                                  const QRectF& r) const
{
    if (!option || !(option->state & QStyle::State_Selected))
        return;
    painter->save();
    painter->setPen(selectionPen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    painter->setPen(handlePen());
    painter->setBrush(handleBrush());
    for (const QRectF& square : handleRects(r))
        painter->drawRect(square);
    painter->restore();
}
