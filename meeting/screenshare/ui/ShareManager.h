// The watch of a shared program: every 200 ms a red frame for each viewable window of the
// process (new ones within a tick), frames that follow their windows, frames of closed
// windows dropped, and the share's end when the program has no window left.
#pragma once

#include "meeting/screenshare/ui/ScreenViewServices.h"
#include "platform/X11WindowList.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

class CShareWindowDlg;

class ShareManager : public QObject {
    Q_OBJECT
  public:
    static constexpr int kTickMs = 200;
    static constexpr int kClosedTipSeconds = 5;

    explicit ShareManager(QObject* parent = nullptr,
                          ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ShareManager() override;

    void startMonitor(int64_t processId);
    // Frames the given windows alone (of a program that does not say its process).
    void startMonitorWindows(const std::vector<platform::XWindowId>& windows);
    void stopMonitor();
    bool isWatching() const { return m_timer.isActive(); }
    void addFrame(platform::XWindowId window);
    void removeFrame(platform::XWindowId window);
    bool hasFrame(platform::XWindowId window) const { return m_frames.count(window) != 0; }
    CShareWindowDlg* frame(platform::XWindowId window) const;
    size_t frameCount() const { return m_frames.size(); }

  signals:
    void s_AppShareStoped();

  public slots:
    void slot_MonitorShare();

  private:
    void clearFrames();

    ScreenViewServices m_services;
    int64_t m_pid = 0;
    std::map<platform::XWindowId, CShareWindowDlg*> m_frames;
    QTimer m_timer;
    std::unique_ptr<platform::X11WindowList> m_windows;
};
