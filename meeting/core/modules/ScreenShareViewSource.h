// Where the screen-sharing page gets its views: the screen-share widgets register a source;
// without one the page stays empty. The page holds one view at a time, chosen by the own
// role, and moves it in and out of full screen; the views themselves follow the
// screen-share module.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <functional>

class QWidget;

class ScreenShareViewSource : public ProcessInstance<ScreenShareViewSource> {
  public:
    enum ViewKind { SharerPanel = 0, ReceiveView = 1 };

    virtual ~ScreenShareViewSource() = default;
    // A new view of `kind` inside `page`, starting in the page's full-screen state.
    // `pageFullScreen` asks the page to enter (true) or leave (false) full screen; the
    // receiving view uses it when a share starts or ends while the user follows the presenter.
    virtual QWidget* createView(int kind, QWidget* page, bool fullScreen,
                                std::function<void(bool on)> pageFullScreen) = 0;
    // The page entered or left full screen.
    virtual void setViewFullScreen(QWidget* view, bool on) = 0;
};
