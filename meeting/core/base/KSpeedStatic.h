// Packet and byte rate of a stream over a sliding time window. Samples are stamped with
// the 32-bit millisecond tick count (wrapping), so the age of a sample is an unsigned
// difference and stays right across the wrap. Safe to use from several threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

class KSpeedStatic {
  public:
    using TickSource = std::function<uint32_t()>;

    // The system tick count: monotonic milliseconds, wrapping at 32 bits.
    static uint32_t systemTick();

    explicit KSpeedStatic(TickSource tick = &KSpeedStatic::systemTick);

    void setWindow(int ms);
    void clear();
    void addSample(int bytes);
    // Recomputes the rates from the samples younger than the window.
    void calc();
    // The rates of the last calc(); samples added since do not change them.
    bool getSpeed(float& pps, int& bps) const;

  private:
    void prune(uint32_t now);

    TickSource m_tick;
    mutable std::mutex m_mutex;
    int m_windowMs = 15000;
    std::deque<std::pair<uint32_t, int>> m_samples;
    // Read by other threads without the lock (statistics read-outs).
    std::atomic<float> m_pps{0};
    std::atomic<int> m_bps{0};
};
