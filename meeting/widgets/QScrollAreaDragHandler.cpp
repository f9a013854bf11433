/*
 * Turns mouse events of the watched widget into scroll bar movements. A press starts a drag, each
 * move shifts both bars by the distance since the last one, and a release ends it; the cursor
 * shows an open or closed hand to match.
 */
#include "meeting/widgets/QScrollAreaDragHandler.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

QScrollAreaDragHandler::QScrollAreaDragHandler(QObject* parent, QAbstractScrollArea* area, QWidget* widget)
    : QObject(parent), m_area(area), m_widget(widget)
{
    if (widget)
        widget->installEventFilter(this);
}

void QScrollAreaDragHandler::setDragEnabled(bool enabled)
{
    m_dragEnabled = enabled;
    if (!m_widget)
        return;
    if (enabled) {
        m_widget->setCursor(Qt::OpenHandCursor);
    } else {
        // Ends a drag still under way, since moves are checked against m_dragging and not
        // m_dragEnabled.
        m_dragging = false;
        m_widget->setCursor(Qt::ArrowCursor);
    }
}

bool QScrollAreaDragHandler::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (m_dragEnabled) {
            m_dragging = true;
            m_widget->setCursor(Qt::ClosedHandCursor);
            // Global positions stay comparable even if the widget itself moves.
            m_lastPos = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        if (m_dragEnabled)
            m_widget->setCursor(Qt::OpenHandCursor);
        break;
    case QEvent::MouseMove:
        if (m_dragging && m_area) {
            const QPoint pos = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            // Subtracting makes the content follow the hand: 10 pixels to the right lower the
            // horizontal value by 10.
            const QPoint d = pos - m_lastPos;
            if (QScrollBar* h = m_area->horizontalScrollBar())
                h->setValue(h->value() - d.x());
            if (QScrollBar* v = m_area->verticalScrollBar())
                v->setValue(v->value() - d.y());
            m_lastPos = pos;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}
