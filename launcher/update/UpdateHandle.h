// What the update thread reports to the window that shows it. Every operation is
// called on the update thread; the window turns each into a queued call on its own.
#pragma once

#include <string>

class CUpdateHandle {
  public:
    virtual ~CUpdateHandle() = default;
    virtual void OnUpdateFinish(int code) = 0;
    // A newer updater with this process id took over: OnUpdateFinish (URC_NEW_UPDATER)
    // follows.
    virtual void OnNewUpdater(int pid) = 0;
    virtual void OnUpdateProgress(int percent) = 0;
    virtual void ShowUI(int showCommand) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetErrorText(const std::string& text) = 0;
};
