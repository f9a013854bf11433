// Mouth-to-ear delay of the voice engine next to the sound server's own loopback of the
// same devices. Tone bursts go into the virtual microphone ("mic", fed through the sink
// "mic_feed"); what reaches the speaker sink "spk" is recorded at its monitor, and each
// burst's delay is the time between its start going in and its start coming out (both
// streams' sample positions put on one clock through the server's latency reports).
//
// Paths, taking turns in each round: PulseAudio's module-loopback from "mic" to "spk" with
// a 20 ms latency target (the shortest the server keeps steady; its default is 200 ms),
// then two engines as two members without a network between them: one captures "mic" with
// the program's gain and echo settings and hands its frames to the other, which plays them
// on "spk". So the figure is the engine's own share of a call's delay: capture fragment,
// Opus frame and look-ahead, jitter buffer, playout buffer.
//
// Why rounds: within one pair of engines every burst takes the same time (the talker's
// capture and the listener's playout keep one phase for their life), but that phase, and
// so the delay, differs from one pair to the next by up to a playout tick and a capture
// fragment; the loopback's own delay wanders with the machine's load. Each round starts
// fresh engines and a fresh loopback, and the figures are medians over the rounds (nine
// by default: the engines' phase makes a round's figure anything within about 20 ms, and
// the median of five still moved by 5 ms from run to run).
//
//   voice_delay_bench [--bursts N] [--rounds N]     (run under scripts/with-test-env.sh)
//
// A loopback round that loses bursts (the sound server missing its turn on a busy
// machine) is run again, up to three times, keeping the attempt that heard the most.
// Prints each round's medians (the first two bursts of a path, while buffers settle, are
// left out), each path's median over the rounds with its spread, then "bench voice_delay
// baseline=<loopback> ratio=<what the engine adds> goal=<=50ms pass=yes|no". Goal: the
// engine adds at most 50 ms to the loopback's delay, so that a call over a network with
// 100 ms one way stays within the 150 ms that keeps a conversation natural. Exit status 1
// when a path loses more than a tenth of its bursts or the goal is missed.
#include "EngineTestSupport.h"
#include "VoiceEngine.h"
#include "platform/Allocator.h"
#include "platform/PulseSession.h"
#include "pulse/PulseBackend.h"
#include "support/BenchSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace hushwell;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = kRate / 100; // 10 ms
constexpr int kBurstSamples = kRate / 10;
constexpr int kPeriodSamples = kRate * 6 / 10;
constexpr int kSettleBursts = 2;
constexpr double kGoalExtraMs = 50;
// A reference round that lost bursts is run again, up to this many times in all: a
// loopback that misses bursts measures the sound server's bad moment, not the path.
constexpr int kReferenceAttempts = 3;

