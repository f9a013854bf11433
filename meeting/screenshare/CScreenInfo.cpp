/*
 * Copies one monitor's picture from the X server into 32-bit pixels, either in full or limited to
 * the shared processes, windows and rectangles with a background around them. SelectMonitor opens
 * the connection and has to succeed before CatchScreenDIB can deliver a picture. CatchScreenDIB
 * settles the size, lets GrabRoot fetch and copy the pixels and draws the cursor last. Between
 * grabs m_painted remembers which area holds something other than background, so that only what
 * has left the share is repainted. ReleaseImage resets this state when the size or monitor changes
 * or a grab fails.
 */
#include "meeting/screenshare/CScreenInfo.h"

#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <set>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

#include "meeting/screenshare/ShareRegion.h"
#include "platform/X11DisplaySetup.h"
#include "platform/X11ScreenGrab.h"

namespace {

// Opaque 0xFFRRGGBB, here 0xFF8DB4E2; fills the area outside the share when no tile is set.
const uint32_t kBackgroundColor = 0xFF000000u | 141u << 16 | 180u << 8 | 226u;

} // namespace

// Holds the X connection together with the shared-memory image made through it, so that both are
// given back in the right order.
struct CScreenInfo::XState {
    Display* dpy = nullptr;
    bool useShm = false;
    bool shmAttached = false;
    XShmSegmentInfo shmInfo{};
    XImage* image = nullptr;
    int fixesEvent = 0, fixesError = 0;
    bool hasFixes = false;

    ~XState()
    {
        // Detaching the segment needs the open connection, so the image goes before XCloseDisplay.
        releaseImage();
        if (dpy) {
            const auto setup = platform::lockDisplaySetup();
            platform::trackGrabDisplay(dpy, false);
            XCloseDisplay(dpy);
        }
    }
    // Each step has its own guard, so this also cleans up after a setup that stopped halfway, and
    // a second call does nothing.
    void releaseImage()
    {
        if (shmAttached) {
            XShmDetach(dpy, &shmInfo);
            // Waits until the server has handled the detach before the memory is unmapped below.
            XSync(dpy, False);
            shmAttached = false;
        }
        if (image) {
            XDestroyImage(image);
            image = nullptr;
        }
        if (shmInfo.shmaddr) {
            // XDestroyImage on a shared-memory image frees the structure but not the pixels, so
            // the segment is unmapped separately.
            shmdt(shmInfo.shmaddr);
            shmInfo.shmaddr = nullptr;
        }
    }
};

void CMonitors::Refresh(_XDisplay* display)
{
    m_list.clear();
    if (!display)
        return;
    Window root = DefaultRootWindow(display);
    int event = 0, error = 0, count = 0;
    if (XRRQueryExtension(display, &event, &error)) {
        // True asks for active monitors only.
        XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
        for (int i = 0; monitors && i < count; ++i) {
            const XRRMonitorInfo& m = monitors[i];
            char* name = m.name ? XGetAtomName(display, m.name) : nullptr;
            // Right and bottom lie one past the last pixel: a 1920 wide monitor at x 1920 spans
            // 1920 to 3840.
            m_list.emplace_back(ScreenRect(m.x, m.y, m.x + m.width, m.y + m.height), m.primary != 0,
                                QString::fromLocal8Bit(name ? name : ""));
            if (name)
                XFree(name);
        }
        if (monitors)
            XRRFreeMonitors(monitors);
    }
    // Without RandR, or if it reports no monitor, the whole default screen stands in as one
    // primary monitor, so the list is never empty for an open display.
    if (m_list.empty()) {
        int screen = DefaultScreen(display);
        m_list.emplace_back(ScreenRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)),
                            true, QStringLiteral("screen"));
    }
}

CMonitor CMonitors::Primary() const
{
    for (const CMonitor& m : m_list)
        if (m.IsPrimary())
            return m;
    // If no monitor is marked primary the first one serves; an empty list gives a default
    // CMonitor.
    return m_list.empty() ? CMonitor() : m_list.front();
}

