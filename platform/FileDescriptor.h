// One owner of a file descriptor, and the write loop every writer of a descriptor uses.
#pragma once

#include <cstddef>

namespace platform {

// Owns one descriptor; closes it on every path.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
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

} // namespace platform
