// File-system steps that must hold when the process has more rights than the owner
// of the files it touches: nothing here follows a symbolic link.
#pragma once

#include <string>
#include <sys/types.h>

namespace printer {

// Removes the folder and everything below it. A symbolic link (at the top or
// anywhere below) is removed itself; what it points to stays. A path that does not
// exist counts as removed. The walk goes on after a failure; the result is false
// when anything stayed.
bool removeTree(const std::string& path);

// Opens a file for reading through a chain of folders, each opened without
// following links, and refuses (EPERM) a link anywhere in the chain, any folder of
// the chain or the file that is not owned by owner or is writable by group or
// others, and a file that is not a regular file. base itself is opened normally.
// Returns the descriptor or -errno.
int openTrustedFile(const std::string& base, const std::string& relativePath, uid_t owner);

} // namespace printer
