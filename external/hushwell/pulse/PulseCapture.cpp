/*
 * Records voice by running the connection's main loop on the calling thread. Opening drives the
 * loop until first the context and then the stream is ready. After that each read takes the
 * waiting requests, moves the server's fragments into m_pending, and runs the loop again only
 * while too few samples are there. The read call-back runs inside those loop runs, so the arrival
 * time and the pending samples need no lock; only the request fields, under m_requestMu, and the
 * atomic interrupt flag are shared between threads.
 */
#include "PulseCapture.h"
#include "FrameHeader.h"
#include "SteadyClock.h"

#include <algorithm>
#include <cstring>

namespace hushwell {

namespace {

const pa_sample_spec kSpec = {PA_SAMPLE_S16LE, kSampleRateHz, 1};
constexpr uint32_t kBytesPerMs = kSampleRateHz / 1000 * 2;

pa_buffer_attr recordAttributes(uint32_t fragmentBytes)
{
    pa_buffer_attr attr;
    // All bits set leaves a value to the server. Of these fields, only maxlength and fragsize
    // count for recording; the others concern playback.
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(-1);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = fragmentBytes;
    return attr;
}

} // namespace

// An unconnected context or stream counts as failed here, so the connect call must come before
// this one. ready() is tested before the loop blocks, so a state already reached returns at once.
template <class Ready> bool PulseCapture::runUntil(Ready ready, std::string& error)
{
    for (;;) {
        const pa_context_state_t context = pa_context_get_state(m_context);
        const pa_stream_state_t stream = m_stream ? pa_stream_get_state(m_stream) : PA_STREAM_UNCONNECTED;
        if (!PA_CONTEXT_IS_GOOD(context) || (m_stream && !PA_STREAM_IS_GOOD(stream))) {
            error = pa_strerror(pa_context_errno(m_context));
            return false;
        }
        if (ready())
            return true;
        if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0) {
            error = "the main loop failed";
            return false;
        }
    }
}

