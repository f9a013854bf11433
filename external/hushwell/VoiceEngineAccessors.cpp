// Settings and readings: volumes, mute, levels, the cleaning modes, the echo delay,
// the call-back and the media source.
#include "SteadyClock.h"
#include "VoiceEngine.h"

#include <algorithm>

namespace hushwell {

void VoiceEngine::setPlayVolume(int volume)
{
    // Kept in range for the scaling by volume / 255: 300 becomes 255, -5 becomes 0.
    m_playVolume.store(std::clamp(volume, 0, 255));
}
int VoiceEngine::getPlayVolume()
{
    return m_playVolume.load();
}
void VoiceEngine::setMicMute(bool mute)
{
    // Nothing that came in while the microphone was only measured is coded.
    if (!mute)
        followCaptureUse(false);
    {
        // A frame of the microphone coded before is not handed out once this returns.
        std::lock_guard<std::mutex> lock(m_callbackMu);
        m_micMute.store(mute);
    }
    // Asked after the store, because measuringOnly reads the mute. It also brings back frames if
    // the capture thread returned to long pieces between the first call and the store.
    followCaptureUse(measuringOnly());
    wakeThreads();
}
bool VoiceEngine::getMicMute()
{
    return m_micMute.load();
}
int VoiceEngine::getInputEnergy()
{
    // A piece's frames come at once: their levels are handed out as they were captured.
    if (m_longPieces.load()) {
        // A negative answer means there is no level for this moment; the last measured frame's
        // level is returned then.
        const int level = m_pieceLevels.at(steadyNowMs());
        if (level >= 0)
            return level;
    }
    return m_inputEnergy.load();
}
int VoiceEngine::getOutputEnergy()
{
    return m_outputEnergy.load();
}

void VoiceEngine::setVadMode(bool enable, int mode, bool dtxOff)
{
    // Off is kept as -1, which getVadMode returns.
    m_vadMode.store(enable ? mode : -1);
    // The capture thread hands this to its encoder before each frame it codes, so a change holds
    // from the next one.
    m_dtx.store(!dtxOff);
    m_tx.setVoiceDetection(enable, mode);
}

void VoiceEngine::setNsMode(bool enable, int mode)
{
    m_nsMode.store(enable ? mode : -1);
    m_tx.setNoise(enable, mode);
}

int VoiceEngine::getNsMode()
{
    return m_nsMode.load();
}

void VoiceEngine::setAgcMode(bool enable, int mode)
{
    m_agcMode.store(enable ? mode : -1);
    m_tx.setGain(enable, mode);
}

void VoiceEngine::setAgcConfig(const AgcConfig* config)
{
    // A null config leaves the current settings in place.
    if (config)
        m_tx.setGainConfig(*config);
}

void VoiceEngine::setEcMode(bool enable, int mode)
{
    m_ecMode.store(enable ? mode : -1);
    m_tx.setEcho(enable, mode);
}

int VoiceEngine::getEcMode()
{
    return m_ecMode.load();
}
int VoiceEngine::getVadMode()
{
    return m_vadMode.load();
}
int VoiceEngine::getAgcMode()
{
    return m_agcMode.load();
}

void VoiceEngine::setEchoDelay(int delayMs)
{
    // The clamped value is both used and saved, so init finds it within its limits and accepts it.
    const int value = std::clamp(delayMs, kEchoDelayMinMs, kEchoDelayMaxMs);
    m_echoDelayMs.store(value);
    saveData("echoDelayMs", std::to_string(value));
}

void VoiceEngine::setEchoDelayForRun(int delayMs)
{
    m_echoDelayMs.store(std::clamp(delayMs, kEchoDelayMinMs, kEchoDelayMaxMs));
}

int VoiceEngine::getEchoDelay()
{
    const int stored = m_echoDelayMs.load();
    // Zero counts as a set delay; only a negative value falls back to the latency measured at the
    // start.
    return stored >= 0 ? stored : m_streamLatencyMs.load();
}

void VoiceEngine::setRxNsMode(bool enable, int mode)
{
    m_rx.setNoise(enable, mode);
    m_rxNs.store(enable);
    // Active while either stage is on: switching noise suppression off leaves it true if gain
    // control is still on.
    m_rxActive.store(m_rxNs.load() || m_rxAgc.load());
}

void VoiceEngine::setRxAgcMode(bool enable, int mode)
{
    m_rx.setGain(enable, mode);
    m_rxAgc.store(enable);
    m_rxActive.store(m_rxNs.load() || m_rxAgc.load());
}

void VoiceEngine::setRxAgcConfig(const AgcConfig* config)
{
    if (config)
        m_rx.setGainConfig(*config);
}

int VoiceEngine::transportQuery(int)
{
    // The query is ignored and the answer is the same for each.
    return 0;
}

void VoiceEngine::playFrame(const char* data, int len)
{
    // Empty input returns before the demand is noted, so it does not keep the speaker open.
    if (!data || len <= 0)
        return;
    m_mixer.push(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(len));
    // Noted after the push, so a thread woken by this demand finds the frame in the mixer. An
    // active playout thread needs no notice, which spares the lock for most frames.
    m_playDemandMs.store(steadyNowMs());
    if (!m_playoutActive.load())
        wakeThreads();
}

void VoiceEngine::setCallBack(CVoiceEngCallBack* callBack)
{
    // Waits for a call that is running; after the return the old call-back is not called again and
    // its owner may destroy it.
    std::lock_guard<std::mutex> lock(m_callbackMu);
    m_callback = callBack;
}

CVoiceEngCallBack* VoiceEngine::getCallBack()
{
    std::lock_guard<std::mutex> lock(m_callbackMu);
    // The lock covers only the reading of the pointer and does not keep its object alive for the
    // caller.
    return m_callback;
}

void VoiceEngine::setMediaSource(CVoiceMediaSource* source)
{
    // As with unmuting, the stream leaves its long pieces before the new use is set, so old
    // microphone sound is not coded with the media.
    if (source)
        followCaptureUse(false);
    {
        // captureFrame reads from the source under this lock, so the old source is no longer in
        // use once this returns.
        std::lock_guard<std::mutex> lock(m_mediaMu);
        m_media = source;
        // What the old source left waiting for the speaker is dropped.
        m_mediaLocal.clear();
        m_mediaSet.store(source != nullptr);
    }
    followCaptureUse(measuringOnly());
    wakeThreads();
}

CVoiceMediaSource* VoiceEngine::getMediaSource()
{
    std::lock_guard<std::mutex> lock(m_mediaMu);
    return m_media;
}

void VoiceEngine::setMediaVolume(int volume)
{
    m_mediaVolume.store(std::clamp(volume, 0, 255));
}
int VoiceEngine::getMediaVolume()
{
    return m_mediaVolume.load();
}
void VoiceEngine::setMicState(bool on)
{
    // Only switching on can make held sound codable, so only then is it skipped first.
    if (on)
        followCaptureUse(false);
    m_micOn.store(on);
    followCaptureUse(measuringOnly());
    wakeThreads();
}
void VoiceEngine::setLogLevel(int level)
{
    m_logLevel.store(level);
}
bool VoiceEngine::isStarted()
{
    return m_running.load();
}

} // namespace hushwell
