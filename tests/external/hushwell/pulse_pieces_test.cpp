// The microphone in long pieces on a sound server of its own: its virtual microphone's
// feed stays idle, so that no other test's sound sets the pace its pieces come at.
// Skipped when no sound server answers.
#include "EngineTestSupport.h"
#include "StopEngineFirst.h"
#include "VoiceEngine.h"
#include "pulse/PulseBackend.h"
#include "support/ThreadWakeUps.h"

#include <chrono>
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

class PulsePieces : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string reason;
        if (!PulseBackend::probe(reason))
            GTEST_SKIP() << "no PulseAudio server for the test: " << reason;
    }
};

// Kept for its energy alone, the closed microphone wakes the capture thread about ten
// times a second of sound (once per 100 ms piece, and no other thread for it), where
// frames woke it fifty times: a
// busy machine adds some wake-ups, so the bound sits between the two. Opened, it comes in
// frames again.
TEST_F(PulsePieces, ClosedMicrophoneKeptForItsEnergyWakesTheCaptureThreadTenTimesASecond)
{
    VoiceEngine engine(std::make_shared<PulseBackend>());
    RecordingCallback callback;
    engine.setCallBack(&callback);
    ASSERT_TRUE(engine.init(0, {}));
    StopEngineFirst stopFirst(engine);
    engine.setMicMute(true);
    engine.setMicState(false);
    engine.keepInputEnergy(true);
    ASSERT_TRUE(engine.start());
    ASSERT_TRUE(waitUntil([&] { return engine.captureInLongPieces(); }));
    // An idle feed sends nothing for its first second or two.
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= size_t(kRate / 2); }, 20000));

    const uint64_t wakeUpsBefore = zttest::threadWakeUps("hw-capture");
    const uint64_t loopWakeUpsBefore = zttest::threadWakeUps("threaded-ml");
    const size_t capturedBefore = callback.capturedCount();
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= capturedBefore + 3 * kRate; }, 30000));
    const uint64_t wakeUps = zttest::threadWakeUps("hw-capture") - wakeUpsBefore;
    const uint64_t loopWakeUps = zttest::threadWakeUps("threaded-ml") - loopWakeUpsBefore;
    const double seconds = double(callback.capturedCount() - capturedBefore) / kRate;
    EXPECT_LE(double(wakeUps) / seconds, 25.0) << wakeUps << " wake-ups in " << seconds << " s of sound";
    // The capture thread runs the stream's connection itself: no loop thread of the sound
    // library wakes for the pieces first (the speaker rests, so none runs at all).
    EXPECT_LE(double(loopWakeUps) / seconds, 2.0) << loopWakeUps << " loop wake-ups in " << seconds << " s";
    EXPECT_EQ(callback.frameCount(), 0u);

    engine.setMicState(true);
    engine.setMicMute(false);
    EXPECT_FALSE(engine.captureInLongPieces());
    EXPECT_TRUE(waitUntil([&] { return callback.frameCount() >= 25; }, 20000));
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
