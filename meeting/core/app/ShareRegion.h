// The part of the screen to share when only some programs or windows are shared: the
// shared windows' areas, minus what other windows above them cover.
#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QSet>

#include <cstdint>

using ShareWindow = unsigned long;

struct ShareWindowFilter {
    // 0, 1 or 2, set by the screen-sharing engine; decides what happens to layered
    // windows (none exist on X11).
    int mode = 0;
    QSet<int64_t> processIds;
    QSet<ShareWindow> windows;
};

struct ShareRegionEntry {
    ShareWindow window = 0;
    int classification = 0; // 1 add, -1 subtract, 0 ignore
};

// What the region is built from: the desktop's windows. The X11 one by default.
class ShareWindowSource {
  public:
    virtual ~ShareWindowSource() = default;
    // Visible top-level windows from the bottom-most up to the topmost.
    virtual QList<ShareWindow> visibleTopWindows() = 0;
    // The owning process; -1 when unknown.
    virtual int64_t processOf(ShareWindow window) = 0;
    // 0 at the top.
    virtual ShareWindow parentOf(ShareWindow window) = 0;
    // In screen coordinates.
    virtual QRegion areaOf(ShareWindow window) = 0;
    virtual bool isLayered(ShareWindow) { return false; }

    // The X server's windows; null without a display.
    static ShareWindowSource* x11();
};

QList<ShareWindow> enumVisibleTopWindows(ShareWindowSource& source);
bool isWindowUnder(ShareWindowSource& source, ShareWindow window, const QSet<ShareWindow>& windows);
bool isWindowOfProcesses(ShareWindowSource& source, ShareWindow window, const QSet<int64_t>& processIds);
int classifyShareWindow(ShareWindowSource& source, const ShareWindowFilter& filter, ShareWindow window);
void classifyShareWindows(ShareWindowSource& source, const QList<ShareWindow>& windows,
                          const ShareWindowFilter& filter, QList<ShareRegionEntry>& entries);
QRegion buildShareRegion(ShareWindowSource& source, const ShareWindowFilter& filter);
// On the X server's windows; an empty region without a display.
QRegion buildShareRegion(const ShareWindowFilter& filter);
