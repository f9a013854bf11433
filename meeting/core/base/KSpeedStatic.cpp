/*
 * Keeps time-stamped packet sizes in a queue, oldest first: addSample() appends, prune() removes
 * what has left the window, and calc() turns the rest into rates that getSpeed() reads without the
 * lock.
 */
#include "meeting/core/base/KSpeedStatic.h"

#include "platform/SteadyClock.h"

uint32_t KSpeedStatic::systemTick()
{
    return static_cast<uint32_t>(platform::steadyClockMs());
}

KSpeedStatic::KSpeedStatic(TickSource tick) : m_tick(std::move(tick)) {}

void KSpeedStatic::setWindow(int ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_windowMs = ms;
}

void KSpeedStatic::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.clear();
    m_pps = 0;
    m_bps = 0;
}

void KSpeedStatic::addSample(int bytes)
{
    uint32_t now = m_tick();
    std::lock_guard<std::mutex> lock(m_mutex);
    prune(now);
    m_samples.emplace_back(now, bytes);
}

void KSpeedStatic::calc()
{
    uint32_t now = m_tick();
    std::lock_guard<std::mutex> lock(m_mutex);
    prune(now);
    if (m_samples.empty() || m_windowMs <= 0) {
        m_pps = 0;
        m_bps = 0;
        return;
    }
    uint64_t total = 0;
    for (const auto& s : m_samples)
        total += static_cast<uint32_t>(s.second);
    // Divides by the whole window even if the stream is younger: 30 samples of 1000 bytes in 15000
    // ms give 2 packets and 2000 bytes a second.
    m_pps = static_cast<float>(m_samples.size() * 1000.0 / m_windowMs);
    m_bps = static_cast<int>(total * 1000u / static_cast<uint32_t>(m_windowMs));
}

bool KSpeedStatic::getSpeed(float& pps, int& bps) const
{
    pps = m_pps;
    bps = m_bps;
    return true;
}

// Called with m_mutex held. At tick 5 a sample stamped 0xFFFFFFF0 has an age of 21.
void KSpeedStatic::prune(uint32_t now)
{
    // A window of 0 or less keeps nothing.
    uint32_t window = m_windowMs > 0 ? static_cast<uint32_t>(m_windowMs) : 0;
    while (!m_samples.empty() && now - m_samples.front().first >= window)
        m_samples.pop_front();
}