// A negative index means the primary monitor and one past the end gives a default CMonitor. With
// two monitors, At(-1) is the primary and At(2) is the default one, which SelectMonitor tests with
// IsValid.
CMonitor CMonitors::At(int index) const
{
    if (index >= int(m_list.size()))
        return CMonitor();
    if (index < 0)
        return Primary();
    return m_list[size_t(index)];
}

int CMonitors::IndexOf(const CMonitor& monitor) const
{
    for (size_t i = 0; i < m_list.size(); ++i)
        if (m_list[i] == monitor)
            return int(i);
    return -1;
}

CScreenInfo::CScreenInfo() : m_maxSize{268435455, 268435455}
{
    // The result is dropped here; if it failed, m_x is null and CatchScreenDIB returns NoMonitor.
    SelectMonitor(-1);
}

CScreenInfo::~CScreenInfo() = default;

void CScreenInfo::ReleaseImage()
{
    if (m_x)
        m_x->releaseImage();
    m_bits.clear();
    // In place, m_view points into the shared-memory image released above, so it must not outlive
    // it.
    m_view = nullptr;
    m_painted = QRegion();
    m_backgroundValid = false;
    m_imageSize.Set(0, 0);
}

bool CScreenInfo::SelectMonitor(int index)
{
    // The old picture, connection and monitor go first, so a failure further down leaves no
    // connection behind to grab from.
    ReleaseImage();
    m_x.reset();
    m_monitor = CMonitor();
    // Xlib's default handler ends the program on a protocol error, so the replacement has to be
    // there before the first request.
    platform::installGrabErrorHandler();
    const auto setup = platform::lockDisplaySetup();
    auto x = std::make_unique<XState>();
    x->dpy = XOpenDisplay(nullptr);
    if (!x->dpy)
        return false;
    platform::trackGrabDisplay(x->dpy, true);
    x->useShm = XShmQueryExtension(x->dpy);
    x->hasFixes = XFixesQueryExtension(x->dpy, &x->fixesEvent, &x->fixesError);
    m_monitors.Refresh(x->dpy);
    m_monitor = m_monitors.At(index);
    if (!m_monitor.IsValid())
        return false;
    // Kept only now that the monitor is valid; on the earlier returns the local pointer closes the
    // new connection.
    m_x = std::move(x);
    return true;
}

int CScreenInfo::GetMonitorIndex() const
{
    return m_monitors.IndexOf(m_monitor);
}

void CScreenInfo::ClearShareTargets()
{
    m_shareRects.clear();
    m_shareProcesses.clear();
    m_shareWindows.clear();
}

// Adds to the rectangles already there, as SetShareProcesses and SetShareWindows do with their
// sets; ClearShareTargets starts afresh.
void CScreenInfo::SetShareRects(const std::vector<ScreenRect>& rects)
{
    m_shareRects.insert(m_shareRects.end(), rects.begin(), rects.end());
}
void CScreenInfo::SetShareProcesses(const std::set<int64_t>& ids)
{
    m_shareProcesses.insert(ids.begin(), ids.end());
}
// Replaces the set instead of adding: after {5, 7}, SetShareProcess(9) leaves {9}.
void CScreenInfo::SetShareProcess(int64_t id)
{
    m_shareProcesses = {id};
}
void CScreenInfo::SetShareWindows(const std::set<unsigned long>& w)
{
    m_shareWindows.insert(w.begin(), w.end());
}
void CScreenInfo::SetShareCfg(const VScreenShare::SSCFG& cfg)
{
    ClearShareTargets();
    for (const QRect& r : cfg.areaRects)
        m_shareRects.emplace_back(r.left(), r.top(), r.right(), r.bottom());
    // The keys are the process IDs; the values are not used here.
    for (auto it = cfg.shareProcesses.cbegin(); it != cfg.shareProcesses.cend(); ++it)
        m_shareProcesses.insert(it.key());
    m_shareWindows.insert(cfg.shareWindows.cbegin(), cfg.shareWindows.cend());
}

void CScreenInfo::SetBackgroundBitmap(const QImage& tile)
{
    // RGB32 has four bytes per pixel, which PaintBackground relies on when it copies tile rows. A
    // null image brings back the plain colour.
    m_background = tile.isNull() ? QImage() : tile.convertToFormat(QImage::Format_RGB32);
    // Makes the next partial grab repaint the whole background with the new tile.
    m_backgroundValid = false;
}

