// The selection rectangle of the capture tool with its eight handles. The item's rectangle
// is the selection grown by 3 pixels on every side, so the handles can stand on its edges.
#pragma once

#include <QGraphicsRectItem>
#include <QImage>

#include <array>

class CCatchArea : public QGraphicsRectItem {
  public:
    static constexpr int kMargin = 3;
    static constexpr int kHandleSize = 6;
    // Hit codes: 0-7 handles, 8 inside, 9 elsewhere; also the drag states (9 idle).
    static constexpr int kInside = 8;
    static constexpr int kIdle = 9;

    explicit CCatchArea(const QImage* picture);

    QRectF selection() const;
    void setSelection(const QRectF& sel);
    std::array<QRectF, 8> handleRects() const;
    int hitTest(const QPointF& p) const;
    int state() const { return m_state; }
    static Qt::CursorShape cursorFor(int hit);

  protected:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* e) override;

  private:
    void resizeTo(const QPointF& p);
    void moveBy(const QPointF& delta);

    int m_state = kIdle;
    QRectF m_pressSelection;
    const QImage* m_picture;
};
