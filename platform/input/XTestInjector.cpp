// XTest input over a display connection of the injector's own. Xlib's default error
// handler ends the process; errors on our connections are only counted, those of other
// connections go to the handler that was there before.
#include "platform/X11DisplaySetup.h"
#include "platform/input/InputInjector.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <map>
#include <mutex>
#include <set>

namespace {

std::mutex g_mutex;
std::set<Display*> g_displays;
XErrorHandler g_previous = nullptr;
thread_local int t_errors = 0;

int injectorErrorHandler(Display* dpy, XErrorEvent* ev)
{
    bool ours;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ours = g_displays.count(dpy) != 0;
    }
    if (ours) {
        ++t_errors;
        return 0;
    }
    return g_previous ? g_previous(dpy, ev) : 0;
}

class XTestInjector : public InputInjector {
  public:
    ~XTestInjector() override
    {
        if (!m_dpy)
            return;
        restoreSpareKeys();
        const auto setup = platform::lockDisplaySetup();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_displays.erase(m_dpy);
        }
        XCloseDisplay(m_dpy);
    }

    bool open() override
    {
        static std::once_flag once;
        std::call_once(once, [] { g_previous = XSetErrorHandler(injectorErrorHandler); });
        const auto setup = platform::lockDisplaySetup();
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy)
            return false;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_displays.insert(m_dpy);
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_dpy, &event, &error, &major, &minor))
            return false;
        m_root = DefaultRootWindow(m_dpy);
        return true;
    }

    bool pointer(int& x, int& y) override
    {
        if (!m_dpy)
            return false;
        Window root = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned mask = 0;
        if (!XQueryPointer(m_dpy, m_root, &root, &child, &x, &y, &wx, &wy, &mask))
            return false;
        return true;
    }

    bool moveTo(int x, int y) override
    {
        return m_dpy && sync(XTestFakeMotionEvent(m_dpy, -1, x, y, CurrentTime));
    }

    bool button(int button, bool press) override
    {
        return m_dpy &&
               sync(XTestFakeButtonEvent(m_dpy, unsigned(button), press ? True : False, CurrentTime));
    }

    bool key(unsigned long keysym, bool press) override
    {
        if (!m_dpy)
            return false;
        KeyCode code = XKeysymToKeycode(m_dpy, keysym);
        if (code == 0)
            code = spareKeyFor(keysym);
        if (code == 0)
            return false;
        return sync(XTestFakeKeyEvent(m_dpy, code, press ? True : False, CurrentTime));
    }

    bool focusRect(QRect& rect) override
    {
        if (!m_dpy)
            return false;
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_dpy, &focus, &revert);
        if (focus == None)
            return false;
        if (focus == PointerRoot || focus == m_root) {
            // Keys go to the window under the pointer.
            Window root = 0, child = 0;
            int x = 0, y = 0, wx = 0, wy = 0;
            unsigned mask = 0;
            if (!XQueryPointer(m_dpy, m_root, &root, &child, &x, &y, &wx, &wy, &mask) || child == None)
                return false;
            focus = child;
        }
        return windowRect(topLevel(focus), rect);
    }

    bool windowRect(unsigned long window, QRect& rect) override
    {
        if (!m_dpy || window == 0)
            return false;
        const int before = t_errors;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_dpy, Window(window), &attributes) || t_errors != before)
            return false;
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(m_dpy, Window(window), m_root, 0, 0, &x, &y, &child) || t_errors != before)
            return false;
        rect = QRect(x, y, attributes.width, attributes.height);
        return true;
    }

  private:
    bool sync(int status)
    {
        const int before = t_errors;
        XSync(m_dpy, False);
        return status != 0 && t_errors == before;
    }

    // The child of the root that holds window.
    Window topLevel(Window window)
    {
        for (int depth = 0; depth < 64; ++depth) {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned count = 0;
            const int before = t_errors;
            if (!XQueryTree(m_dpy, window, &root, &parent, &children, &count) || t_errors != before)
                return window;
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                return window;
            window = parent;
        }
        return window;
    }

    // A key code without symbols takes the keysym for as long as this injector lives.
    KeyCode spareKeyFor(unsigned long keysym)
    {
        auto known = m_spare.find(keysym);
        if (known != m_spare.end())
            return known->second;
        int minCode = 0, maxCode = 0;
        XDisplayKeycodes(m_dpy, &minCode, &maxCode);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(m_dpy, KeyCode(minCode), maxCode - minCode + 1, &perCode);
        if (!map)
            return 0;
        KeyCode found = 0;
        for (int code = maxCode; code >= minCode && !found; --code) {
            if (m_usedSpare.count(KeyCode(code)))
                continue;
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                if (map[(code - minCode) * perCode + i] != NoSymbol)
                    empty = false;
            if (empty)
                found = KeyCode(code);
        }
        XFree(map);
        if (!found)
            return 0;
        KeySym syms[2] = {KeySym(keysym), KeySym(keysym)};
        XChangeKeyboardMapping(m_dpy, found, 2, syms, 1);
        XSync(m_dpy, False);
        m_spare[keysym] = found;
        m_usedSpare.insert(found);
        return found;
    }

    void restoreSpareKeys()
    {
        for (KeyCode code : m_usedSpare) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(m_dpy, code, 2, none, 1);
        }
        if (!m_usedSpare.empty())
            XSync(m_dpy, False);
    }

    Display* m_dpy = nullptr;
    Window m_root = 0;
    std::map<unsigned long, KeyCode> m_spare;
    std::set<KeyCode> m_usedSpare;
};

} // namespace

std::unique_ptr<InputInjector> makeXTestInjector()
{
    return std::make_unique<XTestInjector>();
}
