// Harnesses of Qt code need an application object once per process.
#pragma once

#include <QCoreApplication>

inline void ensureFuzzQtApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
