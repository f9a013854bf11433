#include "launcher/LauncherCommon.h"

#include "platform/IniFile.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

std::string GetIniString(const std::string& section, const std::string& key, const std::string& def, int size,
                         const std::string& file)
{
    if (size <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    const size_t n =
        platform::IniFile(file).readString(section, key, def.c_str(), buffer.data(), buffer.size());
    return std::string(buffer.data(), n);
}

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
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return false;
    struct stat st {};
    if (fstat(m_fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

bool CNamedMutex::Wait(int ms)
{
    if (m_fd < 0)
        return false;
    if (ms < 0) {
        int rc;
        do {
            rc = flock(m_fd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        return rc == 0;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (flock(m_fd, LOCK_EX | LOCK_NB) == 0)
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
    return m_fd >= 0 && flock(m_fd, LOCK_UN) == 0;
}

void CNamedMutex::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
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
