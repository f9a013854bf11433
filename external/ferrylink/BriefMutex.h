// A mutex for state that every holder keeps for a few microseconds only (a transport
// instance's: a frame queued, a batch of packets handed on): a thread that finds it taken
// tries again for a few microseconds before it sleeps. Sleeping on such a mutex costs more
// than the wait: the sleeper's core falls idle and the holder wakes it as it lets go, so a
// sender that queues frames while the link's thread sends them would take turns with that
// thread frame by frame instead of working beside it. On a machine of one core the holder
// cannot run while the waiter tries, so the waiter sleeps at once there. Meets the standard
// Lockable requirements (std::lock_guard, std::unique_lock).
#pragma once

#include <chrono>
#include <mutex>
#include <thread>

namespace flk {

class BriefMutex {
  public:
    // How long a waiter tries before it sleeps: longer than the holders hold it, short
    // against a turn of the scheduler.
    static constexpr std::chrono::microseconds kTryFor{10};

    void lock()
    {
        if (m_mu.try_lock())
            return;
        if (spins()) {
            const auto until = std::chrono::steady_clock::now() + kTryFor;
            do {
                // A few dozen nanoseconds between looks, and the clock only now and then.
                for (int i = 0; i < 16; ++i) {
                    relax();
                    if (m_mu.try_lock())
                        return;
                }
            } while (std::chrono::steady_clock::now() < until);
        }
        m_mu.lock();
    }
    bool try_lock() { return m_mu.try_lock(); }
    void unlock() { m_mu.unlock(); }

  private:
    static bool spins()
    {
        static const bool manyCores = std::thread::hardware_concurrency() > 1;
        return manyCores;
    }
    static void relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }

    std::mutex m_mu;
};

} // namespace flk