double nowUs()
{
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

double median(const std::vector<double>& v)
{
    return bench::summarize(v).median;
}

// When a stream's samples go in or come out on the steady clock, from each block's call
// and the server's latency report at that call. A stream can jump: a player whose thread
// missed its turn on a busy machine runs dry and starts again later, so every sample after
// that is late. A sample's time therefore comes from the blocks around it only: the median
// over half a second of calls irons out the scheduling of the calls themselves without
// carrying a jump into the bursts far from it (one fit over the whole stream put bursts
// on the wrong side of a jump at delays below what the path can do, 5 ms through a 20 ms
// loopback, and others that much too late). The reports of a stream's first two seconds
// are left out: the client library's clock smoother is still learning then and its
// reports sit up to 60 ms off, so the settling bursts take their times from later calls.
struct ClockFit {
    // Where sample 0 would sit, from the call after block k: one entry per block, in order.
    std::vector<double> startUs;

    double timeUs(int64_t sample) const
    {
        if (startUs.empty())
            return 0;
        constexpr int64_t kWindowBlocks = 50;
        constexpr int64_t kLearningBlocks = 200;
        const int64_t blocks = int64_t(startUs.size());
        const int64_t first = std::max<int64_t>(0, std::min(kLearningBlocks, blocks - kWindowBlocks));
        const int64_t centre = sample / kBlock;
        const int64_t from =
            std::clamp<int64_t>(centre - kWindowBlocks / 2, first, std::max(first, blocks - kWindowBlocks));
        const int64_t to = std::min(blocks, from + kWindowBlocks);
        const std::vector<double> window(startUs.begin() + from, startUs.begin() + to);
        return median(window) + double(sample) * 1e6 / kRate;
    }
};

struct Result {
    std::vector<double> delaysMs;
    int bursts = 0;
    // CPU of the engines' capture and playout threads per second they ran; negative
    // for the loopback, whose work is the sound server's.
    double cpuMsPerSecond = -1;
};

// Plays bursts into the microphone's feed while recording the speaker's monitor, and
// pairs each burst going in with the first loud sound coming out after it.
Result measure(int bursts)
{
    Result result;
    result.bursts = bursts;
    // The feed's buffer is long enough that a busy machine does not run it dry; its
    // length does not enter the figures, as each call's latency report carries it.
    PulseStream player = openPulseStream(PA_STREAM_PLAYBACK, "mic_feed", 200);
    PulseStream recorder = openPulseStream(PA_STREAM_RECORD, "spk.monitor");
    if (!player || !recorder)
        return result;
    const int64_t total = int64_t(bursts + 1) * kPeriodSamples;
    ClockFit played, heard;
    std::vector<short> recording;
    recording.reserve(size_t(total + kRate));
    std::atomic<bool> done{false};

    std::thread playThread([&] {
        std::vector<short> block(kBlock);
        for (int64_t written = 0; written < total; written += kBlock) {
            for (int i = 0; i < kBlock; ++i) {
                const int64_t at = written + i;
                const bool inBurst = at % kPeriodSamples < kBurstSamples;
                block[size_t(i)] =
                    inBurst ? short(0.3 * 32767 * std::sin(2 * M_PI * 1000.0 * double(at) / kRate)) : 0;
            }
            int error = 0;
            if (pa_simple_write(player.get(), block.data(), block.size() * 2, &error) < 0)
                break;
            const double latency = double(pa_simple_get_latency(player.get(), &error));
            played.startUs.push_back(nowUs() + latency - double(written + kBlock) * 1e6 / kRate);
        }
        // Silence keeps the feed running while the last burst comes round.
        std::vector<short> quiet(kBlock, 0);
        while (!done.load()) {
            int error = 0;
            if (pa_simple_write(player.get(), quiet.data(), quiet.size() * 2, &error) < 0)
                break;
        }
    });
    std::vector<short> block(kBlock);
    const int64_t wanted = total + kRate;
    while (int64_t(recording.size()) < wanted) {
        if (!listen(recorder, block))
            break;
        recording.insert(recording.end(), block.begin(), block.end());
        int error = 0;
        const double latency = double(pa_simple_get_latency(recorder.get(), &error));
        heard.startUs.push_back(nowUs() - latency - double(recording.size()) * 1e6 / kRate);
    }
    done.store(true);
    playThread.join();

    // Burst b goes in at sample b * period of the player; a sound coming out starts where
    // the monitor turns loud after a stretch of quiet.
    const short loud = short(0.05 * 32767);
    int quietRun = 0;
    std::vector<double> onsetsUs;
    for (size_t i = 0; i < recording.size(); ++i) {
        if (std::abs(int(recording[i])) >= loud) {
            if (quietRun >= kRate / 5)
                onsetsUs.push_back(heard.timeUs(int64_t(i)));
            quietRun = 0;
        } else {
            ++quietRun;
        }
    }
    for (int b = kSettleBursts; b < bursts; ++b) {
        const double inUs = played.timeUs(int64_t(b) * kPeriodSamples);
        const double outLimit = inUs + double(kPeriodSamples) * 1e6 / kRate;
        for (double out : onsetsUs)
            if (out >= inUs && out < outLimit) {
                result.delaysMs.push_back((out - inUs) / 1000);
                break;
            }
    }
    return result;
}

bool loadLoopback(uint32_t& index)
{
    platform::PulseSession session("voice-delay-bench");
    if (!session.ready()) {
        std::fprintf(stderr, "module-loopback: no connection to the sound server\n");
        return false;
    }
    struct Loaded {
        uint32_t index = PA_INVALID_INDEX;
    } loaded;
    auto onLoaded = [](pa_context*, uint32_t idx, void* data) { static_cast<Loaded*>(data)->index = idx; };
    session.wait(pa_context_load_module(session.context(), "module-loopback",
                                        "source=mic sink=spk latency_msec=20", onLoaded, &loaded));
    index = loaded.index;
    if (index == PA_INVALID_INDEX)
        std::fprintf(stderr, "module-loopback: %s\n", pa_strerror(pa_context_errno(session.context())));
    return index != PA_INVALID_INDEX;
}

// Waits until the path just set up (a fresh loopback, fresh engines) carries sound from
// the microphone to the speaker: the sound server passes nothing for up to a few seconds
// after the devices were left idle, which counted as lost bursts. False when no tone came
// through within the limit.
bool primePath(int limitMs)
{
    PulseStream recorder = openPulseStream(PA_STREAM_RECORD, "spk.monitor");
    if (!recorder)
        return false;
    PulseTone tone("mic_feed", 1000);
    if (!tone.ok())
        return false;
    std::vector<short> block(kBlock);
    const short loud = short(0.05 * 32767);
    for (int heldMs = 0; heldMs < limitMs; heldMs += 10) {
        if (!listen(recorder, block))
            return false;
        for (short sample : block)
            if (std::abs(int(sample)) >= loud)
                return true;
    }
    return false;
}

void unloadModule(uint32_t index)
{
    platform::PulseSession session("voice-delay-bench");
    if (session.ready())
        session.wait(pa_context_unload_module(session.context(), index, nullptr, nullptr));
}

Result measureEngine(int bursts)
{
    auto backend = std::make_shared<PulseBackend>();
    VoiceEngine talker(backend);
    VoiceEngine listener(backend);
    RecordingCallback sent;
    if (!talker.init(0, {}) || !listener.init(0, {}))
        return {};
    // What the audio module sets for a microphone with gain control and a loudspeaker;
    // noise suppression off, as a steady burst is what it fades.
    AgcConfig agc;
    talker.setAgcConfig(&agc);
    talker.setAgcMode(true, 0);
    talker.setEcMode(true, 5);
    talker.setNsMode(false, -1);
    listener.setMicMute(true);
    sent.onFrame = [&](const char* data, int len) { listener.playFrame(data, len); };
    talker.setCallBack(&sent);
    talker.setMicState(true);
    const double startedAt = bench::wallSeconds();
    if (!listener.start() || !talker.start())
        return {};
    if (!primePath(10000))
        std::printf("  the engines passed no sound within 10 s of their start\n");
    Result result = measure(bursts);
    // Read while the threads live: a thread's clock goes with it.
    result.cpuMsPerSecond = 1000 * bench::namedThreadsCpuSeconds("hw-") / (bench::wallSeconds() - startedAt);
    talker.stop();
    talker.setCallBack(nullptr);
    listener.stop();
    return result;
}

void print(const char* what, const Result& r)
{
    std::printf("  %-28s %zu of %d bursts, delay %s\n", what, r.delaysMs.size(), r.bursts - kSettleBursts,
                bench::describe(bench::summarize(r.delaysMs), "ms").c_str());
    if (r.cpuMsPerSecond >= 0)
        std::printf("  %-28s %.2f ms CPU per second\n", "  engine threads", r.cpuMsPerSecond);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    platform::keepFreedMemory(); // as the launcher does at the program's start
    int bursts = 12;
    int rounds = 9;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--bursts") == 0)
            bursts = std::max(kSettleBursts + 5, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(bench::kRepeats, std::atoi(argv[i + 1]));
    }
    std::string reason;
    if (!PulseBackend::probe(reason)) {
        std::fprintf(stderr, "no sound server: %s (run under scripts/with-test-env.sh)\n", reason.c_str());
        return 1;
    }
    std::vector<double> loopbackMs, engineMs, engineCpu;
    size_t loopbackHeard = 0, engineHeard = 0;
    for (int round = 1; round <= rounds; ++round) {
        Result loopback;
        int attempts = 0;
        while (attempts < kReferenceAttempts &&
               (attempts == 0 || int(loopback.delaysMs.size()) < bursts - kSettleBursts)) {
            uint32_t module = PA_INVALID_INDEX;
            if (!loadLoopback(module)) {
                std::fprintf(stderr, "module-loopback from mic to spk did not load\n");
                return 1;
            }
            if (!primePath(10000))
                std::printf("  the loopback passed no sound within 10 s of its start\n");
            const Result again = measure(bursts);
            unloadModule(module);
            if (attempts > 0)
                std::printf("  the loopback lost %d of %d bursts: its round again (%zu heard)\n",
                            bursts - kSettleBursts - int(loopback.delaysMs.size()), bursts - kSettleBursts,
                            again.delaysMs.size());
            if (attempts == 0 || again.delaysMs.size() > loopback.delaysMs.size())
                loopback = again;
            ++attempts;
        }
        const Result engine = measureEngine(bursts);
        std::printf("round %d of %d\n", round, rounds);
        print("PulseAudio loopback (20 ms)", loopback);
        print("engine, talker to listener", engine);
        loopbackHeard += loopback.delaysMs.size();
        engineHeard += engine.delaysMs.size();
        if (!loopback.delaysMs.empty())
            loopbackMs.push_back(median(loopback.delaysMs));
        if (!engine.delaysMs.empty())
            engineMs.push_back(median(engine.delaysMs));
        if (engine.cpuMsPerSecond >= 0)
            engineCpu.push_back(engine.cpuMsPerSecond);
    }

    const size_t expected = size_t(bursts - kSettleBursts) * size_t(rounds);
    std::printf("over %d rounds (medians of each round):\n", rounds);
    std::printf("  %-28s %zu of %zu bursts, delay %s\n", "PulseAudio loopback (20 ms)", loopbackHeard,
                expected, bench::describe(bench::summarize(loopbackMs), "ms").c_str());
    std::printf("  %-28s %zu of %zu bursts, delay %s\n", "engine, talker to listener", engineHeard, expected,
                bench::describe(bench::summarize(engineMs), "ms").c_str());
    std::printf("  %-28s %s CPU per second\n", "  engine threads",
                bench::describe(bench::summarize(engineCpu), "ms").c_str());
    // A burst lost now and then is the loaded machine's sound server missing its turn; a
    // path that loses many is broken.
    bench::Verdict verdict;
    verdict.check(loopbackHeard * 10 >= expected * 9, "nine in ten bursts came through the loopback");
    verdict.check(engineHeard * 10 >= expected * 9, "nine in ten bursts came through the engines");
    const double base = median(loopbackMs);
    verdict.figureLine("voice_delay", bench::figure(base, "ms"), median(engineMs) - base, "ms",
                       bench::Goal::atMost(kGoalExtraMs));
    return verdict.exitCode();
}
