// The audio module's own configuration and devices, the energies and the active
// speaker, and the relays of music and remote settings.
#include "AudioTestSupport.h"
#include "meeting/core/base/AudioDeviceNotifier.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Drives the audio module through a ModuleRig and checks what it does to the engine, the settings,
// the member table and the server. Tests change rig fields such as the device lists, the clock or
// the login state, call the module's entry points and timer handlers directly, and then read the
// engine's call list, the server's requests, the signals or the log. Setup leaves rig.build() to
// each test, so that fields can be set before the module exists. Engine calls and requests pile
// up, so take() and clear() are called before the step that is to be checked.
class AudioConfiguration : public ::testing::Test {
  protected:
    void SetUp() override
    {
        log = std::make_unique<LogCapture>(programDir());
        // Member 1 is the own terminal and starts in state 2, closed.
        rig.members.add(1, 2);
    }
    void TearDown() override { log.reset(); }
    CAppDataSaveFile* settings() { return getAppDataSaveFile(); }

    ModuleRig rig;
    std::unique_ptr<LogCapture> log;
};

// Returns the matching calls in their order, duplicates included, and an empty list when there are
// none. Searching backwards from position 0 can only match at the start, so "setAgcConfig" does
// not pick up "setRxAgcConfig".
std::vector<std::string> callsStarting(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0)
            out.push_back(call);
    return out;
}

} // namespace

TEST_F(AudioConfiguration, GainConfigFollowsTheBoostAndEchoModeTheOutput)
{
    rig.build();
    UserAudioCfg cfg;
    // Gives the module a first configuration; the steps below are then judged by what changes
    // against the one before.
    rig.module->setUserAudioCfg(cfg);
    struct Step {
        bool boost;
        bool loudspeaker;
        const char* locAgcCfg;
        std::vector<std::string> agcConfig;
        std::vector<std::string> ecMode;
    };
    // The gain is 3 20 1 with the boost and 3 9 1 without, unless the setting holds three numbers:
    // "7;11;0" is used, "7;11" is not. An empty list means that no call may be made, since nothing
    // changed. The last step shows this: "7;11" and "" both end in 3 9 1, so the engine is left
    // alone.
    const Step steps[] = {
        {true, false, "", {"setAgcConfig 3 20 1"}, {}},
        {false, false, "", {"setAgcConfig 3 9 1"}, {}},
        {true, true, "", {"setAgcConfig 3 20 1"}, {"setEcMode 1 5"}},
        {false, false, "7;11;0", {"setAgcConfig 7 11 0"}, {"setEcMode 1 3"}},
        {true, false, "", {"setAgcConfig 3 20 1"}, {}},
        {false, false, "7;11", {"setAgcConfig 3 9 1"}, {}},
        {false, false, "", {}, {}},
    };
    for (const Step& step : steps) {
        settings()->setString(AppData::locAgcCfg, step.locAgcCfg);
        cfg.micBoost = step.boost;
        cfg.extroverted = step.loudspeaker;
        // Drops the calls of the step before, so that only the next call's effect is compared.
        rig.engine.take();
        rig.module->setUserAudioCfg(cfg);
        const auto calls = rig.engine.take();
        EXPECT_EQ(callsStarting(calls, "setAgcConfig"), step.agcConfig) << step.boost << step.locAgcCfg;
        EXPECT_EQ(callsStarting(calls, "setEcMode"), step.ecMode) << step.loudspeaker;
    }
    // The fallback of -1 tells a stored 0 from a setting that was never written.
    EXPECT_EQ(settings()->getInt(AppData::micBoostLevel, -1), 0);
    EXPECT_EQ(settings()->getInt(AppData::supperEC, -1), 0);
}

