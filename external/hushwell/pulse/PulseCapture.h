// A microphone stream that hands the capture thread whole frames: the server is asked
// for 20 ms fragments, and the reader sleeps until a frame's worth has arrived, however
// small the pieces the sound server sends it in (a virtual source or a low-latency
// sink nearby makes them a few milliseconds each). Asked for longer fragments
// (setPieceMs), the source and the server send less often, and the reader takes the
// frames of a fragment in one go.
//
// The stream's connection runs on a main loop of its own that the reader itself runs
// while it waits: a fragment that arrives wakes the reader's thread alone, once, where a
// loop thread of the sound library's would wake first and then wake the reader. Other
// threads never touch the connection: setPieceMs and skipToNow leave a request that the
// reader takes before its next wait (they wake it for that), interrupt wakes it too.
//
// The stream keeps no capture times; it takes a fragment's last sample as captured when
// the fragment arrives. So skipToNow drops what has arrived and, of what comes next, as
// much as the source captured between the last arrival and the call (at most a fragment).
#pragma once

#include "AudioBackend.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <memory>
#include <mutex>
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

    // The reader's thread: one at a time.
    bool read(int16_t* samples, int count) override;
    // Any thread.
    void interrupt() override;
    int latencyMs() const override { return m_latencyMs; }
    void setPieceMs(int ms) override;
    void skipToNow() override;

  private:
    PulseCapture() = default;
    static void onReadable(pa_stream* stream, size_t bytes, void* self);
    // Runs the loop until ready() holds or the connection failed; false then.
    template <class Ready> bool runUntil(Ready ready, std::string& error);
    // Takes the requests of other threads (the reader's thread).
    void takeRequests();
    // Moves what the server sent into m_pending; false when the stream failed.
    bool takeArrived();
    bool usable() const;

    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    std::vector<int16_t> m_pending;
    // The fragment size asked of the server.
    uint32_t m_fragmentBytes = 0;
    // When the last fragment arrived (steady clock, ms), and how many of the samples
    // still to come are dropped (skipToNow).
    int64_t m_lastArrivalMs = 0;
    size_t m_skipSamples = 0;
    std::atomic<bool> m_interrupted{false};
    int m_latencyMs = 20;

    // Requests of other threads, taken by the reader.
    std::mutex m_requestMu;
    uint32_t m_requestedFragmentBytes = 0; // 0: none
    bool m_skipRequested = false;
    int64_t m_skipAtMs = 0;
};

} // namespace hushwell
