#include "platform/ShareMemory.h"
#include "platform/FileDescriptor.h"
#include "platform/WideText.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string userObjectName(const std::string& name)
{
    return "/" + name + "_" + std::to_string(getuid());
}

} // namespace platform

namespace {

constexpr uint32_t kSegmentMagic = 0x5A544D31; // set once the segment's objects are initialised

timespec deadlineAfter(uint32_t timeoutMs)
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += timeoutMs / 1000;
    ts.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

bool validName(const std::string& name, int& error)
{
    if (name.size() > platform::kMaxShareNameLength) {
        error = ENAMETOOLONG;
        return false;
    }
    if (name.empty() || name.find('/') != std::string::npos) {
        error = EINVAL;
        return false;
    }
    return true;
}

// Maps a small segment that holds process-shared synchronisation objects. The first
// opener initialises them; a file lock on the segment serialises initialisation, so
// an opener that dies half-way leaves the magic unset and the next opener starts
// over instead of using a half-built object.
template <typename Segment, typename Init>
Segment* openSyncSegment(const std::string& objectName, int& error, Init init)
{
    const int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    if (flock(fd, LOCK_EX) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 ||
        (static_cast<size_t>(st.st_size) < sizeof(Segment) && ftruncate(fd, sizeof(Segment)) != 0)) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    void* view = mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    auto* segment = static_cast<Segment*>(view);
    if (segment->magic != kSegmentMagic) {
        init(segment);
        __atomic_store_n(&segment->magic, kSegmentMagic, __ATOMIC_RELEASE);
    }
    flock(fd, LOCK_UN);
    ::close(fd); // the mapping keeps the segment alive
    return segment;
}

void initRobustMutex(pthread_mutex_t* mutex, bool recursive)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    if (recursive)
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

// 0 taken normally, EOWNERDEAD taken over from a dead holder, else the failure.
int lockRobust(pthread_mutex_t* mutex, uint32_t timeoutMs)
{
    int rc;
    if (timeoutMs == platform::kInfinite) {
        rc = pthread_mutex_lock(mutex);
    } else {
        const timespec deadline = deadlineAfter(timeoutMs);
        rc = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &deadline);
    }
    if (rc == EOWNERDEAD)
        pthread_mutex_consistent(mutex);
    return rc;
}

} // namespace

struct SharedMutexSegment {
    uint32_t magic;
    pthread_mutex_t mutex;
};

struct SharedEventSegment {
    uint32_t magic;
    int32_t manualReset;
    int32_t signalled;
    pthread_mutex_t mutex;
    pthread_cond_t cond;
};

