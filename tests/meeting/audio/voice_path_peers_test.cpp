// The voice path between two terminals as the program wires it: engine, bridge and
// media transport on each side, through the media relay. A's microphone hears a
// 1 kHz tone; B's speaker must play it while A's microphone is on, and then fall silent.
#include "AudioTestSupport.h"
#include "VoiceEngine.h"
#include "VoiceRelayTestSupport.h"
#include "file/FileBackend.h"
#include "tests/external/hushwell/SoundChecks.h"
#include "tests/external/hushwell/StopEngineFirst.h"

#include <gtest/gtest.h>

namespace voicepathpeers_test {

constexpr int kRate = 48000;
constexpr int kMeet = 91;

// One terminal: its own device, engine, bridge and transport instance.
struct Terminal {
    explicit Terminal(hushwell::FileBackend::MicSignal mic)
    {
        hushwell::FileBackend::Options options;
        options.mic = mic;
        options.toneHz = 1000;
        options.amplitude = 0.3;
        options.keepRecording = true;
        backend = std::make_shared<hushwell::FileBackend>(options);
        engine = std::make_unique<hushwell::VoiceEngine>(backend);
        AudioTransport transport;
        transport.send = [this](const char* data, int len) { link.SendAudio(data, len); };
        transport.setReceiver = [this](FLKAudioCallback* cb) { link.SetAudioCallback(cb); };
        bridge = std::make_unique<CAudioProcessor>(engine.get(), flags, transport);
        engine->init(0, {});
        // A steady tone is what noise suppression removes.
        engine->setNsMode(false, -1);
    }
    ~Terminal()
    {
        engine->stop();
        link.SetAudioCallback(nullptr);
        link.Clean();
    }
    // What the speaker played in the last `ms`.
    std::vector<int16_t> lastHeard(int ms)
    {
        std::vector<int16_t> all = backend->recorded();
        const size_t n = std::min(all.size(), size_t(ms) * kRate / 1000);
        return std::vector<int16_t>(all.end() - n, all.end());
    }

    MicFlags flags;
    DLL::FLKInstance link;
    std::shared_ptr<hushwell::FileBackend> backend;
    std::unique_ptr<hushwell::VoiceEngine> engine;
    std::unique_ptr<CAudioProcessor> bridge;
};

TEST(VoicePath, ToneInOneMicrophoneIsHeardAtTheOtherSpeakerUntilTheMicrophoneCloses)
{
    clearAudioSettings();
    flktest::RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    Terminal a(hushwell::FileBackend::MicSignal::Tone);
    Terminal b(hushwell::FileBackend::MicSignal::Silence);
    ASSERT_TRUE(joinWithAudio(relay, kMeet, a.link, b.link));
    a.bridge->init();
    b.bridge->init();
    ASSERT_TRUE(a.engine->start());
    ASSERT_TRUE(b.engine->start());

    a.engine->setMicState(true);
    a.flags.micOn = true;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<int16_t> heard = b.lastHeard(300);
            return rmsDbfs(heard) > -30 && std::abs(toneFrequency(heard) - 1000.0) < 20.0;
        },
        20000))
        << "B hears " << rmsDbfs(b.lastHeard(300)) << " dBFS at " << toneFrequency(b.lastHeard(300)) << " Hz";
    EXPECT_GT(a.bridge->sendCount(), 0);
    EXPECT_GT(b.bridge->recvCount(), 0);

    // Closed as the audio module closes it: switched off and muted.
    a.engine->setMicState(false);
    a.engine->setMicMute(true);
    a.flags.micOn = false;
    EXPECT_TRUE(waitUntil([&] { return rmsDbfs(b.lastHeard(300)) < -60; }, 20000))
        << "B still hears " << rmsDbfs(b.lastHeard(300)) << " dBFS";
}

