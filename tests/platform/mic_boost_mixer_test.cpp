#include "platform/MicBoostMixer.h"

#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

using platform::AudioBoostRange;
using platform::AudioResult;
using platform::MixerControl;

namespace {

std::vector<MixerControl> controlsNamed(std::initializer_list<const char*> names)
{
    std::vector<MixerControl> controls;
    for (const char* name : names)
        controls.push_back({name, 0});
    return controls;
}

// A card made of named controls, each with a dB range and a level.
class FakeMixer : public platform::BoostMixer {
  public:
    bool cardPresent = true;
    bool readFails = false;
    std::vector<MixerControl> controls;
    std::map<std::string, AudioBoostRange> levels;
    std::vector<std::pair<std::string, float>> writes;

    bool dbControls(int card, std::vector<MixerControl>& out) override
    {
        if (!cardPresent || card != 1)
            return false;
        out = controls;
        return true;
    }
    bool readLevel(int, const MixerControl& control, AudioBoostRange& range) override
    {
        auto it = levels.find(control.name);
        if (readFails || it == levels.end())
            return false;
        range = it->second;
        return true;
    }
    bool writeLevel(int, const MixerControl& control, float levelDb) override
    {
        writes.emplace_back(control.name, levelDb);
        levels[control.name].levelDb = levelDb;
        return true;
    }
};

} // namespace

TEST(MicBoostMixer, ChoosesTheBoostControlOfTheActivePort)
{
    struct Case {
        std::vector<MixerControl> controls;
        const char* port;
        int expected;
    };
    const Case cases[] = {
        {controlsNamed({"Master", "Capture", "Mic Boost"}), "analog-input-mic", 2},
        // The control of the jack in use wins over the others and the plain one.
        {controlsNamed({"Front Mic Boost", "Mic Boost", "Rear Mic Boost"}), "analog-input-rear-mic", 2},
        {controlsNamed({"Headset Mic Boost", "Internal Mic Boost"}), "analog-input-internal-mic", 1},
        // Without a matching place the plain microphone boost, then the capture boost.
        {controlsNamed({"Front Mic Boost", "Capture Boost", "Mic Boost"}), "analog-input-dock-mic", 2},
        {controlsNamed({"Front Mic Boost", "Capture Boost"}), "", 1},
        {controlsNamed({"Internal Mic Boost", "Headset Mic Boost"}), "", 0},
        {controlsNamed({"MIC BOOST"}), "", 0},
        {controlsNamed({"Microphone Boost"}), "", 0},
        {controlsNamed({"\xE9\xBA\xA6\xE5\x85\x8B\xE9\xA3\x8E\xE5\x8A\xA0\xE5\xBC\xBA"}), "", 0},
        // Boosts of other things and microphone volumes are not a microphone boost.
        {controlsNamed({"Bass Boost", "Speaker Boost", "Mic", "Internal Mic", "Capture"}), "analog-input-mic",
         -1},
        {{}, "analog-input-mic", -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(platform::chooseBoostControl(cases[i].controls, cases[i].port), cases[i].expected)
            << "case " << i;
}

TEST(MicBoostMixer, ReadsAndSetsTheChosenControlWithinItsRange)
{
    FakeMixer mixer;
    mixer.controls = controlsNamed({"Master", "Front Mic Boost", "Rear Mic Boost"});
    mixer.levels["Front Mic Boost"] = {0.0f, 30.0f, 10.0f, 10.0f};
    mixer.levels["Rear Mic Boost"] = {0.0f, 36.0f, 12.0f, 24.0f};

    AudioBoostRange range;
    ASSERT_EQ(platform::micBoostOnCard(mixer, 1, "analog-input-rear-mic", range), AudioResult::Ok);
    EXPECT_EQ(range.maxDb, 36.0f);
    EXPECT_EQ(range.stepDb, 12.0f);
    EXPECT_EQ(range.levelDb, 24.0f);

    EXPECT_EQ(platform::setMicBoostOnCard(mixer, 1, "analog-input-front-mic", 20.0f), AudioResult::Ok);
    EXPECT_EQ(platform::setMicBoostOnCard(mixer, 1, "analog-input-front-mic", 65535.0f), AudioResult::Ok);
    const std::vector<std::pair<std::string, float>> expected = {{"Front Mic Boost", 20.0f},
                                                                 {"Front Mic Boost", 30.0f}};
    EXPECT_EQ(mixer.writes, expected);
    EXPECT_EQ(mixer.levels["Rear Mic Boost"].levelDb, 24.0f);
}

TEST(MicBoostMixer, CardsWithoutABoostReportNoControl)
{
    FakeMixer mixer;
    mixer.controls = controlsNamed({"Master", "Capture", "Mic"});
    AudioBoostRange range;
    range.levelDb = 7.0f;
    EXPECT_EQ(platform::micBoostOnCard(mixer, 1, "", range), AudioResult::NoControl);
    EXPECT_EQ(platform::setMicBoostOnCard(mixer, 1, "", 10.0f), AudioResult::NoControl);
    EXPECT_TRUE(mixer.writes.empty());
    EXPECT_EQ(range.levelDb, 7.0f);

    // A device on no card at all, and a card that cannot be opened.
    mixer.controls = controlsNamed({"Mic Boost"});
    EXPECT_EQ(platform::micBoostOnCard(mixer, -1, "", range), AudioResult::NoControl);
    mixer.cardPresent = false;
    EXPECT_EQ(platform::micBoostOnCard(mixer, 1, "", range), AudioResult::NoControl);

    // A control that is there but cannot be read is a failure, not a missing control.
    mixer.cardPresent = true;
    mixer.readFails = true;
    EXPECT_EQ(platform::micBoostOnCard(mixer, 1, "", range), AudioResult::Failed);
    EXPECT_EQ(platform::setMicBoostOnCard(mixer, 1, "", 10.0f), AudioResult::Failed);
    EXPECT_TRUE(mixer.writes.empty());
}

TEST(MicBoostMixer, MachineWithoutSoundCardHasNoControl)
{
    if (access("/dev/snd/controlC0", F_OK) == 0)
        GTEST_SKIP() << "this machine has a sound card";
    std::vector<MixerControl> controls;
    EXPECT_FALSE(platform::alsaBoostMixer()->dbControls(0, controls));
    AudioBoostRange range;
    EXPECT_EQ(platform::micBoostOnCard(*platform::alsaBoostMixer(), 0, "", range), AudioResult::NoControl);
}

TEST(MicBoostMixer, SoundServerSourcesWithoutACardHaveNoBoost)
{
    std::string reason;
    if (platform::AudioDevices::probe(&reason) != AudioResult::Ok)
        GTEST_SKIP() << "PulseAudio is not reachable (" << reason << "); run under scripts/with-test-env.sh";
    AudioBoostRange range;
    const AudioResult found = platform::AudioDevices::micBoost("mic", range);
    if (found == AudioResult::NoDevice)
        GTEST_SKIP() << "the test source \"mic\" is missing";
    EXPECT_EQ(found, AudioResult::NoControl);
    EXPECT_EQ(platform::AudioDevices::setMicBoost("mic", 10.0f), AudioResult::NoControl);
    EXPECT_EQ(platform::AudioDevices::micBoost("no such source", range), AudioResult::NoDevice);
}
