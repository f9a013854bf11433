// The voice path of two terminals on a sound server as CI runs it: the peers' command
// starts a private PulseAudio with a speaker and a virtual microphone per terminal; each
// terminal's engine, bridge and transport run through the media relay. A 1 kHz tone
// played into A's microphone must be measured at 1 kHz (within 2%) on B's speaker while
// A's microphone is on, and silence must follow when it is switched off.
#include "AudioTestSupport.h"
#include "VoiceEngine.h"
#include "VoiceRelayTestSupport.h"
#include "pulse/PulseBackend.h"
#include "tests/external/hushwell/SoundChecks.h"
#include "tests/peers/PeerProcesses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace voicepulsepeers_test {

constexpr int kRate = 48000;
constexpr int kMeet = 93;

struct Terminal {
    explicit Terminal(const char* name)
    {
        engine = std::make_unique<hushwell::VoiceEngine>(std::make_shared<hushwell::PulseBackend>());
        AudioTransport transport;
        transport.send = [this](const char* data, int len) { link.SendAudio(data, len); };
        transport.setReceiver = [this](FLKAudioCallback* cb) { link.SetAudioCallback(cb); };
        bridge = std::make_unique<CAudioProcessor>(engine.get(), flags, transport);
        engine->init(0, {});
        engine->setNsMode(false, -1);
        QStringList mics;
        QStringList spks;
        engine->getCaptureDevices(mics);
        engine->getPlaybackDevices(spks);
        micIndex = int(mics.indexOf(QString("mic_") + name));
        spkIndex = int(spks.indexOf(QString("spk_") + name));
        engine->setDevices(micIndex, spkIndex);
    }
    ~Terminal()
    {
        engine->stop();
        link.SetAudioCallback(nullptr);
        link.Clean();
    }

    MicFlags flags;
    DLL::FLKInstance link;
    std::unique_ptr<hushwell::VoiceEngine> engine;
    std::unique_ptr<CAudioProcessor> bridge;
    int micIndex = -1;
    int spkIndex = -1;
};

TEST(VoicePathOnSoundServer, ToneInAsMicrophoneIsMeasuredAtOneKilohertzOnBsSpeaker)
{
    if (std::system("command -v pulseaudio >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pulseaudio is not installed";
    clearAudioSettings();
    qputenv("ZT_PEERS_AUDIO_CLIENTS", "a b");
    peers::PeerProcesses servers;
    const bool started = servers.start();
    qunsetenv("ZT_PEERS_AUDIO_CLIENTS");
    ASSERT_TRUE(started) << "the peers did not start";
    ASSERT_FALSE(servers.value("PULSE_SERVER").empty());
    qputenv("PULSE_SERVER", servers.value("PULSE_SERVER").c_str());

    flktest::RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    Terminal a("a");
    Terminal b("b");
    ASSERT_GE(a.micIndex, 0);
    ASSERT_GE(b.spkIndex, 0);
    ASSERT_TRUE(joinWithAudio(relay, kMeet, a.link, b.link));
    a.bridge->init();
    b.bridge->init();
    ASSERT_TRUE(a.engine->start());
    ASSERT_TRUE(b.engine->start());

    PulseTone tone("mic_feed_a", 1000);
    ASSERT_TRUE(tone.ok());
    PulseStream speakerB = openPulseStream(PA_STREAM_RECORD, "spk_b.monitor");
    ASSERT_TRUE(speakerB);

    a.engine->setMicState(true);
    a.flags.micOn = true;
    std::vector<short> block(kRate / 5);
    bool heard = false;
    for (int attempt = 0; attempt < 100 && !heard; ++attempt) {
        ASSERT_TRUE(listen(speakerB, block));
        heard = rmsDbfs(block) > -30 && std::abs(toneFrequency(block) - 1000.0) <= 20.0;
    }
    EXPECT_TRUE(heard) << "B's speaker: " << rmsDbfs(block) << " dBFS at " << toneFrequency(block) << " Hz";

    // Closed as the audio module closes it: switched off and muted.
    a.engine->setMicState(false);
    a.engine->setMicMute(true);
    a.flags.micOn = false;
    bool silent = false;
    for (int attempt = 0; attempt < 100 && !silent; ++attempt) {
        ASSERT_TRUE(listen(speakerB, block));
        silent = rmsDbfs(block) < -60;
    }
    EXPECT_TRUE(silent) << "B's speaker still at " << rmsDbfs(block) << " dBFS";
    qunsetenv("PULSE_SERVER");
}

} // namespace voicepulsepeers_test
