// Echo cancellation, noise suppression, gain control and voice detection of one
// direction of the call, behind our own interface so that the engine does not depend
// on the processing library's API.
//
// Threads: processRender and processCapture may run on two threads at once (the
// playout and the capture thread); the setters may be called from any thread.
#pragma once

#include <cstdint>
#include <memory>

struct AgcConfig;

namespace hushwell {

class VoiceProcessing {
  public:
    VoiceProcessing();
    ~VoiceProcessing();
    VoiceProcessing(const VoiceProcessing&) = delete;
    VoiceProcessing& operator=(const VoiceProcessing&) = delete;

    bool valid() const;
    void setEcho(bool enable, int mode);
    void setNoise(bool enable, int mode);
    void setGain(bool enable, int mode);
    void setGainConfig(const AgcConfig& config);
    void setVoiceDetection(bool enable, int mode);

    // What the speaker plays, the reference the echo is cancelled against; 20 ms.
    void processRender(const int16_t* frame);
    // Cleans 20 ms of microphone signal in place. delayMs: how long after its
    // processRender a sound comes back into the microphone, roughly.
    void processCapture(int16_t* frame, int delayMs);
    // After processCapture: whether the frame held voice (true when detection is off).
    bool hasVoice() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace hushwell
