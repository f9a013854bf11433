/*
 * Lists the sound server's devices and opens voice streams on them. Probing and listing each make
 * a PulseSession for that one question; a listing passes a local vector as the call-back's data
 * pointer, and the call-backs append to it. Opening only turns milliseconds into bytes and hands
 * over to PulseCapture or PulsePlayback, which connect for themselves.
 */
#include "PulseBackend.h"
#include "FrameHeader.h"
#include "PulseCapture.h"
#include "PulsePlayback.h"
#include "platform/PulseSession.h"

#include <pulse/pulseaudio.h>

#include <vector>

namespace hushwell {

namespace {

constexpr int kConnectTimeoutMs = 1000;

using platform::PulseSession;
// One channel of 2-byte samples: at 48 kHz, 48 samples a millisecond make 96 bytes, so a 20 ms
// fragment is 1920 bytes.
constexpr uint32_t kBytesPerMs = kSampleRateHz / 1000 * 2;
constexpr uint32_t kCaptureFragmentMs = 20;
constexpr uint32_t kPlaybackTargetMs = 40;
constexpr uint32_t kPlaybackRequestMs = 10;

// The listing ends with a call that has eol set and no info, so both are tested before info is
// read.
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
    // Without a connection the list stays empty, which the caller cannot tell from a server that
    // has no microphones.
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
    return PulsePlayback::open(id, kPlaybackTargetMs * kBytesPerMs, kPlaybackRequestMs * kBytesPerMs, error);
}

} // namespace hushwell
