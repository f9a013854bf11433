/*
 * Decides frame by frame whether the decoder's queue may grow: offer() raises the pending count or
 * drops the frame, taken() lowers the count, and one mutex covers all counters because the two
 * sides run on different threads.
 */
#include "meeting/core/base/FrameBacklog.h"

// With a limit of 8 and none taken, the ninth frame gives DropFirst even if it is a key frame.
// Once one is taken, other frames still drop and the next key frame gives Resume.
FrameBacklog::Verdict FrameBacklog::offer(bool keyFrame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_dropping) {
        if (!keyFrame || m_pending >= m_limit) {
            ++m_dropped;
            ++m_episode;
            return Verdict::Drop;
        }
        m_dropping = false;
        m_lastEpisode = m_episode;
        m_episode = 0;
        ++m_pending;
        return Verdict::Resume;
    }
    if (m_pending >= m_limit) {
        m_dropping = true;
        ++m_dropped;
        m_episode = 1;
        return Verdict::DropFirst;
    }
    ++m_pending;
    return Verdict::Pass;
}

void FrameBacklog::force()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_pending;
}

void FrameBacklog::taken()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Frames handed to the decoder by other roads (its owner calling it directly) were
    // never counted.
    if (m_pending > 0)
        --m_pending;
}

int FrameBacklog::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending;
}

uint64_t FrameBacklog::dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

uint64_t FrameBacklog::lastEpisodeDropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastEpisode;
}
