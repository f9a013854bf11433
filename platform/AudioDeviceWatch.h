// Tells when the sound server's devices change: one added or removed, a volume or mute
// changed, another default chosen. One connection stays open on a thread of the sound
// library that sleeps until the server reports something, so a window can follow the
// devices without asking the server over and over.
#pragma once

#include <functional>
#include <memory>

namespace platform {

class AudioDeviceWatch {
  public:
    // changed runs on the watch's own thread, also once when the connection is lost.
    explicit AudioDeviceWatch(std::function<void()> changed);
    ~AudioDeviceWatch();
    AudioDeviceWatch(const AudioDeviceWatch&) = delete;
    AudioDeviceWatch& operator=(const AudioDeviceWatch&) = delete;

    // True while the server reports changes; false when no server answered or it went away.
    bool active() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
