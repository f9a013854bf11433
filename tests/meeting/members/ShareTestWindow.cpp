#include "ShareTestWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct ShareTestWindow::X {
    Display* display = nullptr;
    Window window = 0;
    ~X()
    {
        if (!display)
            return;
        if (window)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
};

ShareTestWindow::ShareTestWindow() = default;
ShareTestWindow::~ShareTestWindow() = default;

bool ShareTestWindow::open(const QColor& colour)
{
    auto x = std::make_unique<X>();
    x->display = XOpenDisplay(nullptr);
    if (!x->display)
        return false;
    Display* dpy = x->display;
    const int screen = DefaultScreen(dpy);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = (unsigned long)(colour.red() << 16 | colour.green() << 8 | colour.blue());
    attrs.event_mask = ButtonPressMask;
    x->window = XCreateWindow(dpy, RootWindow(dpy, screen), 0, 0, unsigned(DisplayWidth(dpy, screen)),
                              unsigned(DisplayHeight(dpy, screen)), 0, CopyFromParent, InputOutput,
                              CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &attrs);
    XStoreName(dpy, x->window, "zt-share-test-window");
    XMapRaised(dpy, x->window);
    XSync(dpy, False);
    m_x = std::move(x);
    return true;
}

const QList<ShareTestWindow::Press>& ShareTestWindow::presses()
{
    if (!m_x)
        return m_presses;
    while (XPending(m_x->display)) {
        XEvent e;
        XNextEvent(m_x->display, &e);
        if (e.type == ButtonPress)
            m_presses.append(Press{QPoint(e.xbutton.x_root, e.xbutton.y_root), int(e.xbutton.button)});
    }
    return m_presses;
}

bool ShareTestWindow::keyDown(const QString& keysymName)
{
    if (!m_x)
        return false;
    const KeySym sym = XStringToKeysym(keysymName.toLatin1().constData());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_x->display, sym);
    if (code == 0)
        return false;
    char keys[32] = {};
    XQueryKeymap(m_x->display, keys);
    return (keys[code / 8] >> (code % 8)) & 1;
}
