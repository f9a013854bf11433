// The top-level windows of the X display as a program picker and a shared-program watch
// see them. The stacking order is the window manager's client list
// (_NET_CLIENT_LIST_STACKING) or, without one, the root's viewable children that carry a
// WM_NAME. Titles come from _NET_WM_NAME (UTF-8), else WM_NAME; icons from _NET_WM_ICON,
// whose bytes are other programs' and are checked before use. The connection is our own
// (errors of vanished windows are swallowed, see trackGrabDisplay), for the GUI thread.
#pragma once

#include <QRect>
#include <QString>

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

struct _XDisplay;

namespace platform {

using XWindowId = unsigned long;

struct XWindowInfo {
    XWindowId id = 0;
    int64_t pid = -1; // _NET_WM_PID; -1 when the window does not say
    QString title;
    // A type other than normal or dialog (a menu, a dock, a splash...) or skip-taskbar.
    bool toolWindow = false;
    XWindowId owner = 0; // WM_TRANSIENT_FOR
    bool viewable = false;
};

struct XWindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // width x height, non-premultiplied ARGB, row by row
    bool isNull() const { return argb.empty(); }
};

// The icon closest in size to `wanted` among the entries of a _NET_WM_ICON property:
// items are 32-bit values (whatever the width of the type that carries them): width,
// height, then width x height pixels, repeated. An entry with a side of 0 or above 1024,
// or one that runs past the items, ends the walk; what came before it still counts.
XWindowIcon pickNetWmIcon(const unsigned long* items, size_t count, int wanted);

class X11WindowList {
  public:
    // Opens a connection to DISPLAY; isOpen() says whether it worked.
    X11WindowList();
    // Uses a connection of the caller's, which stays theirs.
    explicit X11WindowList(_XDisplay* display);
    ~X11WindowList();
    X11WindowList(const X11WindowList&) = delete;
    X11WindowList& operator=(const X11WindowList&) = delete;

    bool isOpen() const { return m_dpy != nullptr; }
    _XDisplay* display() const { return m_dpy; }

    // Bottom of the stacking order first.
    std::vector<XWindowId> stackedWindows() const;
    XWindowInfo describe(XWindowId window) const;
    // What a program picker lists, bottom first: viewable, titled, neither a tool window
    // nor owned by another window.
    std::vector<XWindowInfo> pickableWindows() const;
    bool exists(XWindowId window) const;
    bool isViewable(XWindowId window) const;
    int64_t pidOf(XWindowId window) const;
    // The window's outer rectangle on the screen: its own in root coordinates, grown by
    // the window manager's frame (_NET_FRAME_EXTENTS) when it has one. Empty when gone.
    QRect frameGeometry(XWindowId window) const;
    XWindowIcon icon(XWindowId window, int wanted) const;
    // Raises the window and gives it the focus through the window manager
    // (_NET_ACTIVE_WINDOW), or by itself without one.
    void activate(XWindowId window) const;
    // Puts `window` (one of ours) just below `sibling` in the stacking order.
    void stackBelow(XWindowId window, XWindowId sibling) const;
    // Marks one of our windows as a share frame: the capture side leaves marked windows
    // out of every shared picture. The mark is in place, for every connection, on return.
    void markShareFrame(XWindowId window) const;
    static bool isShareFrame(_XDisplay* display, XWindowId window);
    void flush() const;

  private:
    _XDisplay* m_dpy = nullptr;
    bool m_own = false;
};

} // namespace platform
