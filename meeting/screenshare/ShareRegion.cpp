#include "meeting/screenshare/ShareRegion.h"

#include "platform/X11WindowList.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

// The top-level window itself or, under a window manager's frame, its client windows.
std::vector<Window> clientsOf(Display* dpy, Window top)
{
    std::vector<Window> out{top};
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(dpy, top, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i)
            out.push_back(children[i]);
        if (children)
            XFree(children);
    }
    return out;
}

bool chosen(Display* dpy, Window top, const ShareWindowFilter& filter)
{
    const platform::X11WindowList windows(dpy);
    for (Window w : clientsOf(dpy, top)) {
        if (!filter.processIds.empty() && filter.processIds.count(windows.pidOf(w)))
            return true;
        // A dialog belongs to the window it is transient for, as far up as the chain goes.
        Window cur = w;
        for (int depth = 0; cur && depth < 16; ++depth) {
            if (filter.windows.count(cur))
                return true;
            Window owner = 0;
            if (!XGetTransientForHint(dpy, cur, &owner) || owner == cur)
                break;
            cur = owner;
        }
    }
    return false;
}

// A share frame of ours: neither part of the picture nor covering any of it.
bool isFrame(Display* dpy, Window top)
{
    for (Window w : clientsOf(dpy, top))
        if (platform::X11WindowList::isShareFrame(dpy, w))
            return true;
    return false;
}

} // namespace

QRegion buildShareRegion(_XDisplay* display, const ShareWindowFilter& filter)
{
    QRegion region;
    if (!display)
        return region;
    Display* dpy = display;
    Window root = DefaultRootWindow(dpy), parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n))
        return region;
    for (unsigned i = 0; i < n; ++i) { // bottom to top
        XWindowAttributes attr;
        if (!XGetWindowAttributes(dpy, children[i], &attr) || attr.map_state != IsViewable ||
            attr.c_class == InputOnly || isFrame(dpy, children[i]))
            continue;
        QRegion shape(attr.x, attr.y, attr.width + 2 * attr.border_width,
                      attr.height + 2 * attr.border_width);
        if (chosen(dpy, children[i], filter))
            region += shape;
        else
            region -= shape;
    }
    if (children)
        XFree(children);
    return region;
}
