/*
 * Wraps raw descriptors in an owner, and builds a full write, a whole-file swap and byte locks on
 * POSIX calls. reset goes through close, and replaceFile sends its temporary file through writeAll
 * before renaming it.
 */
#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void FileDescriptor::reset(int fd)
{
    close();
    m_fd = fd;
}

bool FileDescriptor::close()
{
    const int fd = m_fd;
    // Cleared before the system call, so a later close or the destructor cannot close the same
    // number again, even when this close fails.
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
}

bool writeAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool replaceFile(const std::string& path, const std::string& data)
{
    std::string tmpl = path + ".XXXXXX";
    // mkostemp fills in the X's inside tmpl, which then names the file for rename and unlink.
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat old {};
    bool ok = true;
    if (::stat(path.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, data.data(), data.size()) && ::fdatasync(fd) == 0;
    // The close stands first so that it runs even after an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmpl.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(tmpl.c_str());
    return ok;
}

int lockFileByte(int fd, off_t byte, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

} // namespace platform
