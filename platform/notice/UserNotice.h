// Tells the user why a run ends or what it cannot do. A reason that only reaches the log
// is lost to someone who started the program from a menu or a terminal, so every
// reason also goes to stderr as one line, and to a message box when somebody can see
// one: the run has a display and was not started from a terminal.
#pragma once

#include <string>

namespace platform {

// The decision, from the facts it rests on (the environment's DISPLAY and
// QT_QPA_PLATFORM, and whether stderr is a terminal).
bool messageBoxWanted(const char* display, const char* qpaPlatform, bool stderrIsTerminal);

// "<program>: <reason>" on stderr; then a modal message box with the title when
// messageBoxWanted holds for this process. Call from the GUI thread when a
// QApplication exists; without one a temporary application object is made.
void tellUser(const std::string& title, const std::string& reason);

} // namespace platform
