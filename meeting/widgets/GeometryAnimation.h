// Moves and resizes a widget from one rectangle to another, then calls a slot (a
// picture flying to the tray icon or into a button of the floating bar).
#pragma once

#include <QEasingCurve>
#include <QRect>

class QObject;

// receiver or slot null: only animates. The animation removes itself when done.
void animateGeometry(QObject* target, const QRect& from, const QRect& to, int durationMs,
                     const QEasingCurve& curve, const QObject* receiver, const char* slot);
