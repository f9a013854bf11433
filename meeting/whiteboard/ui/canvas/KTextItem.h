// A free text (element kind 9), edited in place inside a pale yellow frame whose width the
// handles on its left and right edges drag. Editing starts with a click in the text and
// ends when the item loses the focus; then it reports a new element, a changed text, an
// erased text (put back, to be deleted undoably) or nothing. Texts wrap at any character
// once they reach 8/9 of the page width.
#pragma once

#include "meeting/whiteboard/ui/canvas/KItem8Helper.h"
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"

#include <QGraphicsTextItem>

class KTextItem : public QGraphicsTextItem, public KItemHelper, public KItem8Helper {
    Q_OBJECT
  public:
    static constexpr int kFrameExtra = 20;
    static constexpr float kMinFrameWidth = 50;

    KTextItem(QObject* scene, int width, QGraphicsItem* parent = nullptr);

    QString previousText() const { return m_previousText; }
    int maxTextWidth() const { return m_maxTextWidth; }
    bool isEditing() const { return textInteractionFlags() == Qt::TextEditorInteraction; }
    // The yellow box: the document widened by 20 on the right.
    QRectF frameRect() const;
    QRectF widthHandleRect(const QPointF& centre) const;
    // True with the side (true right) when a width handle lies under p.
    bool hitWidthHandle(const QPointF& p, bool* right) const;
    bool isOnFrame(const QPointF& p) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    // The text item's own test looks at the text only, not at the frame around it.
    bool contains(const QPointF& point) const override { return boundingRect().contains(point); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  public slots:
    void paste();
    void documentSizeChanged(const QSizeF& newSize);
    void editorLostFocus();

  signals:
    void lostFocus();
    void selectedChange(QGraphicsItem* item, bool bSel);
    void itemInserted(QGraphicsItem* pItem, bool b);
    void itemGeometryChanged(QGraphicsItem* pItem);
    void itemTextWidthChanged(QGraphicsItem* pItem, float oldLen);
    void editEmpty(KTextItem* pItem);
    void itemHoverLeave();

  protected:
    bool event(QEvent* ev) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

  private:
    void startWidthDrag(bool right);
    void drawWidthHandles(QPainter* painter) const;

    QString m_previousText;
    bool m_menuOpening = false;
    int m_maxTextWidth = 0;
    float m_oldTextWidth = -1;
    bool m_dragRight = true;
    bool m_widthDrag = false;
    QRectF m_dragFrame;
    double m_dragExtra = 0;
};
