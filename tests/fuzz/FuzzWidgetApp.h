// Harnesses of widget code (scenes, tables with cell widgets) need a widget application.
#pragma once

#include "fuzz/FuzzQtApp.h"

#include <QApplication>

inline void ensureFuzzWidgetApplication()
{
    ensureFuzzApplicationOf<QApplication>();
}