TEST_F(AudioConfiguration, FirstLoginPrefersConfiguredDevicesAndCapsTheBoost)
{
    struct Case {
        const char* what;
        const char* storedMic;
        const char* storedSpk;
        const char* preferred;
        const char* chosenMic;
        const char* setDevices;
        const char* agc; // a preferred microphone runs without gain control
    };
    // A preferred name counts only if it matches a microphone and a speaker. "Mic One" has no
    // speaker, so "usb headset" wins, whatever the letter case, and both become device 1. A stored
    // microphone that still exists rules out the preference for the speaker too, which falls to
    // -1, the default. The old name of the default entry is read as the empty name.
    const Case cases[] = {
        {"stored devices gone, second name matches both", "Gone", "Gone", "Mic One;usb headset",
         "USB Headset Mic", "setDevices 1 1", "setAgcMode 0 0"},
        {"stored microphone present: no preference", "Mic One", "Gone", "usb headset", "Mic One",
         "setDevices 0 -1", "setAgcMode 1 0"},
        {"no name matches a device of each kind", "", "", "Speakers", "", "setDevices -1 -1",
         "setAgcMode 1 0"},
        {"the default entry as an earlier version stored it", "Windows default device",
         "Windows default device", "Speakers", "", "setDevices -1 -1", "setAgcMode 1 0"},
    };
    for (const Case& c : cases) {
        // Each login stores its choice, so the settings must be emptied or the next case would
        // start from the device chosen here.
        clearAudioSettings();
        settings()->setString(AppData::lastMicChoose, c.storedMic);
        settings()->setString(AppData::lastVolChoose, c.storedSpk);
        settings()->setString(AppData::firstUseAudioDev, c.preferred);
        rig.boostKnown = true;
        // Set anew for each case, because the login before has lowered it to 10.
        rig.boostLevel = 20;
        rig.build();
        rig.engine.take();
        rig.module->reInit(Conference::LoginResponse());
        const auto calls = rig.engine.take();
        UserAudioCfg cfg;
        rig.module->getUserAudioCfg(cfg);
        EXPECT_EQ(cfg.micName, c.chosenMic) << c.what;
        // The choice is written back, so "Gone" is replaced in the first case by the device that
        // was really taken.
        EXPECT_EQ(settings()->getString(AppData::lastMicChoose), c.chosenMic) << c.what;
        EXPECT_EQ(callsStarting(calls, "setDevices"), std::vector<std::string>{c.setDevices}) << c.what;
        EXPECT_EQ(callsStarting(calls, "setAgcMode"), std::vector<std::string>{c.agc}) << c.what;
        EXPECT_EQ(rig.boostLevel, 10) << c.what << ": boost capped one step over its minimum";
        rig.module->lineOff(0);
    }
    // A boost at or below one step stays.
    rig.boostLevel = 10;
    // Counts writes, not values: setting 10 over 10 would leave the level unchanged and go
    // unnoticed otherwise.
    rig.boostSets = 0;
    rig.module->setUserAudioCfg(UserAudioCfg{"Mic One", "Speakers", false, false, true});
    EXPECT_EQ(rig.boostSets, 0);
}

TEST_F(AudioConfiguration, DeviceWatchReportsTheMicrophoneAndRestartsOnChanges)
{
    rig.build();
    rig.module->reInit(Conference::LoginResponse());
    // Both login requests must have arrived before the list is cleared further down, or a late one
    // would be taken for a report of the changed devices.
    ASSERT_TRUE(rig.requestsSeen(2)); // getMusicList and the first device report
    EXPECT_EQ(rig.members.getAudioStatus(1), 2);
    // Attached after the login, so that only later changes are counted.
    QSignalSpy changed(rig.module.get(), &AudioMgr::s_audioDevChanged);

    rig.engine.mics << "Second Mic";
    rig.engine.take();
    // The handler is called directly, so the test does not wait for the device timer.
    rig.module->OnTimeCheckDeviceState();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GE(log->count("curmicList:Mic One;USB Headset Mic;Second Mic"), 1);
    EXPECT_FALSE(callsStarting(rig.engine.take(), "setDevices").empty());

    rig.engine.mics.clear();
    rig.server->clear();
    rig.module->OnTimeCheckDeviceState();
    // State 1 means that the member has no microphone; it was 2, closed, while there was one.
    EXPECT_EQ(rig.members.getAudioStatus(1), 1) << "no microphone left";
    ASSERT_TRUE(rig.requestsSeen(1));
    EXPECT_EQ(rig.server->requests(), std::vector<std::string>{"setDeviceStatus"});
    rig.server->clear();
    rig.module->OnTimeCheckDeviceState();
    EXPECT_TRUE(rig.server->requests().empty()) << "unchanged presence is not reported again";
}