std::unique_ptr<PulseCapture> PulseCapture::open(const std::string& id, uint32_t fragmentBytes,
                                                 std::string& error)
{
    // Every early return below runs the destructor, which copes with handles that are still null.
    std::unique_ptr<PulseCapture> capture(new PulseCapture);
    capture->m_loop = pa_mainloop_new();
    if (!capture->m_loop) {
        error = "no main loop";
        return nullptr;
    }
    capture->m_context = pa_context_new(pa_mainloop_get_api(capture->m_loop), "Hushwell");
    if (!capture->m_context) {
        error = "no context";
        return nullptr;
    }
    if (pa_context_connect(capture->m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        error = pa_strerror(pa_context_errno(capture->m_context));
        return nullptr;
    }
    PulseCapture& c = *capture;
    if (!c.runUntil([&] { return pa_context_get_state(c.m_context) == PA_CONTEXT_READY; }, error))
        return nullptr;
    c.m_stream = pa_stream_new(c.m_context, "voice capture", &kSpec, nullptr);
    if (!c.m_stream) {
        error = pa_strerror(pa_context_errno(c.m_context));
        return nullptr;
    }
    // Set before connecting, so that the first fragment is timed too. The object stays at this
    // heap address when the pointer is returned.
    pa_stream_set_read_callback(c.m_stream, &PulseCapture::onReadable, &c);
    pa_buffer_attr attr = recordAttributes(fragmentBytes);
    c.m_fragmentBytes = fragmentBytes;
    if (pa_stream_connect_record(c.m_stream, id.empty() ? nullptr : id.c_str(), &attr,
                                 PA_STREAM_ADJUST_LATENCY) < 0) {
        error = pa_strerror(pa_context_errno(c.m_context));
        return nullptr;
    }
    if (!c.runUntil([&] { return pa_stream_get_state(c.m_stream) == PA_STREAM_READY; }, error))
        return nullptr;
    // The server may grant another size than was asked: 1920 bytes give 20 ms. m_fragmentBytes
    // keeps the size asked for, which later requests are compared with.
    if (const pa_buffer_attr* granted = pa_stream_get_buffer_attr(c.m_stream))
        c.m_latencyMs = static_cast<int>(granted->fragsize / kBytesPerMs);
    // A skip made before any fragment has come is measured from here.
    c.m_lastArrivalMs = steadyNowMs();
    return capture;
}

// Goes from the stream to the context to the loop, as each depends on the next. The call-back is
// cleared first so that disconnecting cannot call into an object being destroyed. No other thread
// may still be using the stream.
PulseCapture::~PulseCapture()
{
    if (m_stream) {
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_mainloop_free(m_loop);
}

void PulseCapture::onReadable(pa_stream*, size_t, void* self)
{
    static_cast<PulseCapture*>(self)->m_lastArrivalMs = steadyNowMs();
}

bool PulseCapture::usable() const
{
    return !m_interrupted.load() && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)) &&
           pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

// Empties the server's queue without blocking. Zero bytes mean that nothing is left and nothing
// may be dropped; after any other peek the drop is needed, or the next peek would return the same
// fragment.
bool PulseCapture::takeArrived()
{
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(m_stream, &data, &bytes) < 0)
            return false;
        if (bytes == 0)
            return true;
        // A skip can span several fragments. With 480 samples to skip, a 240-sample piece goes
        // whole and leaves 240 to skip; a following 960-sample piece then loses its first 240.
        // Holes count towards the skip as well.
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

void PulseCapture::takeRequests()
{
    uint32_t fragmentBytes = 0;
    bool skip = false;
    int64_t skipAtMs = 0;
    {
        // Swapping takes and clears a request in one step, so it is served once, and the lock is
        // free again before any call to the server.
        std::lock_guard<std::mutex> lock(m_requestMu);
        std::swap(fragmentBytes, m_requestedFragmentBytes);
        std::swap(skip, m_skipRequested);
        skipAtMs = m_skipAtMs;
    }
    if (!usable())
        return;
    // The skip first: it goes by the fragments that were asked for when it was made.
    if (skip) {
        takeArrived();
        m_pending.clear();
        // Last arrival at 1000 ms and a skip at 1012 ms give 12 ms, or 576 samples to drop. If a
        // fragment arrived after the skip was asked for, the difference is negative and nothing
        // more is dropped.
        const int64_t sinceMs =
            std::clamp<int64_t>(skipAtMs - m_lastArrivalMs, 0, m_fragmentBytes / kBytesPerMs);
        m_skipSamples = static_cast<size_t>(sinceMs) * (kSampleRateHz / 1000);
    }
    if (fragmentBytes != 0 && fragmentBytes != m_fragmentBytes) {
        // The server takes the new size without a new stream: nothing captured meanwhile
        // is lost.
        m_fragmentBytes = fragmentBytes;
        pa_buffer_attr attr = recordAttributes(fragmentBytes);
        // Only this reference to the operation is given up; the change still goes through, and
        // nobody waits for it.
        if (pa_operation* operation = pa_stream_set_buffer_attr(m_stream, &attr, nullptr, nullptr))
            pa_operation_unref(operation);
    }
}

bool PulseCapture::read(int16_t* samples, int count)
{
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    for (;;) {
        takeRequests();
        if (!usable() || !takeArrived())
            return false;
        // What is left over from a longer fragment serves the next reads without sleeping: 960
        // samples fill two reads of 480.
        if (m_pending.size() >= wanted)
            break;
        // Woken by the server's data, a state change, a request or interrupt.
        if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0)
            return false;
    }
    std::memcpy(samples, m_pending.data(), wanted * sizeof(int16_t));
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(wanted));
    // An interrupt that comes this late still makes the read fail, although the samples were
    // copied and removed.
    return !m_interrupted.load();
}

void PulseCapture::setPieceMs(int ms)
{
    // Less than 1 ms is raised to 1, so a request is never the 0 that means none. The request is
    // stored before the wake, or the reader could wake, find nothing and sleep again.
    const uint32_t bytes = static_cast<uint32_t>(std::max(ms, 1)) * kBytesPerMs;
    {
        std::lock_guard<std::mutex> lock(m_requestMu);
        m_requestedFragmentBytes = bytes;
    }
    pa_mainloop_wakeup(m_loop);
}

void PulseCapture::skipToNow()
{
    {
        std::lock_guard<std::mutex> lock(m_requestMu);
        m_skipRequested = true;
        // Timed on the caller's thread, as the reader may take the request later.
        m_skipAtMs = steadyNowMs();
    }
    pa_mainloop_wakeup(m_loop);
}

void PulseCapture::interrupt()
{
    // Nothing clears this flag: once interrupted, the stream's reads keep failing.
    m_interrupted.store(true);
    if (m_loop)
        pa_mainloop_wakeup(m_loop);
}

} // namespace hushwell
