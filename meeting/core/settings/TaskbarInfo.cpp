#include "meeting/core/settings/TaskbarInfo.h"

#include <QGuiApplication>
#include <QScreen>

TaskbarInfo taskbarFromWorkArea(const QRect& screen, const QRect& workArea)
{
    TaskbarInfo info;
    info.rect = QRect(screen.left(), screen.bottom() + 1, screen.width(), 0);
    info.edge = kTaskbarBottom;
    if (!screen.isValid() || !workArea.isValid())
        return info;
    const QRect area = workArea.intersected(screen);
    if (area.isEmpty())
        return info;

    // One strip per edge; with panels on several edges the largest one is the taskbar,
    // and the bottom wins a tie as it is where a taskbar usually sits.
    const QRect strips[] = {
        QRect(QPoint(screen.left(), screen.top()), QPoint(area.left() - 1, screen.bottom())),
        QRect(QPoint(screen.left(), screen.top()), QPoint(screen.right(), area.top() - 1)),
        QRect(QPoint(area.right() + 1, screen.top()), QPoint(screen.right(), screen.bottom())),
        QRect(QPoint(screen.left(), area.bottom() + 1), QPoint(screen.right(), screen.bottom())),
    };
    const int order[] = {kTaskbarBottom, kTaskbarTop, kTaskbarLeft, kTaskbarRight};
    long long best = 0;
    for (int edge : order) {
        const QRect& strip = strips[edge];
        if (strip.isEmpty())
            continue;
        const long long size = static_cast<long long>(strip.width()) * strip.height();
        if (size > best) {
            best = size;
            info.rect = strip;
            info.edge = edge;
        }
    }
    return info;
}

void getTaskbarInfo(TaskbarInfo& info)
{
    // On X11 the available geometry is the screen cut by the _NET_WORKAREA the window
    // manager publishes from the panels' struts.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen) {
        info = TaskbarInfo();
        return;
    }
    info = taskbarFromWorkArea(screen->geometry(), screen->availableGeometry());
}