TEST_F(AudioConfiguration, DeviceNoticesReplaceTheDevicePolling)
{
    // Turns null by itself if the notifier is deleted, so the check after the login also shows
    // that it was created and still lives.
    QPointer<AudioDeviceNotifier> notifier;
    // Must be set before build() and the login, when the module asks for its notifier. The
    // notifier gets the parent that the module passes in.
    rig.deviceNotifier = [&](QObject* parent) {
        notifier = new AudioDeviceNotifier(parent, false);
        // Makes the notifier count as working without depending on the system's own notices.
        notifier->setActiveForTest(true);
        return notifier.data();
    };
    rig.build();
    rig.module->reInit(Conference::LoginResponse());
    ASSERT_TRUE(notifier);
    EXPECT_FALSE(rig.module->isPollingDevices());
    QSignalSpy changed(rig.module.get(), &AudioMgr::s_audioDevChanged);
    rig.engine.mics << "Second Mic";
    notifier->notifyChanged();
    EXPECT_EQ(changed.count(), 1) << "a notice runs the check";

    rig.module->lineOff(0);
    // The list does change here, so an unchanged signal count can only mean that the notice was
    // ignored.
    rig.engine.mics << "Third Mic";
    notifier->notifyChanged();
    EXPECT_EQ(changed.count(), 1) << "logged off: notices are not followed";
    EXPECT_FALSE(rig.module->isPollingDevices());

    rig.module->reInit(Conference::LoginResponse());
    notifier->setActiveForTest(false);
    // The module finds that the notifier is no longer active when this notice arrives, and starts
    // its own polling again.
    notifier->notifyChanged();
    EXPECT_TRUE(rig.module->isPollingDevices()) << "notices that end bring the polling back";
    rig.module->lineOff(0);
}

TEST_F(AudioConfiguration, RemoteOrderIsAppliedAndStored)
{
    rig.build();
    rig.module->setUserAudioCfg(UserAudioCfg{"Mic One", "Speakers", false, false, false});
    struct Case {
        bool muted;
        int volume;
        bool mutedAfter;
        int volumeAfter; // -1: untouched
    };
    // Volume 0 leaves a muted speaker muted and its volume untouched, but sets an unmuted one to
    // 0. Any other volume lifts the mute, as 120 does, and values over the top are cut, so 300
    // becomes 255.
    const Case cases[] = {
        {true, 0, true, -1}, {false, 0, false, 0}, {true, 120, false, 120}, {false, 300, false, 255}};
    QSignalSpy told(rig.module.get(), &AudioMgr::s_setAudioNotify);
    for (const Case& c : cases) {
        rig.speakerMuted = c.muted;
        // No order can set -1, so the value still being there proves that the volume was not
        // written.
        rig.speakerVolume = -1;
        Conference::remoteAudio order = Conference::remoteAudio();
        order.inputDevice = "USB Headset Mic";
        order.outputDevice = "Speakers";
        order.bMicBoost = false;
        order.echoCancel = 0;
        order.outputDType = 1;
        order.echoDelay = 60;
        order.volume = c.volume;
        order.reserved = 0;
        rig.module->on_setAudioNotify(7, order);
        EXPECT_EQ(rig.speakerMuted, c.mutedAfter) << c.muted << c.volume;
        EXPECT_EQ(rig.speakerVolume, c.volumeAfter) << c.muted << c.volume;
    }
    // One signal for each order, also for the first, which leaves the speaker as it was.
    EXPECT_EQ(told.count(), 4);
    UserAudioCfg cfg;
    rig.module->getUserAudioCfg(cfg);
    EXPECT_EQ(cfg.micName, "USB Headset Mic");
    EXPECT_TRUE(cfg.extroverted);
    EXPECT_TRUE(cfg.micAgc) << "an order always allows gain control again";
    EXPECT_EQ(settings()->getString(AppData::lastMicChoose), "USB Headset Mic");
    EXPECT_TRUE(rig.engine.called("setEchoDelay 60"));
}

