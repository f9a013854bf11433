// How the meeting library takes the board widgets in: the main window makes the board
// controller through the maker registered here.
#pragma once

// Call before the main window is created.
void registerWhiteboardUi();
