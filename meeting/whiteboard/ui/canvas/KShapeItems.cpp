/*
 * Draws the rectangle and ellipse shapes with a text label inside, and handles their hovering,
 * moving, resizing and renaming. KShapeBehaviour holds the label and the shared decisions, while
 * one macro gives both item classes the same event handlers. A press is recorded first, moves then
 * either resize or fall through to Qt, and the release decides which signal goes out. The kind
 * stored in the item's data is read on each call to paint and shape, so it governs both the look
 * and the area that can be hit.
 */
#include "meeting/whiteboard/ui/canvas/KShapeItems.h"

#include "meeting/whiteboard/WbPaintRecords.h"
#include "meeting/whiteboard/ui/canvas/DrawingHelpers.h"
#include "meeting/whiteboard/ui/canvas/KBoardPaintToolBar.h"
#include "meeting/whiteboard/ui/canvas/KPaintBoardScene.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

// Space between the shape and its label on each side: a 200x100 shape leaves 160x60 for text.
constexpr double kLabelInset = 20;
constexpr double kCornerRadius = 16;

void setShapeFlags(QGraphicsItem* item)
{
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    // Position changes do not reach itemChange; moves and resizes are reported once, on release.
    // Selection and scene changes still arrive there.
    item->setFlag(QGraphicsItem::ItemSendsGeometryChanges, false);
    // Without this the hover handlers would not be called.
    item->setAcceptHoverEvents(true);
    item->setData(WB_DATA_DRAWING, true);
}

double hitMargin(const QPen& pen)
{
    // Reach on either side of the outline: half the pen plus 6, so a pen 4 wide gives 8. Even a
    // thin line is then easy to catch.
    return pen.widthF() / 2 + 6;
}

QPainterPath regionPath(const QRegion& region)
{
    QPainterPath path;
    path.addRegion(region);
    return path;
}

QRectF shapeRect(const QGraphicsItem* item)
{
    // Starts as an empty rectangle, which itemRect fills in.
    QRectF r;
    itemRect(item, &r);
    return r;
}

} // namespace

// The item passes itself in as a QGraphicsItem, so the shared code can hand it to the helpers
// without a cast.
KShapeBehaviour::KShapeBehaviour(QGraphicsItem* self) : m_self(self), m_label(new KInsideText(self)) {}

void KShapeBehaviour::startNameEdit()
{
    // Editing is enabled before focus is set, so the label can be typed into as soon as it has the
    // focus.
    m_label->setTextInteractionFlags(Qt::TextEditorInteraction);
    m_label->setFocus(Qt::OtherFocusReason);
    m_label->rememberName();
}

bool KShapeBehaviour::isEditingName() const
{
    return m_label->isEditing();
}

void KShapeBehaviour::updateLabelArea()
{
    // Must follow each change of the shape's rectangle, as the label does not track it by itself;
    // shapeMove does so during a resize, and updateShapeLabelArea serves other callers.
    m_label->setArea(shapeRect(m_self).adjusted(kLabelInset, kLabelInset, -kLabelInset, -kLabelInset));
}

void KShapeBehaviour::onToolBarChanged(KBoardPaintToolBar* bar)
{
    m_label->setToolBar(bar);
}

int KShapeBehaviour::shapeRelease()
{
    // The result is one of the KItem8Helper outcomes that mouseReleaseEvent switches on.
    return releaseOutcome(m_self, false);
}

bool KShapeBehaviour::shapeMove(QGraphicsSceneMouseEvent* event)
{
    // The return value says whether Qt's own move handling may run. The eraser must not drag
    // shapes along.
    if (currentMode() == MODE_ERASER)
        return false;
    if (isResizing()) {
        // Returning false here matters: the item is movable, so the base handler would shift it
        // while the handle resizes it.
        dragTo(m_self, event->pos(), false);
        updateLabelArea();
        return false;
    }
    return true;
}

void KShapeBehaviour::shapeHover(const QPointF& p)
{
    // Only select mode looks at where on the shape the cursor is; other modes show the tool's
    // cursor all over it.
    if (currentMode() == MODE_SELECT)
        hoverAt(m_self, p);
    else
        setToolCursor(m_self, true);
}

void KShapeBehaviour::shapeHoverLeave()
{
    setToolCursor(m_self, false);
}

