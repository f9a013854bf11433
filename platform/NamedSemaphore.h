// A named counting semaphore shared between processes of one user: the POSIX
// semaphore "/" + name + "_" + the user id, as the other named objects
// (platform/ShareMemory.h), so that two users' names never meet. The print-job
// handshake creates one per job (mode 0600, so only its user may release it) and the
// printer side releases it when the pages are written. Names are single path
// components: no "/" and at most 240 bytes.
#pragma once

#include <cstdint>
#include <semaphore.h>
#include <string>

namespace platform {

class NamedSemaphore {
  public:
    NamedSemaphore() = default;
    ~NamedSemaphore();
    NamedSemaphore(const NamedSemaphore&) = delete;
    NamedSemaphore& operator=(const NamedSemaphore&) = delete;
    NamedSemaphore(NamedSemaphore&& other) noexcept;
    NamedSemaphore& operator=(NamedSemaphore&& other) noexcept;

    // Creates a new semaphore with the count; fails (EEXIST) when the name is taken.
    // The creator removes the name again when it closes. 0 or the errno.
    int create(const std::string& name, unsigned initialCount, unsigned mode = 0600);
    // Opens an existing semaphore. 0 or the errno (ENOENT when there is none).
    int open(const std::string& name);
    // Adds one to the count. 0 or the errno.
    int release();
    // True when the count could be taken within the time.
    bool wait(uint32_t timeoutMs);
    // Closes the handle; the creator also removes the name.
    void close();
    bool isOpen() const { return m_sem != SEM_FAILED; }

  private:
    sem_t* m_sem = SEM_FAILED;
    std::string m_objectName;
    bool m_owner = false;
};

} // namespace platform
