/*
 * Animates the target's "geometry" property with an animation that is the target's child, so a
 * target destroyed early takes it along and the slot is then not called.
 */
#include "meeting/widgets/GeometryAnimation.h"

#include <QPointer>
#include <QPropertyAnimation>

void animateGeometry(QObject* target, const QRect& from, const QRect& to, int durationMs,
                     const QEasingCurve& curve, const QObject* receiver, const char* slot)
{
    if (!target)
        return;
    target->setProperty("geometry", from);
    auto* animation = new QPropertyAnimation(target, "geometry", target);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    animation->setStartValue(from);
    animation->setEndValue(to);
    if (receiver && slot) {
        // The slot may delete the target (and the animation with it): call it once the
        // animation has stopped, from the event loop.
        QPointer<const QObject> guard(receiver);
        // SLOT() puts one code character before the signature, while invokeMethod() wants the bare
        // name: "1flyDone()" becomes "flyDone()" and then "flyDone". The slot is called without
        // arguments.
        const QByteArray name = QMetaObject::normalizedSignature(slot + 1);
        const QByteArray method = name.left(name.indexOf('('));
        QObject::connect(animation, &QAbstractAnimation::finished, [guard, method] {
            if (guard)
                QMetaObject::invokeMethod(const_cast<QObject*>(guard.data()), method.constData(),
                                          Qt::QueuedConnection);
        });
    }
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
