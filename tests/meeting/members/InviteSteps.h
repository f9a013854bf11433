// The invite dialog in the panel client, driven as a host would (lines "panel invite ..."):
//   panel invite open [shot]          clicks the panel's "Invite": the dialog opens; prints
//                                     "invite tabs: <title> | ..."
//   panel invite call <number> [name] the call page: types the number (and name), "Call"
//   panel invite pick <name,name,...> the call page's "Address book": checks those
//                                     contacts (the rest of the line) under "All" of the
//                                     public tab, OK
//   panel invite state <number> <text>  the call page's row of that number shows the
//                                     state text (the rest of the line); printed
//   panel invite hangup <number>      that row's "Hang up" link
//   panel invite sms <number> <text>  the SMS page: types the number, "Send", and waits
//                                     for the row's state text (the rest of the line)
//   panel invite copy                 the link page's "Copy": prints "invite copied: ..."
//                                     with the clipboard's lines joined by " / "
//   panel invite bridge <name> <text> the bridge page (shown, so loaded again): the row of
//                                     that bridge shows the state text, starting with it
//   panel invite bridge-invite <name> that row's "Invite" link
//   panel invite shot <file>          saves a picture of the dialog
//   panel invite close                closes the dialog
#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace invitesteps {

using Waiter = std::function<bool(const std::function<bool()>&, int, QString&, const QString&)>;

// Lets the panel's "Invite" open the dialog.
void enable();
// words without "panel invite"; window holds the panel's buttons.
bool step(const QStringList& words, int timeoutMs, QString& why, const Waiter& wait, QWidget* window);

} // namespace invitesteps
