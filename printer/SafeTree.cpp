/*
 * Removes folder trees and opens files while holding on to descriptors instead of path names. Each
 * step works relative to a folder that is already open, so renaming a parent meanwhile cannot lead
 * it elsewhere. removeTree splits off the last name and lets removeEntry and removeContents call
 * each other downwards; openTrustedFile goes down one folder at a time and tests each one it has
 * opened.
 */
#include "printer/SafeTree.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace printer {

namespace {
// Deeper trees are not ours: the conversion never nests that far.
constexpr int kMaxDepth = 64;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

bool removeContents(int dirFd, int depth);

// True means the entry is gone, whoever removed it, so ENOENT is a success at each step.
bool removeEntry(int parentFd, const char* name, int depth)
{
    struct stat st {};
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        // The top entry has depth 0; a folder at depth 64 is not opened, so it and the folders
        // above it stay.
        if (depth >= kMaxDepth)
            return false;
        const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Swapped for a link or a file since the look: remove that instead.
            if (errno == ELOOP || errno == ENOTDIR)
                return unlinkat(parentFd, name, 0) == 0 || errno == ENOENT;
            return errno == ENOENT;
        }
        bool ok = removeContents(fd, depth + 1);
        if (ok && unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT)
            ok = false;
        return ok;
    }
    return unlinkat(parentFd, name, 0) == 0 || errno == ENOENT;
}

// Takes ownership of dirFd.
bool removeContents(int dirFd, int depth)
{
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(dirFd));
    // fdopendir takes over the descriptor only on success; after a failure it must be closed here.
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    // Names are collected first because removing entries while readdir is still running leaves it
    // open which ones it returns.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    bool ok = true;
    // removeEntry stands left of &&, so it runs even after an earlier failure.
    for (const std::string& name : names)
        ok = removeEntry(dirfd(dir.get()), name.c_str(), depth) && ok;
    return ok;
}

// Mode 0755 passes and 0775 does not; read permission for others does not matter.
bool trusted(const struct stat& st, uid_t owner)
{
    return st.st_uid == owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

bool removeTree(const std::string& path)
{
    if (path.empty())
        return false;
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    // "/a/b/" gives "/a" and "b", "/a" gives "/" and "a", and plain "a" gives "." as parent. "/"
    // leaves an empty name and is refused.
    const size_t slash = trimmed.rfind('/');
    const std::string parent =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : trimmed.substr(0, slash));
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return false;
    const platform::FileDescriptor parentFd(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentFd.valid())
        return errno == ENOENT;
    return removeEntry(parentFd.get(), name.c_str(), 0);
}

int openTrustedFile(const std::string& base, const std::string& relativePath, uid_t owner)
{
    int dirFd = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return -errno;
    size_t start = 0;
    for (;;) {
        const size_t slash = relativePath.find('/', start);
        const bool last = slash == std::string::npos;
        const std::string part = relativePath.substr(start, last ? std::string::npos : slash - start);
        start = last ? relativePath.size() : slash + 1;
        if (part.empty() && !last)
            continue;
        // An empty last part means the path is empty or ends in "/", so it names no file.
        if (part.empty() || part == "..") {
            ::close(dirFd);
            return -EINVAL;
        }
        // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; the file type test
        // below then refuses it.
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        const int fd = openat(dirFd, part.c_str(), flags);
        // Saved at once, since the close that follows may change errno.
        const int openError = errno;
        ::close(dirFd);
        if (fd < 0)
            return openError == ELOOP || openError == ENOTDIR ? -EPERM : -openError;
        struct stat st {};
        // Tests the opened descriptor, so the object examined is the very one that is returned or
        // searched next.
        if (fstat(fd, &st) != 0 || !trusted(st, owner) || (last && !S_ISREG(st.st_mode))) {
            ::close(fd);
            return -EPERM;
        }
        if (last)
            return fd;
        dirFd = fd;
    }
}

} // namespace printer
