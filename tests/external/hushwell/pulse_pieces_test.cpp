// The microphone in long pieces on a sound server of its own: its virtual microphone's
// feed stays idle, so that no other test's sound sets the pace its pieces come at.
// Skipped when no sound server answers.
#include "EngineTestSupport.h"
#include "StopEngineFirst.h"
#include "VoiceEngine.h"
#include "pulse/PulseBackend.h"
#include "support/ThreadWakeUps.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace pulsepieces_test {

using namespace hushwell;

constexpr int kRate = 48000;
constexpr int kFrame = 960;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

short toneAt(int64_t n)
{
    return short(0.3 * 32767 * std::sin(2 * M_PI * 1000.0 * double(n) / kRate));
}

// How many ms of samples hold the tone, counted in 10 ms blocks.
int toneMs(const std::vector<short>& samples)
{
    int ms = 0;
    for (size_t at = 0; at + kRate / 100 <= samples.size(); at += kRate / 100)
        if (rmsDbfs(std::vector<short>(samples.begin() + long(at),
                                       samples.begin() + long(at) + kRate / 100)) > -20)
            ms += 10;
    return ms;
}

// A closed microphone kept for its energy alone, started in long pieces; the engine stops
// before its call-back goes.
struct MeasuringEngine {
    RecordingCallback callback;
    VoiceEngine engine{std::make_shared<PulseBackend>()};
    StopEngineFirst<VoiceEngine> stopFirst{engine};

    // plain: without noise suppression and echo cancelling.
    bool start(bool plain = false)
    {
        engine.setCallBack(&callback);
        if (!engine.init(0, {}))
            return false;
        if (plain) {
            engine.setNsMode(false, -1);
            engine.setEcMode(false, -1);
        }
        engine.setMicMute(true);
        engine.setMicState(false);
        engine.keepInputEnergy(true);
        return engine.start() && waitUntil([&] { return engine.captureInLongPieces(); });
    }
};

class PulsePieces : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string reason;
        if (!PulseBackend::probe(reason))
            GTEST_SKIP() << "no PulseAudio server for the test: " << reason;
    }
};

// Kept for its energy alone, the closed microphone wakes the capture thread about twice
// a second of sound (once per 500 ms piece, and no other thread for it), where frames
// woke it fifty times and pieces of 100 ms ten times: a busy machine adds some
// wake-ups, so the bound sits between. Opened, it comes in frames again.
TEST_F(PulsePieces, ClosedMicrophoneKeptForItsEnergyWakesTheCaptureThreadTwiceASecond)
{
    MeasuringEngine measuring;
    ASSERT_TRUE(measuring.start());
    VoiceEngine& engine = measuring.engine;
    RecordingCallback& callback = measuring.callback;
    // An idle feed sends nothing for its first second or two.
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= size_t(kRate / 2); }, 20000));

    const uint64_t wakeUpsBefore = zttest::threadWakeUps("hw-capture");
    const uint64_t loopWakeUpsBefore = zttest::threadWakeUps("threaded-ml");
    const size_t capturedBefore = callback.capturedCount();
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= capturedBefore + 3 * kRate; }, 30000));
    const uint64_t wakeUps = zttest::threadWakeUps("hw-capture") - wakeUpsBefore;
    const uint64_t loopWakeUps = zttest::threadWakeUps("threaded-ml") - loopWakeUpsBefore;
    const double seconds = double(callback.capturedCount() - capturedBefore) / kRate;
    EXPECT_LE(double(wakeUps) / seconds, 6.0) << wakeUps << " wake-ups in " << seconds << " s of sound";
    // The capture thread runs the stream's connection itself: no loop thread of the sound
    // library wakes for the pieces first (the speaker rests, so none runs at all).
    EXPECT_LE(double(loopWakeUps) / seconds, 2.0) << loopWakeUps << " loop wake-ups in " << seconds << " s";
    EXPECT_EQ(callback.frameCount(), 0u);

    engine.setMicState(true);
    engine.setMicMute(false);
    EXPECT_FALSE(engine.captureInLongPieces());
    EXPECT_TRUE(waitUntil([&] { return callback.frameCount() >= 25; }, 20000));
}

