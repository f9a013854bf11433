/*
 * Gathers frame counts between two log lines. The first event after construction or logRest starts
 * the clock, which m_since holds, with -1 meaning not running; the caller supplies all times and
 * has to poll logIfDue.
 */
#include "meeting/screenshare/FrameLogTally.h"

#include "meeting/core/base/ModuleLog.h"

FrameLogTally::FrameLogTally(const char* what, int64_t everyMs) : m_what(what), m_everyMs(everyMs) {}

void FrameLogTally::begin(int64_t nowMs)
{
    if (m_since < 0)
        m_since = nowMs;
}

void FrameLogTally::add(int64_t nowMs, uint32_t sn, bool iFrame, uint32_t bytes)
{
    begin(nowMs);
    ++m_frames;
    if (iFrame)
        ++m_iFrames;
    m_bytes += bytes;
    m_lastSN = sn;
}

void FrameLogTally::addFailed(int64_t nowMs)
{
    begin(nowMs);
    ++m_failed;
}

void FrameLogTally::addAsked(int64_t nowMs)
{
    begin(nowMs);
    ++m_asked;
}

// With an interval of 10000 begun at 5000, a call at 14999 does nothing and one at 15000 logs. An
// interval without events is logged too, with zero counts.
bool FrameLogTally::logIfDue(const ModuleLog& log, int64_t nowMs)
{
    if (m_since < 0 || nowMs - m_since < m_everyMs)
        return false;
    write(log, nowMs);
    return true;
}

void FrameLogTally::logRest(const ModuleLog& log, int64_t nowMs)
{
    if (m_since >= 0 && (m_frames || m_failed || m_asked))
        write(log, nowMs);
    m_since = -1;
}

void FrameLogTally::write(const ModuleLog& log, int64_t nowMs)
{
    const double seconds = (nowMs - m_since) / 1000.0;
    if (m_asked)
        log.info("Screen frames %s in %.1f s: %d (%d I-frames, %.1f KiB, last sn:%u), %d failed, %d asked",
                 m_what, seconds, m_frames, m_iFrames, m_bytes / 1024.0, m_lastSN, m_failed, m_asked);
    else
        log.info("Screen frames %s in %.1f s: %d (%d I-frames, %.1f KiB, last sn:%u), %d failed", m_what,
                 seconds, m_frames, m_iFrames, m_bytes / 1024.0, m_lastSN, m_failed);
    // The next interval starts here without a gap; the last serial number is kept.
    m_since = nowMs;
    m_frames = m_iFrames = m_failed = m_asked = 0;
    m_bytes = 0;
}
