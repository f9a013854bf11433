/*
 * Shows a bar of two buttons for a limited time and turns a press and release on it into a page-up
 * or page-down signal. The buttons only draw themselves and react to hovering; the bar handles the
 * click and picks the button by the release position. After the bar's rectangle changes, relayout
 * must run to split it between the buttons, and it does so only once the bar is in a scene.
 */
#include "meeting/whiteboard/ui/canvas/KTurnPageItem.h"

#include "meeting/whiteboard/WbPaintRecords.h"

#include <QBrush>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QPen>
#include <QPixmap>

namespace {

const QColor kIdle(0, 0, 120, 255);
const QColor kHover(0, 120, 0, 255);

void setOverlayFlags(QGraphicsItem* item)
{
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    item->setFlag(QGraphicsItem::ItemSendsGeometryChanges, false);
    item->setFlag(QGraphicsItem::ItemIgnoresTransformations, true);
}

} // namespace

KTurnBtnRectItem::KTurnBtnRectItem(int type, QGraphicsItem* parent)
    : QGraphicsRectItem(parent), m_type(type), m_picture(new QGraphicsPixmapItem(this)),
      m_caption(new QGraphicsTextItem(this))
{
    setOverlayFlags(this);
    setAcceptHoverEvents(true);
    setPen(Qt::NoPen);
    setBrush(kIdle);
    m_caption->setDefaultTextColor(Qt::white);
    for (QGraphicsItem* child :
         {static_cast<QGraphicsItem*>(m_picture), static_cast<QGraphicsItem*>(m_caption)}) {
        child->setFlag(ItemIsMovable, false);
        child->setFlag(ItemIsSelectable, false);
        // Picture and caption take no mouse buttons, so a press on them goes on to what lies
        // beneath.
        child->setAcceptedMouseButtons(Qt::NoButton);
    }
}

void KTurnBtnRectItem::setCaption(const QString& text)
{
    m_caption->setPlainText(text);
    relayout();
}

void KTurnBtnRectItem::setButtonEnabled(bool on)
{
    setEnabled(on);
    // A button turned off while hovered returns to the idle colour at once.
    if (!on)
        setBrush(kIdle);
}

void KTurnBtnRectItem::relayout()
{
    const QRectF r = rect();
    // Leaves 2 free above and below the picture. The minimum of 1 matters because setCaption lays
    // out the button before it has any size.
    const int side = qMax(1, int(r.height()) - 4);
    const QPixmap picture = QPixmap(m_type == 0 ? ":/Res/turnup_arrow.png" : ":/Res/turndown_arrow.png")
                                .scaledToHeight(side, Qt::SmoothTransformation);
    m_picture->setPixmap(picture);
    const QRectF caption = m_caption->boundingRect();
    // Centres picture and caption as a pair: in a button 100 wide starting at 0, a picture of 26
    // and a caption of 40 give x = 17, and the caption starts at 45.
    const double x = r.left() + r.width() / 2 - picture.width() / 2.0 - caption.width() / 2;
    m_picture->setPos(x, 2);
    m_caption->setPos(x + picture.width() + 2, r.top() + r.height() / 2 - caption.height() / 2);
}

void KTurnBtnRectItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    setBrush(kHover);
    update();
    QGraphicsRectItem::hoverEnterEvent(event);
}

void KTurnBtnRectItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    setBrush(kIdle);
    update();
    QGraphicsRectItem::hoverLeaveEvent(event);
}

KTurnPageItem::KTurnPageItem(int type, QGraphicsItem* parent)
    : QGraphicsRectItem(parent), m_type(type), m_previous(new KTurnBtnRectItem(0, this)),
      m_next(new KTurnBtnRectItem(1, this))
{
    setOverlayFlags(this);
    setData(WB_DATA_KIND, WB_EK_TURN_PAGE);
    setData(WB_DATA_DRAWING, false);
    setZValue(10000002);
    setOpacity(0.3);
    setPen(Qt::NoPen);
    hide();
    connect(&m_hideTimer, &QTimer::timeout, this, &KTurnPageItem::timeout);
    setPageMode(true);
}

void KTurnPageItem::showForAWhile()
{
    if (!isVisible())
        show();
    // Starting a running timer again restarts its two seconds, so repeated calls keep the bar
    // visible.
    m_hideTimer.start(kHideAfterMs);
}

void KTurnPageItem::timeout()
{
    // The timer repeats by default and would go on firing for a hidden bar.
    m_hideTimer.stop();
    hide();
}

void KTurnPageItem::relayout()
{
    if (!scene())
        return;
    const double w = rect().width();
    const double h = rect().height();
    m_previous->setRect(0, 0, w / 2, h);
    m_next->setRect(w / 2, 0, w / 2, h);
    m_previous->relayout();
    m_next->relayout();
}

void KTurnPageItem::setPageState(bool previous, bool next)
{
    m_previous->setButtonEnabled(previous);
    m_next->setButtonEnabled(next);
}

void KTurnPageItem::setPageMode(bool pages)
{
    m_previous->setCaption(pages ? tr("(previous page)") : tr("(previous step)"));
    m_next->setCaption(pages ? tr("(next page)") : tr("(next step)"));
}

void KTurnPageItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressed = true;
    // Accepting the press makes the bar the mouse grabber, so the release comes here too.
    event->accept();
}

void KTurnPageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const QPointF p = event->pos();
    // Both rectangles include their shared edge; there the previous button wins if enabled,
    // otherwise the next one gets the click.
    if (m_previous->rect().contains(p) && m_previous->isEnabled())
        emit onPageUpClicked();
    else if (m_next->rect().contains(p) && m_next->isEnabled())
        emit onPageDownClicked();
}
