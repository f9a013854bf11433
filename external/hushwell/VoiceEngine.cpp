#include "VoiceEngine.h"
#include "SteadyClock.h"
#include "WavFile.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <random>

namespace hushwell {

namespace {

constexpr size_t kMediaLocalLimit = 10 * kFrameSamples;
constexpr int64_t kCaptureStallMs = 2000;
// The speaker stays open this long after its last sound: speech pauses and DTX gaps
// would otherwise close and reopen it between words.
constexpr int64_t kPlayoutHangoverMs = 3000;
// A device that failed is tried again after this long, while it is wanted.
constexpr int kReopenDelayMs = 2000;
// The pieces of a microphone that is only measured: its level is not read more often
// than ten times a second.
constexpr int kMeasuringPieceMs = 100;
constexpr int kFrameMs = kFrameSamples * 1000 / kSampleRateHz;

// Volumes run from 0 to 255 (as recorded): they never raise a sound.
void addScaled(int32_t* to, const int16_t* from, int count, int volume)
{
    for (int i = 0; i < count; ++i)
        to[i] += from[i] * volume / 255;
}

} // namespace

VoiceEngine::VoiceEngine(std::shared_ptr<AudioBackend> backend) : m_backend(std::move(backend))
{
    std::random_device random;
    m_streamId = (static_cast<uint32_t>(random()) << 1) ^ static_cast<uint32_t>(random());
    m_tx.setEcho(true, m_ecMode.load());
    m_tx.setNoise(true, m_nsMode.load());
    m_tx.setGain(true, m_agcMode.load());
    m_tx.setGainConfig(AgcConfig{});
    m_rx.setEcho(false, 0);
    if (m_backend) {
        m_mics = m_backend->captureDevices();
        m_spks = m_backend->playbackDevices();
    }
}

VoiceEngine::~VoiceEngine()
{
    stop();
}

void VoiceEngine::log(int level, const char* format, ...)
{
    // Verbosity 0 says nothing, 1 errors (level 3), 2 also warnings, 3 everything.
    const int verbosity = m_logLevel.load();
    if (verbosity <= 0 || level < 4 - verbosity)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    fprintf(stderr, "hushwell: %s\n", line);
}

void VoiceEngine::saveData(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_callbackMu);
    if (m_callback)
        m_callback->onSaveData(key, value);
}

bool VoiceEngine::init(int, const std::map<std::string, std::string>& storedData)
{
    {
        std::lock_guard<std::mutex> lock(m_mu);
        if (!m_backend) {
            registerBuiltinBackends();
            const char* wanted = std::getenv("HUSHWELL_BACKEND");
            std::vector<std::string> refusals;
            m_backend = BackendRegistry::instance().choose(wanted ? wanted : "", refusals);
            if (!m_backend && wanted && *wanted)
                m_backend = BackendRegistry::instance().choose("", refusals);
            for (const std::string& refusal : refusals)
                log(2, "backend refused: %s", refusal.c_str());
        }
        if (!m_backend) {
            log(3, "no sound backend");
            return false;
        }
        log(1, "backend %s", m_backend->name().c_str());
        auto stored = [&](const char* key) {
            auto it = storedData.find(key);
            return it == storedData.end() ? std::string() : it->second;
        };
        m_wantedMicId = stored("captureDevice");
        m_wantedSpkId = stored("playbackDevice");
        const std::string delay = stored("echoDelayMs");
        if (!delay.empty()) {
            char* end = nullptr;
            const long value = std::strtol(delay.c_str(), &end, 10);
            if (end && *end == 0 && value >= kEchoDelayMinMs && value <= kEchoDelayMaxMs)
                m_echoDelayMs.store(static_cast<int>(value));
        }
    }
    refresh();
    return true;
}

void VoiceEngine::mapWantedDevices()
{
    auto indexOf = [](const std::vector<AudioDevice>& list, const std::string& id) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == id)
                return static_cast<int>(i);
        return -1;
    };
    m_micIndex = m_wantedMicId.empty() ? -1 : indexOf(m_mics, m_wantedMicId);
    m_spkIndex = m_wantedSpkId.empty() ? -1 : indexOf(m_spks, m_wantedSpkId);
}

void VoiceEngine::refresh()
{
    readDevices(true, true);
}

void VoiceEngine::readDevices(bool capture, bool playback)
{
    std::shared_ptr<AudioBackend> backend;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        backend = m_backend;
    }
    if (!backend)
        return;
    std::vector<AudioDevice> mics = capture ? backend->captureDevices() : std::vector<AudioDevice>();
    std::vector<AudioDevice> spks = playback ? backend->playbackDevices() : std::vector<AudioDevice>();
    std::lock_guard<std::mutex> lock(m_mu);
    if (capture)
        m_mics.swap(mics);
    if (playback)
        m_spks.swap(spks);
    mapWantedDevices();
}

void VoiceEngine::getCaptureDevices(QStringList& names)
{
    readDevices(true, false);
    std::lock_guard<std::mutex> lock(m_mu);
    names.clear();
    for (const AudioDevice& device : m_mics)
        names << QString::fromStdString(device.description);
}

