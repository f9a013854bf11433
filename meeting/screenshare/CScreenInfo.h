// Grabs one monitor of the X display into a 32-bit picture (bytes blue, green, red, one
// unused), optionally limited to programs, windows and rectangles (everything else shows
// the background pattern) and with the cursor drawn in. Each grabber opens its own display
// connection; create it on the thread that uses it.
#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

#include <memory>
#include <set>
#include <stdint.h>
#include <vector>

#include "meeting/core/modules/VScreenShare.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"

struct _XDisplay;

class CMonitor {
  public:
    CMonitor() = default;
    CMonitor(const ScreenRect& rect, bool primary, const QString& name)
        : m_rect(rect), m_primary(primary), m_name(name), m_valid(true)
    {
    }
    virtual ~CMonitor() = default;
    bool IsValid() const { return m_valid; }
    bool IsPrimary() const { return m_primary; }
    QString DeviceName() const { return m_name; }
    ScreenRect MonitorRect() const { return m_rect; }
    bool operator==(const CMonitor& o) const
    {
        return m_valid == o.m_valid && m_rect == o.m_rect && m_name == o.m_name;
    }

  private:
    ScreenRect m_rect;
    bool m_primary = false;
    QString m_name;
    bool m_valid = false;
};

class CMonitors {
  public:
    virtual ~CMonitors() = default;
    // The monitors of the display in XRandR's order; the whole root when XRandR has none.
    void Refresh(_XDisplay* display);
    // The monitor flagged primary; the first one when no output is flagged (common on X).
    CMonitor Primary() const;
    // Below 0: the primary; at or above the count: an invalid monitor.
    CMonitor At(int index) const;
    int IndexOf(const CMonitor& monitor) const;
    int Count() const { return int(m_list.size()); }

  private:
    std::vector<CMonitor> m_list;
};

class CScreenInfo {
  public:
    enum Error { NoMonitor = 10, NoImage = 11 };

    CScreenInfo();
    CScreenInfo(const CScreenInfo&) = delete;
    CScreenInfo& operator=(const CScreenInfo&) = delete;
    virtual ~CScreenInfo();

    bool SelectMonitor(int index);
    int GetMonitorIndex() const;
    ScreenRect MonitorRect() const { return m_monitor.MonitorRect(); }

    void ClearShareTargets();
    // Desktop coordinates, right and bottom exclusive.
    void SetShareRects(const std::vector<ScreenRect>& rects);
    void SetShareProcesses(const std::set<int64_t>& processIds);
    void SetShareProcess(int64_t processId);
    void SetShareWindows(const std::set<unsigned long>& windows);
    // Replaces the targets by a share configuration's: its areas, the processes of its
    // programs and its windows (the monitor and the image mode are the caller's).
    void SetShareCfg(const VScreenShare::SSCFG& cfg);
    void SetDrawCursor(bool draw) { m_drawCursor = draw; }
    void SetCaptureMode(int mode) { m_captureMode = mode; }
    // A tile for the parts outside the shared region; a null image gives a solid colour.
    void SetBackgroundBitmap(const QImage& tile);

    // 0 on success, else an error number.
    int CatchScreenDIB();
    // The last picture, width * 4 bytes a line; valid until the next grab.
    uint8_t* GetScreenDIB() { return m_view ? m_view : m_bits.empty() ? nullptr : m_bits.data(); }
    // A whole screen grabbed through shared memory is then left where the display server
    // put it, in this object's shared image, instead of being copied into a buffer: for a
    // caller that reads each picture once before the next grab.
    void SetGrabInPlace(bool inPlace) { m_inPlace = inPlace; }
    ScreenPoint GetImageSize() const { return m_imageSize; }
    // The pointer's position on the desktop; false without a display.
    bool CursorPos(ScreenPoint& desktop) const;
    // The part of the monitor a grab now shows, in desktop coordinates: the whole monitor
    // without targets, else what the targets cut out with the windows stacked as they are.
    QRegion SharedPart() const;

  private:
    struct XState;
    bool IsWholeScreen() const
    {
        return m_shareRects.empty() && m_shareProcesses.empty() && m_shareWindows.empty();
    }
    QRegion ShareRegion(int width, int height) const;
    bool GrabRoot(int width, int height);
    // The background tile (or colour) over `area` of the picture, `width` pixels a line.
    void PaintBackground(const QRect& area, int width);
    void DrawCursor();
    void ReleaseImage();

    std::unique_ptr<XState> m_x;
    CMonitor m_monitor;
    CMonitors m_monitors;
    ScreenPoint m_maxSize;
    ScreenPoint m_imageSize;
    std::vector<uint8_t> m_bits;
    // The shared image's pixels when the last picture was left there.
    uint8_t* m_view = nullptr;
    bool m_inPlace = false;
    QImage m_background;
    // Whether the buffer outside `m_painted` holds the background: the parts of a share
    // last copied in, and where a cursor was drawn.
    bool m_backgroundValid = false;
    QRegion m_painted;
    std::vector<ScreenRect> m_shareRects;
    std::set<int64_t> m_shareProcesses;
    std::set<unsigned long> m_shareWindows;
    bool m_drawCursor = false;
    int m_captureMode = 0;
};
