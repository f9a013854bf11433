#include "launcher/http/WinFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool CWinFile::Open(const std::string& path, int access, bool create, bool truncate)
{
    Close();
    const bool write = (access & AccessWrite) != 0;
    int flags = (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW;
    if (create)
        flags |= O_CREAT;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return false;
    }
    // Writers exclude everybody; readers only exclude writers.
    if (::flock(fd, (write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_fd = fd;
    if (truncate && (!write || ::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)) {
        const int error = write ? errno : EBADF;
        Close();
        errno = error;
        return false;
    }
    return true;
}

void CWinFile::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

int64_t CWinFile::size64() const
{
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return -1;
    return st.st_size;
}

uint32_t CWinFile::GetSize() const
{
    const int64_t size = size64();
    return size < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

bool CWinFile::Seek(int64_t distance, SeekMethod method)
{
    const int whence = method == SeekBegin ? SEEK_SET : (method == SeekCurrent ? SEEK_CUR : SEEK_END);
    return m_fd >= 0 && ::lseek(m_fd, distance, whence) >= 0;
}

bool CWinFile::SetLength(int64_t position)
{
    return Seek(position, SeekBegin) && ::ftruncate(m_fd, position) == 0;
}

bool CWinFile::Flush()
{
    return m_fd >= 0 && ::fsync(m_fd) == 0;
}

bool CWinFile::Write(const void* data, size_t count)
{
    if (count == 0)
        return true;
    if (m_fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(m_fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

int64_t CWinFile::ReadSome(void* buffer, size_t count)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, count);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

bool CWinFile::Read(void* buffer, size_t count)
{
    char* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        const int64_t n = ReadSome(p + done, count - done);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
