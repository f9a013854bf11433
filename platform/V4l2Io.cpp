/*
 * Carries out the camera interface with the real system calls. Its one implementation keeps no
 * state: descriptors and mappings belong to the caller, who passes them back to closeNode and
 * unmap. Callers reach it through systemV4l2Io.
 */
#include "platform/V4l2Io.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

class SystemV4l2Io : public V4l2Io {
  public:
    std::vector<std::string> listNodes() override
    {
        std::vector<std::string> nodes;
        DIR* dir = opendir("/dev");
        if (!dir)
            return nodes;
        while (dirent* e = readdir(dir)) {
            std::string name = e->d_name;
            // The length test is needed because all_of accepts an empty range: "video" alone is
            // refused and "video10" taken.
            if (name.rfind("video", 0) == 0 && name.size() > 5 &&
                std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                nodes.push_back("/dev/" + name);
        }
        closedir(dir);
        // The order is by text, so "/dev/video10" comes before "/dev/video2".
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }
    int openNode(const std::string& path) override
    {
        return ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    void closeNode(int fd) override
    {
        if (fd >= 0)
            ::close(fd);
    }
    int ioctl(int fd, unsigned long request, void* arg) override
    {
        int rc;
        do {
            rc = ::ioctl(fd, request, arg);
        } while (rc < 0 && errno == EINTR);
        return rc;
    }
    void* map(int fd, size_t length, off_t offset) override
    {
        void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
        // mmap reports failure as MAP_FAILED, which is not null, so it is translated for callers
        // that test the pointer.
        return p == MAP_FAILED ? nullptr : p;
    }
    void unmap(void* address, size_t length) override
    {
        if (address)
            ::munmap(address, length);
    }
};

} // namespace

V4l2Io& systemV4l2Io()
{
    // One shared object, built on first use; callers must not delete it.
    static SystemV4l2Io io;
    return io;
}

} // namespace platform
