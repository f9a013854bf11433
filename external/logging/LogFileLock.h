// How every writer of one log file (this library, the launcher's writer, in any number
// of processes) shares it: appends and size trims happen under an exclusive advisory
// lock of the file itself, and a trim replaces the file by rename. A writer therefore
// locks its descriptor, then checks that the path still names the same file; when
// another writer has replaced it, the writer opens the file now at the path and locks
// that one. Lines are only ever written to the file currently at the path, so no
// writer's lines end in a replaced copy.
//
// Header only: the launcher uses it without linking the library.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ztlog {

// Log files may end up in crash reports and uploads; only the user reads them locally.
constexpr mode_t kLogFileMode = 0600;

// Opens (creates) path for appending; an existing file of ours is tightened to 0600.
inline int openLogForAppend(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, kLogFileMode);
    if (fd >= 0)
        ::fchmod(fd, kLogFileMode);
    return fd;
}

inline bool lockFile(int fd, int operation)
{
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Locks the file at path through fd (reopening it when it was replaced). Returns
// whether fd changed; on failure fd is -1.
inline bool lockCurrentLogFile(int& fd, const std::string& path)
{
    bool reopened = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (fd < 0) {
            fd = openLogForAppend(path);
            reopened = true;
            if (fd < 0)
                return reopened;
        }
        if (!lockFile(fd, LOCK_EX))
            return reopened;
        struct stat held {};
        struct stat current {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 && held.st_dev == current.st_dev &&
            held.st_ino == current.st_ino)
            return reopened;
        // Replaced (or removed) since it was opened: the file at the path is the log now.
        ::close(fd);
        fd = -1;
    }
    return reopened;
}

inline void unlockLogFile(int fd)
{
    if (fd >= 0)
        lockFile(fd, LOCK_UN);
}

} // namespace ztlog
