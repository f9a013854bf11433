// Whether a function key is held right now, read from the X server's key map rather than
// from key events, so that it answers whichever window has the keyboard focus. Without a
// display every key reads as up.
#pragma once

namespace keystate {

enum class Key { F2 };

bool isKeyDown(Key key);

} // namespace keystate