// Gives root window coordinates, not picture coordinates. On failure the argument stays untouched.
bool CScreenInfo::CursorPos(ScreenPoint& desktop) const
{
    if (!m_x)
        return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(m_x->dpy, DefaultRootWindow(m_x->dpy), &root, &child, &rootX, &rootY, &winX, &winY,
                       &mask))
        return false;
    desktop.Set(rootX, rootY);
    return true;
}

QRegion CScreenInfo::ShareRegion(int width, int height) const
{
    // Window shapes and share rectangles are on the desktop; the picture starts at the
    // monitor's top-left corner.
    QRegion region;
    // Processes and windows are looked up with separate filters and the results added, so an area
    // is shared if either one covers it. Callers must have checked m_x.
    if (!m_shareProcesses.empty()) {
        ShareWindowFilter f;
        f.captureMode = m_captureMode;
        f.processIds = m_shareProcesses;
        region += buildShareRegion(m_x->dpy, f);
    }
    for (const ScreenRect& r : m_shareRects)
        region += QRect(r.left, r.top, r.Width(), r.Height());
    if (!m_shareWindows.empty()) {
        ShareWindowFilter f;
        f.captureMode = m_captureMode;
        f.windows = m_shareWindows;
        region += buildShareRegion(m_x->dpy, f);
    }
    ScreenRect mon = m_monitor.MonitorRect();
    // With the monitor at x 1920, a window at desktop x 2000 lands at picture x 80.
    region.translate(-mon.left, -mon.top);
    // GrabRoot writes these rectangles into the buffer without checking bounds, so the clipping
    // here is what keeps it inside.
    return region & QRegion(0, 0, width, height);
}

QRegion CScreenInfo::SharedPart() const
{
    if (!m_x || !m_monitor.IsValid())
        return QRegion();
    const ScreenRect mon = m_monitor.MonitorRect();
    if (IsWholeScreen())
        return QRegion(mon.left, mon.top, mon.Width(), mon.Height());
    // ShareRegion answers in picture coordinates, so the result is moved back to the desktop: x 80
    // becomes 2000 again. The full monitor size is used here, without the limit of m_maxSize.
    return ShareRegion(mon.Width(), mon.Height()).translated(mon.left, mon.top);
}

