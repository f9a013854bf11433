// How the meeting library takes the notice and roll-call windows in: the banner answers
// the main window, the editor the "Announcements" command, the roll-call dialogs the
// member panel.
#pragma once

// Call before the run builds its main window.
void registerNoticeUi();
