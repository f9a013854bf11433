// Mouse gestures sent straight to a graphics scene, as a view would deliver them, so that
// items are driven through their own handlers without a window.
#pragma once

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QList>
#include <QPointF>

namespace canvastest {

inline void sendMouse(QGraphicsScene& scene, QEvent::Type type, const QPointF& at, const QPointF& downAt,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setLastScenePos(at);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setButtonDownScenePos(Qt::LeftButton, downAt);
    event.setModifiers(modifiers);
    QApplication::sendEvent(&scene, &event);
}

// A press at from, moves through every point of path, and a release at the last point.
inline void drag(QGraphicsScene& scene, const QPointF& from, const QList<QPointF>& path,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(scene, QEvent::GraphicsSceneMousePress, from, from, modifiers);
    for (const QPointF& p : path)
        sendMouse(scene, QEvent::GraphicsSceneMouseMove, p, from, modifiers);
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, path.isEmpty() ? from : path.last(), from, modifiers);
}

inline void click(QGraphicsScene& scene, const QPointF& at)
{
    drag(scene, at, {});
}

} // namespace canvastest
