// The desktop's background while a screen is shared: it shows a plain colour in place of
// its picture, which keeps the shared frames small, and comes back afterwards. Desktops
// that keep their background in a setting change the setting: GNOME and its family,
// Cinnamon and MATE through GSettings, XFCE through xfconf (the desktop's own colour then
// shows). A session without such a desktop (a plain window manager, xsetroot, feh and the
// like) gets a plain root window. Desktops that draw their background in a way of their
// own (KDE, LXQt, ...) are left as they are.
//
// Whatever a clear changes is read first into a saved state, a small text the caller
// keeps (the system-state restorer writes it to a file before the clear), so that a
// restore in this process or in a later one (after a crash or a kill) puts back exactly
// that. A restore leaves a value the user changed since the clear as the user left it.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class DesktopKind { RootWindow, Gnome, Cinnamon, Mate, Xfce, Other };

// The desktop named by XDG_CURRENT_DESKTOP's value (a ":"-separated list, the first name
// known wins); no name known and no value: the root window.
DesktopKind desktopKindOf(const QByteArray& currentDesktop);
// The desktop of this session (XDG_CURRENT_DESKTOP of the environment).
DesktopKind currentDesktopKind();
const char* desktopKindName(DesktopKind kind);

// The plain colour of a root window while sharing (0xRRGGBB).
constexpr unsigned kPlainDesktopRgb = 0x3A6EA5;

// Reads what a clear of the desktop changes, as it is now. Empty with *why set when the
// desktop has nothing that can be changed (not one of the desktops above, its settings
// schema or tool missing, no X display).
QByteArray readDesktopBackground(DesktopKind kind, QString* why);
// Puts the plain background in place of what saved (from readDesktopBackground) holds.
bool clearDesktopBackground(const QByteArray& saved);
// Gives back what saved holds, each value only where the clear's value is still in place.
bool restoreDesktopBackground(const QByteArray& saved);

} // namespace platform
