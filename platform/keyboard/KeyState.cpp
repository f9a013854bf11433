#include "platform/keyboard/KeyState.h"

#include "platform/X11DisplaySetup.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace keystate {

namespace {

struct DisplayCloser {
    void operator()(Display* d) const
    {
        if (d) {
            const auto setup = platform::lockDisplaySetup();
            XCloseDisplay(d);
        }
    }
};

// One connection of our own for the whole run: the key map is asked often (every
// 100 ms) and opening a connection each time would cost a round of handshakes.
Display* display()
{
    static std::unique_ptr<Display, DisplayCloser> connection;
    static std::once_flag once;
    std::call_once(once, [] {
        const char* name = std::getenv("DISPLAY");
        if (name && *name) {
            const auto setup = platform::lockDisplaySetup();
            connection.reset(XOpenDisplay(name));
        }
    });
    return connection.get();
}

KeySym keySym(Key key)
{
    switch (key) {
    case Key::F2:
        return XK_F2;
    }
    return NoSymbol;
}

} // namespace

bool isKeyDown(Key key)
{
    Display* d = display();
    if (!d)
        return false;
    const KeyCode code = XKeysymToKeycode(d, keySym(key));
    if (code == 0)
        return false;
    char keys[32] = {};
    XQueryKeymap(d, keys);
    return (keys[code / 8] >> (code % 8)) & 1;
}

} // namespace keystate
