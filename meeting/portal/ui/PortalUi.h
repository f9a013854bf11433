// Makes the portal's windows the runs' windows: the manager run's window, the meeting
// run's login dialog and the language dialog.
#pragma once

void registerPortalUi();