TEST_F(AudioConfiguration, EnergiesPickTheLoudestSpeakerWithASixSecondHold)
{
    rig.build();
    QSignalSpy speaker(rig.module.get(), &AudioMgr::s_speakerChanged);
    QSignalSpy energy(rig.module.get(), &AudioMgr::s_inputEnergyUpdate);

    rig.loginState = 1;
    rig.module->On_UpdateVoiceEnergy({{3, 5}});
    EXPECT_EQ(energy.count(), 0) << "ignored before the login";
    rig.loginState = 2;

    // Given out of order on purpose. The log line lists the members by rising id with old and new
    // level, and members 3 and 7 are equal at 5, so the lower id has to win.
    rig.module->On_UpdateVoiceEnergy({{7, 5}, {3, 5}, {4, 0}});
    EXPECT_EQ(energy.count(), 3) << "a first report at 0 is news too";
    EXPECT_EQ(rig.module->getLoudestMember(), 3) << "lowest id among equals";
    EXPECT_GE(log->count("On_UpdateVoiceEnergy: 3:0->5;4:0->0;7:0->5;"), 1);

    // The module takes its time from the rig, so the six seconds pass by adding to tick.
    rig.tick = 100000;
    rig.module->OnTimeMakeSpeaker();
    ASSERT_EQ(speaker.count(), 1);
    EXPECT_EQ(speaker[0][0].value<short>(), 3);

    // Member 7 is now the loudest at 8, but member 3 was chosen at 100000 and still holds the
    // place.
    rig.module->On_UpdateVoiceEnergy({{3, 2}, {7, 8}});
    rig.tick += 4000;
    rig.module->OnTimeMakeSpeaker();
    EXPECT_EQ(speaker.count(), 1) << "held for six seconds";
    // Now 106000, exactly six seconds after the choice: the limit itself already allows the
    // change.
    rig.tick += 2000;
    rig.module->OnTimeMakeSpeaker();
    ASSERT_EQ(speaker.count(), 2);
    EXPECT_EQ(speaker[1][0].value<short>(), 7);

    // Members 3 and 7 are both at 2, which is not enough; a member must be above 2 to count as
    // speaking.
    rig.module->On_UpdateVoiceEnergy({{7, 2}});
    EXPECT_EQ(rig.module->getLoudestMember(), 0) << "nobody above 2";
    // Well past the hold, so it is the silence and not the hold that keeps member 7 as the
    // speaker.
    rig.tick += 10000;
    rig.module->OnTimeMakeSpeaker();
    EXPECT_EQ(speaker.count(), 2) << "the speaker stays through silence";
    EXPECT_EQ(rig.module->currentSpeaker(), 7);

    // Closing a member's microphone drops its level at once.
    rig.members.add(7, 3);
    rig.module->On_UpdateVoiceEnergy({{7, 6}});
    rig.module->On_StatusUpdate(1, 7, Conference::AS_CLOSED);
    // No new energy report has come; the status change alone resets the 6.
    EXPECT_EQ(rig.module->getMemberEnergy(7), 0);
}

