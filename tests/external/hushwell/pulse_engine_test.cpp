// The engine on the PulseAudio backend against the test sound server: a null sink
// "spk" as the speaker and a virtual microphone "mic" fed through the sink "mic_feed".
// Skipped when no sound server answers.
#include "EngineTestSupport.h"
#include "VoiceEngine.h"
#include "pulse/PulseBackend.h"
#include "support/ThreadWakeUps.h"

#include <pulse/simple.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace pulseengine_test {

using namespace hushwell;

constexpr int kRate = 48000;

class PulseEngine : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string reason;
        if (!PulseBackend::probe(reason))
            GTEST_SKIP() << "no PulseAudio server for the test: " << reason;
        engine = std::make_unique<VoiceEngine>(std::make_shared<PulseBackend>());
        engine->setCallBack(&callback);
        ASSERT_TRUE(engine->init(0, {}));
        // A steady tone is exactly what noise suppression removes.
        engine->setNsMode(false, -1);
        engine->setEcMode(false, -1);
    }
    void TearDown() override
    {
        if (engine) {
            engine->stop();
            engine->setCallBack(nullptr);
        }
    }
    int indexOf(bool capture, const QString& description)
    {
        QStringList names;
        capture ? engine->getCaptureDevices(names) : engine->getPlaybackDevices(names);
        return int(names.indexOf(description));
    }

    // Listens at a sink's monitor, 200 ms at a time, until the tone is heard (20 s at most);
    // last tells what the last block held.
    static bool hearTone(const PulseStream& monitor, double hz, std::string& last)
    {
        std::vector<short> block(kRate / 5);
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (!listen(monitor, block))
                return false;
            const double frequency = toneFrequency(block);
            last = "last block " + std::to_string(rmsDbfs(block)) + " dBFS at " + std::to_string(frequency) +
                   " Hz";
            if (rmsDbfs(block) > -30 && std::abs(frequency - hz) < 20.0)
                return true;
        }
        return false;
    }

    RecordingCallback callback;
    std::unique_ptr<VoiceEngine> engine;
};

TEST_F(PulseEngine, DeviceListsHoldTheServersDevicesWithoutMonitors)
{
    QStringList mics;
    QStringList spks;
    engine->getCaptureDevices(mics);
    engine->getPlaybackDevices(spks);
    EXPECT_GE(spks.size(), 2) << spks.join(", ").toStdString() << ": spk and mic_feed";
    EXPECT_GE(mics.size(), 1);
    for (const QString& mic : mics)
        EXPECT_FALSE(mic.startsWith("Monitor of")) << mic.toStdString();
    EXPECT_TRUE(engine->hasCaptureDevice());
    EXPECT_TRUE(engine->hasPlaybackDevice());
}

TEST_F(PulseEngine, ToneInTheVirtualMicrophoneGivesEnergyAndFramesButNoneWhileMuted)
{
    PulseTone tone("mic_feed", 1000);
    ASSERT_TRUE(tone.ok());
    ASSERT_TRUE(engine->start());
    engine->setMicState(true);
    ASSERT_TRUE(waitUntil([&] { return engine->getInputEnergy() > 2; }, 20000)) << engine->getInputEnergy();
    ASSERT_TRUE(waitUntil([&] { return callback.frameCount() >= 25; }, 20000));
    EXPECT_NEAR(toneFrequency(callback.lastCaptured(kRate / 5)), 1000.0, 20.0);

    engine->setMicMute(true);
    // Wait for a second of capture after the last frame that may have been in flight.
    const size_t captured = callback.capturedCount();
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= captured + 960; }, 20000));
    const size_t muted = callback.frameCount();
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= captured + kRate; }, 20000));
    EXPECT_EQ(callback.frameCount(), muted);
}

// The sound server sends an open microphone's sound in pieces of a few milliseconds
// (the virtual microphone follows a low-latency sink); the capture thread still wakes
// about once per 20 ms frame, counted per second of sound captured, not of time. A
// thread woken for every piece wakes 200 times or more a second; a loaded machine adds
// some wake-ups to the 50 of the frames (65 seen on two busy cores), so the bound sits
// between the two.
TEST_F(PulseEngine, OpenMicrophoneWakesTheCaptureThreadOncePerFrame)
{
    PulseTone tone("mic_feed", 1000);
    ASSERT_TRUE(tone.ok());
    engine->setMicState(true);
    ASSERT_TRUE(engine->start());
    ASSERT_TRUE(waitUntil([&] { return callback.frameCount() >= 25; }, 20000));
    const uint64_t wakeUpsBefore = zttest::threadWakeUps("hw-capture");
    const size_t capturedBefore = callback.capturedCount();
    ASSERT_TRUE(waitUntil([&] { return callback.capturedCount() >= capturedBefore + 3 * kRate; }, 30000));
    const uint64_t wakeUps = zttest::threadWakeUps("hw-capture") - wakeUpsBefore;
    const double seconds = double(callback.capturedCount() - capturedBefore) / kRate;
    EXPECT_LE(double(wakeUps) / seconds, 120.0) << wakeUps << " wake-ups in " << seconds << " s of sound";
}

TEST_F(PulseEngine, LoopedBackFramesReachTheSpeakerSink)
{
    PulseTone tone("mic_feed", 1000);
    ASSERT_TRUE(tone.ok());
    PulseStream monitor = openPulseStream(PA_STREAM_RECORD, "spk.monitor");
    ASSERT_TRUE(monitor);
    callback.onFrame = [&](const char* data, int len) { engine->playFrame(data, len); };
    engine->setMicState(true);
    ASSERT_TRUE(engine->start());

    // The sink's monitor hears the tone once frames come round.
    std::string last;
    EXPECT_TRUE(hearTone(monitor, 1000.0, last)) << last;
}

TEST_F(PulseEngine, IdleEngineSleepsAndWakesForTheMicrophoneAndForFrames)
{
    // Switched off and muted, with nothing to play: a meeting while nobody speaks.
    engine->setMicMute(true);
    ASSERT_TRUE(engine->start());
    ASSERT_TRUE(waitUntil([&] { return !engine->captureActive() && !engine->playoutActive(); }, 20000));
    EXPECT_TRUE(engine->isStarted());
    // Whether threads wake on their own can only be seen over a stretch of time; a slow
    // machine makes the count smaller, never larger. Engines that kept their devices
    // running woke more than 200 times in it (two 20 ms threads and the sound server
    // connections behind them).
    const zttest::WakeUpSnapshot before = zttest::otherThreadsWakeUps();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(zttest::otherThreadsWakeUpsSince(before), 10u);

    // The microphone opens as soon as it is switched on, and frames looped back wake
    // the speaker.
    PulseTone tone("mic_feed", 1000);
    ASSERT_TRUE(tone.ok());
    PulseStream monitor = openPulseStream(PA_STREAM_RECORD, "spk.monitor");
    ASSERT_TRUE(monitor);
    callback.onFrame = [&](const char* data, int len) { engine->playFrame(data, len); };
    engine->setMicState(true);
    engine->setMicMute(false);
    ASSERT_TRUE(waitUntil([&] { return callback.frameCount() >= 25; }, 20000));
    EXPECT_TRUE(engine->captureActive());
    std::string last;
    EXPECT_TRUE(hearTone(monitor, 1000.0, last)) << last;

    // Switched off again, both go back to sleep once the last frame has played out.
    engine->setMicState(false);
    engine->setMicMute(true);
    EXPECT_TRUE(waitUntil([&] { return !engine->captureActive() && !engine->playoutActive(); }, 20000));
    EXPECT_TRUE(engine->isStarted());
}

} // namespace pulseengine_test
