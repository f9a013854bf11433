// A speaker stream that keeps a short, steady buffer: the playout thread waits until a
// frame's room is free (waitForRoom) and only then mixes and writes it, so a frame is
// taken from the jitter buffer when the speaker needs it, not a frame's time before.
// The stream starts full of silence, so that the first frames are taken at the pace of
// play as well.
#pragma once

#include "AudioBackend.h"
#include "PulseConnection.h"

#include <atomic>
#include <memory>
#include <string>

namespace hushwell {

class PulsePlayback : public PlaybackStream {
  public:
    // A mono 48 kHz stream to the sink id (the default sink when empty) that keeps about
    // targetBytes buffered and asks for more in pieces of requestBytes; null with the
    // server's reason in error when it cannot be opened.
    static std::unique_ptr<PulsePlayback> open(const std::string& id, uint32_t targetBytes,
                                               uint32_t requestBytes, std::string& error);
    ~PulsePlayback() override;
    PulsePlayback(const PulsePlayback&) = delete;
    PulsePlayback& operator=(const PulsePlayback&) = delete;

    bool waitForRoom(int count) override;
    bool write(const int16_t* samples, int count) override;
    void interrupt() override;
    int latencyMs() const override { return m_latencyMs; }

  private:
    PulsePlayback() = default;
    static void onWritable(pa_stream* stream, size_t bytes, void* self);
    // With the lock held: waits until bytes fit; false when the stream failed.
    bool waitForBytes(size_t bytes);

    std::unique_ptr<PulseConnection> m_connection;
    pa_stream* m_stream = nullptr;
    // Bytes the writer waits for; the write call-back wakes it only once they fit.
    size_t m_wantedBytes = 0;
    std::atomic<bool> m_interrupted{false};
    int m_latencyMs = 40;
};

} // namespace hushwell
