// How a board records what its user does on a page: each of the page's edit signals
// becomes one undo command on the board's stack (an addition, a deletion, a reshaped line,
// a resized shape or picture, a retyped text or name, a new text width), whose push
// announces it. The board connects each page once.
#pragma once

class KPaintBoardScene;
class KUndoStack;

void connectPageEdits(KPaintBoardScene* scene, KUndoStack* stack);
