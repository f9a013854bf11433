/*
 * Passes 20 ms frames of 16-bit samples through WebRTC's audio processing module, which works on
 * 10 ms chunks of floats. processRender gives the module the played sound as its echo reference;
 * processCapture rewrites the given frame in place and leaves a voice flag for hasVoice to read
 * afterwards. The setters configure stages of that same module. If the module could not be
 * created, setters and processing return early and frames pass through unchanged.
 */
#include "VoiceProcessing.h"
#include "FrameHeader.h"
#include "PeakLimiter.h"
#include "VoiceEng.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include <algorithm>
#include <atomic>

namespace hushwell {

using webrtc::AudioProcessing;

struct VoiceProcessing::Impl {
    std::unique_ptr<AudioProcessing> apm;
    webrtc::StreamConfig stream{kSampleRateHz, 1};
    // Starts true, so hasVoice reports voice before the first frame, and for good when there is no
    // module. Both flags are atomic because setters, processing and hasVoice may run on different
    // threads.
    std::atomic<bool> voice{true};
    std::atomic<bool> vadOn{false};
    // Gain control aims below full scale but may overshoot on a sudden loud sound.
    PeakLimiter limiter;
};

namespace {

// Maps the int16_t range onto -1.0 up to just below 1.0: -32768 becomes -1.0 and 16384 becomes
// 0.5.
void toFloat(const int16_t* in, float* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = in[i] / 32768.0f;
}

// Processed floats can exceed 1.0: 1.2 scales to 39321.6, more than int16_t holds, so the limiter
// makes the conversion instead of a plain cast.
void toInt16(const float* in, int16_t* out, int count, PeakLimiter& limiter)
{
    float scaled[kChunkSamples];
    for (int i = 0; i < count; ++i)
        scaled[i] = in[i] * 32768.0f;
    limiter.process(scaled, out, count);
}

} // namespace

VoiceProcessing::VoiceProcessing() : m_impl(std::make_unique<Impl>())
{
    webrtc::Config config;
    // The extended filter covers long echo tails; delay-agnostic mode finds the echo
    // delay itself, since sound servers do not tell us their latency exactly.
    config.Set<webrtc::ExtendedFilter>(new webrtc::ExtendedFilter(true));
    config.Set<webrtc::DelayAgnostic>(new webrtc::DelayAgnostic(true));
    m_impl->apm.reset(AudioProcessing::Create(config));
    // A null module is left in place; valid() then reports false.
    if (!m_impl->apm)
        return;
    m_impl->apm->high_pass_filter()->Enable(true);
    m_impl->apm->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital);
}

VoiceProcessing::~VoiceProcessing() = default;

bool VoiceProcessing::valid() const
{
    return m_impl->apm != nullptr;
}

// Mode 5 suppresses strongly, 3 lightly, and other values moderately.
void VoiceProcessing::setEcho(bool enable, int mode)
{
    if (!valid())
        return;
    webrtc::EchoCancellation* ec = m_impl->apm->echo_cancellation();
    // A headset leaks little sound back, so it is cancelled gently to spare the voice.
    webrtc::EchoCancellation::SuppressionLevel level = webrtc::EchoCancellation::kModerateSuppression;
    if (mode == 5)
        level = webrtc::EchoCancellation::kHighSuppression;
    else if (mode == 3)
        level = webrtc::EchoCancellation::kLowSuppression;
    ec->set_suppression_level(level);
    // With drift compensation on, the module would expect a drift figure before each ProcessStream
    // call, and processCapture supplies none.
    ec->enable_drift_compensation(false);
    ec->Enable(enable);
}

