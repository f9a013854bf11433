/*
 * Turns mouse drags on the watched objects into moves of the target window: a press records the
 * grab point, and each move while pressed shifts the window by the pointer's distance from it.
 */
#include "meeting/widgets/QWidgetMoveHandler.h"

#include <QMouseEvent>
#include <QWidget>

QWidgetMoveHandler::QWidgetMoveHandler(QWidget* target) : QObject(target), m_target(target) {}

void QWidgetMoveHandler::watch(QObject* obj)
{
    if (obj)
        obj->installEventFilter(this);
}

bool QWidgetMoveHandler::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = true;
        m_pressPos = static_cast<QMouseEvent*>(e)->position().toPoint();
        return true;
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        return true;
    // Grabbed at (10, 5), a move reported at (13, 9) shifts the window by (3, 4).
    case QEvent::MouseMove:
        // The watched object moves with the window, so the press point stays valid
        // in its coordinates while dragging.
        if (m_pressed)
            m_target->move(m_target->pos() +
                           (static_cast<QMouseEvent*>(e)->position().toPoint() - m_pressPos));
        return true;
    default:
        return QObject::eventFilter(watched, e);
    }
}
