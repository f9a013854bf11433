// A straight line, single arrow or double arrow (element kinds 6, 7, 8). A new line follows
// the drag from its press point and is kept at the first release when long enough; a kept
// line is reshaped by the square handles at its ends. User actions go out as signals with
// the item first; changes from outside (undo, peers, files) report nothing.
#pragma once

#include "meeting/whiteboard/ui/canvas/KItemHelper.h"

#include <QGraphicsLineItem>
#include <QObject>

class KLineItem : public QObject, public QGraphicsLineItem, public KItemHelper {
    Q_OBJECT
  public:
    // A new arrow shorter than this, or a plain line shorter than kMinLineLength, is dropped.
    static constexpr double kMinArrowLength = 15;
    static constexpr double kMinLineLength = 2;

    KLineItem(QObject* scene, QGraphicsItem* parent = nullptr);

    QLineF pressLine() const { return m_pressLine; }
    QRectF handleRect(const QPointF& p) const;
    void grabHandleAt(const QPointF& p);
    // The arrow-head strokes of the item's kind (none for a plain line).
    QList<QLineF> arrowStrokes() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  signals:
    void itemHoverLeave();
    void itemDelByCreateSize(QPointF pos);
    void itemInserted(QGraphicsItem* pItem, bool b);
    void itemGeometryChanged(QGraphicsItem* pItem);
    void selectedChange(QGraphicsItem* item, bool bSel);

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

  private:
    bool m_startGrabbed = false;
    bool m_endGrabbed = false;
    int m_boundsMargin = 4;
    int m_handleSize = 8;
    int m_arrowLength = 12;
    QLineF m_pressLine;
};
