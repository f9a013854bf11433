/*
 * Routes wheel turns to zooming, scrolling or page turning, and feeds the view a made-up mouse
 * move on request. Without a board a zoom turn is just consumed; without a container the wheel
 * asks for a page turn.
 */
#include "meeting/whiteboard/ui/canvas/KPaintBoardView.h"

#include "meeting/whiteboard/ui/canvas/KBoardCanvasHost.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

KPaintBoardView::KPaintBoardView(QWidget* parent) : QGraphicsView(parent)
{
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setRubberBandSelectionMode(Qt::ContainsItemBoundingRect);
    // Without tracking, moves arrive only while a button is held.
    setMouseTracking(true);
    setContentsMargins(0, 0, 0, 0);
}

void KPaintBoardView::refreshHover()
{
    const QPointF at = mapFromGlobal(QCursor::pos());
    QMouseEvent move(QEvent::MouseMove, at, mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Called directly rather than posted, so hover is up to date on return; no button is set, so
    // it counts as hovering, not dragging.
    mouseMoveEvent(&move);
}

void KPaintBoardView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        if (m_board)
            m_board->changeScaleLevel(delta > 0);
        event->accept();
        return;
    }
    if (m_container && m_container->verticalScrollBar()->isVisible()) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    emit showTurnPageItem(delta > 0 ? TPT_PREVIOUS : TPT_NEXT, SPFR_SCROLLED);
    event->accept();
}
