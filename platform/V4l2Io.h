// The system calls of a V4L2 camera, behind one interface, so that camera code can run
// against a scripted device table in tests.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class V4l2Io {
  public:
    virtual ~V4l2Io() = default;
    // The device nodes that may be cameras ("/dev/video0", ...), sorted.
    virtual std::vector<std::string> listNodes() = 0;
    // Like open(2), read-write and non-blocking; -1 with errno on failure.
    virtual int openNode(const std::string& path) = 0;
    virtual void closeNode(int fd) = 0;
    // Like ioctl(2), retried on EINTR; -1 with errno on failure.
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    // Maps a driver buffer for reading; null on failure.
    virtual void* map(int fd, size_t length, off_t offset) = 0;
    virtual void unmap(void* address, size_t length) = 0;
};

// The real system calls.
V4l2Io& systemV4l2Io();

} // namespace platform
