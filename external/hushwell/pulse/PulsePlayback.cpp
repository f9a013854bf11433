#include "PulsePlayback.h"
#include "FrameHeader.h"

#include <algorithm>
#include <vector>

namespace hushwell {

namespace {

const pa_sample_spec kSpec = {PA_SAMPLE_S16LE, kSampleRateHz, 1};

} // namespace

std::unique_ptr<PulsePlayback> PulsePlayback::open(const std::string& id, uint32_t targetBytes,
                                                   uint32_t requestBytes, std::string& error)
{
    std::unique_ptr<PulsePlayback> playback(new PulsePlayback);
    playback->m_connection = PulseConnection::connect("Hushwell", error);
    if (!playback->m_connection)
        return nullptr;
    PulseConnection& connection = *playback->m_connection;
    PulseConnection::Lock lock(connection);
    playback->m_stream = pa_stream_new(connection.context(), "voice playout", &kSpec, nullptr);
    if (!playback->m_stream) {
        error = pa_strerror(pa_context_errno(connection.context()));
        return nullptr;
    }
    pa_stream_set_state_callback(playback->m_stream, &PulseConnection::onStreamState, &connection);
    pa_stream_set_write_callback(playback->m_stream, &PulsePlayback::onWritable, playback.get());
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = targetBytes;
    // Play starts (and after running dry starts again) once a request's worth is there:
    // waiting for a whole target would never end when the target is no multiple of the
    // frames written, as no room is asked for while the stream stands.
    attr.prebuf = requestBytes;
    attr.minreq = requestBytes;
    attr.fragsize = static_cast<uint32_t>(-1);
    if (pa_stream_connect_playback(playback->m_stream, id.empty() ? nullptr : id.c_str(), &attr,
                                   PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
        error = pa_strerror(pa_context_errno(connection.context()));
        return nullptr;
    }
    if (!connection.waitReady(playback->m_stream, error))
        return nullptr;
    // The server splits the latency asked for between the sink and this stream's buffer.
    uint32_t granted = targetBytes;
    if (const pa_buffer_attr* attrs = pa_stream_get_buffer_attr(playback->m_stream))
        granted = attrs->tlength;
    playback->m_latencyMs = static_cast<int>(targetBytes / (kSampleRateHz / 1000 * 2));
    // Full of silence from the start (see the header).
    const std::vector<int16_t> silence(granted / 2, 0);
    if (!playback->waitForBytes(silence.size() * 2) ||
        pa_stream_write(playback->m_stream, silence.data(), silence.size() * 2, nullptr, 0,
                        PA_SEEK_RELATIVE) < 0) {
        error = pa_strerror(pa_context_errno(connection.context()));
        return nullptr;
    }
    return playback;
}

PulsePlayback::~PulsePlayback()
{
    if (m_connection)
        m_connection->stop();
    if (m_stream) {
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
}

void PulsePlayback::onWritable(pa_stream* stream, size_t, void* self)
{
    auto* playback = static_cast<PulsePlayback*>(self);
    if (pa_stream_writable_size(stream) >= playback->m_wantedBytes)
        playback->m_connection->signal();
}

bool PulsePlayback::waitForBytes(size_t bytes)
{
    for (;;) {
        if (m_interrupted.load() || !m_connection->usable(m_stream))
            return false;
        const size_t writable = pa_stream_writable_size(m_stream);
        if (writable == static_cast<size_t>(-1))
            return false;
        if (writable >= bytes) {
            m_wantedBytes = 0;
            return true;
        }
        m_wantedBytes = bytes;
        // Woken by the write call-back once that much fits, by a state change, or by
        // interrupt.
        pa_threaded_mainloop_wait(m_connection->loop());
    }
}

bool PulsePlayback::waitForRoom(int count)
{
    PulseConnection::Lock lock(*m_connection);
    return waitForBytes(static_cast<size_t>(std::max(count, 0)) * 2);
}

bool PulsePlayback::write(const int16_t* samples, int count)
{
    PulseConnection::Lock lock(*m_connection);
    const size_t bytes = static_cast<size_t>(std::max(count, 0)) * 2;
    return waitForBytes(bytes) &&
           pa_stream_write(m_stream, samples, bytes, nullptr, 0, PA_SEEK_RELATIVE) >= 0 &&
           !m_interrupted.load();
}

void PulsePlayback::interrupt()
{
    m_interrupted.store(true);
    if (!m_connection)
        return;
    PulseConnection::Lock lock(*m_connection);
    m_connection->signal();
}

} // namespace hushwell
