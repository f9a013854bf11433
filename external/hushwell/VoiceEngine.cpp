// Life cycle: construction, init, start and stop, and when each thread has a use for its
// device stream.
#include "VoiceEngine.h"
#include "SteadyClock.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace hushwell {

namespace {

// The speaker stays open this long after its last sound: speech pauses and DTX gaps
// would otherwise close and reopen it between words.
constexpr int64_t kPlayoutHangoverMs = 3000;
// The multiplication comes first because the division is on integers: 960 samples at 48000 Hz give
// 960000 / 48000 = 20, while 960 / 48000 alone would be 0.
constexpr int kFrameMs = kFrameSamples * 1000 / kSampleRateHz;

} // namespace

VoiceEngine::VoiceEngine(std::shared_ptr<AudioBackend> backend) : m_backend(std::move(backend))
{
    std::random_device random;
    // Drawn once for each engine and written into the header of its frames, so it stays the same
    // through stops and starts, as the sequence and timestamp run on.
    m_streamId = (static_cast<uint32_t>(random()) << 1) ^ static_cast<uint32_t>(random());
    // The modes come from the members' initial values (echo 5, noise 2, gain 0), so the getters
    // and the processing agree before any setter is called.
    m_tx.setEcho(true, m_ecMode.load());
    m_tx.setNoise(true, m_nsMode.load());
    m_tx.setGain(true, m_agcMode.load());
    m_tx.setGainConfig(AgcConfig{});
    m_rx.setEcho(false, 0);
    // Without a backend the lists stay empty until init has chosen one and calls refresh.
    if (m_backend) {
        m_mics = m_backend->captureDevices();
        m_spks = m_backend->playbackDevices();
    }
}

VoiceEngine::~VoiceEngine()
{
    // The threads use this object's members and must be joined before those go; destroying a
    // joinable std::thread would also end the program.
    stop();
}

void VoiceEngine::log(int level, const char* format, ...)
{
    // Verbosity 0 says nothing, 1 errors (level 3), 2 also warnings, 3 everything.
    const int verbosity = m_logLevel.load();
    // With verbosity 2 the threshold is 4 - 2 = 2: level 1 is dropped, levels 2 and 3 pass.
    if (verbosity <= 0 || level < 4 - verbosity)
        return;
    // vsnprintf cuts a longer message to 511 characters and the closing zero.
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    fprintf(stderr, "hushwell: %s\n", line);
}

void VoiceEngine::saveData(const std::string& key, const std::string& value)
{
    // The call-back runs under this lock, so it must not call setCallBack, getCallBack, setMicMute
    // or a setter that saves: the mutex is not recursive. With no call-back set the value is not
    // kept.
    std::lock_guard<std::mutex> lock(m_callbackMu);
    if (m_callback)
        m_callback->onSaveData(key, value);
}

