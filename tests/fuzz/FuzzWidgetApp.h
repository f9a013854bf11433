// Harnesses of widget code (scenes, tables with cell widgets) need a widget application once
// per process; the offscreen platform needs no display. A test program's own application
// object serves as it is.
#pragma once

#include <QApplication>

inline void ensureFuzzWidgetApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroyed among the exit handlers, after the graphics
    // library's own statics, it would call their clean-up routines and crash after the run.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}