// The microphone test of the audio settings while the server keeps the microphone closed:
// what is said is recorded and replayed on the own speaker, and nothing of it reaches the
// meeting, neither during the test nor as it ends.
TEST(VoicePath, MicrophoneTestRecordsAndReplaysWhileTheMicrophoneIsClosed)
{
    hushwell::FileBackend::Options options;
    options.mic = hushwell::FileBackend::MicSignal::Tone;
    options.toneHz = 1000;
    options.amplitude = 0.3;
    options.keepRecording = true;
    auto backend = std::make_shared<hushwell::FileBackend>(options);
    hushwell::VoiceEngine engine(backend);
    engine.init(0, {});
    engine.setNsMode(false, -1);
    engine.setEcMode(false, -1);
    ModuleRig rig;
    // The engine's threads call into the module's bridge: stopped before the module goes.
    StopEngineFirst stopFirst(engine);
    rig.realEngine = &engine;
    rig.build();
    rig.module->reInit(Conference::LoginResponse());
    ASSERT_TRUE(waitUntil([&] { return engine.isStarted(); }));
    ASSERT_FALSE(rig.module->getMicState()) << "the server has not opened the microphone";
    auto sentCount = [&] {
        std::lock_guard<std::mutex> lock(rig.sentMu);
        return rig.sent.size();
    };
    auto heardTone = [&] {
        std::vector<int16_t> all = backend->recorded();
        const size_t n = std::min(all.size(), size_t(kRate) * 3 / 10);
        const std::vector<int16_t> last(all.end() - n, all.end());
        return rmsDbfs(last) > -30 && std::abs(toneFrequency(last) - 1000.0) < 20.0;
    };

    rig.module->setMicTestState(1);
    const int64_t from = backend->position();
    ASSERT_TRUE(waitUntil([&] { return backend->position() >= from + kRate; }, 20000)) << "a second recorded";
    EXPECT_FALSE(heardTone()) << "nothing played while recording";
    rig.module->setMicTestState(2);
    EXPECT_TRUE(waitUntil(heardTone, 20000)) << "the recording is played back";

    rig.module->setMicTestState(0);
    EXPECT_TRUE(engine.getMicMute());
    const int64_t ended = backend->position();
    ASSERT_TRUE(waitUntil([&] { return backend->position() >= ended + kRate / 2; }, 20000));
    EXPECT_EQ(sentCount(), 0u) << "the test's sound stays on this terminal";
}

// The speak-mode selector's watch on a closed microphone: the module keeps the engine
// measuring it, so speech there shows in the input energy, while the own level stays 0
// and nothing reaches the meeting.
TEST(VoicePath, ClosedMicrophoneIsMeasuredForItsEnergyAndNothingIsSent)
{
    hushwell::FileBackend::Options options;
    options.mic = hushwell::FileBackend::MicSignal::Tone;
    options.toneHz = 1000;
    options.amplitude = 0.3;
    auto backend = std::make_shared<hushwell::FileBackend>(options);
    hushwell::VoiceEngine engine(backend);
    engine.init(0, {});
    engine.setNsMode(false, -1);
    ModuleRig rig;
    StopEngineFirst stopFirst(engine);
    rig.realEngine = &engine;
    rig.build();
    rig.members.add(1, 2);
    rig.members.myTermId = 1;
    rig.module->reInit(Conference::LoginResponse());
    ASSERT_TRUE(waitUntil([&] { return engine.isStarted(); }));
    ASSERT_FALSE(rig.module->getMicState());
    ASSERT_FALSE(rig.module->isMicLive());
    auto sentCount = [&] {
        std::lock_guard<std::mutex> lock(rig.sentMu);
        return rig.sent.size();
    };
    EXPECT_TRUE(waitUntil([&] { return !engine.captureActive(); })) << "nobody listens yet";

    rig.module->keepInputEnergy(true);
    EXPECT_TRUE(waitUntil([&] { return rig.module->getInputEnergy() > 2; }, 20000));
    const int64_t from = backend->position();
    ASSERT_TRUE(waitUntil([&] { return backend->position() >= from + kRate; }, 20000));
    EXPECT_GT(rig.module->getInputEnergy(), 2);
    EXPECT_EQ(rig.module->getMyMicLevel(), 0);
    EXPECT_FALSE(rig.module->isMicLive());
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(engine.encodedFrames(), 0);

    rig.module->keepInputEnergy(false);
    EXPECT_TRUE(
        waitUntil([&] { return !engine.captureActive() && rig.module->getInputEnergy() == 0; }, 20000));
}

} // namespace voicepathpeers_test
