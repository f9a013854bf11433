/*
 * Adds both streams into one byte buffer in which each has its own write position. The front is
 * handed out as far as the slowest active stream has come, and the positions then move back by
 * that amount.
 */
#include "meeting/screenshare/record/RecordAudioMixer.h"

#include <string.h>

#include <algorithm>

void RecordAudioMixer::add(const short* samples, int byteCount, int stream)
{
    if (!samples || byteCount <= 0 || stream < 0 || stream >= kStreams)
        return;
    // Drops an odd last byte, keeping positions on whole samples.
    byteCount &= ~1;
    std::lock_guard<std::mutex> lock(m_lock);
    m_active[stream] = true;
    int& position = m_position[stream];
    if (position > kMaxPositionBytes) {
        // A stream far ahead of the other: start again rather than grow without end.
        resetLocked();
        return;
    }
    // With 640 bytes buffered and the stream at 320, a block of 640 mixes 320 bytes into the
    // other's sound and appends 320.
    const int overlap = std::min(byteCount, int(m_buffer.size()) - position);
    auto* mixed = reinterpret_cast<short*>(m_buffer.data() + position);
    for (int i = 0; i < overlap / 2; ++i) {
        const int sum = int(mixed[i]) + int(samples[i]);
        mixed[i] = short(std::clamp(sum, -32767, 32767));
    }
    if (byteCount > overlap) {
        const int rest = byteCount - std::max(overlap, 0);
        const char* from = reinterpret_cast<const char*>(samples) + std::max(overlap, 0);
        m_buffer.append(from, rest);
    }
    position += byteCount;
}

QByteArray RecordAudioMixer::take(int n)
{
    std::lock_guard<std::mutex> lock(m_lock);
    int available = -1;
    for (int s = 0; s < kStreams; ++s)
        if (m_active[s])
            available = available < 0 ? m_position[s] : std::min(available, m_position[s]);
    if (available < 0 || n <= 0 || available < n)
        return QByteArray();
    QByteArray out = m_buffer.left(n);
    m_buffer.remove(0, n);
    for (int s = 0; s < kStreams; ++s) {
        // A drained stream turns inactive until its next block, so a silent one does not hold up
        // the other.
        if (m_position[s] <= n) {
            m_position[s] = 0;
            m_active[s] = false;
        } else {
            m_position[s] -= n;
        }
    }
    return out;
}

void RecordAudioMixer::reset()
{
    std::lock_guard<std::mutex> lock(m_lock);
    resetLocked();
}

void RecordAudioMixer::resetLocked()
{
    m_buffer.clear();
    for (int s = 0; s < kStreams; ++s) {
        m_active[s] = false;
        m_position[s] = 0;
    }
}
