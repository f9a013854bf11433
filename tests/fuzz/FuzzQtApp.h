// Harnesses of Qt code need an application object once per process.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

inline void ensureFuzzQtApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// An application of the given kind on the offscreen platform, which needs no display; a
// test program's own application object serves as it is. Kept to the end of the process:
// destroyed among the exit handlers, after the graphics library's own statics, a widget
// application would call their clean-up routines and crash after the run.
template <class Application> void ensureFuzzApplicationOf()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static Application* app = new Application(argc, argv);
    (void)app;
}

// Harnesses that lay out or draw text reach the font database, which needs a GUI
// application.
inline void ensureFuzzGuiApplication()
{
    ensureFuzzApplicationOf<QGuiApplication>();
}
