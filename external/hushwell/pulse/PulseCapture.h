// A microphone stream that hands the capture thread whole frames: the server is asked
// for 20 ms fragments, and the reader sleeps until a frame's worth has arrived, however
// small the pieces the sound server sends it in (a virtual source or a low-latency
// sink nearby makes them a few milliseconds each). So an open microphone wakes the
// capture thread about once per frame; the pieces only wake this stream's own main
// loop thread. Asked for longer fragments (setPieceMs), the source and the server send
// less often, and the reader takes the frames of a fragment in one go.
//
// The stream keeps no capture times; it takes a fragment's last sample as captured when
// the fragment arrives. So skipToNow drops what has arrived and, of what comes next, as
// much as the source captured since the last fragment arrived (at most a fragment).
#pragma once

#include "AudioBackend.h"
#include "PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace hushwell {

class PulseCapture : public CaptureStream {
  public:
    // A mono 48 kHz stream from the source id (the default source when empty); null
    // with the server's reason in error when it cannot be opened.
    static std::unique_ptr<PulseCapture> open(const std::string& id, uint32_t fragmentBytes,
                                              std::string& error);
    ~PulseCapture() override;
    PulseCapture(const PulseCapture&) = delete;
    PulseCapture& operator=(const PulseCapture&) = delete;

    bool read(int16_t* samples, int count) override;
    void interrupt() override;
    int latencyMs() const override { return m_latencyMs; }
    void setPieceMs(int ms) override;
    void skipToNow() override;

  private:
    PulseCapture() = default;
    static void onReadable(pa_stream* stream, size_t bytes, void* self);
    // Moves what the server sent into m_pending; false when the stream failed.
    bool takeArrived();
    bool usable() const;

    std::unique_ptr<PulseConnection> m_connection;
    pa_stream* m_stream = nullptr;
    // Bytes the reader waits for; the read call-back wakes it only once they are there.
    size_t m_wantedBytes = 0;
    std::vector<int16_t> m_pending;
    // The fragment size asked of the server.
    uint32_t m_fragmentBytes = 0;
    // When the last fragment arrived (steady clock, ms), and how many of the samples
    // still to come are dropped (skipToNow).
    int64_t m_lastArrivalMs = 0;
    size_t m_skipSamples = 0;
    std::atomic<bool> m_interrupted{false};
    int m_latencyMs = 20;
};

} // namespace hushwell
