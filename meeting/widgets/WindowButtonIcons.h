// The pictures of the title bars' window buttons (minimise, restore, maximise, close),
// drawn for the blue title picture: white strokes that stay crisp at any pixel ratio.
// The style's own title-bar icons are faint grey on that blue, and a style sheet that
// gives no picture leaves blank boxes.
#pragma once

#include <QIcon>

enum class WindowButton { Minimise, Restore, Maximise, Close };

QIcon windowButtonIcon(WindowButton button);
