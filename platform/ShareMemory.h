// Process-level primitives shared by the launcher, the meeting library and the
// telephone console: a named shared block guarded by a named mutex, a scoped lock
// of it, an in-process recursive lock and a named event.
//
// Names are per user: the user id is appended to every name, so two users on one
// machine never see each other's block.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace platform {
// Waits without a time limit.
constexpr uint32_t kInfinite = 0xFFFFFFFFu;
// Longest block name accepted (the longest the block has ever been allowed to have).
constexpr size_t kMaxShareNameLength = 259;

// The POSIX object name for a block name: "/" + name + "_" + uid.
std::string userObjectName(const std::string& name);
} // namespace platform

struct SharedMutexSegment;

class CShareMemory {
  public:
    CShareMemory() = default;
    ~CShareMemory();
    CShareMemory(const CShareMemory&) = delete;
    CShareMemory& operator=(const CShareMemory&) = delete;

    // Opens or creates the block and its mutex (the name followed by "Mut"). A new
    // block is zero-filled under the mutex. Returns 0, or the errno of the step that
    // failed (ENAMETOOLONG for a name longer than kMaxShareNameLength, EINVAL for a
    // name with a "/"). Opening an open object closes it first.
    int open(const char* name, int size);
    void close();
    void* data() const { return m_open ? m_view : nullptr; }
    int isOpen() const { return m_open; }
    int size() const { return m_size; }

    // True when the mutex was taken normally; false on time-out, failure, or when
    // the previous holder died holding it (the mutex is then held all the same and
    // must be unlocked).
    bool lock(uint32_t timeoutMs);
    // 0 on success, else the errno.
    int unlock();

    // 32-bit words of the block, for callers that hold the lock.
    uint32_t word(int index) const;
    void setWord(int index, uint32_t value);

  private:
    int m_open = 0;
    SharedMutexSegment* m_mutex = nullptr;
    int m_size = 0;
    int m_mappingFd = -1;
    void* m_view = nullptr;
};

// Every read or write of block words happens while one of these is alive.
class CShareMemLocker {
  public:
    explicit CShareMemLocker(CShareMemory& memory) : m_memory(memory) { m_memory.lock(platform::kInfinite); }
    ~CShareMemLocker() { m_memory.unlock(); }
    CShareMemLocker(const CShareMemLocker&) = delete;
    CShareMemLocker& operator=(const CShareMemLocker&) = delete;

  private:
    CShareMemory& m_memory;
};

// Guards data within one process; re-entrant for its owner like the lock it stands for.
class CCriticalSection {
  public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

  private:
    std::recursive_mutex m_mutex;
};

class CCriticalSectionLocker {
  public:
    explicit CCriticalSectionLocker(CCriticalSection* section) { lock(section); }
    ~CCriticalSectionLocker() { unlock(); }
    CCriticalSectionLocker(const CCriticalSectionLocker&) = delete;
    CCriticalSectionLocker& operator=(const CCriticalSectionLocker&) = delete;

    void lock(CCriticalSection* section)
    {
        unlock();
        m_section = section;
        if (m_section) {
            m_section->lock();
            m_locked = true;
        }
    }
    void unlock()
    {
        if (m_section && m_locked)
            m_section->unlock();
        m_locked = false;
    }

  private:
    bool m_locked = false;
    CCriticalSection* m_section = nullptr;
};

struct SharedEventSegment;

// A named event in shared memory. Manual-reset events stay signalled until reset;
// auto-reset events release one waiter. The event lives while a handle of it is open,
// in any process: once the last is closed (or its process ended), the next create
// makes it anew with the reset mode and state it asks for.
class CNamedEvent {
  public:
    CNamedEvent() = default;
    ~CNamedEvent();
    CNamedEvent(const CNamedEvent&) = delete;
    CNamedEvent& operator=(const CNamedEvent&) = delete;

    // True when the event was obtained, also when another handle of it is open (its
    // reset mode and state are then the existing ones).
    bool create(const wchar_t* name, bool manualReset, bool initialState);
    // Non-zero on success.
    int set();
    int reset();
    // True when the event was (or became) signalled within the time.
    bool wait(uint32_t timeoutMs);
    void close();
    bool isValid() const { return m_event != nullptr; }

  private:
    SharedEventSegment* m_event = nullptr;
    int m_fd = -1; // holds the handle's lock
    std::string m_name;
};
