// The playout thread: jitter buffers -> mix with a played file and media sound ->
// speaker.
#include "SteadyClock.h"
#include "VoiceEngine.h"
#include "VoiceEngineDetail.h"

#include <algorithm>
#include <pthread.h>

namespace hushwell {

void VoiceEngine::playoutLoop(std::unique_ptr<PlaybackStream> stream)
{
    pthread_setname_np(pthread_self(), "hw-playout");
    bool failed = !stream;
    while (m_running.load()) {
        if (!playoutWanted()) {
            keepPlayback(nullptr);
            stream.reset();
            m_playoutActive.store(false);
            m_outputEnergy.store(0);
            // Whoever spoke fell silent seconds ago: the next frame primes afresh.
            m_mixer.clear();
            if (!waitForUse(false, -1))
                break;
            continue;
        }
        m_playoutActive.store(true);
        if (!stream) {
            if (failed && !waitForUse(false, kReopenDelayMs))
                break;
            stream = openPlaybackStream(failed);
            failed = !stream;
            keepPlayback(stream.get());
            continue;
        }
        if (!playoutFrame(*stream)) {
            if (!m_running.load())
                break;
            log(3, "playback stopped taking samples");
            keepPlayback(nullptr);
            stream.reset();
            failed = true;
        }
    }
    keepPlayback(nullptr);
    m_playoutActive.store(false);
}

bool VoiceEngine::playoutFrame(PlaybackStream& stream)
{
    int16_t frame[kFrameSamples];
    int16_t extra[kFrameSamples];
    int32_t sum[kFrameSamples];
    // The frame is taken from the jitter buffer once the speaker has room for it.
    if (!stream.waitForRoom(kFrameSamples))
        return false;
    m_mixer.mix(frame);
    std::copy(std::begin(frame), std::end(frame), sum);
    {
        std::lock_guard<std::mutex> lock(m_fileMu);
        std::fill(std::begin(extra), std::end(extra), int16_t(0));
        for (int i = 0; i < kFrameSamples && m_filePos < m_file.size(); ++i) {
            extra[i] = m_file[m_filePos++];
            if (m_filePos == m_file.size() && m_fileRepeat)
                m_filePos = 0;
        }
        if (m_fileActive.load() && m_filePos >= m_file.size()) {
            // The file's end counts as its last sound: the speaker stays open a little.
            m_fileActive.store(false);
            m_playDemandMs.store(steadyNowMs());
        }
    }
    addScaled(sum, extra, kFrameSamples, 255);
    {
        std::lock_guard<std::mutex> lock(m_mediaMu);
        if (m_mediaLocal.size() >= static_cast<size_t>(kFrameSamples)) {
            std::copy(m_mediaLocal.begin(), m_mediaLocal.begin() + kFrameSamples, extra);
            m_mediaLocal.erase(m_mediaLocal.begin(), m_mediaLocal.begin() + kFrameSamples);
            addScaled(sum, extra, kFrameSamples, m_mediaVolume.load());
        }
    }
    // The voices, a played file and media sound together stay below full scale.
    m_playLimiter.process(sum, frame, kFrameSamples);
    if (m_rxActive.load())
        m_rx.processCapture(frame, 0);
    const int volume = m_playVolume.load();
    if (volume != 255)
        for (int16_t& sample : frame)
            sample = static_cast<int16_t>(sample * volume / 255);
    m_outputEnergy.store(energyLevel(frame, kFrameSamples));
    m_tx.processRender(frame);
    m_problems.onRender(analyseFrame(frame, kFrameSamples));
    {
        std::lock_guard<std::mutex> lock(m_callbackMu);
        if (m_callback)
            m_callback->onPlaybackPcm(frame, kFrameSamples);
    }
    return stream.write(frame, kFrameSamples);
}

} // namespace hushwell
