// The voice path of two terminals on a sound server as CI runs it: the peers' command
// starts a private PulseAudio with a speaker and a virtual microphone per terminal; each
// terminal's engine, bridge and transport run through the media relay. A 1 kHz tone
// played into A's microphone must be measured at 1 kHz (within 2%) on B's speaker while
// A's microphone is on, and silence must follow when it is switched off.
#include "AudioTestSupport.h"
#include "VoiceEngine.h"
#include "pulse/PulseBackend.h"
#include "tests/external/ferrylink/TransportTestSupport.h"
#include "tests/peers/PeerProcesses.h"

#include <pulse/simple.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kRate = 48000;
constexpr int kMeet = 93;

struct SimpleFree {
    void operator()(pa_simple* s) const { pa_simple_free(s); }
};
using Simple = std::unique_ptr<pa_simple, SimpleFree>;

Simple openStream(pa_stream_direction_t direction, const char* device)
{
    const pa_sample_spec spec = {PA_SAMPLE_S16LE, kRate, 1};
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = 20 * 96;
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = 20 * 96;
    int error = 0;
    return Simple(
        pa_simple_new(nullptr, "voice-path-test", direction, device, "test", &spec, nullptr, &attr, &error));
}

double levelDb(const std::vector<short>& s)
{
    double sum = 0;
    for (short v : s)
        sum += double(v) * v;
    const double rms = s.empty() ? 0 : std::sqrt(sum / s.size());
    return rms < 1e-3 ? -120 : 20 * std::log10(rms / 32768.0);
}

double frequency(const std::vector<short>& s)
{
    int first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (first < 0)
                first = int(i);
            last = int(i);
            ++crossings;
        }
    return crossings < 2 ? 0 : double(crossings - 1) * kRate / (last - first);
}

// Plays a 1 kHz tone into a microphone feed for as long as it lives.
class Tone {
  public:
    explicit Tone(const char* feed) : m_stream(openStream(PA_STREAM_PLAYBACK, feed))
    {
        if (!m_stream)
            return;
        m_thread = std::thread([this] {
            std::vector<short> block(960);
            int64_t position = 0;
            while (!m_stop.load()) {
                for (short& s : block)
                    s = short(0.3 * 32767 * std::sin(2 * M_PI * 1000.0 * double(position++) / kRate));
                int error = 0;
                if (pa_simple_write(m_stream.get(), block.data(), block.size() * 2, &error) < 0)
                    break;
            }
        });
    }
    ~Tone()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
    }
    bool ok() const { return m_stream != nullptr; }

  private:
    Simple m_stream;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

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

} // namespace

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
    ASSERT_TRUE(flktest::join(a.link, relay.port(), kMeet, 1));
    ASSERT_TRUE(flktest::join(b.link, relay.port(), kMeet, 2));
    DLL::AudioStreamParam stream;
    stream.ioMode = DLL::FLK_IO_SENDRECV;
    ASSERT_GT(a.link.GetStreamService()->AudioAllocRaw(stream, true), 0);
    ASSERT_GT(b.link.GetStreamService()->AudioAllocRaw(stream, true), 0);
    ASSERT_TRUE(flktest::waitUntil([&] { return relay.command("STREAMS 93 2") == "OK 1"; }));
    a.bridge->init();
    b.bridge->init();
    ASSERT_TRUE(a.engine->start());
    ASSERT_TRUE(b.engine->start());

    Tone tone("mic_feed_a");
    ASSERT_TRUE(tone.ok());
    Simple speakerB = openStream(PA_STREAM_RECORD, "spk_b.monitor");
    ASSERT_TRUE(speakerB);
    auto listen = [&](std::vector<short>& block) {
        int error = 0;
        return pa_simple_read(speakerB.get(), block.data(), block.size() * 2, &error) >= 0;
    };

    a.engine->setMicState(true);
    a.flags.micOn = true;
    std::vector<short> block(kRate / 5);
    bool heard = false;
    for (int attempt = 0; attempt < 100 && !heard; ++attempt) {
        ASSERT_TRUE(listen(block));
        heard = levelDb(block) > -30 && std::abs(frequency(block) - 1000.0) <= 20.0;
    }
    EXPECT_TRUE(heard) << "B's speaker: " << levelDb(block) << " dBFS at " << frequency(block) << " Hz";

    a.engine->setMicState(false);
    a.flags.micOn = false;
    bool silent = false;
    for (int attempt = 0; attempt < 100 && !silent; ++attempt) {
        ASSERT_TRUE(listen(block));
        silent = levelDb(block) < -60;
    }
    EXPECT_TRUE(silent) << "B's speaker still at " << levelDb(block) << " dBFS";
    qunsetenv("PULSE_SERVER");
}
