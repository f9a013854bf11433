// The video windows as the pages and dialogs outside them see them: the videos page's
// content (main video, video wall, monitor wall) and single tiles bound to one member's
// camera. The video windows register the controller; until they do, callers show nothing.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QWidget;

class KVideoUiControl : public ProcessInstance<KVideoUiControl> {
  public:
    // Tile kinds.
    enum { SettingsPreview = 1 };

    virtual ~KVideoUiControl() = default;

    // The videos page's content, owned by the controller until a page takes it.
    virtual QWidget* videoTabWidget() = 0;
    // Passes the full-screen state to the main video, the video wall and the monitor wall.
    virtual void setVideoTabFullScreen(bool full) = 0;
    // A tile of `kind` inside `parent`, bound to camera `camId` of member `termId`.
    virtual QWidget* createVideoUI(int kind, QWidget* parent, short termId, signed char camId) = 0;
};
