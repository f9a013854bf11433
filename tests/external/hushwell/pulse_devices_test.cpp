// The engine's device lists while devices come and go on the sound server: on a server of
// its own (the test script's, with the sink "mic_feed"): microphones and speakers are
// plugged in and removed there through pactl.
// Skipped when no sound server answers.
#include "EngineTestSupport.h"
#include "VoiceEngine.h"
#include "pulse/PulseBackend.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace pulsedevices_test {

using namespace hushwell;

// Runs pactl with the arguments; its output, empty when it failed.
std::string pactl(const std::string& arguments)
{
    std::string out;
    FILE* pipe = popen(("pactl " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (pclose(pipe) != 0)
        out.clear();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// A device module loaded on the server for a scope.
class Plugged {
  public:
    explicit Plugged(const std::string& module) : m_index(pactl("load-module " + module)) {}
    ~Plugged() { unplug(); }
    bool ok() const { return !m_index.empty(); }
    void unplug()
    {
        if (!m_index.empty())
            pactl("unload-module " + m_index);
        m_index.clear();
    }

  private:
    std::string m_index;
};

class PulseDevices : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string reason;
        if (!PulseBackend::probe(reason))
            GTEST_SKIP() << "no PulseAudio server for the test: " << reason;
        if (pactl("info").empty())
            GTEST_SKIP() << "no pactl to plug devices in";
        engine = std::make_unique<VoiceEngine>(std::make_shared<PulseBackend>());
        ASSERT_TRUE(engine->init(0, {}));
    }
    QStringList mics()
    {
        QStringList names;
        engine->getCaptureDevices(names);
        return names;
    }
    QStringList spks()
    {
        QStringList names;
        engine->getPlaybackDevices(names);
        return names;
    }

    std::unique_ptr<VoiceEngine> engine;
};

TEST_F(PulseDevices, ListsAndPresenceFollowDevicesPluggedInAndRemoved)
{
    ASSERT_FALSE(mics().contains("PluggedMic"));
    ASSERT_FALSE(spks().contains("PluggedPhones"));

    Plugged mic("module-remap-source master=mic_feed.monitor source_name=plugged_mic "
                "source_properties=device.description=PluggedMic");
    Plugged phones(
        "module-null-sink sink_name=plugged_phones sink_properties=device.description=PluggedPhones");
    ASSERT_TRUE(mic.ok() && phones.ok());
    EXPECT_TRUE(waitUntil([&] { return mics().contains("PluggedMic"); }, 5000))
        << mics().join(", ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return spks().contains("PluggedPhones"); }, 5000))
        << spks().join(", ").toStdString();
    EXPECT_FALSE(mics().contains("Monitor of PluggedPhones")) << "a speaker's monitor is no microphone";

    mic.unplug();
    phones.unplug();
    EXPECT_TRUE(waitUntil([&] { return !mics().contains("PluggedMic"); }, 5000));
    EXPECT_TRUE(waitUntil([&] { return !spks().contains("PluggedPhones"); }, 5000));

    // Without any microphone left the engine says so, and again once one is plugged in.
    const std::string micModule = pactl("list short modules | grep -w source_name=mic | cut -f1");
    ASSERT_FALSE(micModule.empty()) << "the server's own microphone";
    pactl("unload-module " + micModule);
    // Presence follows the lists last read, as the device check reads them first.
    EXPECT_TRUE(waitUntil([&] { return mics().isEmpty() && !engine->hasCaptureDevice(); }, 5000))
        << mics().join(", ").toStdString();
    EXPECT_TRUE(mics().isEmpty());
    Plugged again("module-remap-source master=mic_feed.monitor source_name=plugged_mic "
                  "source_properties=device.description=PluggedMic");
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(waitUntil([&] { return !mics().isEmpty() && engine->hasCaptureDevice(); }, 5000));
    EXPECT_EQ(mics(), QStringList{"PluggedMic"});
    EXPECT_FALSE(spks().isEmpty());
    EXPECT_TRUE(engine->hasPlaybackDevice());
}

// A machine whose sound server does not answer gets no made-up devices (the file backend's
// tone would be heard by the others once the microphone opens): the engine takes the
// sound server's backend, has no devices and does not start, and finds the devices once
// the server answers. The file backend still comes when it is named.
TEST(PulseWithoutServer, TheEngineWaitsForTheServerInsteadOfATone)
{
    std::string reason;
    if (!PulseBackend::probe(reason))
        GTEST_SKIP() << "no PulseAudio server for the test: " << reason;
    const char* before = std::getenv("PULSE_SERVER");
    const std::string server = before ? before : "";
    unsetenv("HUSHWELL_BACKEND");
    setenv("PULSE_SERVER", "unix:/nonexistent/zt-no-sound-server", 1);
    VoiceEngine engine;
    ASSERT_TRUE(engine.init(0, {}));
    EXPECT_EQ(engine.backendName(), "pulse");
    EXPECT_FALSE(engine.hasCaptureDevice());
    EXPECT_FALSE(engine.hasPlaybackDevice());
    EXPECT_FALSE(engine.start()) << "nothing to start on";
    EXPECT_FALSE(engine.isStarted());

    if (server.empty())
        unsetenv("PULSE_SERVER");
    else
        setenv("PULSE_SERVER", server.c_str(), 1);
    // The speaker: the test before may have left the server without a microphone.
    engine.refresh();
    EXPECT_TRUE(engine.hasPlaybackDevice());
    EXPECT_TRUE(engine.start());
    engine.stop();

    setenv("HUSHWELL_BACKEND", "file", 1);
    VoiceEngine named;
    ASSERT_TRUE(named.init(0, {}));
    EXPECT_EQ(named.backendName(), "file");
    unsetenv("HUSHWELL_BACKEND");
}

} // namespace pulsedevices_test
