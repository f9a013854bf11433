// The PulseAudio backend (also serves PipeWire desktops through their PulseAudio
// server). Devices are the server's sinks and sources without the monitor sources,
// named by their descriptions. Each stream is its own connection, so the
// engine's capture and playout threads each own one.
#pragma once

#include "AudioBackend.h"

namespace hushwell {

class PulseBackend : public AudioBackend {
  public:
    // True when a server answers within a second.
    static bool probe(std::string& reason);

    std::string name() const override { return "pulse"; }
    std::vector<AudioDevice> captureDevices() override;
    std::vector<AudioDevice> playbackDevices() override;
    std::unique_ptr<CaptureStream> openCapture(const std::string& id, std::string& error) override;
    std::unique_ptr<PlaybackStream> openPlayback(const std::string& id, std::string& error) override;
};

} // namespace hushwell
