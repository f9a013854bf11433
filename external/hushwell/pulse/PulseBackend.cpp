#include "PulseBackend.h"
#include "FrameHeader.h"
#include "PulseCapture.h"
#include "platform/PulseSession.h"

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>

namespace hushwell {

namespace {

constexpr int kConnectTimeoutMs = 1000;

using platform::PulseSession;
constexpr uint32_t kBytesPerMs = kSampleRateHz / 1000 * 2;
constexpr uint32_t kCaptureFragmentMs = 20;
constexpr uint32_t kPlaybackTargetMs = 40;

void addSource(pa_context*, const pa_source_info* info, int eol, void* data)
{
    // Monitors only echo what a sink plays: they are no microphones.
    if (eol || !info || info->monitor_of_sink != PA_INVALID_INDEX)
        return;
    static_cast<std::vector<AudioDevice>*>(data)->push_back(
        {info->name, info->description ? info->description : info->name});
}

void addSink(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    if (eol || !info)
        return;
    static_cast<std::vector<AudioDevice>*>(data)->push_back(
        {info->name, info->description ? info->description : info->name});
}

struct SimpleFree {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};
using SimpleHandle = std::unique_ptr<pa_simple, SimpleFree>;

const pa_sample_spec kSpec = {PA_SAMPLE_S16LE, kSampleRateHz, 1};

class PulsePlayback : public PlaybackStream {
  public:
    explicit PulsePlayback(SimpleHandle handle) : m_handle(std::move(handle)) {}
    bool write(const int16_t* samples, int count) override
    {
        if (m_interrupted.load())
            return false;
        int error = 0;
        return pa_simple_write(m_handle.get(), samples, static_cast<size_t>(count) * 2, &error) >= 0;
    }
    void interrupt() override { m_interrupted.store(true); }
    int latencyMs() const override { return static_cast<int>(kPlaybackTargetMs); }

  private:
    SimpleHandle m_handle;
    std::atomic<bool> m_interrupted{false};
};

} // namespace

bool PulseBackend::probe(std::string& reason)
{
    PulseSession query("Hushwell", kConnectTimeoutMs);
    if (!query.ready()) {
        reason = "no sound server answers (" + query.error() + ")";
        return false;
    }
    return true;
}

std::vector<AudioDevice> PulseBackend::captureDevices()
{
    std::vector<AudioDevice> devices;
    PulseSession query("Hushwell", kConnectTimeoutMs);
    if (query.ready())
        query.wait(pa_context_get_source_info_list(query.context(), addSource, &devices));
    return devices;
}

std::vector<AudioDevice> PulseBackend::playbackDevices()
{
    std::vector<AudioDevice> devices;
    PulseSession query("Hushwell", kConnectTimeoutMs);
    if (query.ready())
        query.wait(pa_context_get_sink_info_list(query.context(), addSink, &devices));
    return devices;
}

std::unique_ptr<CaptureStream> PulseBackend::openCapture(const std::string& id, std::string& error)
{
    return PulseCapture::open(id, kCaptureFragmentMs * kBytesPerMs, error);
}

std::unique_ptr<PlaybackStream> PulseBackend::openPlayback(const std::string& id, std::string& error)
{
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = kPlaybackTargetMs * kBytesPerMs;
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = 10 * kBytesPerMs;
    attr.fragsize = static_cast<uint32_t>(-1);
    int code = 0;
    SimpleHandle handle(pa_simple_new(nullptr, "Hushwell", PA_STREAM_PLAYBACK,
                                      id.empty() ? nullptr : id.c_str(), "voice playout", &kSpec, nullptr,
                                      &attr, &code));
    if (!handle) {
        error = pa_strerror(code);
        return nullptr;
    }
    return std::make_unique<PulsePlayback>(std::move(handle));
}

} // namespace hushwell
