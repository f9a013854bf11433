// A freehand stroke, pencil or highlighter (element kinds 4, 5 and 17). While drawn it
// samples the pointer (points more than 3 units apart), smooths them into quadratic
// segments shown by small child previews, and ends at the release or when its path passes
// 1000 elements; then it paints the whole path itself and announces itself once.
#pragma once

#include "meeting/whiteboard/ui/canvas/KItemHelper.h"

#include <QGraphicsPathItem>
#include <QList>
#include <QObject>

class KHandPenItem : public QObject, public QGraphicsPathItem, public KItemHelper {
    Q_OBJECT
  public:
    static constexpr int kMaxPathElements = 1000;
    static constexpr double kSampleDistance = 3.0;
    // A stroke is cached on the device only while its bounds fit within this many units on
    // each side: the cache has the size of the stroke on the device, and where no view
    // bounds it (a page rendered to a picture) a stroke from a peer could ask gigabytes.
    static constexpr double kMaxCachedSide = 2048;

    KHandPenItem(QObject* scene, bool isHighlighter, QGraphicsItem* parent = nullptr);

    bool isHighlighter() const { return m_isHighlighter; }
    // Hides the path item's own: every new path decides whether the stroke may be cached.
    void setPath(const QPainterPath& path);
    int previewCount() const { return m_segmentPreviews.size(); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  signals:
    void itemHoverLeave();
    void itemDelByCreateSize(QPointF pos);
    void itemInserted(QGraphicsItem* pItem, bool b);
    void itemGeometryChanged(QGraphicsItem* pItem);
    void selectedChange(QGraphicsItem* item, bool bSel);
    // The stroke passed its size limit and ended itself; the page tells the user.
    void strokeLimitReached();

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

  private:
    // Adds (p0, curve through p1 to p2) as a new subpath.
    void addSegment(const QPointF& p0, const QPointF& control, const QPointF& end, bool preview);
    void finishStroke(const QPointF& last);
    void dropPreviews();

    const bool m_isHighlighter;
    int m_boundsMargin = 2;
    QList<QPointF> m_pendingPoints;
    QList<QGraphicsPathItem*> m_segmentPreviews;
};
