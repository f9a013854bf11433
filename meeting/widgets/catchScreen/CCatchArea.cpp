/*
 * Draws the bright part of the picture inside the selection and turns mouse drags into a new
 * rectangle. A press stores the hit code as the drag state, moves then resize or shift the
 * selection by that state, and a left release returns it to idle. Both kinds of drag end in
 * setSelection, which grows the rectangle by the margin again. The drags change the item's
 * rectangle and leave its position at the origin, so item, scene and picture coordinates agree.
 */
#include "meeting/widgets/catchScreen/CCatchArea.h"

#include "meeting/widgets/catchScreen/CCatchDialog.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>

#include <utility>

namespace {
const QColor kLineColor(76, 198, 255);
}

CCatchArea::CCatchArea(const QImage* picture) : m_picture(picture)
{
    setAcceptHoverEvents(true);
    // Without this flag the base press handler ignores the press, the item does not become the
    // mouse grabber and no drag moves arrive.
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setPen(Qt::NoPen);
}

QRectF CCatchArea::selection() const
{
    return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

void CCatchArea::setSelection(const QRectF& sel)
{
    setRect(sel.adjusted(-kMargin, -kMargin, kMargin, kMargin));
}

// The order is a contract with cursorFor and resizeTo: top left, bottom left, top right, bottom
// right, top, bottom, left, right. For a selection at (10,10) of 100x50 the item starts at (7,7),
// so handle 0 covers 7 to 13 and is centred on the corner.
std::array<QRectF, 8> CCatchArea::handleRects() const
{
    const QRectF b = rect();
    const qreal s = kHandleSize;
    const qreal midX = b.left() + (b.width() - s) / 2;
    const qreal midY = b.top() + (b.height() - s) / 2;
    return {QRectF(b.left(), b.top(), s, s),      QRectF(b.left(), b.bottom() - s, s, s),
            QRectF(b.right() - s, b.top(), s, s), QRectF(b.right() - s, b.bottom() - s, s, s),
            QRectF(midX, b.top(), s, s),          QRectF(midX, b.bottom() - s, s, s),
            QRectF(b.left(), midY, s, s),         QRectF(b.right() - s, midY, s, s)};
}

// The first match wins. A new, empty selection has all eight handles on one spot, so its press
// gives code 0 and the drag starts as a corner resize.
int CCatchArea::hitTest(const QPointF& p) const
{
    const auto handles = handleRects();
    for (int i = 0; i < 8; ++i)
        if (handles[size_t(i)].contains(p))
            return i;
    return selection().contains(p) ? kInside : kIdle;
}

Qt::CursorShape CCatchArea::cursorFor(int hit)
{
    // Indexed by hit code, so the entries follow the order of handleRects, then inside, then
    // elsewhere.
    static const Qt::CursorShape shapes[] = {
        Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeVerCursor,
        Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor,   Qt::ArrowCursor};
    return hit >= 0 && hit <= kIdle ? shapes[hit] : Qt::ArrowCursor;
}

void CCatchArea::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = selection();
    // The same rectangle serves as target and source, which shows the picture unscaled and in
    // place over the dimmed background.
    if (m_picture && !m_picture->isNull())
        painter->drawImage(r, *m_picture, r);
    painter->setPen(QPen(kLineColor, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    painter->setBrush(kLineColor);
    for (const QRectF& h : handleRects())
        painter->drawRect(h);
}

void CCatchArea::hoverMoveEvent(QGraphicsSceneHoverEvent* e)
{
    if (m_state == kIdle)
        setCursor(cursorFor(hitTest(e->pos())));
    QGraphicsRectItem::hoverMoveEvent(e);
}

void CCatchArea::mousePressEvent(QGraphicsSceneMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_state = hitTest(e->pos());
        // Each resize step starts from this rectangle and not from the last result; otherwise the
        // fixed side would be lost once the selection has turned over.
        m_pressSelection = mapRectToScene(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
        setCursor(cursorFor(m_state));
    }
    QGraphicsRectItem::mousePressEvent(e);
}

void CCatchArea::mouseMoveEvent(QGraphicsSceneMouseEvent* e)
{
    // Codes 8 and 9 both shift the selection, so the thin border strip between the handles drags
    // it too.
    if (m_state >= 0 && m_state < kInside)
        resizeTo(e->scenePos());
    else
        moveBy(e->scenePos() - e->lastScenePos());
}

void CCatchArea::mouseReleaseEvent(QGraphicsSceneMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_state = kIdle;
    QGraphicsRectItem::mouseReleaseEvent(e);
}

// A double click completes the capture like the Complete button, provided the selection has an
// area and the first view sits directly in the capture dialog.
void CCatchArea::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    const QRectF sel = selection();
    if (sel.width() <= 0 || sel.height() <= 0 || !scene() || scene()->views().isEmpty())
        return;
    if (auto* dialog = qobject_cast<CCatchDialog*>(scene()->views().first()->parentWidget()))
        dialog->accept();
}

void CCatchArea::resizeTo(const QPointF& p)
{
    qreal left = m_pressSelection.left();
    qreal right = m_pressSelection.right();
    qreal top = m_pressSelection.top();
    qreal bottom = m_pressSelection.bottom();
    switch (m_state) {
    case 0:
        left = p.x(), top = p.y();
        break;
    case 1:
        bottom = p.y(), left = p.x();
        break;
    case 2:
        top = p.y(), right = p.x();
        break;
    case 3:
        right = p.x(), bottom = p.y();
        break;
    case 4:
        top = p.y();
        break;
    case 5:
        bottom = p.y();
        break;
    case 6:
        left = p.x();
        break;
    case 7:
        right = p.x();
        break;
    default:
        break;
    }
    // A handle dragged across the opposite side turns the selection over.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // The pixel under the mouse belongs to the selection.
    right += 1;
    bottom += 1;
    // Clamping comes after the extra pixel: in a scene 800 wide, a right side dragged to 805
    // becomes 806 and then 800.
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    left = std::max(left, s.left());
    right = std::min(right, s.right());
    top = std::max(top, s.top());
    bottom = std::min(bottom, s.bottom());
    setSelection(QRectF(left, top, right - left, bottom - top));
    update();
}

// Shortens the step at the scene's edge so that the size stays the same. In a scene 800 wide, a
// selection from 700 to 780 asked to move by 50 moves by 20.
void CCatchArea::moveBy(const QPointF& delta)
{
    const QRectF r = selection();
    const QRectF s = scene() ? scene()->sceneRect() : QRectF();
    qreal dx = delta.x();
    qreal dy = delta.y();
    if (r.left() + dx < s.left())
        dx = s.left() - r.left();
    if (r.right() + dx > s.right())
        dx = s.right() - r.right();
    if (r.top() + dy < s.top())
        dy = s.top() - r.top();
    if (r.bottom() + dy > s.bottom())
        dy = s.bottom() - r.bottom();
    setSelection(r.translated(dx, dy));
    update();
}