void VoiceEngine::getPlaybackDevices(QStringList& names)
{
    readDevices(false, true);
    std::lock_guard<std::mutex> lock(m_mu);
    names.clear();
    for (const AudioDevice& device : m_spks)
        names << QString::fromStdString(device.description);
}

void VoiceEngine::setDevices(int micIndex, int spkIndex)
{
    std::string micId;
    std::string spkId;
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_micIndex = micIndex >= 0 && micIndex < static_cast<int>(m_mics.size()) ? micIndex : -1;
        m_spkIndex = spkIndex >= 0 && spkIndex < static_cast<int>(m_spks.size()) ? spkIndex : -1;
        m_wantedMicId = micId = m_micIndex < 0 ? std::string() : m_mics[m_micIndex].id;
        m_wantedSpkId = spkId = m_spkIndex < 0 ? std::string() : m_spks[m_spkIndex].id;
    }
    saveData("captureDevice", micId);
    saveData("playbackDevice", spkId);
    std::lock_guard<std::mutex> run(m_runMu);
    if (m_running.load()) {
        stopLocked();
        startLocked();
    }
}

bool VoiceEngine::hasCaptureDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return !m_mics.empty();
}

bool VoiceEngine::hasPlaybackDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return !m_spks.empty();
}

int VoiceEngine::getCaptureDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_micIndex;
}

int VoiceEngine::getPlaybackDevice()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_spkIndex;
}

void VoiceEngine::setPlayVolume(int volume)
{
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
    followCaptureUse(measuringOnly());
    wakeThreads();
}
bool VoiceEngine::getMicMute()
{
    return m_micMute.load();
}
int VoiceEngine::getInputEnergy()
{
    return m_inputEnergy.load();
}
int VoiceEngine::getOutputEnergy()
{
    return m_outputEnergy.load();
}

void VoiceEngine::setVadMode(bool enable, int mode, bool dtxOff)
{
    m_vadMode.store(enable ? mode : -1);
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
    return stored >= 0 ? stored : m_streamLatencyMs.load();
}

void VoiceEngine::setRxNsMode(bool enable, int mode)
{
    m_rx.setNoise(enable, mode);
    m_rxNs.store(enable);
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
    return 0;
}

void VoiceEngine::playFrame(const char* data, int len)
{
    if (!data || len <= 0)
        return;
    m_mixer.push(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(len));
    m_playDemandMs.store(steadyNowMs());
    if (!m_playoutActive.load())
        wakeThreads();
}

void VoiceEngine::setCallBack(CVoiceEngCallBack* callBack)
{
    std::lock_guard<std::mutex> lock(m_callbackMu);
    m_callback = callBack;
}

CVoiceEngCallBack* VoiceEngine::getCallBack()
{
    std::lock_guard<std::mutex> lock(m_callbackMu);
    return m_callback;
}

bool VoiceEngine::playFile(const char* path, int repeat)
{
    std::vector<int16_t> samples;
    if (!path || !readWav(path, samples) || samples.empty()) {
        log(3, "playFile: cannot read %s", path ? path : "(null)");
        return false;
    }
    std::lock_guard<std::mutex> lock(m_fileMu);
    m_file.swap(samples);
    m_filePos = 0;
    m_fileRepeat = repeat != 0;
    m_fileActive.store(true);
    wakeThreads();
    return true;
}

bool VoiceEngine::isFilePlaying()
{
    std::lock_guard<std::mutex> lock(m_fileMu);
    return m_filePos < m_file.size();
}

void VoiceEngine::stopFile()
{
    std::lock_guard<std::mutex> lock(m_fileMu);
    m_file.clear();
    m_filePos = 0;
    m_fileActive.store(false);
}

