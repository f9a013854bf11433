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
    const std::thread::id self = std::this_thread::get_id();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    {
        std::unique_lock<std::mutex> lock(m_ownerLock);
        if (m_depth > 0 && m_owner == self) {
            ++m_depth;
            return true;
        }
        const auto freed = [this] { return m_depth == 0; };
        if (ms < 0)
            m_ownerFreed.wait(lock, freed);
        else if (!m_ownerFreed.wait_until(lock, deadline, freed))
            return false;
        // Claimed before the file lock is taken, so that the other threads keep waiting
        // here while this one waits for the other processes.
        m_owner = self;
        m_depth = 1;
    }
    if (lockFile(ms, deadline))
        return true;
    {
        std::lock_guard<std::mutex> lock(m_ownerLock);
        m_owner = std::thread::id();
        m_depth = 0;
    }
    m_ownerFreed.notify_one();
    return false;
}

bool CNamedMutex::lockFile(int ms, std::chrono::steady_clock::time_point deadline)
{
    if (ms < 0) {
        int rc;
        do {
            rc = flock(m_fd.get(), LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        return rc == 0;
    }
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
    bool released;
    {
        std::lock_guard<std::mutex> lock(m_ownerLock);
        if (!m_fd.valid() || m_depth == 0 || m_owner != std::this_thread::get_id())
            return false;
        if (--m_depth > 0)
            return true;
        released = flock(m_fd.get(), LOCK_UN) == 0;
        m_owner = std::thread::id();
    }
    m_ownerFreed.notify_one();
    return released;
}

void CNamedMutex::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_ownerLock);
        m_fd.close();
        m_owner = std::thread::id();
        m_depth = 0;
    }
    m_ownerFreed.notify_all();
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
