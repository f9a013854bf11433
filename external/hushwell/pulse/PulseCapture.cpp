#include "PulseCapture.h"
#include "FrameHeader.h"

#include <algorithm>
#include <cstring>

namespace hushwell {

namespace {

const pa_sample_spec kSpec = {PA_SAMPLE_S16LE, kSampleRateHz, 1};

// Holds the main loop's lock for a scope.
class LoopLock {
  public:
    explicit LoopLock(pa_threaded_mainloop* loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

  private:
    pa_threaded_mainloop* m_loop;
};

} // namespace

std::unique_ptr<PulseCapture> PulseCapture::open(const std::string& id, uint32_t fragmentBytes,
                                                 std::string& error)
{
    std::unique_ptr<PulseCapture> capture(new PulseCapture);
    capture->m_loop = pa_threaded_mainloop_new();
    if (!capture->m_loop) {
        error = "no main loop";
        return nullptr;
    }
    capture->m_context = pa_context_new(pa_threaded_mainloop_get_api(capture->m_loop), "Hushwell");
    if (!capture->m_context) {
        error = "no context";
        return nullptr;
    }
    pa_context_set_state_callback(capture->m_context, &PulseCapture::onContextState, capture.get());
    if (pa_context_connect(capture->m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(capture->m_loop) < 0) {
        error = pa_strerror(pa_context_errno(capture->m_context));
        return nullptr;
    }
    LoopLock lock(capture->m_loop);
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(capture->m_context);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            error = pa_strerror(pa_context_errno(capture->m_context));
            return nullptr;
        }
        pa_threaded_mainloop_wait(capture->m_loop);
    }
    capture->m_stream = pa_stream_new(capture->m_context, "voice capture", &kSpec, nullptr);
    if (!capture->m_stream) {
        error = pa_strerror(pa_context_errno(capture->m_context));
        return nullptr;
    }
    pa_stream_set_state_callback(capture->m_stream, &PulseCapture::onStreamState, capture.get());
    pa_stream_set_read_callback(capture->m_stream, &PulseCapture::onReadable, capture.get());
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(-1);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = fragmentBytes;
    if (pa_stream_connect_record(capture->m_stream, id.empty() ? nullptr : id.c_str(), &attr,
                                 PA_STREAM_ADJUST_LATENCY) < 0) {
        error = pa_strerror(pa_context_errno(capture->m_context));
        return nullptr;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(capture->m_stream);
        if (state == PA_STREAM_READY)
            break;
        if (!PA_STREAM_IS_GOOD(state)) {
            error = pa_strerror(pa_context_errno(capture->m_context));
            return nullptr;
        }
        pa_threaded_mainloop_wait(capture->m_loop);
    }
    if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(capture->m_stream))
        capture->m_latencyMs = static_cast<int>(granted->fragsize / (kSampleRateHz / 1000 * 2));
    return capture;
}

PulseCapture::~PulseCapture()
{
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

void PulseCapture::onContextState(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseCapture*>(self)->m_loop, 0);
}

void PulseCapture::onStreamState(pa_stream*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseCapture*>(self)->m_loop, 0);
}

void PulseCapture::onReadable(pa_stream* stream, size_t, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    if (pa_stream_readable_size(stream) >= capture->m_wantedBytes)
        pa_threaded_mainloop_signal(capture->m_loop, 0);
}

bool PulseCapture::usable() const
{
    return !m_interrupted.load() && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)) &&
           pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

bool PulseCapture::takeArrived()
{
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(m_stream, &data, &bytes) < 0)
            return false;
        if (bytes == 0)
            return true;
        const size_t samples = bytes / 2;
        if (data) {
            const auto* from = static_cast<const int16_t*>(data);
            m_pending.insert(m_pending.end(), from, from + samples);
        } else {
            // A hole in the stream (the source dropped data): silence keeps the time.
            m_pending.insert(m_pending.end(), samples, int16_t(0));
        }
        if (pa_stream_drop(m_stream) < 0)
            return false;
    }
}

bool PulseCapture::read(int16_t* samples, int count)
{
    LoopLock lock(m_loop);
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    while (m_pending.size() < wanted) {
        if (!usable() || !takeArrived())
            return false;
        if (m_pending.size() >= wanted)
            break;
        m_wantedBytes = (wanted - m_pending.size()) * 2;
        // Woken by the read call-back once that much is there, by a state change, or
        // by interrupt.
        if (pa_stream_readable_size(m_stream) < m_wantedBytes)
            pa_threaded_mainloop_wait(m_loop);
    }
    m_wantedBytes = 0;
    std::memcpy(samples, m_pending.data(), wanted * sizeof(int16_t));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(wanted));
    return !m_interrupted.load();
}

void PulseCapture::interrupt()
{
    m_interrupted.store(true);
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    pa_threaded_mainloop_signal(m_loop, 0);
}

} // namespace hushwell
