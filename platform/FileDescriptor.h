// One owner of a file descriptor, the write loop every writer of a descriptor uses, the
// whole-file replacement built on it, and one-byte locks of an open file.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <utility>

namespace platform {

// Owns one descriptor; closes it on every path. Move-only, -1 when empty.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Gives up the descriptor without closing it.
    int release() { return std::exchange(m_fd, -1); }
    // Owns fd instead, closing the descriptor owned so far.
    void reset(int fd = -1);
    // Closes now and reports whether the close succeeded (it can report a failed write).
    bool close();

  private:
    int m_fd;
};

// Writes all size bytes, retrying after signals and short writes; false on an error.
// Calls nothing but write(2), so a fault handler may use it.
bool writeAll(int fd, const void* data, size_t size);

// Replaces the file's content at once: a temporary file beside it (created owner-only,
// then given the old file's mode when there was one), flushed to disk, renamed over the
// file. Readers see the old content or the new, never a part.
bool replaceFile(const std::string& path, const std::string& data);

// Locks one byte of the file for its open file description (F_OFD_SETLK, or
// F_OFD_SETLKW when asked to wait, retried after signals): type F_RDLCK, F_WRLCK or
// F_UNLCK. The lock is let go when the description's last descriptor closes, also when
// its process dies; taking another type on the same byte replaces it in one step.
// 0 or the errno (EAGAIN: held elsewhere).
int lockFileByte(int fd, off_t byte, short type, bool wait);

} // namespace platform