KInsideText* shapeLabel(QGraphicsItem* item)
{
    // A null item, or one without a stored kind, counts as kind 0.
    const int kind = item ? item->data(WB_DATA_KIND).toInt() : 0;
    // Relies on the shape kinds being numbered in one run from WB_EK_SOLID_RECT to
    // WB_EK_HOLLOW_ELLIPSE; a kind added elsewhere would get no label here.
    if (kind < WB_EK_SOLID_RECT || kind > WB_EK_HOLLOW_ELLIPSE)
        return nullptr;
    // The cast goes sideways from QGraphicsItem to the other base class, which needs dynamic_cast;
    // an item of another class gives null.
    auto* shape = dynamic_cast<KShapeBehaviour*>(item);
    return shape ? shape->insideText() : nullptr;
}

bool updateShapeLabelArea(QGraphicsItem* item)
{
    if (!shapeLabel(item))
        return false;
    // Cannot be null, since shapeLabel has just made the same cast on this item.
    dynamic_cast<KShapeBehaviour*>(item)->updateLabelArea();
    return true;
}

// The two classes forward the same events; only body and hit shape differ.
#define ZT_SHAPE_EVENTS(Class, Base)                                                                         \
    void Class::onItemNameChanged()                                                                          \
    {                                                                                                        \
        emit itemNameChanged(this, m_label->previousName());                                                 \
    }                                                                                                        \
    void Class::hoverMoveEvent(QGraphicsSceneHoverEvent* event)                                              \
    {                                                                                                        \
        shapeHover(event->pos());                                                                            \
        Base::hoverMoveEvent(event);                                                                         \
    }                                                                                                        \
    void Class::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)                                             \
    {                                                                                                        \
        shapeHoverLeave();                                                                                   \
        emit itemHoverLeave();                                                                               \
        Base::hoverLeaveEvent(event);                                                                        \
    }                                                                                                        \
    void Class::mousePressEvent(QGraphicsSceneMouseEvent* event)                                             \
    {                                                                                                        \
        pressAt(this, event->pos(), false);                                                                  \
        Base::mousePressEvent(event);                                                                        \
    }                                                                                                        \
    void Class::mouseMoveEvent(QGraphicsSceneMouseEvent* event)                                              \
    {                                                                                                        \
        if (shapeMove(event))                                                                                \
            Base::mouseMoveEvent(event);                                                                     \
    }                                                                                                        \
    void Class::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)                                           \
    {                                                                                                        \
        switch (shapeRelease()) {                                                                            \
        case KItem8Helper::TooSmall: {                                                                       \
            const QPointF at = event->scenePos();                                                            \
            if (scene())                                                                                     \
                scene()->removeItem(this);                                                                   \
            deleteLater();                                                                                   \
            emit itemDelByCreateSize(at);                                                                    \
            return;                                                                                          \
        }                                                                                                    \
        case KItem8Helper::Created:                                                                          \
            emit itemInserted(this, true);                                                                   \
            break;                                                                                           \
        case KItem8Helper::Changed:                                                                          \
            emit itemGeometryChanged(this);                                                                  \
            break;                                                                                           \
        default:                                                                                             \
            break;                                                                                           \
        }                                                                                                    \
        Base::mouseReleaseEvent(event);                                                                      \
    }                                                                                                        \
    void Class::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)                                       \
    {                                                                                                        \
        Base::mouseDoubleClickEvent(event);                                                                  \
        startNameEdit();                                                                                     \
    }                                                                                                        \
    QVariant Class::itemChange(GraphicsItemChange change, const QVariant& value)                             \
    {                                                                                                        \
        if (change == ItemSelectedHasChanged)                                                                \
            emit selectedChange(this, value.toBool());                                                       \
        if (change == ItemSceneHasChanged)                                                                   \
            KPaintBoardScene::reindexElement(this);                                                          \
        return Base::itemChange(change, value);                                                              \
    }

KRectItem::KRectItem(QObject* scene, QGraphicsItem* parent) : QGraphicsRectItem(parent), KShapeBehaviour(this)
{
    setShapeFlags(this);
    clearHandles();
    // The scene is used here to connect signals; this constructor does not add the item to it.
    connectHoverLeave(this, scene);
    connect(m_label, &KInsideText::itemNameChanged, this, &KRectItem::onItemNameChanged);
}

QRectF KRectItem::boundingRect() const
{
    // Qt repaints no more than this rectangle, so it has to cover the selection marks as well as
    // the body.
    return boundingRectOf(this, false);
}

