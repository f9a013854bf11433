// The screen-capture tool as the dialogs see it: the user selects an area of the screen
// and gets it as a picture. The tool makes itself the process's instance; without one the
// dialogs offer no screenshot.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QImage>

class QWidget;

class ScreenCaptureTool : public ProcessInstance<ScreenCaptureTool> {
  public:
    virtual ~ScreenCaptureTool() = default;
    // `minimise` is hidden while the user selects; a null picture when cancelled.
    virtual QImage catchScreenImage(QWidget* minimise, QWidget* parent, bool flag) = 0;
};