// Reuses an existing shared-memory image without checking its size, so the caller has to call
// ReleaseImage when the size changes.
bool CScreenInfo::GrabRoot(int width, int height)
{
    XState& x = *m_x;
    Display* dpy = x.dpy;
    int screen = DefaultScreen(dpy);
    Window root = RootWindow(dpy, screen);
    ScreenRect mon = m_monitor.MonitorRect();
    // Cleared so that the test after the attach sees only errors raised from here on.
    platform::lastGrabError() = 0;
    m_view = nullptr;
    if (x.useShm && !x.image) {
        x.image = XShmCreateImage(dpy, DefaultVisual(dpy, screen), unsigned(DefaultDepth(dpy, screen)),
                                  ZPixmap, nullptr, &x.shmInfo, unsigned(width), unsigned(height));
        if (x.image) {
            // The size comes from bytes_per_line because rows may be padded beyond the pixel data.
            x.shmInfo.shmid = shmget(IPC_PRIVATE, size_t(x.image->bytes_per_line) * height, IPC_CREAT | 0600);
            if (x.shmInfo.shmid >= 0) {
                x.shmInfo.shmaddr = x.image->data = static_cast<char*>(shmat(x.shmInfo.shmid, nullptr, 0));
                // shmat reports failure as -1, not null; it is turned into null so that
                // releaseImage does not try to unmap it.
                if (x.shmInfo.shmaddr == reinterpret_cast<char*>(-1))
                    x.shmInfo.shmaddr = x.image->data = nullptr;
                x.shmInfo.readOnly = False;
                if (x.shmInfo.shmaddr && XShmAttach(dpy, &x.shmInfo)) {
                    // XShmAttach only queues the request. The sync brings back a refusal, for
                    // instance from a server on another machine, before the error is read.
                    XSync(dpy, False);
                    x.shmAttached = platform::lastGrabError() == 0;
                }
                // The segment goes away with its last user.
                shmctl(x.shmInfo.shmid, IPC_RMID, nullptr);
            }
            if (!x.shmAttached) {
                x.releaseImage();
                // Shared memory is not tried again on this connection; this grab and later ones
                // use XGetImage until SelectMonitor opens a new one.
                x.useShm = false;
            }
        } else {
            x.useShm = false;
        }
    }
    XImage* grabbed = nullptr;
    bool owned = false;
    if (x.useShm && x.image) {
        if (!XShmGetImage(dpy, root, x.image, mon.left, mon.top, AllPlanes))
            return false;
        grabbed = x.image;
    } else {
        grabbed =
            XGetImage(dpy, root, mon.left, mon.top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        XSync(dpy, False);
        if (!grabbed)
            return false;
        owned = true;
    }
    QRegion clip;
    bool whole = IsWholeScreen();
    // Hands out the shared-memory pixels without a copy. This needs 32-bit pixels and unpadded
    // rows, because the picture is addressed as width * 4 bytes per row, and an image that
    // outlives this call, which an owned one does not. The next grab overwrites these pixels.
    if (whole && m_inPlace && !owned && grabbed->bits_per_pixel == 32 &&
        grabbed->bytes_per_line == width * 4) {
        m_view = reinterpret_cast<uint8_t*>(grabbed->data);
        return true;
    }
    const size_t bytes = size_t(width) * height * 4;
    // A fresh buffer holds zeros and no background yet, so the record of what was painted starts
    // over with it.
    if (m_bits.size() != bytes) {
        m_bits.assign(bytes, 0);
        m_painted = QRegion();
        m_backgroundValid = false;
    }
    if (!whole) {
        clip = ShareRegion(width, height);
        // The parts outside the share keep the background painted at an earlier grab: it
        // is painted again where the share's region was before and is no longer, and
        // where a cursor was drawn.
        if (!m_backgroundValid) {
            PaintBackground(QRect(0, 0, width, height), width);
            m_backgroundValid = true;
        } else {
            // If the share moves from columns 0-99 to 50-149, only columns 0-49 are repainted; the
            // rest is overwritten by the copy below.
            for (const QRect& r : (m_painted - clip))
                PaintBackground(r, width);
        }
        m_painted = clip;
    } else {
        // A full picture covers the background, so the next partial grab has to paint all of it.
        m_backgroundValid = false;
    }
    auto copyRect = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uint8_t* dst = m_bits.data() + (size_t(y) * width + r.left()) * 4;
            if (grabbed->bits_per_pixel == 32) {
                memcpy(dst, grabbed->data + size_t(y) * grabbed->bytes_per_line + size_t(r.left()) * 4,
                       size_t(r.width()) * 4);
            } else {
                for (int px = r.left(); px <= r.right(); ++px, dst += 4) {
                    unsigned long v = XGetPixel(grabbed, px, y);
                    // Scales each channel to 8 bits by its mask. With a red mask of 0xF800 and a
                    // value of 0x7800 this is 15 * 255 / 31 = 123.
                    uint32_t c =
                        0xFF000000u |
                        uint32_t(v & grabbed->red_mask ? (v & grabbed->red_mask) * 255 / grabbed->red_mask
                                                       : 0)
                            << 16 |
                        uint32_t(v & grabbed->green_mask
                                     ? (v & grabbed->green_mask) * 255 / grabbed->green_mask
                                     : 0)
                            << 8 |
                        uint32_t(v & grabbed->blue_mask ? (v & grabbed->blue_mask) * 255 / grabbed->blue_mask
                                                        : 0);
                    memcpy(dst, &c, 4);
                }
            }
        }
    };
    if (whole) {
        copyRect(QRect(0, 0, width, height));
    } else {
        for (const QRect& r : clip)
            copyRect(r);
    }
    if (owned)
        XDestroyImage(grabbed);
    return true;
}