QPainterPath KRectItem::shape() const
{
    // With a pen 4 wide, a 100x60 rectangle can be hit within 116x76. A hollow one loses the inner
    // 84x44, so clicks in its middle reach whatever lies below. Rounded corners are treated as
    // square.
    const double m = hitMargin(pen());
    QRegion region(rectFToRect(rect().adjusted(-m, -m, m, m)));
    const int kind = data(WB_DATA_KIND).toInt();
    if (kind == WB_EK_HOLLOW_RECT || kind == WB_EK_HOLLOW_ROUNDRECT)
        region -= QRegion(rectFToRect(rect().adjusted(m, m, -m, -m)));
    return regionPath(region);
}

void KRectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const int kind = data(WB_DATA_KIND).toInt();
    const bool filled = kind == WB_EK_SOLID_RECT || kind == WB_EK_SOLID_ROUNDRECT;
    painter->setPen(pen());
    painter->setBrush(filled ? brush() : QBrush(Qt::NoBrush));
    // Any other kind draws no body, though the selection is still painted.
    if (kind == WB_EK_SOLID_RECT || kind == WB_EK_HOLLOW_RECT)
        painter->drawRect(rect());
    else if (kind == WB_EK_SOLID_ROUNDRECT || kind == WB_EK_HOLLOW_ROUNDRECT)
        painter->drawRoundedRect(rect(), kCornerRadius, kCornerRadius, Qt::AbsoluteSize);
    // Painted last so that the marks lie on top of the body.
    paintSelection(painter, option, rect());
}

// The handlers call pressAt before the base class, so the helper knows about a resize when the
// first move arrives. On release, a shape too small to keep leaves the scene and is deleted later,
// not at once, because its own handler is still running; itemDelByCreateSize carries the release
// point, and the base handler is skipped. Otherwise itemInserted or itemGeometryChanged is sent
// first and the base handler follows.
ZT_SHAPE_EVENTS(KRectItem, QGraphicsRectItem)

KEllipseItem::KEllipseItem(QObject* scene, QGraphicsItem* parent)
    : QGraphicsEllipseItem(parent), KShapeBehaviour(this)
{
    setShapeFlags(this);
    clearHandles();
    connectHoverLeave(this, scene);
    connect(m_label, &KInsideText::itemNameChanged, this, &KEllipseItem::onItemNameChanged);
}

QRectF KEllipseItem::boundingRect() const
{
    return boundingRectOf(this, false);
}

QPainterPath KEllipseItem::shape() const
{
    const double m = hitMargin(pen());
    const QRectF r = rect();
    // An ellipse with neither width nor height has no area, so it gets a plain square to hit,
    // 16x16 with a pen 4 wide.
    if (r.isNull()) {
        QPainterPath path;
        path.addRect(r.adjusted(-m, -m, m, m));
        return path;
    }
    QRegion region(rectFToRect(r.adjusted(-m, -m, m, m)), QRegion::Ellipse);
    // Taking a smaller ellipse out leaves a ring, so the inside of a hollow ellipse does not
    // react.
    if (data(WB_DATA_KIND).toInt() == WB_EK_HOLLOW_ELLIPSE)
        region -= QRegion(rectFToRect(r.adjusted(m, m, -m, -m)), QRegion::Ellipse);
    // The curve stays away from the corners of its rectangle, where a selected item must still
    // react. The handles and a band 6 to each side of the rectangle's edge are added: for 100x60,
    // the area between 112x72 and 88x48. KRectItem needs no such band, as its margin is at least 6
    // already.
    if (isSelected()) {
        region += handleRegion(r);
        region +=
            QRegion(rectFToRect(r.adjusted(-6, -6, 6, 6))) - QRegion(rectFToRect(r.adjusted(6, 6, -6, -6)));
    }
    return regionPath(region);
}

void KEllipseItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    painter->setPen(pen());
    painter->setBrush(data(WB_DATA_KIND).toInt() == WB_EK_SOLID_ELLIPSE ? brush() : QBrush(Qt::NoBrush));
    painter->drawEllipse(rect());
    // The selection follows the rectangle, not the curve, which matches the extra area in shape().
    paintSelection(painter, option, rect());
}

// Here as for KRectItem, itemChange reports selection after it has changed and reindexes the
// element whenever its scene changes, including removal. A double click goes to the base class
// first, then opens the label for editing, and onItemNameChanged later passes on the item with its
// previous name.
ZT_SHAPE_EVENTS(KEllipseItem, QGraphicsEllipseItem)
