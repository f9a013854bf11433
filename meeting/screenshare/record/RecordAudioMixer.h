// Mixes the microphone and the received meeting audio (16-bit mono samples) for the
// recorder. Fed on the voice engine's threads and drained and reset on the recorder's, so
// every operation takes the mixer's lock.
#pragma once

#include <QByteArray>

#include <mutex>

class RecordAudioMixer {
  public:
    static constexpr int kStreams = 2; // 0 microphone, 1 received audio
    static constexpr int kMaxPositionBytes = 1048576;

    RecordAudioMixer() { m_buffer.reserve(64000); }

    void add(const short* samples, int byteCount, int stream);
    // The first n mixed bytes when every active stream has delivered them; else empty.
    QByteArray take(int n);
    void reset();

  private:
    void resetLocked();

    std::mutex m_lock;
    QByteArray m_buffer;
    bool m_active[kStreams] = {false, false};
    int m_position[kStreams] = {0, 0};
};
