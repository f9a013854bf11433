#include "platform/NamedSemaphore.h"

#include "platform/ShareMemory.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <utility>

namespace platform {

namespace {
// The system allows 251 bytes after the "/" ("sem." goes before it in /dev/shm), and
// the user id takes up to 11 of them.
constexpr size_t kMaxNameLength = 240;

bool validName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxNameLength && name.find('/') == std::string::npos &&
           name != "." && name != "..";
}
} // namespace

NamedSemaphore::~NamedSemaphore()
{
    close();
}

NamedSemaphore::NamedSemaphore(NamedSemaphore&& other) noexcept
    : m_sem(std::exchange(other.m_sem, SEM_FAILED)), m_objectName(std::move(other.m_objectName)),
      m_owner(std::exchange(other.m_owner, false))
{
}

NamedSemaphore& NamedSemaphore::operator=(NamedSemaphore&& other) noexcept
{
    if (this != &other) {
        close();
        m_sem = std::exchange(other.m_sem, SEM_FAILED);
        m_objectName = std::move(other.m_objectName);
        m_owner = std::exchange(other.m_owner, false);
    }
    return *this;
}

int NamedSemaphore::create(const std::string& name, unsigned initialCount, unsigned mode)
{
    close();
    if (!validName(name))
        return EINVAL;
    const std::string objectName = userObjectName(name);
    sem_t* sem = sem_open(objectName.c_str(), O_CREAT | O_EXCL, static_cast<mode_t>(mode), initialCount);
    if (sem == SEM_FAILED)
        return errno;
    m_sem = sem;
    m_objectName = objectName;
    m_owner = true;
    return 0;
}

int NamedSemaphore::open(const std::string& name)
{
    close();
    if (!validName(name))
        return EINVAL;
    const std::string objectName = userObjectName(name);
    sem_t* sem = sem_open(objectName.c_str(), 0);
    if (sem == SEM_FAILED)
        return errno;
    m_sem = sem;
    m_objectName = objectName;
    return 0;
}

int NamedSemaphore::release()
{
    if (m_sem == SEM_FAILED)
        return EBADF;
    return sem_post(m_sem) == 0 ? 0 : errno;
}

bool NamedSemaphore::wait(uint32_t timeoutMs)
{
    if (m_sem == SEM_FAILED)
        return false;
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += static_cast<time_t>(timeoutMs / 1000);
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }
    int rc;
    do {
        rc = sem_timedwait(m_sem, &deadline);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void NamedSemaphore::close()
{
    if (m_sem == SEM_FAILED)
        return;
    sem_close(m_sem);
    if (m_owner)
        sem_unlink(m_objectName.c_str());
    m_sem = SEM_FAILED;
    m_objectName.clear();
    m_owner = false;
}

} // namespace platform
