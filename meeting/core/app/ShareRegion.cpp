/*
 * Builds the screen area to share by walking the desktop's windows from bottom to top, adding the
 * areas of shared windows and cutting out those of the others. The free functions work on any
 * ShareWindowSource; the X11 one owns its display connection. Data runs from visibleTopWindows()
 * through classifyShareWindows(), which marks each window 1, -1 or 0, to buildShareRegion(), which
 * applies the marks in list order. That order carries the stacking, so nothing in between may sort
 * or regroup the list.
 */
#include "meeting/core/app/ShareRegion.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace {

// Reads a window property of 32-bit items; empty when absent.
QList<unsigned long> readCardinals(Display* display, Window window, const char* name, Atom type)
{
    QList<unsigned long> out;
    const Atom property = XInternAtom(display, name, True);
    if (property == None)
        return out;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Xlib hands over items of format 32 as an array of long, 8 bytes each on 64-bit Linux, hence
    // the cast to unsigned long. A property of another type gives a count of 0 and so an empty
    // list.
    if (XGetWindowProperty(display, window, property, 0, 65536, False, type, &actualType, &format, &count,
                           &after, &data) == Success &&
        data && format == 32) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i)
            out.append(items[i]);
    }
    if (data)
        XFree(data);
    return out;
}

int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A window may go away while it is read; that only drops it from the region. The
// handler is the process's, so it is put back after each read.
class XErrorGuard {
  public:
    explicit XErrorGuard(Display* display) : m_display(display), m_old(XSetErrorHandler(&ignoreXErrors)) {}
    ~XErrorGuard()
    {
        // Waits until the server has handled everything sent so far, so late errors still reach
        // the ignoring handler. Were the old handler restored first, it would get them, and Xlib's
        // default one ends the process.
        XSync(m_display, False);
        XSetErrorHandler(m_old);
    }
    XErrorGuard(const XErrorGuard&) = delete;
    XErrorGuard& operator=(const XErrorGuard&) = delete;

  private:
    Display* m_display;
    XErrorHandler m_old;
};

class X11WindowSource : public ShareWindowSource {
  public:
    explicit X11WindowSource(Display* display) : m_display(display) {}
    ~X11WindowSource() override { XCloseDisplay(m_display); }

    QList<ShareWindow> visibleTopWindows() override
    {
        XErrorGuard guard(m_display);
        const Window root = DefaultRootWindow(m_display);
        // The window manager's list runs bottom to top; without one the root's
        // children do, in stacking order.
        QList<unsigned long> windows = readCardinals(m_display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        if (windows.isEmpty()) {
            Window rootReturn = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            if (XQueryTree(m_display, root, &rootReturn, &parent, &children, &count)) {
                for (unsigned i = 0; i < count; ++i)
                    windows.append(children[i]);
                if (children)
                    XFree(children);
            }
        }
        QList<ShareWindow> visible;
        for (unsigned long w : windows) {
            XWindowAttributes attributes{};
            // Leaves out windows that are unmapped or have an unmapped ancestor, and those that
            // vanished since the list was read.
            if (XGetWindowAttributes(m_display, w, &attributes) && attributes.map_state == IsViewable)
                visible.append(w);
        }
        return visible;
    }

    int64_t processOf(ShareWindow window) override
    {
        XErrorGuard guard(m_display);
        const QList<unsigned long> pid = readCardinals(m_display, window, "_NET_WM_PID", XA_CARDINAL);
        return pid.isEmpty() ? -1 : static_cast<int64_t>(pid.first());
    }

    ShareWindow parentOf(ShareWindow window) override
    {
        XErrorGuard guard(m_display);
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, window, &rootReturn, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        // The root counts as the top, so a walk up the chain ends with 0 before it reaches the
        // root window.
        return parent == rootReturn ? 0 : parent;
    }

    QRegion areaOf(ShareWindow window) override
    {
        XErrorGuard guard(m_display);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return QRegion();
        // The position in the attributes is relative to the parent, which may be a window
        // manager's frame, so the window's origin is translated to the root instead.
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return QRegion(x, y, attributes.width, attributes.height);
    }

  private:
    Display* m_display;
};

} // namespace

// The caller owns the result; deleting it closes the connection.
ShareWindowSource* ShareWindowSource::x11()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    return new X11WindowSource(display);
}

QList<ShareWindow> enumVisibleTopWindows(ShareWindowSource& source)
{
    return source.visibleTopWindows();
}

bool isWindowUnder(ShareWindowSource& source, ShareWindow window, const QSet<ShareWindow>& windows)
{
    // The parent chain of a real window is short; the limit only guards a broken source.
    for (int depth = 0; window != 0 && depth < 64; ++depth) {
        // The window itself is tested before its ancestors, so a listed window counts as under
        // itself.
        if (windows.contains(window))
            return true;
        window = source.parentOf(window);
    }
    return false;
}

bool isWindowOfProcesses(ShareWindowSource& source, ShareWindow window, const QSet<int64_t>& processIds)
{
    const int64_t pid = source.processOf(window);
    return pid >= 0 && processIds.contains(pid);
}

// Mode 0 ignores layered windows, shared or not. Mode 1 ignores the shared layered ones but lets
// the others cut. In mode 2 layered windows count like ordinary ones.
int classifyShareWindow(ShareWindowSource& source, const ShareWindowFilter& filter, ShareWindow window)
{
    const bool layered = source.isLayered(window);
    // An empty filter set skips its test and the source queries that go with it; with both sets
    // empty no window is shared.
    const bool shared =
        (!filter.processIds.isEmpty() && isWindowOfProcesses(source, window, filter.processIds)) ||
        (!filter.windows.isEmpty() && isWindowUnder(source, window, filter.windows));
    if (!shared)
        return layered && filter.mode == 0 ? 0 : -1;
    return layered && (filter.mode == 0 || filter.mode == 1) ? 0 : 1;
}

void classifyShareWindows(ShareWindowSource& source, const QList<ShareWindow>& windows,
                          const ShareWindowFilter& filter, QList<ShareRegionEntry>& entries)
{
    for (ShareWindow w : windows)
        entries.append({w, classifyShareWindow(source, filter, w)});
}

QRegion buildShareRegion(ShareWindowSource& source, const ShareWindowFilter& filter)
{
    QList<ShareRegionEntry> entries;
    classifyShareWindows(source, enumVisibleTopWindows(source), filter, entries);
    // For example, a shared window from x 0 to 100 with an unshared one of the same height above
    // it from 50 to 150 leaves 0 to 50. Were the unshared one below, it would cut from a still
    // empty region and the whole 0 to 100 would stay.
    QRegion region;
    for (const ShareRegionEntry& entry : entries) {
        if (entry.classification == 1)
            region += source.areaOf(entry.window);
        else if (entry.classification == -1)
            region -= source.areaOf(entry.window);
    }
    return region;
}

QRegion buildShareRegion(const ShareWindowFilter& filter)
{
    std::unique_ptr<ShareWindowSource> source(ShareWindowSource::x11());
    return source ? buildShareRegion(*source, filter) : QRegion();
}
