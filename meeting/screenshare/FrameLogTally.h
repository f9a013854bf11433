// Counts the frames of one side of a share and logs one summary line per interval in
// place of one line per frame, so that a long share leaves the log readable: the
// sharer's sent frames, the viewer's decoded ones.
#pragma once

#include <stdint.h>

class ModuleLog;

class FrameLogTally {
  public:
    static constexpr int64_t kEveryMs = 10000;

    // what: the verb of the line ("sent", "decoded").
    explicit FrameLogTally(const char* what, int64_t everyMs = kEveryMs);

    // A frame that made it (sent or decoded), and one that did not.
    void add(int64_t nowMs, uint32_t sn, bool iFrame, uint32_t bytes);
    void addFailed(int64_t nowMs);
    // A frame asked of the capture (the sharer's side).
    void addAsked(int64_t nowMs);
    // Logs the line when the interval is over and starts the next; false when not yet.
    bool logIfDue(const ModuleLog& log, int64_t nowMs);
    // Logs what is counted (at the end of a share) and starts afresh.
    void logRest(const ModuleLog& log, int64_t nowMs);

    int frames() const { return m_frames; }

  private:
    void begin(int64_t nowMs);
    void write(const ModuleLog& log, int64_t nowMs);

    const char* m_what;
    int64_t m_everyMs;
    int64_t m_since = -1;
    int m_frames = 0;
    int m_iFrames = 0;
    int m_failed = 0;
    int m_asked = 0;
    uint64_t m_bytes = 0;
    uint32_t m_lastSN = 0;
};