void VoiceProcessing::setNoise(bool enable, int mode)
{
    if (!valid())
        return;
    static const webrtc::NoiseSuppression::Level levels[] = {
        webrtc::NoiseSuppression::kLow, webrtc::NoiseSuppression::kModerate, webrtc::NoiseSuppression::kHigh,
        webrtc::NoiseSuppression::kVeryHigh};
    webrtc::NoiseSuppression* ns = m_impl->apm->noise_suppression();
    // Out-of-range modes take the nearest level: -1 selects kLow and 7 selects kVeryHigh.
    ns->set_level(levels[std::clamp(mode, 0, 3)]);
    ns->Enable(enable);
}

void VoiceProcessing::setGain(bool enable, int mode)
{
    if (!valid())
        return;
    webrtc::GainControl* gc = m_impl->apm->gain_control();
    // Both choices are digital, so the module needs no microphone volume level from the caller.
    gc->set_mode(mode >= 2 ? webrtc::GainControl::kFixedDigital : webrtc::GainControl::kAdaptiveDigital);
    gc->Enable(enable);
}

void VoiceProcessing::setGainConfig(const AgcConfig& config)
{
    if (!valid())
        return;
    webrtc::GainControl* gc = m_impl->apm->gain_control();
    // The library accepts 0..31 dB for both; values outside would be refused whole.
    gc->set_target_level_dbfs(std::clamp<int>(config.targetLevel, 0, 31));
    gc->set_compression_gain_db(std::clamp<int>(config.compressionGain, 0, 90));
    gc->enable_limiter(config.limiterEnable);
}

void VoiceProcessing::setVoiceDetection(bool enable, int mode)
{
    if (!valid())
        return;
    static const webrtc::VoiceDetection::Likelihood likelihoods[] = {
        webrtc::VoiceDetection::kVeryLowLikelihood, webrtc::VoiceDetection::kLowLikelihood,
        webrtc::VoiceDetection::kModerateLikelihood, webrtc::VoiceDetection::kHighLikelihood};
    webrtc::VoiceDetection* vad = m_impl->apm->voice_detection();
    vad->set_likelihood(likelihoods[std::clamp(mode, 0, 3)]);
    vad->Enable(enable);
    m_impl->vadOn.store(enable);
    // Without this, hasVoice would keep a false left by the last frame until processCapture ran
    // again.
    if (!enable)
        m_impl->voice.store(true);
}

void VoiceProcessing::processRender(const int16_t* frame)
{
    if (!valid())
        return;
    float buffer[kChunkSamples];
    for (int offset = 0; offset < kFrameSamples; offset += kChunkSamples) {
        toFloat(frame + offset, buffer, kChunkSamples);
        float* channels[] = {buffer};
        // The module stores the chunk as echo reference. Its output lands in the local buffer and
        // is dropped, so the caller's frame is unchanged.
        m_impl->apm->ProcessReverseStream(channels, m_impl->stream, m_impl->stream, channels);
    }
}

void VoiceProcessing::processCapture(int16_t* frame, int delayMs)
{
    if (!valid())
        return;
    float buffer[kChunkSamples];
    bool voice = false;
    for (int offset = 0; offset < kFrameSamples; offset += kChunkSamples) {
        toFloat(frame + offset, buffer, kChunkSamples);
        float* channels[] = {buffer};
        // The module forgets the delay after each ProcessStream call, so it is set again for both
        // chunks of a frame.
        m_impl->apm->set_stream_delay_ms(std::clamp(delayMs, 0, 500));
        // When the module reports an error, the chunk keeps its input samples, so sound goes on
        // unprocessed.
        if (m_impl->apm->ProcessStream(channels, m_impl->stream, m_impl->stream, channels) ==
            AudioProcessing::kNoError)
            toInt16(buffer, frame + offset, kChunkSamples, m_impl->limiter);
        // One chunk with voice marks the whole 20 ms frame, so a word that starts in the second
        // half is not missed. The flag is published once, after both chunks.
        if (!m_impl->vadOn.load() || m_impl->apm->voice_detection()->stream_has_voice())
            voice = true;
    }
    m_impl->voice.store(voice);
}

bool VoiceProcessing::hasVoice() const
{
    return m_impl->voice.load();
}

} // namespace hushwell
