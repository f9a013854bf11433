// The program directory: the folder of the running executable, where the INI files,
// "log/", "meetinfo" and "Tmp/" live. ZENTOR_PROGRAM_DIR overrides it (tests, and
// runs from a build tree whose executables live elsewhere).
#pragma once

#include <string>

namespace platform {

// Absolute folder with one trailing "/".
std::string programDir();
// Full path of the running executable.
std::string executablePath();
// Current user's home folder with one trailing "/".
std::string homeDir();

} // namespace platform
