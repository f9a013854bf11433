// The name label inside a rectangle or ellipse: centred in its owner's area (the shape
// shrunk by 20 on each side), wrapping at any character when wider, edited in place. An
// editing that ends with another text announces itself; picking a font or colour on the
// paint tool bar does not end an editing.
#pragma once

#include <QGraphicsTextItem>

class KBoardPaintToolBar;

class KInsideText : public QGraphicsTextItem {
    Q_OBJECT
  public:
    explicit KInsideText(QGraphicsItem* owner);

    void setToolBar(KBoardPaintToolBar* bar) { m_toolBar = bar; }
    void rememberName() { m_previousName = toPlainText(); }
    QString previousName() const { return m_previousName; }
    QRectF area() const { return m_area; }
    void setArea(const QRectF& r);
    void setLabelFont(const QFont& font);
    bool isEditing() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The text item's own test looks at the text only, not at the frame around it.
    bool contains(const QPointF& point) const override { return boundingRect().contains(point); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  public slots:
    void updateGeometry(int, int, int) { updateGeometry(); }
    void updateGeometry();
    void paste();
    void editorLostFocus();

  signals:
    void lostFocus();
    void itemHoverLeave();
    void itemNameChanged();

  protected:
    bool event(QEvent* ev) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

  private:
    QString m_previousName;
    QRectF m_area{0, 0, 10000, 10000};
    int m_alignment = Qt::AlignCenter;
    KBoardPaintToolBar* m_toolBar = nullptr;
    bool m_hovered = false;
    QGraphicsItem* m_owner;
};