// The closed microphone in half-second pieces, its level read ten times a second as the
// speak-mode selector does: a sound on for 200 ms of every 500 shows in about two reads
// of five. Read as the newest frame of each piece, the level would stand for the whole
// piece at whatever the piece's last frame held.
TEST_F(PulsePieces, LevelOfTheClosedMicrophoneFollowsItsSoundWithinEachPiece)
{
    // Slower than the pieces, so the feed leaves their pace to the microphone.
    PulseFeed feed(
        "mic_feed", [](int64_t n) { return n % (kRate / 2) < kRate / 5 ? toneAt(n) : short(0); }, 2000);
    ASSERT_TRUE(feed.ok());
    MeasuringEngine measuring;
    ASSERT_TRUE(measuring.start());
    VoiceEngine& engine = measuring.engine;
    RecordingCallback& callback = measuring.callback;
    ASSERT_TRUE(waitUntil([&] { return engine.getInputEnergy() > 2; }, 20000)) << "the sound is heard";

    std::vector<int> reads;
    waitUntil(
        [&] {
            reads.push_back(engine.getInputEnergy());
            return reads.size() >= 60;
        },
        60000, 100);
    const long loud = std::count_if(reads.begin(), reads.end(), [](int level) { return level > 2; });
    EXPECT_GE(loud, 12) << "of " << reads.size() << " reads";
    EXPECT_LE(loud, 36) << "of " << reads.size() << " reads";
    EXPECT_TRUE(engine.captureInLongPieces());
    EXPECT_EQ(callback.frameCount(), 0u);
}

// Opened while it comes in half-second pieces, the microphone codes the first words
// said after the opening in full: a tone of 300 ms started as the microphone opens is
// all in what the engine takes in, and coded.
TEST_F(PulsePieces, FirstWordsAfterTheMicrophoneOpensAreKept)
{
    MeasuringEngine measuring;
    ASSERT_TRUE(measuring.start(true));
    VoiceEngine& engine = measuring.engine;
    RecordingCallback& callback = measuring.callback;
    // Pieces are coming: the idle feed's first seconds bring none.
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= size_t(kRate); }, 20000));

    const int toneSamples = kRate * 3 / 10;
    engine.setMicState(true);
    engine.setMicMute(false);
    const size_t capturedAtOpening = callback.capturedCount();
    PulseFeed feed(
        "mic_feed", [&](int64_t n) { return n < toneSamples ? toneAt(n) : short(0); }, 100);
    ASSERT_TRUE(feed.ok());
    // The tone and a second of silence after it.
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<short> after = callback.capturedRange(capturedAtOpening, size_t(kRate) * 10);
            return toneMs(after) >= 250 && toneMs(callback.lastCaptured(kRate)) == 0;
        },
        20000))
        << toneMs(callback.capturedRange(capturedAtOpening, size_t(kRate) * 10)) << " ms of the tone";
    EXPECT_GE(toneMs(callback.capturedRange(capturedAtOpening, size_t(kRate) * 10)), 280);
    EXPECT_FALSE(engine.captureInLongPieces());
    EXPECT_GE(callback.frameCount(), 15u) << "the tone is coded";
}

// Skipped to now, a microphone in long pieces hands out nothing captured before: from
// the skip on its reads never run ahead of the clock. Without the skip the next piece
// would bring what the source captured since the last one, here the 60 ms before the
// skip.
TEST_F(PulsePieces, MicrophoneSkippedToNowHandsOutNothingCapturedBefore)
{
    PulseBackend backend;
    std::string error;
    std::unique_ptr<CaptureStream> mic = backend.openCapture("mic", error);
    ASSERT_TRUE(mic) << error;
    mic->setPieceMs(100);
    std::vector<int16_t> frame(kFrame);

    // A read that waits long begins a piece; the piece's other frames are there at once.
    // The idle feed's first seconds are no pieces yet.
    int piecesSeen = 0;
    const double giveUp = nowMs() + 20000;
    while (piecesSeen < 3) {
        ASSERT_LT(nowMs(), giveUp) << "no pieces of 100 ms";
        const double start = nowMs();
        ASSERT_TRUE(mic->read(frame.data(), kFrame));
        if (nowMs() - start >= 50)
            ++piecesSeen;
    }
    for (int i = 1; i < 5; ++i)
        ASSERT_TRUE(mic->read(frame.data(), kFrame));
    // Into the piece: the source holds 60 ms that have not come yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));

    const double skippedAt = nowMs();
    mic->skipToNow();
    double deliveredMs = 0;
    double worstAheadMs = -1e9;
    while (deliveredMs < 400) {
        ASSERT_TRUE(mic->read(frame.data(), kFrame));
        deliveredMs += 1000.0 * kFrame / kRate;
        worstAheadMs = std::max(worstAheadMs, deliveredMs - (nowMs() - skippedAt));
    }
    EXPECT_LE(worstAheadMs, 25.0) << "ms of sound from before the skip";
}

} // namespace pulsepieces_test