void VoiceEngine::setMediaSource(CVoiceMediaSource* source)
{
    if (source)
        followCaptureUse(false);
    {
        std::lock_guard<std::mutex> lock(m_mediaMu);
        m_media = source;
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
bool VoiceEngine::isHowling()
{
    return m_problems.howling();
}
bool VoiceEngine::isNoisy()
{
    return m_problems.noisy();
}

bool VoiceEngine::checkProblem()
{
    bool stalled = false;
    {
        std::lock_guard<std::mutex> run(m_runMu);
        stalled = m_running.load() && m_captureActive.load() &&
                  steadyNowMs() - m_lastCaptureMs.load() > kCaptureStallMs;
    }
    return isHowling() || isNoisy() || stalled;
}

void VoiceEngine::setMicState(bool on)
{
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

std::string VoiceEngine::backendName()
{
    std::lock_guard<std::mutex> lock(m_mu);
    return m_backend ? m_backend->name() : std::string();
}

bool VoiceEngine::start()
{
    std::lock_guard<std::mutex> run(m_runMu);
    if (m_running.load())
        return true;
    return startLocked();
}

void VoiceEngine::stop()
{
    std::lock_guard<std::mutex> run(m_runMu);
    stopLocked();
}

void VoiceEngine::keepPlayout(bool on)
{
    m_keepPlayout.store(on);
    if (on)
        wakeThreads();
}

void VoiceEngine::keepInputEnergy(bool on)
{
    m_keepInputEnergy.store(on);
    followCaptureUse(measuringOnly());
    if (on)
        wakeThreads();
}

bool VoiceEngine::captureWanted() const
{
    return m_micOn.load() || !m_micMute.load() || m_mediaSet.load() || m_keepInputEnergy.load();
}

bool VoiceEngine::measuringOnly() const
{
    return m_keepInputEnergy.load() && m_micMute.load() && !m_micOn.load() && !m_mediaSet.load() &&
           !playoutWanted();
}

void VoiceEngine::followCaptureUse(bool measuring)
{
    if (measuring == m_longPieces.load())
        return;
    std::lock_guard<std::mutex> lock(m_streamMu);
    if (!m_capture || measuring == m_longPieces.load())
        return;
    if (measuring) {
        m_capture->setPieceMs(kMeasuringPieceMs);
    } else {
        // Before the pieces shrink: what is on its way came in a long piece.
        m_capture->skipToNow();
        m_capture->setPieceMs(kFrameMs);
    }
    m_longPieces.store(measuring);
}

bool VoiceEngine::playoutWanted() const
{
    return m_fileActive.load() || m_keepPlayout.load() ||
           steadyNowMs() - m_playDemandMs.load() < kPlayoutHangoverMs;
}

void VoiceEngine::wakeThreads()
{
    // A thread about to sleep checks its use under m_useMu, so taking it here means
    // the thread either sees the new use or is already waiting for this notice.
    if (m_sleepers.load() == 0)
        return;
    std::lock_guard<std::mutex> lock(m_useMu);
    m_useCv.notify_all();
}

bool VoiceEngine::waitForUse(bool capture, int waitMs)
{
    auto ready = [&] { return !m_running.load() || (capture ? captureWanted() : playoutWanted()); };
    std::unique_lock<std::mutex> lock(m_useMu);
    ++m_sleepers;
    if (waitMs < 0)
        m_useCv.wait(lock, ready);
    else
        m_useCv.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return !m_running.load(); });
    --m_sleepers;
    return m_running.load();
}

std::unique_ptr<CaptureStream> VoiceEngine::openCaptureStream(bool quiet)
{
    std::string error;
    std::unique_ptr<CaptureStream> stream = m_runBackend->openCapture(m_micId, error);
    if (!stream && !quiet)
        log(3, "capture device %s: %s", m_micId.c_str(), error.c_str());
    return stream;
}

std::unique_ptr<PlaybackStream> VoiceEngine::openPlaybackStream(bool quiet)
{
    std::string error;
    std::unique_ptr<PlaybackStream> stream = m_runBackend->openPlayback(m_spkId, error);
    if (!stream && !quiet)
        log(3, "playback device %s: %s", m_spkId.c_str(), error.c_str());
    return stream;
}

void VoiceEngine::keepCapture(CaptureStream* stream)
{
    std::lock_guard<std::mutex> lock(m_streamMu);
    m_capture = stream;
    // A stream starts in frames.
    m_longPieces.store(false);
    // A stop that came while the stream was opened had nothing to interrupt.
    if (stream && !m_running.load())
        stream->interrupt();
}

void VoiceEngine::keepPlayback(PlaybackStream* stream)
{
    std::lock_guard<std::mutex> lock(m_streamMu);
    m_playback = stream;
    if (stream && !m_running.load())
        stream->interrupt();
}

bool VoiceEngine::startLocked()
{
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_runBackend = m_backend;
        m_micId = m_micIndex < 0 ? std::string() : m_mics[m_micIndex].id;
        m_spkId = m_spkIndex < 0 ? std::string() : m_spks[m_spkIndex].id;
    }
    if (!m_runBackend) {
        log(3, "start before init");
        return false;
    }
    // Both devices are opened once so that a start without any usable device fails;
    // the threads close what they have no use for.
    std::unique_ptr<CaptureStream> capture = openCaptureStream(false);
    std::unique_ptr<PlaybackStream> playback = openPlaybackStream(false);
    if (!capture && !playback)
        return false;
    m_streamLatencyMs.store((capture ? capture->latencyMs() : 0) + (playback ? playback->latencyMs() : 0));
    m_problems.reset();
    m_lastCaptureMs.store(steadyNowMs());
    m_running.store(true);
    m_captureThread =
        std::thread([this, stream = std::move(capture)]() mutable { captureLoop(std::move(stream)); });
    m_playoutThread =
        std::thread([this, stream = std::move(playback)]() mutable { playoutLoop(std::move(stream)); });
    return true;
}

void VoiceEngine::stopLocked()
{
    {
        std::lock_guard<std::mutex> lock(m_useMu);
        m_running.store(false);
        m_useCv.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(m_streamMu);
        if (m_capture)
            m_capture->interrupt();
        if (m_playback)
            m_playback->interrupt();
    }
    if (m_captureThread.joinable())
        m_captureThread.join();
    if (m_playoutThread.joinable())
        m_playoutThread.join();
    m_inputEnergy.store(0);
    m_outputEnergy.store(0);
}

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
    m_inputEnergy.store(energyLevel(frame, kFrameSamples));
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
