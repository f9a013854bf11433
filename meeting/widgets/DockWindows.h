// The desktop panel's windows, as the window manager lists them: the full-screen view
// raises them when the user rests the mouse on the panel's edge.
#pragma once

// Raises every window of type dock the window manager lists; false when there is no X
// display or no such window.
bool raiseDockWindows();
