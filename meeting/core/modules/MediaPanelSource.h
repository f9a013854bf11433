// Where the main window's media page gets its content: the media widgets register a
// source; without one the page keeps an empty stand-in. The page moves the panel into and
// out of full screen and tells the panel when it did.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QWidget;

class MediaPanelSource : public ProcessInstance<MediaPanelSource> {
  public:
    virtual ~MediaPanelSource() = default;
    // The media sharing panel inside `parent` (the media page).
    virtual QWidget* createMediaPanel(QWidget* parent) = 0;
    // The page has just moved `panel` into (true) or out of (false) full screen.
    virtual void setPanelFullScreen(QWidget* panel, bool full) = 0;
};
