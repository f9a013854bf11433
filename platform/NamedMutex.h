// A mutex shared by name between processes, and its scoped lock.
#pragma once

#include "platform/FileDescriptor.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A mutex shared by name between processes. Built on an advisory lock of a file in
// the user's runtime folder: the system drops the lock of a process that dies, so a
// crashed holder never blocks the others. Names get the user id appended so that two
// users of one machine do not share it. Each object has its own lock, so two objects
// of one name exclude each other even inside one process.
//
// Inside one object the mutex belongs to the thread that took it, as a Windows mutex
// does: another thread's wait blocks, the owner may take it again and frees it at its
// matching last release, and a release by a thread that does not own it fails. (The
// file lock alone belongs to the descriptor, which every thread of the object shares.)
class CNamedMutex {
  public:
    CNamedMutex() = default;
    ~CNamedMutex() { Close(); }
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;

    bool Create(const std::string& name);
    // True only when the mutex was taken within ms (negative: no limit).
    bool Wait(int ms);
    bool Release();
    void Close();
    bool IsValid() const { return m_fd.valid(); }

  private:
    bool lockFile(int ms, std::chrono::steady_clock::time_point deadline);

    platform::FileDescriptor m_fd;
    std::mutex m_ownerLock;
    std::condition_variable m_ownerFreed;
    std::thread::id m_owner;
    int m_depth = 0; // the owner's waits not yet released; the file is locked while above 0
};

// Scoped lock over a CNamedMutex; marks itself held whatever the wait gave, so that a
// mutex that could not be created never blocks its users.
class CMutexLocker {
  public:
    CMutexLocker() = default;
    explicit CMutexLocker(CNamedMutex* mutex) { Lock(mutex); }
    ~CMutexLocker() { Unlock(); }
    CMutexLocker(const CMutexLocker&) = delete;
    CMutexLocker& operator=(const CMutexLocker&) = delete;

    void Lock(CNamedMutex* mutex);
    void Unlock();

  private:
    CNamedMutex* m_mutex = nullptr;
    bool m_held = false;
};
