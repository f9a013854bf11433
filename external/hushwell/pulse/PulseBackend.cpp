#include "PulseBackend.h"
#include "FrameHeader.h"

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>

namespace hushwell {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr uint32_t kBytesPerMs = kSampleRateHz / 1000 * 2;
constexpr uint32_t kCaptureFragmentMs = 20;
constexpr uint32_t kPlaybackTargetMs = 40;

// A private main loop with one context, for listing devices.
class ServerQuery {
  public:
    ServerQuery()
    {
        m_loop = pa_mainloop_new();
        if (!m_loop)
            return;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Hushwell");
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY) {
                m_ready = true;
                return;
            }
            if (!PA_CONTEXT_IS_GOOD(state) || std::chrono::steady_clock::now() > deadline)
                return;
            pa_mainloop_prepare(m_loop, 20000);
            pa_mainloop_poll(m_loop);
            pa_mainloop_dispatch(m_loop);
        }
    }
    ~ServerQuery()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }
    ServerQuery(const ServerQuery&) = delete;
    ServerQuery& operator=(const ServerQuery&) = delete;

    bool ready() const { return m_ready; }
    std::string error() const
    {
        return m_context ? pa_strerror(pa_context_errno(m_context)) : "out of memory";
    }
    pa_context* context() const { return m_context; }

    bool run(pa_operation* operation)
    {
        if (!operation)
            return false;
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING &&
               PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0)
                break;
        const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
        pa_operation_unref(operation);
        return done;
    }

  private:
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_ready = false;
};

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

class PulseCapture : public CaptureStream {
  public:
    explicit PulseCapture(SimpleHandle handle) : m_handle(std::move(handle)) {}
    bool read(int16_t* samples, int count) override
    {
        if (m_interrupted.load())
            return false;
        int error = 0;
        if (pa_simple_read(m_handle.get(), samples, static_cast<size_t>(count) * 2, &error) < 0)
            return false;
        return !m_interrupted.load();
    }
    // The read in progress returns with the next fragment, 20 ms at most.
    void interrupt() override { m_interrupted.store(true); }
    int latencyMs() const override { return static_cast<int>(kCaptureFragmentMs); }

  private:
    SimpleHandle m_handle;
    std::atomic<bool> m_interrupted{false};
};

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
    ServerQuery query;
    if (!query.ready()) {
        reason = "no sound server answers (" + query.error() + ")";
        return false;
    }
    return true;
}

std::vector<AudioDevice> PulseBackend::captureDevices()
{
    std::vector<AudioDevice> devices;
    ServerQuery query;
    if (query.ready())
        query.run(pa_context_get_source_info_list(query.context(), addSource, &devices));
    return devices;
}

std::vector<AudioDevice> PulseBackend::playbackDevices()
{
    std::vector<AudioDevice> devices;
    ServerQuery query;
    if (query.ready())
        query.run(pa_context_get_sink_info_list(query.context(), addSink, &devices));
    return devices;
}

std::unique_ptr<CaptureStream> PulseBackend::openCapture(const std::string& id, std::string& error)
{
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(-1);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = kCaptureFragmentMs * kBytesPerMs;
    int code = 0;
    SimpleHandle handle(pa_simple_new(nullptr, "Hushwell", PA_STREAM_RECORD,
                                      id.empty() ? nullptr : id.c_str(), "voice capture", &kSpec, nullptr,
                                      &attr, &code));
    if (!handle) {
        error = pa_strerror(code);
        return nullptr;
    }
    return std::make_unique<PulseCapture>(std::move(handle));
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
