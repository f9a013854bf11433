// The progress window's no-progress check: how long the progress has stood still, in
// transfer time only (a start command or the local update may take long without any
// progress, and a suspended run does not count). A stall is the period after the last
// change of the progress, not a comparison at the end of each period.
#pragma once

#include <cstdint>

class CStallWatch {
  public:
    explicit CStallWatch(int64_t periodMs) : m_periodMs(periodMs) {}

    void setPeriodMs(int64_t periodMs) { m_periodMs = periodMs; }
    int64_t periodMs() const { return m_periodMs; }
    // The watch starts at nowMs with the progress at 0.
    void start(int64_t nowMs)
    {
        m_lastTickMs = nowMs;
        m_stillMs = 0;
        m_lastPercent = 0;
    }
    // One look at the progress at nowMs; counting: whether the time since the last look
    // is transfer time. True once the progress has stood still for the period. A change
    // seen at a look counts as made at that look, so the check ends a stall at most one
    // look late, never early.
    bool tick(int64_t nowMs, int percent, bool counting)
    {
        const int64_t elapsed = nowMs - m_lastTickMs;
        m_lastTickMs = nowMs;
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            m_stillMs = 0;
            return false;
        }
        if (counting && elapsed > 0)
            m_stillMs += elapsed;
        return m_stillMs >= m_periodMs;
    }
    int lastPercent() const { return m_lastPercent; }
    int64_t stillMs() const { return m_stillMs; }

  private:
    int64_t m_periodMs;
    int64_t m_lastTickMs = 0;
    int64_t m_stillMs = 0;
    int m_lastPercent = 0;
};
