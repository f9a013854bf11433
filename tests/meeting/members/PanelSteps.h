// The member panel in a scenario client: a window with the panel, and the steps that
// drive it as a user would.
//   panel shot <file>             saves a picture of the panel window
//   panel rows <nick,nick,...>    the panel lists exactly these names, in this order
//   panel menu <nick>             prints the right-click menu offered for the member
//   panel rename <new nick>       renames oneself through the member menu's action
//   panel phone <number> <shots>  switches the own voice to a telephone by a call out
//   panel options <box> on|off [shot]  a host sets one box of "Meeting options" (the
//                                 box's name without "ckBox_", e.g. Invisible) and OKs
//   panel apply                   applies to become the presenter (own row's action)
//   panel answer <nick> grant|reject [shot]  a host answers that member's application
//                                 in the dialog the panel opened for it
//   panel callin other <shots>    "Use tel.", "I will call the access number", "Using
//                                 other phone", Start: waits for the binding code, prints
//                                 "phone code: <code>" and keeps it (see bindingCode)
//   panel callin mine <number> <shots>  the same "Using my definite phone" with that
//                                 number: waits for the registration's answer
//   panel callin menu other|mine ...  the same from the own row's "Switch to telephone
//                                 voice" (a host has no "Use tel." button)
//   panel back                    Back on the telephone dialog's progress page
//   panel state <text>            the progress page's state reads exactly that text
//   panel bound <number> [shot]   the dialog shows "Voice switched to <number>!" and the
//                                 button reads "Hang up"; then closes the dialog
//   panel hangup                  "Hang up", confirmed: the button reads "Use tel." again
//   panel pick <nick> <action id> picks that action from the member's right-click menu
//                                 (printed first, "*" after checked actions)
//   panel tip <text>              a tip with this text is on screen (the rest of the line);
//                                 "panel tip none": no tip is
//   panel invite ...              the invite dialog's steps (InviteSteps.h)
// The telephone steps print each state the dialog shows as "phone: <text>" and the
// dialling steps as "phone steps: <text>".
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
// The binding code the telephone dialog showed last ("" before any).
QString bindingCode();

} // namespace panelsteps
