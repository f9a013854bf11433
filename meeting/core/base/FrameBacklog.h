// Frames on their way from a receiving thread to the thread that decodes them, counted so
// that a sender faster than its decoder cannot grow the queue between them without bound.
// Past the limit, frames are dropped until a key frame finds room again: after a gap the
// decoder could not use the frames in between anyway. Thread-safe: offer() on the
// receiving side, taken() once for each offered frame the decoder picked up.
#pragma once

#include <cstdint>
#include <mutex>

class FrameBacklog {
  public:
    // Enough for a short stall of the decoder's thread; at 30 fps a quarter of a second.
    static constexpr int kDefaultLimit = 8;

    enum class Verdict {
        Pass,
        // Passes, and ends a dropping episode (a key frame found room).
        Resume,
        // The first frame of a dropping episode: the moment worth a log line.
        DropFirst,
        Drop,
    };
    static bool passes(Verdict v) { return v == Verdict::Pass || v == Verdict::Resume; }

    explicit FrameBacklog(int limit = kDefaultLimit) : m_limit(limit) {}

    // Whether a frame may go on to the decoder; a passed frame counts as pending.
    Verdict offer(bool keyFrame);
    // Counts a frame that goes on whatever the backlog (one bounded by other means).
    void force();
    // The decoder took one frame off the queue.
    void taken();

    int pending() const;
    // Every frame dropped so far.
    uint64_t dropped() const;
    // Frames dropped in the episode the last Resume ended.
    uint64_t lastEpisodeDropped() const;

  private:
    const int m_limit;
    mutable std::mutex m_mutex;
    int m_pending = 0;
    bool m_dropping = false;
    uint64_t m_dropped = 0;
    uint64_t m_episode = 0;
    uint64_t m_lastEpisode = 0;
};
