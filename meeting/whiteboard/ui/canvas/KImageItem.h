// A picture on a page (element kind 16): the file's pixels stretched to the item's
// rectangle, resized by eight handles that never let it turn over or shrink below 1 x 1.
// The pixels are held only while the item is on a page; the copy scaled for the screen is
// rebuilt only when its device size changes and is never larger than the painting device.
#pragma once

#include "meeting/whiteboard/ui/canvas/KItem8Helper.h"
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"

#include <QGraphicsRectItem>
#include <QObject>
#include <QPixmap>

class KImageItem : public QObject, public QGraphicsRectItem, public KItemHelper, public KItem8Helper {
    Q_OBJECT
  public:
    KImageItem(QObject* scene, QGraphicsItem* parent = nullptr);

    // Loads the file; a picture larger than the records allow is read scaled down.
    void setPicturePath(const QString& path);
    QString picturePath() const { return m_picturePath; }
    QPixmap picture() const { return m_picture; }
    QPixmap scaledPicture() const { return m_scaledPicture; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  signals:
    void itemGeometryChanged(QGraphicsItem* pItem);
    void itemHoverLeave();

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

  private:
    void loadPicture();

    QString m_picturePath;
    QPixmap m_picture;
    QPixmap m_scaledPicture;
};

// A picture file's pixels, read scaled down into the records' largest side when larger.
QImage readBoundedPicture(const QString& path);