// The area must lie inside the buffer. The tile is anchored at the picture's corner rather than
// the area's, so strips painted at different times line up.
void CScreenInfo::PaintBackground(const QRect& area, int width)
{
    uint32_t* px = reinterpret_cast<uint32_t*>(m_bits.data());
    const int tileWidth = m_background.isNull() ? 0 : m_background.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        uint32_t* row = px + size_t(y) * width;
        if (!tileWidth) {
            // QRect::right() is the last column itself, so the end pointer needs the + 1.
            std::fill(row + area.left(), row + area.right() + 1, kBackgroundColor);
            continue;
        }
        const uint32_t* tile =
            reinterpret_cast<const uint32_t*>(m_background.constScanLine(y % m_background.height()));
        int x = area.left();
        int from = x % tileWidth;
        while (x <= area.right()) {
            // With a tile 100 wide and columns 250 to 420, the pieces are 50, 100 and 21 pixels;
            // only the first starts inside the tile, at column 50.
            const int n = std::min(tileWidth - from, area.right() + 1 - x);
            memcpy(row + x, tile + from, size_t(n) * 4);
            x += n;
            from = 0;
        }
    }
}

void CScreenInfo::DrawCursor()
{
    if (!m_x || !m_x->hasFixes || !GetScreenDIB())
        return;
    XFixesCursorImage* cursor = XFixesGetCursorImage(m_x->dpy);
    if (!cursor)
        return;
    ScreenRect mon = m_monitor.MonitorRect();
    // XFixes reports where the hot spot is, so the image starts xhot further left: x 2000, xhot 4
    // and a monitor at 1920 give 76. The result may be negative at an edge, hence the checks in
    // the loops.
    int left = cursor->x - cursor->xhot - mon.left, top = cursor->y - cursor->yhot - mon.top;
    int w = m_imageSize.x, h = m_imageSize.y;
    uint32_t* px = reinterpret_cast<uint32_t*>(GetScreenDIB());
    // Outside the share the next grab paints the background over the cursor again.
    if (!m_view)
        m_painted += QRect(left, top, cursor->width, cursor->height) & QRect(0, 0, w, h);
    for (int cy = 0; cy < cursor->height; ++cy) {
        int y = top + cy;
        if (y < 0 || y >= h)
            continue;
        for (int cx = 0; cx < cursor->width; ++cx) {
            int x = left + cx;
            if (x < 0 || x >= w)
                continue;
            // Premultiplied ARGB, one pixel per unsigned long.
            uint32_t s = uint32_t(cursor->pixels[size_t(cy) * cursor->width + cx]);
            uint32_t a = s >> 24;
            if (!a)
                continue;
            uint32_t& d = px[size_t(y) * w + x];
            uint32_t out = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                // The source is already multiplied by its alpha, so only the old pixel is scaled:
                // alpha 128, source 100 and old value 200 give 100 + 200 * 127 / 255 = 199.
                uint32_t c = sc + dc * (255 - a) / 255;
                out |= (c > 255 ? 255 : c) << shift;
            }
            d = out;
        }
    }
    XFree(cursor);
}

// Returns 0 on success, otherwise NoMonitor or NoImage.
int CScreenInfo::CatchScreenDIB()
{
    if (!m_x || !m_monitor.IsValid())
        return NoMonitor;
    ScreenRect mon = m_monitor.MonitorRect();
    // A smaller maximum cuts the picture at the right and bottom; nothing is scaled.
    int width = mon.Width() < m_maxSize.x ? mon.Width() : m_maxSize.x;
    int height = mon.Height() < m_maxSize.y ? mon.Height() : m_maxSize.y;
    if (width <= 0 || height <= 0)
        return NoImage;
    if (width != m_imageSize.x || height != m_imageSize.y) {
        // Has to come before the new size is stored, since ReleaseImage sets it to zero.
        ReleaseImage();
        m_imageSize.Set(width, height);
    }
    if (!GrabRoot(width, height)) {
        // A failed grab drops the earlier picture too, and the zero size makes the next call start
        // from scratch.
        ReleaseImage();
        return NoImage;
    }
    // Drawn after the copy, which would otherwise overwrite it.
    if (m_drawCursor)
        DrawCursor();
    return 0;
}
