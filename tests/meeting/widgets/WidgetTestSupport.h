// Small helpers of the shared-widget tests.
#pragma once

#include "support/WaitUntil.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

// Shows a window and waits until the platform has really put it on screen.
inline bool showAndWait(QWidget* w)
{
    w->show();
    return waitUntil([w] { return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed(); },
                     10000);
}