TEST_F(AudioConfiguration, OwnLevelIsShownOnlyWhileTheMicrophoneReallySends)
{
    rig.build();
    rig.engine.inputEnergy = 6;
    struct Case {
        const char* what;
        bool micOn;
        bool f2Mode;
        bool f2Pressed;
        int testState;
        short bind;
        int engineLevel;
        int shown;
    };
    // The level is shown only if the microphone is open, push-to-talk is off or pressed, no test
    // runs and the own member is not bound to another. Even then an engine level of 1 is shown as
    // 0.
    const Case cases[] = {
        {"open", true, false, false, 0, 0, 6, 6},
        {"closed", false, false, false, 0, 0, 6, 0},
        {"push-to-talk, key up", true, true, false, 0, 0, 6, 0},
        {"push-to-talk, key down", true, true, true, 0, 0, 6, 6},
        {"microphone test", true, false, false, 3, 0, 6, 0},
        {"bound to another terminal", true, false, false, 0, 5, 6, 0},
        {"level 1 is silence", true, false, false, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // The own member's entry is written directly and in every case, so that the binding of one
        // case does not last into the next.
        rig.members.members[1].member.bindID = c.bind;
        rig.module->On_StatusUpdate(1, 1, c.micOn ? Conference::AS_OPENED : Conference::AS_CLOSED);
        rig.module->setF2Model(c.f2Mode);
        rig.module->setF2Press(c.f2Pressed);
        rig.module->setMicTestState(c.testState);
        rig.engine.inputEnergy = c.engineLevel;
        EXPECT_EQ(rig.module->getMyMicLevel(), c.shown) << c.what;
        // Ends the test state before the next case changes the microphone.
        rig.module->setMicTestState(0);
    }
}

// An idle meeting reads its levels once a second; an open microphone or sound on the
// speaker brings back five reads a second.
TEST_F(AudioConfiguration, LevelsAreReadQuicklyOnlyWhileTheMicrophoneIsOpenOrSoundPlays)
{
    rig.build();
    rig.module->reInit(Conference::LoginResponse());
    struct Step {
        const char* what;
        bool micOn;
        int outputEnergy;
        int pollMs;
    };
    const Step steps[] = {
        {"idle", false, 0, 1000},         {"sound on the speaker", false, 4, 200},
        {"silent again", false, 0, 1000}, {"microphone open", true, 0, 200},
        {"closed again", false, 0, 1000},
    };
    for (const Step& step : steps) {
        // The states are set before the read because the read picks the interval that follows: 200
        // ms if either source is active, otherwise 1000.
        rig.module->On_StatusUpdate(1, 1, step.micOn ? Conference::AS_OPENED : Conference::AS_CLOSED);
        rig.engine.outputEnergy = step.outputEnergy;
        rig.module->OnTimeGetSelfMicEnergy();
        EXPECT_EQ(rig.module->energyPollMs(), step.pollMs) << step.what;
        // The quiet reads share the second boundary; the quick ones must not round to 0.
        EXPECT_EQ(rig.module->energyTimerType(), step.pollMs == 200 ? Qt::CoarseTimer : Qt::VeryCoarseTimer)
            << step.what;
    }
    // A further quiet read leaves the slow interval in place with the speaker silent, so only the
    // opening itself can bring back 200.
    rig.module->OnTimeGetSelfMicEnergy();
    rig.module->On_StatusUpdate(1, 1, Conference::AS_OPENED);
    EXPECT_EQ(rig.module->energyPollMs(), 200) << "opening the microphone does not wait for the next read";
    EXPECT_EQ(rig.module->energyTimerType(), Qt::CoarseTimer);
    rig.module->lineOff(0);
}

TEST_F(AudioConfiguration, MusicAndRemoteQuestionsRelayTheirAnswers)
{
    rig.build();
    QSignalSpy name(rig.module.get(), &AudioMgr::s_getPlayMusicFinish);
    QSignalSpy volume(rig.module.get(), &AudioMgr::s_getPlayMusicVolumn);
    QSignalSpy remote(rig.module.get(), &AudioMgr::s_getRAudioInfFinished);
    QSignalSpy remoteFailed(rig.module.get(), &AudioMgr::s_getRAudioInfExcep);
    rig.module->getMusicLst();
    rig.module->getPlayBGMusic();
    rig.module->getPlayMusicVolumn();
    rig.module->getRAudioInf(12);
    // The answers come back asynchronously, so all four are awaited together and no order among
    // them is assumed.
    ASSERT_TRUE(waitUntil([&] {
        return rig.module->getMusicList().size() == 2 && name.count() == 1 && volume.count() == 1 &&
               remote.count() == 1;
    }));
    EXPECT_EQ(volume[0][0].toInt(), 42);
    EXPECT_EQ(remote[0][0].value<short>(), 12);

    rig.server->refuse("getRemoteAudioInf", Common::ConferenceError(5, "gone"));
    rig.module->getRAudioInf(12);
    ASSERT_TRUE(waitUntil([&] { return remoteFailed.count() == 1; }));
    // The failure names the member that was asked about, so a listener can tell which question it
    // belongs to.
    EXPECT_EQ(remoteFailed[0][0].value<short>(), 12);

    // Drops the questions sent so far, so that the list below holds only the three orders.
    rig.server->clear();
    rig.module->startPlayMusic(QString::fromUtf8("Regen über See"), 30);
    rig.module->voiceHowling(true);
    rig.module->RAudioInfSetting(12, Conference::remoteAudio());
    ASSERT_TRUE(rig.requestsSeen(3));
    // The parentheses are needed: without them the macro would take the commas inside the braces
    // as separators of its own arguments. The list also fixes the order in which the requests
    // arrive.
    EXPECT_EQ(rig.server->requests(),
              (std::vector<std::string>{"startBGMusic", "voiceHowling", "remoteAudioSet"}));

    QSignalSpy started(rig.module.get(), &AudioMgr::s_startPlayMusic);
    QSignalSpy stopped(rig.module.get(), &AudioMgr::s_stopPlayMusic);
    QSignalSpy playing(rig.module.get(), &AudioMgr::s_playBackgroundMusic);
    rig.module->On_playBackgroundMusic(4, true);
    rig.module->On_playBackgroundMusic(4, false);
    // Each notice gives the general signal, and in addition started for true or stopped for false:
    // two notices make 2, 1 and 1.
    EXPECT_EQ(playing.count(), 2);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 1);
}

TEST_F(AudioConfiguration, EditionsThatSpeakAtOnceOpenTheOwnMicrophoneAtLogin)
{
    // The role and the edition row are set before the module is built and logged in, because the
    // login decides whether to open the microphone.
    rig.members.myActor = 2;
    rig.oemRow = 5;
    rig.build();
    rig.module->reInit(Conference::LoginResponse());
    // The login sends other requests as well, so the wait looks for this one among them. The list
    // is copied first, so that both ends of the search belong to the same vector.
    ASSERT_TRUE(waitUntil([&] {
        const auto requests = rig.server->requests();
        return std::find(requests.begin(), requests.end(), "openMicEx") != requests.end();
    }));
}
