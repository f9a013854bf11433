// The file backend: a sound card without hardware, for machines without a sound server
// and for tests. Its microphone generates a tone or noise (or silence), optionally with
// what the speaker played fed back after a delay (an echo path); its speaker records
// what it plays, into memory and, when asked, a WAV file.
//
// One device clock drives both directions in 10 ms steps: in real time by default, or
// in lock step, where each step waits for the speaker's next samples and for the
// microphone's reader to be back for more, so a test runs the whole engine faster than
// real time and the engine's threads take their turns in one order: the echo path and
// what the echo canceller sees stay exact however the threads are scheduled.
#pragma once

#include "AudioBackend.h"

#include <memory>

namespace hushwell {

class FileDevice;

class FileBackend : public AudioBackend {
  public:
    enum class MicSignal { Silence, Tone, Noise };
    struct Options {
        MicSignal mic = MicSignal::Tone;
        double toneHz = 440.0;
        double amplitude = 0.1; // of full scale
        double echoGain = 0.0;  // speaker into microphone, 0 for none
        int echoDelayMs = 0;
        bool realTime = true;
        bool keepRecording = false; // keep what the speaker played, see recorded()
        std::string recordPath;     // and write it to this WAV file when the backend ends
    };

    explicit FileBackend(Options options);
    ~FileBackend() override;

    std::string name() const override { return "file"; }
    std::vector<AudioDevice> captureDevices() override;
    std::vector<AudioDevice> playbackDevices() override;
    std::unique_ptr<CaptureStream> openCapture(const std::string& id, std::string& error) override;
    std::unique_ptr<PlaybackStream> openPlayback(const std::string& id, std::string& error) override;

    void setMic(MicSignal signal, double toneHz, double amplitude);
    void setEcho(double gain, int delayMs);
    // What the speaker played so far (kept with keepRecording only).
    std::vector<int16_t> recorded() const;
    // Samples the device clock has run through.
    int64_t position() const;

  private:
    std::shared_ptr<FileDevice> m_device;
};

} // namespace hushwell
