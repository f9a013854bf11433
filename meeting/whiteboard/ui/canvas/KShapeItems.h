// The six shape tools' elements: rectangles and rounded rectangles (kinds 10 to 13) and
// ellipses (14, 15), filled or outlined, each with a centred name label and eight resize
// handles. A new shape follows its creation drag and is kept at the release unless it
// stays below 15 x 15; a kept shape reports handle resizes and name edits.
#pragma once

#include "meeting/whiteboard/ui/canvas/KInsideText.h"
#include "meeting/whiteboard/ui/canvas/KItem8Helper.h"
#include "meeting/whiteboard/ui/canvas/KItemHelper.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QObject>

class QGraphicsSceneMouseEvent;

// The behaviour both shape classes share; each class forwards its events here.
class KShapeBehaviour : public KItemHelper, public KItem8Helper {
  public:
    explicit KShapeBehaviour(QGraphicsItem* self);

    KInsideText* insideText() const { return m_label; }
    void startNameEdit();
    bool isEditingName() const;
    // The label's area: the shape's rectangle shrunk by 20 on each side.
    void updateLabelArea();
    void onToolBarChanged(KBoardPaintToolBar* bar) override;

  protected:
    // What a release amounted to (KItem8Helper::Outcome); the caller emits.
    int shapeRelease();
    // False when the move was taken (eraser, resize); true to pass it to the base.
    bool shapeMove(QGraphicsSceneMouseEvent* event);
    void shapeHover(const QPointF& p);
    void shapeHoverLeave();

    QGraphicsItem* m_self;
    KInsideText* m_label;
};

class KRectItem : public QObject, public QGraphicsRectItem, public KShapeBehaviour {
    Q_OBJECT
  public:
    KRectItem(QObject* scene, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  public slots:
    void onItemNameChanged();

  signals:
    void itemHoverLeave();
    void itemDelByCreateSize(QPointF pos);
    void itemInserted(QGraphicsItem* pItem, bool b);
    void itemGeometryChanged(QGraphicsItem* pItem);
    void selectedChange(QGraphicsItem* item, bool bSel);
    void itemNameChanged(QGraphicsItem* pItem, QString preName);

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};

class KEllipseItem : public QObject, public QGraphicsEllipseItem, public KShapeBehaviour {
    Q_OBJECT
  public:
    KEllipseItem(QObject* scene, QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  public slots:
    void onItemNameChanged();

  signals:
    void itemHoverLeave();
    void itemDelByCreateSize(QPointF pos);
    void itemInserted(QGraphicsItem* pItem, bool b);
    void itemGeometryChanged(QGraphicsItem* pItem);
    void selectedChange(QGraphicsItem* item, bool bSel);
    void itemNameChanged(QGraphicsItem* pItem, QString preName);

  protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
};

// The shape's label, or null for items that are no named shape.
KInsideText* shapeLabel(QGraphicsItem* item);
// Re-fits a named shape's label into its rectangle; false for other items.
bool updateShapeLabelArea(QGraphicsItem* item);
