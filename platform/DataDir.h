// The per-user data folder that the printer manager, its backend and the document
// conversion share: the user's home from the password database followed by
// ".local/share/Zentor/". The home comes from the password database, not from HOME,
// because the backend and an elevated manager run with someone else's environment.
// ZENTOR_DATA_DIR, when set, names the folder instead (tests; a print service that
// keeps it elsewhere passes it to its backends).
#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// The folder with one trailing "/", or "" when the user has no entry or no home.
std::string zentorDataDir(uid_t uid);
// The same for the real user of this process.
std::string zentorDataDir();

} // namespace platform
