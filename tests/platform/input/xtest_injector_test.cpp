// XTest input under the test X server: the pointer lands where asked, and a window of
// the test's own gets the click and Shift+'A'.
#include "platform/input/InputInjector.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// Reads the window's events until one of the type arrives or the limit passes.
bool nextEvent(Display* dpy, Window window, int type, XEvent& event, int limitMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (XCheckTypedWindowEvent(dpy, window, type, &event))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

} // namespace

TEST(XTestInjector, PointerButtonsAndKeysReachAWindowOfTheDisplay)
{
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr) << "needs the test X server";
    XSetWindowAttributes attr{};
    attr.override_redirect = True;
    attr.event_mask = ButtonPressMask | KeyPressMask;
    const Window window = XCreateWindow(dpy, DefaultRootWindow(dpy), 100, 80, 200, 100, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attr);
    XMapRaised(dpy, window);
    XSync(dpy, False);
    XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);

    std::unique_ptr<InputInjector> injector = makeXTestInjector();
    ASSERT_TRUE(injector->open());
    ASSERT_TRUE(injector->moveTo(150, 120));
    int x = 0, y = 0;
    ASSERT_TRUE(injector->pointer(x, y));
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 120);

    QRect focus;
    ASSERT_TRUE(injector->focusRect(focus));
    EXPECT_EQ(focus, QRect(100, 80, 200, 100));
    QRect rect;
    EXPECT_FALSE(injector->windowRect(0x7FFFFFF, rect)) << "an unknown window is an error, not an exit";

    ASSERT_TRUE(injector->button(InputInjector::Left, true));
    ASSERT_TRUE(injector->button(InputInjector::Left, false));
    XEvent event{};
    ASSERT_TRUE(nextEvent(dpy, window, ButtonPress, event));
    EXPECT_EQ(event.xbutton.button, 1u);
    EXPECT_EQ(event.xbutton.x, 50);
    EXPECT_EQ(event.xbutton.y, 40);

    ASSERT_TRUE(injector->key(XK_Shift_L, true));
    ASSERT_TRUE(injector->key(XK_a, true));
    ASSERT_TRUE(injector->key(XK_a, false));
    ASSERT_TRUE(injector->key(XK_Shift_L, false));
    std::string typed;
    while (typed.empty() && nextEvent(dpy, window, KeyPress, event)) {
        char text[8] = {};
        KeySym sym = 0;
        if (XLookupString(&event.xkey, text, sizeof text - 1, &sym, nullptr) > 0)
            typed = text;
    }
    EXPECT_EQ(typed, "A");

    XDestroyWindow(dpy, window);
    XCloseDisplay(dpy);
}
