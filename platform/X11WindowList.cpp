#include "platform/X11WindowList.h"
#include "platform/X11DisplaySetup.h"
#include "platform/X11ScreenGrab.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr unsigned long kMaxIconSide = 1024;
// No property we read is longer: 16 MB of 32-bit items.
constexpr long kMaxPropertyItems = 4L * 1024 * 1024;

struct XFreeDeleter {
    void operator()(void* p) const
    {
        if (p)
            XFree(p);
    }
};

// A property of 32-bit or 8-bit items; empty when missing or of another type.
struct Property {
    std::unique_ptr<unsigned char, XFreeDeleter> data;
    unsigned long count = 0;
    int format = 0;
    Atom type = 0;
};

Property readProperty(Display* dpy, Window w, Atom name, Atom wantedType, long maxItems = kMaxPropertyItems)
{
    Property p;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, name, 0, maxItems, False, wantedType, &p.type, &p.format, &p.count, &after,
                           &data) != Success) {
        p.count = 0;
        return p;
    }
    p.data.reset(data);
    if (!data || (wantedType != AnyPropertyType && p.type != wantedType))
        p.count = 0;
    return p;
}

const unsigned long* longs(const Property& p)
{
    return p.format == 32 ? reinterpret_cast<const unsigned long*>(p.data.get()) : nullptr;
}

Atom atom(Display* dpy, const char* name)
{
    return XInternAtom(dpy, name, False);
}

bool hasWindowManager(Display* dpy)
{
    const Property check =
        readProperty(dpy, DefaultRootWindow(dpy), atom(dpy, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 1);
    return check.count == 1 && longs(check) && longs(check)[0] != 0;
}

} // namespace

XWindowIcon pickNetWmIcon(const unsigned long* items, size_t count, int wanted)
{
    XWindowIcon best;
    size_t bestAt = 0;
    long bestDistance = -1;
    size_t at = 0;
    while (items && count - at >= 2) {
        const unsigned long w = items[at] & 0xffffffffUL, h = items[at + 1] & 0xffffffffUL;
        if (w == 0 || h == 0 || w > kMaxIconSide || h > kMaxIconSide)
            break;
        if (w * h > count - at - 2)
            break;
        const long distance = std::labs(long(w) - wanted);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best.width = int(w);
            best.height = int(h);
            bestAt = at + 2;
        }
        at += 2 + w * h;
    }
    if (bestDistance >= 0) {
        best.argb.resize(size_t(best.width) * size_t(best.height));
        for (size_t i = 0; i < best.argb.size(); ++i)
            best.argb[i] = uint32_t(items[bestAt + i] & 0xffffffffUL);
    }
    return best;
}

X11WindowList::X11WindowList()
{
    installGrabErrorHandler();
    const auto setup = lockDisplaySetup();
    m_dpy = XOpenDisplay(nullptr);
    if (m_dpy) {
        m_own = true;
        trackGrabDisplay(m_dpy, true);
    }
}

X11WindowList::X11WindowList(_XDisplay* display) : m_dpy(display) {}

X11WindowList::~X11WindowList()
{
    if (!m_own || !m_dpy)
        return;
    const auto setup = lockDisplaySetup();
    trackGrabDisplay(m_dpy, false);
    XCloseDisplay(m_dpy);
}

