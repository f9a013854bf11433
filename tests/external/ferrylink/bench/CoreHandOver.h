// For benchmarks: what handing data from one of the process's cores to another costs (see
// flk_bench's header).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace flkbench {

// The cores' hand-over (see the header): microseconds a round between the first two cores
// the benchmark may run on, averaged over about 0.1 s; nothing when it has fewer than two.
// Only this probe's two threads are bound to a core each.
inline std::optional<double> coreHandOverMicros(int& first, int& second)
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::nullopt;
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
        if (CPU_ISSET(c, &allowed))
            cpus.push_back(c);
    if (cpus.size() < 2)
        return std::nullopt;
    first = cpus[0];
    second = cpus[1];
    constexpr size_t kBytes = 64 * 1024;
    std::vector<unsigned char> shared(kBytes), mine(kBytes), theirs(kBytes);
    std::atomic<int> turn{0}; // 1: the second core's turn
    std::atomic<bool> go{false}, stop{false};
    const auto bindTo = [](std::thread& t, int cpu) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return pthread_setaffinity_np(t.native_handle(), sizeof one, &one) == 0;
    };
    long rounds = 0;
    double seconds = 0;
    std::thread other([&] {
        while (!go.load(std::memory_order_acquire) && !stop.load(std::memory_order_acquire)) {
        }
        while (!stop.load(std::memory_order_relaxed)) {
            if (turn.load(std::memory_order_acquire) != 1)
                continue;
            std::memcpy(theirs.data(), shared.data(), kBytes);
            std::memset(shared.data(), 2, kBytes);
            turn.store(0, std::memory_order_release);
        }
    });
    std::thread self([&] {
        while (!go.load(std::memory_order_acquire) && !stop.load(std::memory_order_acquire)) {
        }
        using SteadyClock = std::chrono::steady_clock;
        // The first 20 ms warm the cores and the buffers up and are not counted.
        const SteadyClock::time_point warm = SteadyClock::now() + std::chrono::milliseconds(20),
                                      until = warm + std::chrono::milliseconds(100),
                                      giveUp = until + std::chrono::milliseconds(100);
        SteadyClock::time_point now = SteadyClock::now(), counted = warm;
        while (now < until) {
            std::memset(shared.data(), 1, kBytes);
            turn.store(1, std::memory_order_release);
            while (turn.load(std::memory_order_acquire) == 1 && (now = SteadyClock::now()) < giveUp) {
            }
            if (turn.load(std::memory_order_acquire) == 1) {
                rounds = 0; // the second core never answered: no figure
                break;
            }
            std::memcpy(mine.data(), shared.data(), kBytes);
            now = SteadyClock::now();
            if (now < warm)
                counted = now;
            else
                ++rounds;
        }
        seconds = std::chrono::duration<double>(now - counted).count();
    });
    const bool bound = bindTo(other, second) && bindTo(self, first);
    if (bound)
        go = true;
    else
        stop = true;
    self.join();
    stop = true;
    other.join();
    if (!bound || rounds < 10)
        return std::nullopt;
    return seconds / static_cast<double>(rounds) * 1e6;
}

inline void printCoreHandOver()
{
    int first = 0, second = 0;
    if (std::optional<double> us = coreHandOverMicros(first, second))
        std::printf(
            "           (cores %d and %d: 64 KB handed from one to the other and back in %.1f us, for "
            "information)\n",
            first, second, *us);
    std::fflush(stdout);
}

} // namespace flkbench
