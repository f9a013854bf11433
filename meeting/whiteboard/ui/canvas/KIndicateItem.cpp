#include "meeting/whiteboard/ui/canvas/KIndicateItem.h"

#include "meeting/whiteboard/WbPaintRecords.h"

#include <QPen>

KIndicateItem::KIndicateItem(const QPointF& at, QGraphicsItem* parent) : QGraphicsPathItem(parent)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), 8, 8);
    setPath(ring);
    setPen(QPen(QColor(255, 0, 0, 200), 3));
    setPos(at);
    setData(WB_DATA_KIND, WB_EK_INDICATOR);
    setData(WB_DATA_DRAWING, false);
}
