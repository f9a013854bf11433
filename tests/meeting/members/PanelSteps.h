// The member panel in a scenario client: a window with the panel, and the steps that
// drive it as a user would.
//   panel shot <file>             saves a picture of the panel window
//   panel rows <nick,nick,...>    the panel lists exactly these names, in this order
//   panel menu <nick>             prints the right-click menu offered for the member
//   panel rename <new nick>       renames oneself through the member menu's action
//   panel pick <nick> <action id> picks that action from the member's right-click menu
//                                 (printed first, "*" after checked actions)
//   panel tip <text>              a tip with this text is on screen (the rest of the line);
//                                 "panel tip none": no tip is
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace panelsteps {

using Waiter = std::function<bool(const std::function<bool()>&, int, QString&, const QString&)>;

// Creates and shows the panel window (after the modules exist).
void create();
// False for a step that is not a panel step; else the step's result in ok.
bool step(const QStringList& words, int timeoutMs, QString& why, const Waiter& wait, bool& ok);

} // namespace panelsteps
