// Sound backends: where the engine's samples come from and go to. Streams are 48 kHz
// mono 16-bit and blocking: a read returns once its samples were captured, a write once
// the device has room, so the engine's threads are paced by the device.
//
// Backends join a registry in order of preference, each with a probe; the engine takes
// the first whose probe succeeds. HUSHWELL_BACKEND=<name> in the environment picks one by
// name. The file backend (a tone for a microphone) is taken only by name: a machine whose
// sound server does not answer gets PulseAudio all the same, without devices until the
// server answers, never a made-up microphone that others would hear.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hushwell {

struct AudioDevice {
    std::string id;          // the backend's own name for it
    std::string description; // what the user sees
};

class CaptureStream {
  public:
    virtual ~CaptureStream() = default;
    // Blocks until count samples were captured; false when the stream failed or was
    // interrupted.
    virtual bool read(int16_t* samples, int count) = 0;
    // Makes a blocked read (and every later one) return false.
    virtual void interrupt() = 0;
    // About how long a sound takes from the microphone to read(), ms.
    virtual int latencyMs() const = 0;
    // Asks the device for its sound in pieces of about ms each (frames of 20 ms from the
    // start): longer pieces let the reader and the sound server sleep longer while the
    // sound is only measured. Reads still return their count. Any thread; a stream that
    // keeps its own pace ignores it.
    virtual void setPieceMs(int ms) { (void)ms; }
    // Drops what the stream holds or still receives of the sound captured before this
    // call, so that the next read starts with sound captured after it. Any thread; a
    // stream that holds back no more than a frame has nothing to drop.
    virtual void skipToNow() {}
};

class PlaybackStream {
  public:
    virtual ~PlaybackStream() = default;
    // Blocks until count samples fit without waiting, so that the caller prepares them
    // when the device needs them; false when the stream failed or was interrupted. A
    // stream whose write paces itself returns at once.
    virtual bool waitForRoom(int count)
    {
        (void)count;
        return true;
    }
    virtual bool write(const int16_t* samples, int count) = 0;
    virtual void interrupt() = 0;
    // About how long a written sample waits before it is heard, ms.
    virtual int latencyMs() const = 0;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    virtual std::vector<AudioDevice> captureDevices() = 0;
    virtual std::vector<AudioDevice> playbackDevices() = 0;
    // An empty id opens the default device. Null on failure, with the reason in error.
    virtual std::unique_ptr<CaptureStream> openCapture(const std::string& id, std::string& error) = 0;
    virtual std::unique_ptr<PlaybackStream> openPlayback(const std::string& id, std::string& error) = 0;
};

class BackendRegistry {
  public:
    using Probe = std::function<bool(std::string& reason)>;
    using Factory = std::function<std::shared_ptr<AudioBackend>()>;

    static BackendRegistry& instance();
    enum class Choice {
        // Chosen when its probe succeeds; the first of these also when no probe does (it
        // waits for its devices).
        Probed,
        // Chosen only by name.
        ByNameOnly,
    };
    void add(const std::string& name, Probe probe, Factory factory, Choice choice = Choice::Probed);
    std::vector<std::string> names() const;
    // The one named, when its probe succeeds; without a name the first backend whose probe
    // succeeds, else the first probed one all the same. The reasons of the refusals in
    // order, for the log.
    std::shared_ptr<AudioBackend> choose(const std::string& wanted, std::vector<std::string>& refusals) const;

  private:
    struct Entry {
        std::string name;
        Probe probe;
        Factory factory;
        Choice choice;
    };
    std::vector<Entry> m_entries;
};

// Registers the built-in backends once (PulseAudio; the file backend by name only).
void registerBuiltinBackends();

} // namespace hushwell
