// The capture thread: microphone -> cleaning -> media sound mixed in -> Opus ->
// onEncodedFrame.
#include "SteadyClock.h"
#include "VoiceEngine.h"
#include "VoiceEngineDetail.h"

#include <algorithm>
#include <pthread.h>

namespace hushwell {

namespace {

constexpr size_t kMediaLocalLimit = 10 * kFrameSamples;

} // namespace

void VoiceEngine::captureLoop(std::unique_ptr<CaptureStream> stream)
{
    pthread_setname_np(pthread_self(), "hw-capture");
    OpusFrameEncoder encoder;
    bool failed = !stream;
    // The stream opened at the start too: its pieces follow the microphone's use.
    keepCapture(stream.get());
    while (m_running.load()) {
        if (!captureWanted()) {
            keepCapture(nullptr);
            stream.reset();
            m_captureActive.store(false);
            m_inputEnergy.store(0);
            if (!waitForUse(true, -1))
                break;
            continue;
        }
        if (!m_captureActive.exchange(true))
            m_lastCaptureMs.store(steadyNowMs());
        if (!stream) {
            // A device that failed before is tried again only after a pause.
            if (failed && !waitForUse(true, kReopenDelayMs))
                break;
            stream = openCaptureStream(failed);
            failed = !stream;
            keepCapture(stream.get());
            continue;
        }
        // The speaker's rest begins a while after its last sound, with no call to tell.
        followCaptureUse(measuringOnly());
        if (!captureFrame(*stream, encoder)) {
            if (!m_running.load())
                break;
            log(3, "capture stopped delivering");
            keepCapture(nullptr);
            stream.reset();
            failed = true;
        }
    }
    keepCapture(nullptr);
    m_captureActive.store(false);
}

bool VoiceEngine::captureFrame(CaptureStream& stream, OpusFrameEncoder& encoder)
{
    int16_t frame[kFrameSamples];
    int16_t media[kFrameSamples];
    int16_t mediaOnly[kFrameSamples];
    uint8_t packet[kMaxOpusPacketBytes];
    if (!stream.read(frame, kFrameSamples))
        return false;
    m_lastCaptureMs.store(steadyNowMs());
    m_problems.onCapture(analyseFrame(frame, kFrameSamples));
    // A microphone that is only measured is not cleaned: none of its sound is coded or
    // played, and its level is the raw sound's.
    if (!measuringOnly())
        m_tx.processCapture(frame, getEchoDelay());
    bool mediaPlaying = false;
    {
        std::lock_guard<std::mutex> lock(m_mediaMu);
        if (m_media) {
            std::fill(std::begin(media), std::end(media), int16_t(0));
            const int filled = std::clamp(m_media->readPcm(media, kFrameSamples), 0, kFrameSamples);
            const int volume = m_mediaVolume.load();
            int32_t sum[kFrameSamples];
            std::copy(std::begin(frame), std::end(frame), sum);
            addScaled(sum, media, kFrameSamples, volume);
            m_sendLimiter.process(sum, frame, kFrameSamples);
            mediaPlaying = filled > 0;
            if (mediaPlaying)
                for (int i = 0; i < kFrameSamples; ++i)
                    mediaOnly[i] = static_cast<int16_t>(media[i] * volume / 255);
            if (filled > 0 && m_mediaLocal.size() < kMediaLocalLimit) {
                m_mediaLocal.insert(m_mediaLocal.end(), std::begin(media), std::end(media));
                m_playDemandMs.store(steadyNowMs());
            }
        }
    }
    if (!m_playoutActive.load() && playoutWanted())
        wakeThreads();
    const int level = energyLevel(frame, kFrameSamples);
    m_inputEnergy.store(level);
    if (m_longPieces.load())
        m_pieceLevels.add(steadyNowMs(), level);
    // Unmuted, the microphone's sound is coded also while its switch is off: the
    // microphone test takes it, and the module keeps the engine muted whenever the
    // microphone is closed otherwise. Muted, it is only measured (the kept input
    // energy). A played file reaches the others also while the microphone is muted; then
    // without the microphone's sound.
    const bool micOpen = !m_micMute.load();
    int packetBytes = 0;
    if (micOpen || mediaPlaying) {
        encoder.setDtx(m_dtx.load());
        packetBytes = encoder.encode(micOpen ? frame : mediaOnly, packet, static_cast<int>(sizeof packet));
        if (packetBytes > 0)
            writeFrame(FrameHeader{m_streamId, m_sequence, m_timestamp}, packet,
                       static_cast<size_t>(packetBytes), m_encodedOut);
    }
    ++m_sequence;
    m_timestamp += kFrameSamples;
    std::lock_guard<std::mutex> lock(m_callbackMu);
    if (m_callback) {
        m_callback->onCapturePcm(frame, kFrameSamples);
        if (packetBytes > 0 && !(micOpen && m_micMute.load())) {
            m_callback->onEncodedFrame(reinterpret_cast<const char*>(m_encodedOut.data()),
                                       static_cast<int>(m_encodedOut.size()));
            ++m_encodedFrames;
        }
    }
    return true;
}

} // namespace hushwell
