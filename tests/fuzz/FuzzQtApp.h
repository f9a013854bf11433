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

// Harnesses that lay out or draw text reach the font database, which needs a GUI
// application; the offscreen platform needs no display. A test program's own
// application object serves as it is.
inline void ensureFuzzGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
