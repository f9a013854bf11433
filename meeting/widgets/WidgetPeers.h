// What the shared widgets take from the meeting run they are shown in. The widgets know no
// module: each run's window fills this once at start (registerWidgetPeers), a test with
// its own. A function left empty answers as a run without that part would: no main
// window, not logged in, no role, a silent microphone.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class PopupInfoControl;
class QWidget;

struct WidgetPeers {
    // The run's main window: the parent of the countdowns and notices, the screen of the
    // floating bar.
    std::function<QWidget*()> mainWidget;
    // A line in the main window's system messages, as a member's (termId) or the system's (0).
    std::function<void(const QString& text, uint16_t termId)> showSysMsg;
    // The main window's ways out: the end of the meeting, leaving it, its exit dialog of a
    // kind (0 asked by the user, 7 after the automatic exit).
    std::function<void()> stopMeeting;
    std::function<void()> leaveMeeting;
    std::function<void(int kind)> runExitDialog;

    // The meeting of the run (0 before the run knows it).
    std::function<int()> meetingId;
    // The login's state (2 logged in), the cancel of the automatic end, the logout.
    std::function<int()> loginState;
    std::function<void()> cancelAutoEnd;
    std::function<void()> logout;

    // The local member: its terminal, its role bits (1 presenter, 2 host), host or not.
    std::function<short()> ownTermId;
    std::function<unsigned char()> ownActor;
    std::function<bool()> isHost;
    // The local microphone's level, 0 to 10.
    std::function<int()> micLevel;
    // True while the view synchronisation is free (each member switches pages alone).
    std::function<bool()> freeSync;

    // Joins the help pop-ups to the login's success and to the changes of roles; a second
    // call joins nothing twice.
    std::function<void(PopupInfoControl* popups)> joinHelpPopups;
    // Closes the dialog when the meeting ends for this member (stopped, kicked out, the
    // connection dropped) and, with `alsoOnAutoEndCancel`, when the automatic end is cancelled.
    std::function<void(QWidget* dialog, bool alsoOnAutoEndCancel)> closeWithMeeting;
};

// The run's peers; empty until set.
const WidgetPeers& widgetPeers();
void setWidgetPeers(WidgetPeers peers);
