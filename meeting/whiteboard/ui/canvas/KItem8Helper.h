// The eight resize handles of rectangles, ellipses and pictures: a square at each corner
// and side middle of the item's rectangle. It picks the handle under a press, fixes the
// opposite corner or edge, computes the rectangle while the pointer is dragged, and tells
// the item at the release what the gesture amounted to. Shapes may be dragged inside out
// and are normalised; a picture never turns over nor gets smaller than 1 x 1.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>

class QGraphicsItem;
class QPainter;
class QStyleOptionGraphicsItem;

class KItem8Helper {
  public:
    // Handle numbers; every test and list runs in handle order (corners first).
    enum Handle {
        BottomRight = 0,
        Right = 1,
        TopRight = 2,
        BottomLeft = 3,
        Left = 4,
        TopLeft = 5,
        Top = 6,
        Bottom = 7,
    };
    // What a release amounted to.
    enum Outcome {
        TooSmall = 0, // a shape's creation drag below 15 x 15: no element
        Changed = 1,  // an existing item got another rectangle
        Created = 2,  // a shape's creation drag that stays
        Unchanged = 3,
    };

    KItem8Helper();

    void clearHandles();
    bool isResizing() const;
    int activeHandle() const; // -1 for none
    QRectF handleRect(const QPointF& centre) const;
    QList<QRectF> handleRects(const QRectF& r) const;
    QRegion handleRegion(const QRectF& r) const;
    void hitHandle(const QRectF& r, const QPointF& p);
    Qt::CursorShape cursorAt(const QRectF& r, const QPointF& p);
    void beginResize(const QRectF& r);
    // The shape variant's rectangle for the pointer at p; may be inverted.
    QRectF resizedRect(const QPointF& p) const;

    // The per-item operations, for items with rect()/setRect() (rectangle, ellipse and
    // picture items); picture selects the picture variant.
    void pressAt(QGraphicsItem* item, const QPointF& p, bool picture);
    void dragTo(QGraphicsItem* item, const QPointF& p, bool picture);
    int releaseOutcome(QGraphicsItem* item, bool picture);
    void hoverAt(QGraphicsItem* item, const QPointF& p);
    QRectF boundingRectOf(const QGraphicsItem* item, bool picture) const;
    QPainterPath shapeOfPicture(const QGraphicsItem* item) const;
    // The selection frame and the handles, when the option says the item is selected.
    void paintSelection(QPainter* painter, const QStyleOptionGraphicsItem* option, const QRectF& r) const;

    QPointF anchor;
    int fixedWidth = 0;
    int fixedHeight = 0;
    int frameMargin = 4;
    int handleSize = 8;
    QRectF pressRect;

  private:
    QRectF pictureRect(const QPointF& p) const;

    bool m_handles[8] = {};
};
