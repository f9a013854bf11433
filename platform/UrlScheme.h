// Per-user registration of the launcher as the desktop's handler of "ztmt:" links, the
// XDG way: a hidden desktop entry in $XDG_DATA_HOME/applications named for the scheme,
// made the default through xdg-mime. Nothing here needs root.
#pragma once

#include <QString>

namespace platform {

// "zentor-ztmt.desktop"
QString ztmtDesktopFileName();

// The desktop entry's Exec value for a launcher: the path, quoted only when it holds a
// character the desktop-entry format reserves, then " %u".
QString desktopExecForProgram(const QString& programPath);

// Writes the desktop entry for programPath and makes it the default handler. A path that
// needs quoting in Exec (a blank, say) is named through a link under the user's data
// folder instead, since xdg-open's generic mode cannot read quotes. 0 or an errno value
// (ENOENT: no such program or no xdg-mime; EIO: a desktop tool failed).
int registerZtmtHandler(const QString& programPath);

// Removes our desktop entry and our default association; another program's stays.
// 0 or an errno value; nothing registered is success.
int unregisterZtmtHandler();

// The raw Exec value of the desktop entry that handles "ztmt:" links: the default the
// mimeapps.list files name (read directly, in the order xdg-mime reads them), looked up
// in XDG_DATA_HOME, then XDG_DATA_DIRS; empty when there is none.
QString registeredZtmtExec();

// Whether "ztmt:" links open programPath, directly or through the link that
// registerZtmtHandler made for it.
bool isZtmtHandler(const QString& programPath);

} // namespace platform
