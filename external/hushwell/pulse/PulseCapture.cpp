#include "PulseCapture.h"
#include "FrameHeader.h"
#include "SteadyClock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace hushwell {

namespace {

const pa_sample_spec kSpec = {PA_SAMPLE_S16LE, kSampleRateHz, 1};
constexpr uint32_t kBytesPerMs = kSampleRateHz / 1000 * 2;

pa_buffer_attr recordAttributes(uint32_t fragmentBytes)
{
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(-1);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = fragmentBytes;
    return attr;
}

} // namespace

std::unique_ptr<PulseCapture> PulseCapture::open(const std::string& id, uint32_t fragmentBytes,
                                                 std::string& error)
{
    std::unique_ptr<PulseCapture> capture(new PulseCapture);
    capture->m_connection = PulseConnection::connect("Hushwell", error);
    if (!capture->m_connection)
        return nullptr;
    PulseConnection& connection = *capture->m_connection;
    PulseConnection::Lock lock(connection);
    capture->m_stream = pa_stream_new(connection.context(), "voice capture", &kSpec, nullptr);
    if (!capture->m_stream) {
        error = pa_strerror(pa_context_errno(connection.context()));
        return nullptr;
    }
    pa_stream_set_state_callback(capture->m_stream, &PulseConnection::onStreamState, &connection);
    pa_stream_set_read_callback(capture->m_stream, &PulseCapture::onReadable, capture.get());
    pa_buffer_attr attr = recordAttributes(fragmentBytes);
    capture->m_fragmentBytes = fragmentBytes;
    if (pa_stream_connect_record(capture->m_stream, id.empty() ? nullptr : id.c_str(), &attr,
                                 PA_STREAM_ADJUST_LATENCY) < 0) {
        error = pa_strerror(pa_context_errno(connection.context()));
        return nullptr;
    }
    if (!connection.waitReady(capture->m_stream, error))
        return nullptr;
    if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(capture->m_stream))
        capture->m_latencyMs = static_cast<int>(granted->fragsize / kBytesPerMs);
    capture->m_lastArrivalMs = steadyNowMs();
    return capture;
}

PulseCapture::~PulseCapture()
{
    if (m_connection)
        m_connection->stop();
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
}

void PulseCapture::onReadable(pa_stream* stream, size_t, void* self)
{
    auto* capture = static_cast<PulseCapture*>(self);
    capture->m_lastArrivalMs = steadyNowMs();
    if (pa_stream_readable_size(stream) >= capture->m_wantedBytes)
        capture->m_connection->signal();
}

bool PulseCapture::usable() const
{
    return !m_interrupted.load() && m_connection->usable(m_stream);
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
        const size_t skipped = std::min(m_skipSamples, bytes / 2);
        const size_t samples = bytes / 2 - skipped;
        m_skipSamples -= skipped;
        if (data) {
            const auto* from = static_cast<const int16_t*>(data) + skipped;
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
    PulseConnection::Lock lock(*m_connection);
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    while (m_pending.size() < wanted) {
        if (!usable() || !takeArrived())
            return false;
        if (m_pending.size() >= wanted)
            break;
        m_wantedBytes = (wanted - m_pending.size() + m_skipSamples) * 2;
        // Woken by the read call-back once that much is there, by a state change, or
        // by interrupt.
        if (pa_stream_readable_size(m_stream) < m_wantedBytes)
            pa_threaded_mainloop_wait(m_connection->loop());
    }
    m_wantedBytes = 0;
    std::memcpy(samples, m_pending.data(), wanted * sizeof(int16_t));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(wanted));
    return !m_interrupted.load();
}

void PulseCapture::setPieceMs(int ms)
{
    const uint32_t bytes = static_cast<uint32_t>(std::max(ms, 1)) * kBytesPerMs;
    PulseConnection::Lock lock(*m_connection);
    if (bytes == m_fragmentBytes || !usable())
        return;
    // The server takes the new size without a new stream: nothing captured meanwhile is
    // lost.
    m_fragmentBytes = bytes;
    pa_buffer_attr attr = recordAttributes(bytes);
    if (pa_operation* operation = pa_stream_set_buffer_attr(m_stream, &attr, nullptr, nullptr))
        pa_operation_unref(operation);
}

void PulseCapture::skipToNow()
{
    PulseConnection::Lock lock(*m_connection);
    if (!usable())
        return;
    takeArrived();
    m_pending.clear();
    const int64_t sinceMs =
        std::clamp<int64_t>(steadyNowMs() - m_lastArrivalMs, 0, m_fragmentBytes / kBytesPerMs);
    m_skipSamples = static_cast<size_t>(sinceMs) * (kSampleRateHz / 1000);
}

void PulseCapture::interrupt()
{
    m_interrupted.store(true);
    if (!m_connection)
        return;
    PulseConnection::Lock lock(*m_connection);
    m_connection->signal();
}

} // namespace hushwell
