#include "platform/NamedMutex.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
std::string lockFolder()
{
    // The runtime folder belongs to the user alone; /tmp is the fall-back of machines
    // without one, where the user id in the name keeps users apart.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/";
    return "/tmp/";
}
} // namespace

bool CNamedMutex::Create(const std::string& name)
{
    Close();
    for (char c : name) {
        if (c == '/' || c == '\0')
            return false;
    }
    const std::string path = lockFolder() + name + "." + std::to_string(getuid()) + ".lock";
    m_fd.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!m_fd.valid())
        return false;
    struct stat st {};
    if (fstat(m_fd.get(), &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

bool CNamedMutex::Wait(int ms)
{
    if (!m_fd.valid())
        return false;
    if (ms < 0) {
        int rc;
        do {
            rc = flock(m_fd.get(), LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        return rc == 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool CNamedMutex::Release()
{
    return m_fd.valid() && flock(m_fd.get(), LOCK_UN) == 0;
}

void CNamedMutex::Close()
{
    m_fd.close();
}

void CMutexLocker::Lock(CNamedMutex* mutex)
{
    Unlock();
    m_mutex = mutex;
    if (m_mutex)
        m_mutex->Wait(-1);
    m_held = true;
}

void CMutexLocker::Unlock()
{
    if (m_held) {
        if (m_mutex)
            m_mutex->Release();
        m_held = false;
    }
}
