// The shared widgets' peers from the run's modules and its main window (fullMeetUi), each
// looked up when asked, so that the peers may be set before the run creates its modules.
#pragma once

void registerWidgetPeers();
