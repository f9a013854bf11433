// The root window's background, for sessions whose desktop is the root window itself
// (a plain window manager; xsetroot, feh, hsetroot and the like paint it). A wallpaper
// setter announces its pixmap in _XROOTPMAP_ID (or ESETROOT_PMAP_ID): that pixmap comes
// back after the share. Without one the root shows a colour of its own (xsetroot
// -solid), which is read and comes back; a pattern without an announced pixmap comes back
// as the colour of its corner pixel.
#include "platform/X11DisplaySetup.h"
#include "platform/X11ScreenGrab.h"
#include "platform/desktop/DesktopBackends.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace platform::desktop {

namespace {

struct DisplayCloser {
    void operator()(Display* dpy) const
    {
        const auto setup = lockDisplaySetup();
        trackGrabDisplay(dpy, false);
        XCloseDisplay(dpy);
    }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr openDisplay()
{
    installGrabErrorHandler();
    const auto setup = lockDisplaySetup();
    Display* dpy = XOpenDisplay(nullptr);
    if (dpy)
        trackGrabDisplay(dpy, true);
    return DisplayPtr(dpy);
}

// The wallpaper pixmap a setter announced on the root; 0 when none.
unsigned long announcedPixmap(Display* dpy)
{
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        const Atom property = XInternAtom(dpy, name, True);
        if (property == None)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), property, 0, 1, False, XA_PIXMAP, &type, &format,
                               &count, &after, &data) != Success)
            continue;
        unsigned long pixmap = 0;
        if (data && type == XA_PIXMAP && format == 32 && count == 1)
            pixmap = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
        if (pixmap)
            return pixmap;
    }
    return 0;
}

bool pixmapExists(Display* dpy, unsigned long pixmap)
{
    Window root = None;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    lastGrabError() = 0;
    const Status ok = XGetGeometry(dpy, pixmap, &root, &x, &y, &w, &h, &border, &depth);
    XSync(dpy, False);
    return ok && lastGrabError() == 0;
}

// The colour (0xRRGGBB) the root's background shows at its top left corner: a window of
// one pixel there, on top of every other for a moment, takes its background from the root
// (ParentRelative), so windows that cover the root do not matter.
bool rootColour(Display* dpy, unsigned* rgb)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixmap = ParentRelative;
    lastGrabError() = 0;
    const Window probe =
        XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixmap, &attributes);
    XMapRaised(dpy, probe);
    XSync(dpy, False);
    XImage* image = lastGrabError() == 0 ? XGetImage(dpy, probe, 0, 0, 1, 1, AllPlanes, ZPixmap) : nullptr;
    XDestroyWindow(dpy, probe);
    XSync(dpy, False);
    if (!image)
        return false;
    XColor colour{};
    colour.pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XQueryColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &colour);
    *rgb = unsigned(colour.red >> 8) << 16 | unsigned(colour.green >> 8) << 8 | unsigned(colour.blue >> 8);
    return true;
}

unsigned long pixelOf(Display* dpy, unsigned rgb)
{
    XColor colour{};
    colour.red = (rgb >> 16 & 0xFF) * 0x101;
    colour.green = (rgb >> 8 & 0xFF) * 0x101;
    colour.blue = (rgb & 0xFF) * 0x101;
    colour.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(dpy, DefaultColormap(dpy, DefaultScreen(dpy)), &colour))
        return colour.pixel;
    return BlackPixel(dpy, DefaultScreen(dpy));
}

QByteArray pixelText(unsigned rgb)
{
    return "pixel:" + QByteArray::number(rgb, 16).rightJustified(6, '0');
}

QByteArray pixmapText(unsigned long pixmap)
{
    return "0x" + QByteArray::number(qulonglong(pixmap), 16);
}

} // namespace

bool readRootWindow(SavedState& state, QString* why)
{
    DisplayPtr dpy = openDisplay();
    if (!dpy) {
        if (why)
            *why = QStringLiteral("no X display");
        return false;
    }
    const unsigned long pixmap = announcedPixmap(dpy.get());
    QByteArray before = "default";
    unsigned rgb = 0;
    if (pixmap && pixmapExists(dpy.get(), pixmap))
        before = "pixmap:" + pixmapText(pixmap);
    else if (rootColour(dpy.get(), &rgb))
        before = pixelText(rgb);
    state.where = pixmapText(pixmap);
    state.changes = {{"background", before, pixelText(kPlainDesktopRgb)}};
    return true;
}

bool applyRootWindow(const SavedState& state, bool restore)
{
    DisplayPtr dpy = openDisplay();
    if (!dpy || state.changes.size() != 1)
        return false;
    Display* d = dpy.get();
    const Window root = DefaultRootWindow(d);
    // A wallpaper set since the clear has painted the root already: it stays.
    if (restore && pixmapText(announcedPixmap(d)) != state.where)
        return true;
    const QByteArray& value = restore ? state.changes[0].before : state.changes[0].cleared;
    lastGrabError() = 0;
    bool ok = true;
    if (value.startsWith("pixmap:")) {
        bool number = false;
        const unsigned long pixmap = value.mid(7).toULong(&number, 0);
        if (number && pixmapExists(d, pixmap))
            XSetWindowBackgroundPixmap(d, root, pixmap);
        else
            XSetWindowBackgroundPixmap(d, root, None);
    } else if (value.startsWith("pixel:")) {
        const unsigned rgb = value.mid(6).toUInt(&ok, 16);
        if (ok)
            XSetWindowBackground(d, root, pixelOf(d, rgb));
    } else {
        // The server's own background.
        XSetWindowBackgroundPixmap(d, root, None);
    }
    XClearWindow(d, root);
    XSync(d, False);
    return ok && lastGrabError() == 0;
}

} // namespace platform::desktop
