#include "meeting/whiteboard/ui/canvas/KImageItem.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

QImage readBoundedPicture(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kWbMaxPictureSide || size.height() > kWbMaxPictureSide ||
                           qint64(size.width()) * size.height() > kWbMaxPicturePixels)) {
        QSize bounded = size.scaled(kWbMaxPictureSide, kWbMaxPictureSide, Qt::KeepAspectRatio);
        while (qint64(bounded.width()) * bounded.height() > kWbMaxPicturePixels)
            bounded /= 2;
        reader.setScaledSize(bounded.expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

KImageItem::KImageItem(QObject* scene, QGraphicsItem* parent) : QGraphicsRectItem(parent)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemSendsGeometryChanges, false);
    setAcceptHoverEvents(true);
    clearHandles();
    setData(WB_DATA_DRAWING, false);
    connectHoverLeave(this, scene);
}

void KImageItem::loadPicture()
{
    m_picture = m_picturePath.isEmpty() ? QPixmap() : QPixmap::fromImage(readBoundedPicture(m_picturePath));
    m_scaledPicture = QPixmap();
}

void KImageItem::setPicturePath(const QString& path)
{
    m_picturePath = path;
    loadPicture();
    update();
}

QRectF KImageItem::boundingRect() const
{
    return boundingRectOf(this, true);
}

QPainterPath KImageItem::shape() const
{
    return shapeOfPicture(this);
}

void KImageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (!m_picture.isNull()) {
        QSize target = painter->worldTransform().mapRect(rect()).size().toSize();
        // Never more pixels than the device shows: a huge rectangle or zoom cannot make a
        // pixmap larger than the view.
        if (const QPaintDevice* device = painter->device())
            target = target.boundedTo(QSize(device->width(), device->height()));
        target = target.expandedTo(QSize(1, 1));
        if (m_scaledPicture.isNull() || m_scaledPicture.size() != target)
            m_scaledPicture = m_picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter->drawPixmap(rect(), m_scaledPicture, QRectF(m_scaledPicture.rect()));
    }
    paintSelection(painter, option, rect());
}

void KImageItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (currentMode() == MODE_SELECT)
        hoverAt(this, event->pos());
    else
        setToolCursor(this, true);
    QGraphicsRectItem::hoverMoveEvent(event);
}

void KImageItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setToolCursor(this, false);
    emit itemHoverLeave();
    QGraphicsRectItem::hoverLeaveEvent(event);
}

void KImageItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    pressAt(this, event->pos(), true);
    QGraphicsRectItem::mousePressEvent(event);
}

void KImageItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (currentMode() == MODE_ERASER)
        return;
    if (isResizing())
        dragTo(this, event->pos(), true);
    else
        QGraphicsRectItem::mouseMoveEvent(event);
}

void KImageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (releaseOutcome(this, true) == Changed)
        emit itemGeometryChanged(this);
    QGraphicsRectItem::mouseReleaseEvent(event);
}

QVariant KImageItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged) {
        KPaintBoardScene::reindexElement(this);
        if (scene()) {
            loadPicture();
        } else {
            m_scaledPicture = QPixmap();
            m_picture = QPixmap();
        }
    }
    return QGraphicsRectItem::itemChange(change, value);
}
