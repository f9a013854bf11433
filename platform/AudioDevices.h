// Mute, volume and microphone boost of the sound server's devices (PulseAudio, or
// anything that speaks its protocol). A device is chosen by its description (the
// name shown to the user) or its server name; an empty name is the default device.
// Every call opens its own short connection, so any thread may call.
#pragma once

#include <string>

namespace platform {

enum class AudioResult { Ok, NoServer, NoDevice, NoControl, Failed };

struct AudioBoostRange {
    float minDb = 0;
    float maxDb = 0;
    float stepDb = 0;
    float levelDb = 0;
};

class AudioDevices {
  public:
    // Ok when a sound server answers; otherwise why not in reason.
    static AudioResult probe(std::string* reason = nullptr);

    static AudioResult setPlaybackMute(const std::string& device, bool mute);
    static AudioResult playbackMute(const std::string& device, bool& mute);
    // Volume as a scalar from 0.0 to 1.0 (1.0 is the device's normal volume).
    static AudioResult playbackVolume(const std::string& device, float& scalar);
    static AudioResult setPlaybackVolume(const std::string& device, float scalar);

    // Microphone boost of a capture device, where its card has such a control.
    static AudioResult micBoost(const std::string& device, AudioBoostRange& range);
    static AudioResult setMicBoost(const std::string& device, float levelDb);
};

} // namespace platform
