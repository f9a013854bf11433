// The executor on the test X server's real input: a window of the test's own gets the
// controller's click and Shift+'A' where the messages place them, and nothing once the
// share leaves it out; in a program share, clicks reach the program's windows where the
// capture shows them and never another program's window lying over them.
#include "meeting/screenshare/ScreenCtrlMsg.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

// After the module's headers: Xlib's macros clash with names in them.
#include <X11/Xatom.h>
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

// A top-level window that takes button presses, of the given program as _NET_WM_PID says.
Window programWindow(Display* dpy, long pid, const QRect& rect)
{
    XSetWindowAttributes attr{};
    attr.override_redirect = True;
    attr.event_mask = ButtonPressMask;
    const Window window = XCreateWindow(dpy, DefaultRootWindow(dpy), rect.x(), rect.y(),
                                        unsigned(rect.width()), unsigned(rect.height()), 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attr);
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XMapRaised(dpy, window);
    XSync(dpy, False);
    return window;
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

TEST(ExecutorOnX, AProgramShareTakesClicksOnAllTheProgramsWindowsButNotOnAnotherProgramOverThem)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    Display* dpy = display.get();
    ASSERT_NE(dpy, nullptr) << "needs the test X server";
    constexpr long kShared = 424201, kOther = 424202;
    const Window mainWindow = programWindow(dpy, kShared, QRect(300, 200, 300, 200));
    const Window dialog = programWindow(dpy, kShared, QRect(700, 200, 100, 100));
    const Window cover = programWindow(dpy, kOther, QRect(450, 200, 150, 200));

    ScreenCtrlPorts ports = ScreenCtrlPorts::system();
    ScreenShareLocCtrl executor(ports);
    const QRect monitor = ports.monitorRect(-1);
    ASSERT_FALSE(monitor.isEmpty());
    executor.start(-1);
    VScreenShare::SSCFG cfg;
    cfg.shareProcesses[kShared] = VScreenShare::WindowHandle(mainWindow);
    emit executor.s_SetShareCfg(cfg);
    emit executor.s_SetController(kController);
    auto click = [&](const QPoint& at) {
        const QPoint sent = at - monitor.topLeft();
        emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(1, 1, sent.x(), sent.y()));
        emit executor.s_HandCtlMsg(kController, ScreenCtrlMsg::mouse(2, 1, sent.x(), sent.y()));
    };
    XEvent event{};
    click(QPoint(500, 250)); // on the other program's window
    click(QPoint(750, 250)); // on the program's dialog, outside its main window
    ASSERT_TRUE(nextEvent(dpy, dialog, ButtonPress, event));
    EXPECT_EQ(QPoint(event.xbutton.x, event.xbutton.y), QPoint(50, 50));
    XSync(dpy, False);
    EXPECT_FALSE(XCheckTypedWindowEvent(dpy, cover, ButtonPress, &event)) << "a click on another program";
    EXPECT_FALSE(XCheckTypedWindowEvent(dpy, mainWindow, ButtonPress, &event));

    // Once the other program's window has gone, the main window is shared there.
    XUnmapWindow(dpy, cover);
    XSync(dpy, False);
    click(QPoint(500, 250));
    ASSERT_TRUE(nextEvent(dpy, mainWindow, ButtonPress, event));
    EXPECT_EQ(QPoint(event.xbutton.x, event.xbutton.y), QPoint(200, 50));
    executor.stop();
    for (Window w : {cover, dialog, mainWindow})
        XDestroyWindow(dpy, w);
    XSync(dpy, False);
}
