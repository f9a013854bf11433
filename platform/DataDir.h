// The per-user data folder ("Zentor/" under the user's data home): temporary files,
// print jobs and the printer's spool. One rule for all, seen from two sides:
// - zentorDataDir() is the folder of this process's user in their own session: the
//   meeting, the document conversion and everything the user starts. It follows
//   XDG_DATA_HOME (when absolute, as the XDG rules say) and HOME, like the rest of
//   the session.
// - zentorDataDir(uid) is a user's folder seen from outside their session (the print
//   backend under CUPS, an elevated printer manager), which has someone else's
//   environment: the home from the password database + ".local/share/Zentor/".
// The two agree for every user who keeps the default data home; the print-job handshake
// takes the folder seen from outside on both sides. ZENTOR_DATA_DIR, when set, names the
// folder for both (tests; a print service that keeps it elsewhere passes it to its
// backends).
#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// The folder with one trailing "/", or "" when the user has no entry or no home.
std::string zentorDataDir(uid_t uid);
// This process's user's folder in their own session; never empty.
std::string zentorDataDir();

} // namespace platform
