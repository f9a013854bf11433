/*
 * Asks the X server to raise the desktop's dock windows. It walks the client list on the root
 * window, reads each window's type property and raises those marked as docks; the result is true
 * when at least one was found.
 */
#include "meeting/widgets/DockWindows.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace {

// Xlib allocates property data, so it must go back through XFree, not delete.
struct XFreeDeleter {
    void operator()(unsigned char* p) const
    {
        if (p)
            XFree(p);
    }
};
using XData = std::unique_ptr<unsigned char, XFreeDeleter>;

// The values of a 32-bit-format property; empty when absent.
XData readProperty(Display* dpy, Window w, Atom property, Atom type, unsigned long& count)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    count = 0;
    // Reads at most 4096 32-bit units. Xlib delivers 32-bit-format items as an array of long, 8
    // bytes each on 64-bit Linux, which is why callers cast to unsigned long.
    if (XGetWindowProperty(dpy, w, property, 0, 4096, False, type, &actualType, &actualFormat, &count, &after,
                           &data) != Success ||
        actualFormat != 32) {
        if (data)
            XFree(data);
        count = 0;
        return XData();
    }
    return XData(data);
}

} // namespace

bool raiseDockWindows()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* dpy = x11 ? x11->display() : nullptr;
    if (!dpy)
        return false;
    // True means the atom is not created when missing; None then shows that nobody on this display
    // has used the name.
    const Atom clientList = XInternAtom(dpy, "_NET_CLIENT_LIST", True);
    const Atom windowType = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", True);
    const Atom dockType = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DOCK", True);
    if (clientList == None || windowType == None || dockType == None)
        return false;
    unsigned long count = 0;
    XData clients = readProperty(dpy, DefaultRootWindow(dpy), clientList, XA_WINDOW, count);
    const auto* windows = reinterpret_cast<const unsigned long*>(clients.get());
    bool raised = false;
    for (unsigned long i = 0; windows && i < count; ++i) {
        unsigned long typeCount = 0;
        XData types = readProperty(dpy, windows[i], windowType, XA_ATOM, typeCount);
        const auto* atoms = reinterpret_cast<const unsigned long*>(types.get());
        // A window may list several types, so one match is enough.
        for (unsigned long t = 0; atoms && t < typeCount; ++t) {
            if (atoms[t] == dockType) {
                XRaiseWindow(dpy, windows[i]);
                raised = true;
                break;
            }
        }
    }
    // Requests are buffered; the flush sends them without waiting for the next event loop pass.
    XFlush(dpy);
    return raised;
}