namespace {

// A named event lives while a handle of it is open, as the system's named objects do:
// an event that every handle has let go of starts over, not signalled, at its next
// create. Each handle keeps its segment's descriptor with a shared lock on byte 1
// (open-file-description locks, let go when the descriptor closes, also when its
// process dies), taken before anything else. The last handle to close, the one that can
// turn its lock exclusive, removes the name; a create that opened the segment before
// that finds the name gone and opens again. Byte 0 is held exclusively while a handle
// is made: the maker that can turn its lock exclusive is the only handle, so it
// initialises the event afresh (a handle that died left nothing behind but its state).
enum : off_t { kMakeByte = 0, kHandleByte = 1 };

// True when the name still leads to the object open on fd: a last handle may have
// removed the name after fd was opened, and a later create made another.
bool nameLeadsTo(const std::string& objectName, int fd)
{
    struct stat mine {};
    struct stat named {};
    const int other = shm_open(objectName.c_str(), O_RDONLY | O_CLOEXEC, 0600);
    if (other < 0)
        return false;
    const bool same = fstat(fd, &mine) == 0 && fstat(other, &named) == 0 && mine.st_dev == named.st_dev &&
                      mine.st_ino == named.st_ino;
    ::close(other);
    return same;
}

SharedEventSegment* openEventSegment(const std::string& objectName, bool manualReset, bool initialState,
                                     int& fdOut, int& error)
{
    // Another try only when a last handle removed the name in between.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            return nullptr;
        }
        // Waits only while a last handle removes the name.
        error = platform::lockFileByte(fd, kHandleByte, F_RDLCK, true);
        if (error != 0) {
            ::close(fd);
            return nullptr;
        }
        if (!nameLeadsTo(objectName, fd)) {
            ::close(fd);
            continue;
        }
        error = platform::lockFileByte(fd, kMakeByte, F_WRLCK, true);
        struct stat st {};
        if (error == 0 &&
            (fstat(fd, &st) != 0 || (static_cast<size_t>(st.st_size) < sizeof(SharedEventSegment) &&
                                     ftruncate(fd, sizeof(SharedEventSegment)) != 0)))
            error = errno;
        void* view =
            error == 0 ? mmap(nullptr, sizeof(SharedEventSegment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                       : MAP_FAILED;
        if (error == 0 && view == MAP_FAILED)
            error = errno;
        if (error != 0) {
            ::close(fd);
            return nullptr;
        }
        auto* segment = static_cast<SharedEventSegment*>(view);
        const bool alone = platform::lockFileByte(fd, kHandleByte, F_WRLCK, false) == 0;
        if (alone || segment->magic != kSegmentMagic) {
            segment->manualReset = manualReset ? 1 : 0;
            segment->signalled = initialState ? 1 : 0;
            initRobustMutex(&segment->mutex, false);
            pthread_condattr_t attr;
            pthread_condattr_init(&attr);
            pthread_condattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
            pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
            pthread_cond_init(&segment->cond, &attr);
            pthread_condattr_destroy(&attr);
            __atomic_store_n(&segment->magic, kSegmentMagic, __ATOMIC_RELEASE);
        }
        if (alone)
            platform::lockFileByte(fd, kHandleByte, F_RDLCK, false); // back to shared, in one step
        platform::lockFileByte(fd, kMakeByte, F_UNLCK, false);
        fdOut = fd;
        return segment;
    }
    error = EAGAIN;
    return nullptr;
}

} // namespace

CShareMemory::~CShareMemory()
{
    close();
}

int CShareMemory::open(const char* name, int size)
{
    if (m_open || m_mutex || m_view)
        close();
    int error = 0;
    const std::string blockName = name ? name : "";
    if (!validName(blockName, error))
        return error;
    if (size <= 0)
        return EINVAL;

    m_mutex =
        openSyncSegment<SharedMutexSegment>(platform::userObjectName(blockName + "Mut"), error,
                                            [](SharedMutexSegment* s) { initRobustMutex(&s->mutex, true); });
    if (!m_mutex)
        return error;

    lock(platform::kInfinite);
    m_size = size;
    const std::string objectName = platform::userObjectName(blockName);
    bool created = true;
    m_mappingFd = shm_open(objectName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m_mappingFd < 0 && errno == EEXIST) {
        created = false;
        m_mappingFd = shm_open(objectName.c_str(), O_RDWR | O_CLOEXEC, 0600);
    }
    struct stat st {};
    if (m_mappingFd < 0 || fstat(m_mappingFd, &st) != 0 ||
        (st.st_size < size && ftruncate(m_mappingFd, size) != 0)) {
        error = errno;
        unlock();
        close();
        return error;
    }
    void* view = mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, m_mappingFd, 0);
    if (view == MAP_FAILED) {
        error = errno;
        unlock();
        close();
        return error;
    }
    m_view = view;
    if (created)
        std::memset(m_view, 0, static_cast<size_t>(size));
    m_open = 1;
    unlock();
    return 0;
}