bool VoiceEngine::init(int, const std::map<std::string, std::string>& storedData)
{
    {
        // This lock must end before refresh below, which takes m_mu itself.
        std::lock_guard<std::mutex> lock(m_mu);
        if (!m_backend) {
            registerBuiltinBackends();
            const char* wanted = std::getenv("HUSHWELL_BACKEND");
            std::vector<std::string> refusals;
            // A backend named in the environment is tried first; if it can't be had, the choice is
            // made again without a name. Both tries add to the same list of refusals, which is
            // logged as warnings.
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
        // The ids are set before refresh, which looks them up in the new lists to find the
        // indices.
        m_wantedMicId = stored("captureDevice");
        m_wantedSpkId = stored("playbackDevice");
        const std::string delay = stored("echoDelayMs");
        if (!delay.empty()) {
            char* end = nullptr;
            const long value = std::strtol(delay.c_str(), &end, 10);
            // The whole text must be a number in range: "80ms" stops the parse at "m" and is
            // ignored. A rejected value is not clamped but leaves the delay as it was.
            if (end && *end == 0 && value >= kEchoDelayMinMs && value <= kEchoDelayMaxMs)
                m_echoDelayMs.store(static_cast<int>(value));
        }
    }
    refresh();
    return true;
}

bool VoiceEngine::start()
{
    // m_runMu lets one start, stop or device change run at a time; the threads are created and
    // joined only under it.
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
    // Switching off needs no wake-up: a capture thread with an open stream asks captureWanted
    // again at each round and closes the stream by itself.
    followCaptureUse(measuringOnly());
    if (on)
        wakeThreads();
}

bool VoiceEngine::captureWanted() const
{
    // An unmuted microphone counts as wanted even while its switch is off, so a fresh engine,
    // which is not muted, captures from its start.
    return m_micOn.load() || !m_micMute.load() || m_mediaSet.load() || m_keepInputEnergy.load();
}

bool VoiceEngine::measuringOnly() const
{
    // The answer can change with time alone, as playoutWanted runs out, so the capture thread asks
    // again before each frame.
    return m_keepInputEnergy.load() && m_micMute.load() && !m_micOn.load() && !m_mediaSet.load() &&
           !playoutWanted();
}

void VoiceEngine::followCaptureUse(bool measuring)
{
    // This look without the lock keeps the call cheap for each frame. It is repeated under
    // m_streamMu because another thread may have switched meanwhile; the lock also keeps the
    // capture thread from destroying the stream during the calls below.
    if (measuring == m_longPieces.load())
        return;
    std::lock_guard<std::mutex> lock(m_streamMu);
    if (!m_capture || measuring == m_longPieces.load())
        return;
    if (measuring) {
        m_pieceLevels.clear();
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
    // With the last demand at 10000 ms the speaker is wanted up to 12999 ms and no longer at
    // 13000.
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
    // Counted before the use is checked: wakeThreads reads the count after the new use was stored,
    // so either it sees this sleeper or the check sees the use.
    ++m_sleepers;
    // Only the wait without a limit ends when a use comes. The limited one is the pause before a
    // failed device is reopened, which just a stop may cut short.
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
    // Read without m_mu: startLocked sets these members while neither thread runs, and a later
    // change of m_backend does not reach them.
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
    // The pointer does not own the stream, so the capture thread clears it here before it destroys
    // the stream.
    std::lock_guard<std::mutex> lock(m_streamMu);
    m_capture = stream;
    // A stream starts in frames.
    m_longPieces.store(false);
    m_pieceLevels.clear();
    // A stop that came while the stream was opened had nothing to interrupt.
    if (stream && !m_running.load())
        stream->interrupt();
}

void VoiceEngine::keepPlayback(PlaybackStream* stream)
{
    // stopLocked clears m_running before it takes this lock: either it finds the stream here and
    // interrupts it, or the check below sees the stop.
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
        // An index of -1 becomes an empty id, which stands for the default device.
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
    // One device is enough; the thread of the other gets a null stream.
    if (!capture && !playback)
        return false;
    // A missing stream adds nothing: 20 ms of capture and 40 ms of playback give 60, and 20
    // without playback.
    m_streamLatencyMs.store((capture ? capture->latencyMs() : 0) + (playback ? playback->latencyMs() : 0));
    m_problems.reset();
    m_lastCaptureMs.store(steadyNowMs());
    // Set before the threads are created, since the capture loop ends at once if it finds this
    // false.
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
        // Under m_useMu the flag can't change between a thread's check and its sleep, so the
        // notice is not missed.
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
    // Not joinable after an earlier stop or before a first start, which lets stop be called
    // repeatedly. The call-backs on these threads must not call stop, as it waits for their end.
    if (m_captureThread.joinable())
        m_captureThread.join();
    if (m_playoutThread.joinable())
        m_playoutThread.join();
    // Cleared after the joins, so that no last frame writes a level over the zero.
    m_inputEnergy.store(0);
    m_outputEnergy.store(0);
}

} // namespace hushwell
