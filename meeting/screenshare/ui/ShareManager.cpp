/*
 * Keeps a frame window on each shared X11 window and checks them all from one timer. A watch
 * starts either from a process id, where slot_MonitorShare looks for windows to frame on each
 * tick, or from a given list of windows, where m_pid stays 0 and no search is made. m_frames holds
 * the current frames, and addFrame, removeFrame and clearFrames keep it in step with the dialogs.
 * stopMonitor ends a watch silently, while a tick that ends it also emits s_AppShareStoped.
 */
#include "meeting/screenshare/ui/ShareManager.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/screenshare/ui/CShareWindowDlg.h"

#include <vector>

ShareManager::ShareManager(QObject* parent, ScreenViewServices services)
    : QObject(parent), m_services(std::move(services))
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &ShareManager::slot_MonitorShare);
}

ShareManager::~ShareManager()
{
    clearFrames();
}

void ShareManager::startMonitor(int64_t processId)
{
    // A running watch is not replaced: stopMonitor must come first. Process id 0 is refused
    // because m_pid 0 means that no process is searched.
    if (isWatching() || processId <= 0)
        return;
    if (!m_windows)
        m_windows = std::make_unique<platform::X11WindowList>();
    m_pid = processId;
    m_timer.start();
}

void ShareManager::startMonitorWindows(const std::vector<platform::XWindowId>& windows)
{
    if (isWatching() || windows.empty())
        return;
    if (!m_windows)
        m_windows = std::make_unique<platform::X11WindowList>();
    for (platform::XWindowId w : windows)
        addFrame(w);
    m_timer.start();
}

void ShareManager::stopMonitor()
{
    m_pid = 0;
    clearFrames();
    m_timer.stop();
}

CShareWindowDlg* ShareManager::frame(platform::XWindowId window) const
{
    const auto it = m_frames.find(window);
    return it == m_frames.end() ? nullptr : it->second;
}

void ShareManager::addFrame(platform::XWindowId window)
{
    if (hasFrame(window))
        return;
    // The dialog gets no parent, so it lives until removeFrame or clearFrames lets it go.
    auto* dlg = new CShareWindowDlg(window, m_windows.get());
    m_frames[window] = dlg;
}

void ShareManager::removeFrame(platform::XWindowId window)
{
    const auto it = m_frames.find(window);
    if (it == m_frames.end())
        return;
    // deleteLater acts only when the event loop runs again, so the frame is hidden first to vanish
    // at once.
    it->second->hide();
    it->second->deleteLater();
    m_frames.erase(it);
}

void ShareManager::clearFrames()
{
    for (auto& entry : m_frames) {
        entry.second->hide();
        entry.second->deleteLater();
    }
    m_frames.clear();
}

void ShareManager::slot_MonitorShare()
{
    if (!m_windows || !m_windows->isOpen())
        return;
    if (!m_frames.empty()) {
        // Closed windows are collected first, because removeFrame erases from the map this loop is
        // walking.
        std::vector<platform::XWindowId> gone;
        for (auto& entry : m_frames) {
            if (m_windows->exists(entry.first))
                entry.second->followTarget();
            else
                gone.push_back(entry.first);
        }
        for (platform::XWindowId w : gone)
            removeFrame(w);
        if (m_frames.empty()) {
            zlog::ScreenShr.info("the shared program has no window left");
            // Stopped before the signal, so a slot that starts a new watch finds isWatching()
            // false and its watch is not cancelled afterwards.
            stopMonitor();
            emit s_AppShareStoped();
            if (m_services.tip)
                m_services.tip(m_services.mainWidget ? m_services.mainWidget() : nullptr,
                               tr("the program you are sharing has been closed, program sharing will over!"),
                               kClosedTipSeconds);
            return;
        }
    }
    if (m_pid != 0) {
        for (platform::XWindowId w : m_windows->stackedWindows()) {
            if (hasFrame(w) || !m_windows->isViewable(w) ||
                platform::X11WindowList::isShareFrame(m_windows->display(), w))
                continue;
            if (m_windows->pidOf(w) == m_pid)
                addFrame(w);
        }
    }
    // Reached with no frames when a process watch found nothing to frame, for example on its first
    // tick; the share then ends without the tip.
    if (m_frames.empty()) {
        stopMonitor();
        emit s_AppShareStoped();
    }
}