std::vector<XWindowId> X11WindowList::stackedWindows() const
{
    std::vector<XWindowId> out;
    if (!m_dpy)
        return out;
    const Window root = DefaultRootWindow(m_dpy);
    if (hasWindowManager(m_dpy)) {
        const Property list = readProperty(m_dpy, root, atom(m_dpy, "_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
        if (const unsigned long* ids = longs(list)) {
            out.assign(ids, ids + list.count);
            return out;
        }
    }
    Window rootBack = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(m_dpy, root, &rootBack, &parent, &children, &n))
        return out;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes attr;
        if (!XGetWindowAttributes(m_dpy, children[i], &attr) || attr.map_state != IsViewable ||
            attr.c_class == InputOnly)
            continue;
        char* name = nullptr;
        if (XFetchName(m_dpy, children[i], &name) && name) {
            out.push_back(children[i]);
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return out;
}

XWindowInfo X11WindowList::describe(XWindowId window) const
{
    XWindowInfo info;
    info.id = window;
    if (!m_dpy)
        return info;
    info.viewable = isViewable(window);
    info.pid = pidOf(window);

    const Property netName =
        readProperty(m_dpy, window, atom(m_dpy, "_NET_WM_NAME"), atom(m_dpy, "UTF8_STRING"));
    if (netName.count && netName.format == 8) {
        info.title =
            QString::fromUtf8(reinterpret_cast<const char*>(netName.data.get()), qsizetype(netName.count));
    } else {
        XTextProperty text{};
        if (XGetWMName(m_dpy, window, &text) && text.value) {
            char** list = nullptr;
            int n = 0;
            if (XmbTextPropertyToTextList(m_dpy, &text, &list, &n) >= Success && list && n > 0)
                info.title = QString::fromLocal8Bit(list[0]);
            else if (text.format == 8)
                info.title =
                    QString::fromLatin1(reinterpret_cast<const char*>(text.value), qsizetype(text.nitems));
            if (list)
                XFreeStringList(list);
            XFree(text.value);
        }
    }

    Window owner = 0;
    if (XGetTransientForHint(m_dpy, window, &owner) && owner != window)
        info.owner = owner;

    const Property types = readProperty(m_dpy, window, atom(m_dpy, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 64);
    if (const unsigned long* t = longs(types)) {
        const Atom normal = atom(m_dpy, "_NET_WM_WINDOW_TYPE_NORMAL");
        const Atom dialog = atom(m_dpy, "_NET_WM_WINDOW_TYPE_DIALOG");
        // The first type is the preferred one; later ones are fall-backs for older managers.
        if (types.count > 0 && t[0] != normal && t[0] != dialog)
            info.toolWindow = true;
    }
    const Property states = readProperty(m_dpy, window, atom(m_dpy, "_NET_WM_STATE"), XA_ATOM, 64);
    if (const unsigned long* s = longs(states)) {
        const Atom skip = atom(m_dpy, "_NET_WM_STATE_SKIP_TASKBAR");
        for (unsigned long i = 0; i < states.count; ++i)
            if (s[i] == skip)
                info.toolWindow = true;
    }
    return info;
}

std::vector<XWindowInfo> X11WindowList::pickableWindows() const
{
    std::vector<XWindowInfo> out;
    for (XWindowId w : stackedWindows()) {
        XWindowInfo info = describe(w);
        if (!info.viewable || info.toolWindow || info.owner != 0 || info.title.isEmpty() ||
            isShareFrame(m_dpy, w))
            continue;
        out.push_back(std::move(info));
    }
    return out;
}

bool X11WindowList::exists(XWindowId window) const
{
    XWindowAttributes attr;
    return m_dpy && window && XGetWindowAttributes(m_dpy, window, &attr);
}

bool X11WindowList::isViewable(XWindowId window) const
{
    XWindowAttributes attr;
    return m_dpy && window && XGetWindowAttributes(m_dpy, window, &attr) && attr.map_state == IsViewable;
}

int64_t X11WindowList::pidOf(XWindowId window) const
{
    if (!m_dpy)
        return -1;
    const Property pid = readProperty(m_dpy, window, atom(m_dpy, "_NET_WM_PID"), XA_CARDINAL, 1);
    const unsigned long* v = longs(pid);
    return v && pid.count == 1 ? int64_t(v[0] & 0xffffffffUL) : -1;
}

QRect X11WindowList::frameGeometry(XWindowId window) const
{
    XWindowAttributes attr;
    if (!m_dpy || !window || !XGetWindowAttributes(m_dpy, window, &attr))
        return QRect();
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_dpy, window, DefaultRootWindow(m_dpy), 0, 0, &x, &y, &child))
        return QRect();
    QRect r(x - attr.border_width, y - attr.border_width, attr.width + 2 * attr.border_width,
            attr.height + 2 * attr.border_width);
    const Property extents = readProperty(m_dpy, window, atom(m_dpy, "_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    if (const unsigned long* e = longs(extents)) {
        if (extents.count == 4) {
            // left, right, top, bottom; a manager's nonsense is bounded to a sane frame.
            auto side = [](unsigned long v) { return int(v > 256 ? 256 : v); };
            r.adjust(-side(e[0]), -side(e[2]), side(e[1]), side(e[3]));
        }
    }
    return r;
}

XWindowIcon X11WindowList::icon(XWindowId window, int wanted) const
{
    if (!m_dpy)
        return XWindowIcon();
    const Property p = readProperty(m_dpy, window, atom(m_dpy, "_NET_WM_ICON"), XA_CARDINAL);
    return pickNetWmIcon(longs(p), p.count, wanted);
}

void X11WindowList::activate(XWindowId window) const
{
    if (!m_dpy || !window)
        return;
    const Window root = DefaultRootWindow(m_dpy);
    if (hasWindowManager(m_dpy)) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = atom(m_dpy, "_NET_ACTIVE_WINDOW");
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = 2; // from a pager: the manager obeys
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    } else {
        XRaiseWindow(m_dpy, window);
        if (isViewable(window))
            XSetInputFocus(m_dpy, window, RevertToParent, CurrentTime);
    }
    XFlush(m_dpy);
}

void X11WindowList::stackBelow(XWindowId window, XWindowId sibling) const
{
    if (!m_dpy || !window || !sibling)
        return;
    XWindowChanges changes{};
    changes.sibling = sibling;
    changes.stack_mode = Below;
    // Through the manager when one runs (the sibling is then its client, not a child of
    // the root), else straight.
    XReconfigureWMWindow(m_dpy, window, DefaultScreen(m_dpy), CWSibling | CWStackMode, &changes);
    XFlush(m_dpy);
}

void X11WindowList::markShareFrame(XWindowId window) const
{
    if (!m_dpy || !window)
        return;
    const unsigned long one = 1;
    XChangeProperty(m_dpy, window, atom(m_dpy, "_ZT_SHARE_FRAME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&one), 1);
    // The capture asks on a connection of its own and must see the mark at once: a flush
    // only sends it, the round trip has the server apply it before this returns.
    XSync(m_dpy, False);
}

bool X11WindowList::isShareFrame(_XDisplay* display, XWindowId window)
{
    if (!display || !window)
        return false;
    // Without the atom no window carries the mark.
    const Atom mark = XInternAtom(display, "_ZT_SHARE_FRAME", True);
    return mark != None && readProperty(display, window, mark, XA_CARDINAL, 1).count == 1;
}

void X11WindowList::flush() const
{
    if (m_dpy)
        XFlush(m_dpy);
}

} // namespace platform
