// Where the desktop panel (the taskbar) sits: the dialogs keep clear of it when they
// maximise and the full-screen view lets the user reach it at its edge.
#pragma once

#include <QRect>

// Where the desktop panel (the taskbar) sits on the primary screen.
struct TaskbarInfo {
    QRect rect;
    // The screen edge it is docked to: left 0, top 1, right 2, bottom 3.
    int edge = 3;
    bool autoHide = false;
};

enum TaskbarEdge { kTaskbarLeft = 0, kTaskbarTop = 1, kTaskbarRight = 2, kTaskbarBottom = 3 };

// The panel is the strip of the screen that the work area leaves out. Without such a
// strip (no panel, or one that hides itself and reserves nothing) the answer is an
// empty rectangle along the bottom edge.
void getTaskbarInfo(TaskbarInfo& info);
// The same, from a screen rectangle and the work area the window manager grants.
TaskbarInfo taskbarFromWorkArea(const QRect& screen, const QRect& workArea);
