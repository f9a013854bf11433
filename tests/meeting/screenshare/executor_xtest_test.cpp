// The executor on the test X server's real input: a window of the test's own gets the
// controller's click and Shift+'A' where the messages place them, and nothing once the
// share leaves it out.
#include "meeting/screenshare/ScreenCtrlMsg.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

// After the module's headers: Xlib's macros clash with names in them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

namespace {

constexpr short kController = 5;

bool nextEvent(Display* dpy, Window window, int type, XEvent& event, int limitMs = 20000)
{
    return waitUntil([&] { return XCheckTypedWindowEvent(dpy, window, type, &event) == True; }, limitMs);
}

} // namespace

TEST(ExecutorOnX, TheControllersClickAndKeysReachTheWindowInsideTheShareOnly)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    Display* dpy = display.get();
    ASSERT_NE(dpy, nullptr) << "needs the test X server";
    XSetWindowAttributes attr{};
    attr.override_redirect = True;
    attr.event_mask = ButtonPressMask | KeyPressMask;
    const Window window = XCreateWindow(dpy, DefaultRootWindow(dpy), 300, 200, 200, 100, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attr);
    XMapRaised(dpy, window);
    XSync(dpy, False);
    XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);

    ScreenCtrlPorts ports = ScreenCtrlPorts::system();
    ScreenShareLocCtrl executor(ports);
    const QRect monitor = ports.monitorRect(-1);
    ASSERT_FALSE(monitor.isEmpty());
    executor.start(-1);
    emit executor.s_SetController(kController);
    const QPoint inWindow = QPoint(350, 240) - monitor.topLeft();
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(1, 1, inWindow.x(), inWindow.y()));
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(2, 1, inWindow.x(), inWindow.y()));
    XEvent event{};
    ASSERT_TRUE(nextEvent(dpy, window, ButtonPress, event));
    EXPECT_EQ(event.xbutton.button, 1u);
    EXPECT_EQ(event.xbutton.x, 50);
    EXPECT_EQ(event.xbutton.y, 40);
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &wx, &wy, &mask);
    EXPECT_EQ(QPoint(x, y), QPoint(350, 240));

    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::key(false, 0xA0, false));
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::key(false, 'A', false));
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::key(true, 'A', false));
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::key(true, 0xA0, false));
    std::string typed;
    while (typed.empty() && nextEvent(dpy, window, KeyPress, event)) {
        char text[8] = {};
        KeySym sym = 0;
        if (XLookupString(&event.xkey, text, sizeof text - 1, &sym, nullptr) > 0)
            typed = text;
    }
    EXPECT_EQ(typed, "A");

    // The share now covers the top-left corner only: the window lies outside it.
    VScreenShare::SSCFG cfg;
    cfg.areaRects << QRect(monitor.topLeft(), QSize(100, 100));
    emit executor.s_SetShareCfg(cfg);
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(1, 3, inWindow.x(), inWindow.y()));
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::key(false, 'B', false));
    // A click inside the share comes after them: once it is there, the two were handled.
    emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(0, 0, 10, 10));
    ASSERT_TRUE(waitUntil([&] {
        XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &x, &y, &wx, &wy, &mask);
        return QPoint(x, y) == monitor.topLeft() + QPoint(10, 10);
    }));
    XSync(dpy, False);
    EXPECT_FALSE(XCheckTypedWindowEvent(dpy, window, ButtonPress, &event)) << "a click outside the share";
    EXPECT_FALSE(XCheckTypedWindowEvent(dpy, window, KeyPress, &event))
        << "keys while the focus lies outside";
    executor.stop();
    XDestroyWindow(dpy, window);
    XSync(dpy, False);
}