void CShareMemory::close()
{
    m_open = 0;
    if (m_mappingFd >= 0) {
        ::close(m_mappingFd);
        m_mappingFd = -1;
    }
    if (m_view) {
        munmap(m_view, static_cast<size_t>(m_size));
        m_view = nullptr;
        m_size = 0;
    }
    if (m_mutex) {
        munmap(m_mutex, sizeof(SharedMutexSegment));
        m_mutex = nullptr;
    }
}

bool CShareMemory::lock(uint32_t timeoutMs)
{
    if (!m_mutex)
        return false;
    return lockRobust(&m_mutex->mutex, timeoutMs) == 0;
}

int CShareMemory::unlock()
{
    if (!m_mutex)
        return EINVAL;
    return pthread_mutex_unlock(&m_mutex->mutex);
}

uint32_t CShareMemory::word(int index) const
{
    if (!data() || index < 0 || (index + 1) * 4 > m_size)
        return 0;
    uint32_t value;
    std::memcpy(&value, static_cast<const char*>(m_view) + index * 4, 4);
    return value;
}

void CShareMemory::setWord(int index, uint32_t value)
{
    if (!data() || index < 0 || (index + 1) * 4 > m_size)
        return;
    std::memcpy(static_cast<char*>(m_view) + index * 4, &value, 4);
}

CNamedEvent::~CNamedEvent()
{
    close();
}

bool CNamedEvent::create(const wchar_t* name, bool manualReset, bool initialState)
{
    close();
    int error = 0;
    const std::string eventName = platform::wideToUtf8(name);
    if (!validName(eventName, error))
        return false;
    m_name = platform::userObjectName(eventName + "Evt");
    m_event = openEventSegment(m_name, manualReset, initialState, m_fd, error);
    return m_event != nullptr;
}

int CNamedEvent::set()
{
    if (!m_event)
        return 0;
    const int rc = lockRobust(&m_event->mutex, platform::kInfinite);
    if (rc != 0 && rc != EOWNERDEAD)
        return 0;
    m_event->signalled = 1;
    if (m_event->manualReset)
        pthread_cond_broadcast(&m_event->cond);
    else
        pthread_cond_signal(&m_event->cond);
    pthread_mutex_unlock(&m_event->mutex);
    return 1;
}

int CNamedEvent::reset()
{
    if (!m_event)
        return 0;
    const int rc = lockRobust(&m_event->mutex, platform::kInfinite);
    if (rc != 0 && rc != EOWNERDEAD)
        return 0;
    m_event->signalled = 0;
    pthread_mutex_unlock(&m_event->mutex);
    return 1;
}

bool CNamedEvent::wait(uint32_t timeoutMs)
{
    if (!m_event)
        return false;
    const int rc = lockRobust(&m_event->mutex, platform::kInfinite);
    if (rc != 0 && rc != EOWNERDEAD)
        return false;
    const timespec deadline = deadlineAfter(timeoutMs);
    int waitRc = 0;
    while (!m_event->signalled && waitRc != ETIMEDOUT) {
        waitRc = timeoutMs == platform::kInfinite
                     ? pthread_cond_wait(&m_event->cond, &m_event->mutex)
                     : pthread_cond_timedwait(&m_event->cond, &m_event->mutex, &deadline);
        if (waitRc == EOWNERDEAD)
            pthread_mutex_consistent(&m_event->mutex);
    }
    const bool signalled = m_event->signalled != 0;
    if (signalled && !m_event->manualReset)
        m_event->signalled = 0;
    pthread_mutex_unlock(&m_event->mutex);
    return signalled;
}

void CNamedEvent::close()
{
    if (!m_event)
        return;
    munmap(m_event, sizeof(SharedEventSegment));
    m_event = nullptr;
    // The last handle: no other holds byte 1, and none can take it while this one holds
    // it exclusively, so the name goes before anyone else opens the event again.
    if (platform::lockFileByte(m_fd, kHandleByte, F_WRLCK, false) == 0)
        shm_unlink(m_name.c_str());
    ::close(m_fd);
    m_fd = -1;
}
