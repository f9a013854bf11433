// The audio module's microphone control: states with the server, the engine's
// microphone and mute, the requests and their log lines, a refused opening.
#include "AudioTestSupport.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Checks how the module opens, closes and mutes microphones, with member 1 as the own terminal and
// member 2 as another one. The states are numbers: 1 no microphone, 2 closed, 3 open, 4 asking and
// 5 being opened. A request changes the member's state locally at once and reaches the server
// later, so states can be read straight after a call while requests have to be awaited. What the
// server says comes back through On_StatusUpdate, On_closeAll or a refusal, and for member 1 it
// also changes the engine.
class MicrophoneControl : public ::testing::Test {
  protected:
    void SetUp() override
    {
        log = std::make_unique<LogCapture>(programDir());
        rig.members.add(1, 2);
        rig.members.add(2, 2);
        // The module is built before the test body runs, so what a test changes in the rig later,
        // such as the role or the proxy, must be read by the module at the time of the call.
        rig.build();
    }
    void TearDown() override { log.reset(); }

    ModuleRig rig;
    std::unique_ptr<LogCapture> log;
};

} // namespace

TEST_F(MicrophoneControl, OpeningFollowsTheActorAndTheCurrentState)
{
    struct Case {
        const char* what;
        unsigned char actor;
        int state;
        int newState;     // the member's state afterwards
        const char* sent; // request the server sees, "" for none
        const char* line;
    };
    // Role 0 can only ask, which leads from 2 to 4. Roles 1 and 2 open directly, from closed or
    // from a waiting request, and the state is 5 until the server confirms. A member already
    // asking or already open gets only a log line.
    const Case cases[] = {
        {"attendee asks", 0, 2, 4, "askForMic", "askForMic(termid=2, state:2->4)"},
        {"attendee already asking", 0, 4, 4, "", "askForMic(termid=2), but curstate=4"},
        {"host opens a closed microphone", 2, 2, 5, "openMicEx", "openMicEx(id=2)"},
        {"host grants a request", 1, 4, 5, "openMicEx", "openMicEx(id=2)"},
        {"host on an open microphone", 2, 3, 3, "", "openMicEx(termid=2), but curstate=3"},
    };
    for (const Case& c : cases) {
        rig.server->clear();
        rig.members.myActor = c.actor;
        // Written straight into the table, so each case starts from its own state whatever the one
        // before left behind.
        rig.members.states[2] = c.state;
        rig.module->openMic(2);
        EXPECT_EQ(rig.members.getAudioStatus(2), c.newState) << c.what;
        if (*c.sent) {
            ASSERT_TRUE(rig.requestsSeen(1)) << c.what;
            EXPECT_EQ(rig.server->requests(), std::vector<std::string>{c.sent}) << c.what;
        }
        EXPECT_GE(log->count(c.line), 1) << c.what;
    }
    // Nothing at all reached the server for the refused cases.
    rig.server->clear();
    rig.members.states[2] = 3;
    // Refused, since the microphone is open. The close that follows does send a request, so once
    // that one has arrived, an opening sent by mistake would stand before it in the list.
    rig.module->openMic(2);
    rig.module->closeMicEx(2);
    ASSERT_TRUE(rig.requestsSeen(1));
    EXPECT_EQ(rig.server->requests(), std::vector<std::string>{"closeMicEx"});
}

TEST_F(MicrophoneControl, BoundMemberSpeaksThroughItsVoiceMember)
{
    rig.members.myActor = 2;
    // Member 5 is bound to member 2, so opening 5 must move the state of 2 and leave its own at 2.
    rig.members.add(5, 2, /*bind*/ 2);
    rig.module->openMic(5);
    EXPECT_EQ(rig.members.getAudioStatus(2), 5);
    EXPECT_EQ(rig.members.getAudioStatus(5), 2);
    rig.module->openMic(99); // not in the table: nothing
    // One change in total: the opening of member 2. The unknown id added none.
    EXPECT_EQ(rig.members.changes.size(), 1u);
}

TEST_F(MicrophoneControl, ClosingAndDeviceReportsChangeTheOwnEngineMicrophone)
{
    QSignalSpy energy(rig.module.get(), &AudioMgr::s_inputEnergyUpdate);
    // Operator 9 opens member 1. As this is the own terminal, the engine's microphone is switched
    // on and unmuted too.
    rig.module->On_StatusUpdate(9, 1, Conference::AS_OPENED);
    EXPECT_TRUE(rig.module->getMicState());
    EXPECT_TRUE(rig.engine.called("setMicState 1"));
    EXPECT_TRUE(rig.engine.called("setMicMute 0"));
    EXPECT_GE(log->count("Mic On_StatusUpdate(id=1, state:2(Closed)->3(Open))"), 1);

    // Put back to being opened while the engine already runs, to show that a close from this state
    // also works and is logged as 5->2.
    rig.members.states[1] = 5;
    rig.module->closeMicEx(1);
    EXPECT_EQ(rig.members.getAudioStatus(1), 2);
    // The engine is switched off by the close itself, without waiting for the server to confirm.
    EXPECT_FALSE(rig.module->getMicState());
    EXPECT_GE(log->count("closeMicEx(termid=1, state:5->2)"), 1);
    EXPECT_GE(energy.count(), 1) << "a closed microphone's level goes to 0";

    rig.module->On_StatusUpdate(9, 1, Conference::AS_OPENED);
    rig.module->setDeviceStatus(false);
    EXPECT_EQ(rig.members.getAudioStatus(1), 1);
    // Once for the close above and once for the lost device, which closes the engine's microphone
    // as well.
    EXPECT_GE(log->count("SetMicState(0)"), 2);
    // The close was sent first, so two requests must be there before the last one can be checked.
    ASSERT_TRUE(rig.requestsSeen(2));
    EXPECT_EQ(rig.server->requests().back(), "setDeviceStatus");

    // The same state again leaves the engine alone.
    rig.engine.take();
    // The microphone was already switched off when the device went away, so there is nothing left
    // to do for the engine.
    rig.module->On_StatusUpdate(9, 1, Conference::AS_CLOSED);
    EXPECT_GE(log->count("local voiceEng nochange"), 1);
    EXPECT_FALSE(rig.engine.called("setMicMute 1"));
}

TEST_F(MicrophoneControl, MuteFollowsPushToTalkAndTheMicrophoneTest)
{
    rig.module->On_StatusUpdate(9, 1, Conference::AS_OPENED);
    struct Case {
        bool f2Mode;
        bool f2Pressed;
        int testState;
        bool mute;
    };
    // The engine is muted only under push-to-talk with the key up and no test. Test states 1, 2
    // and 3 lift that mute, because the user has to be heard without holding the key.
    const Case cases[] = {{false, false, 0, false}, {true, false, 0, true},  {true, true, 0, false},
                          {true, false, 1, false},  {true, false, 2, false}, {true, false, 3, false}};
    for (const Case& c : cases) {
        rig.module->setF2Model(c.f2Mode);
        rig.module->setF2Press(c.f2Pressed);
        // The push-to-talk setters may call the engine themselves; dropping those calls leaves
        // only what setMicTestState does. It sets the mute exactly once, even when the test state
        // stays at 0.
        rig.engine.take();
        rig.module->setMicTestState(c.testState);
        EXPECT_EQ(rig.engine.take(),
                  std::vector<std::string>{std::string("setMicMute ") + (c.mute ? "1" : "0")})
            << c.f2Mode << c.f2Pressed << c.testState;
        rig.module->setMicTestState(0);
    }
}

TEST_F(MicrophoneControl, LiveMicrophoneFollowsOpeningPushToTalkAndTheTest)
{
    QSignalSpy changes(rig.module.get(), &AudioMgr::s_micLiveChanged);
    EXPECT_FALSE(rig.module->isMicLive()) << "closed at start";
    rig.module->setMicTestState(1);
    EXPECT_TRUE(rig.module->isMicLive()) << "the test captures";
    rig.module->setMicTestState(0);
    EXPECT_FALSE(rig.module->isMicLive());
    // Open under push-to-talk without F2: muted but captured, so F2 reminders can hear.
    rig.module->setF2Model(true);
    // Live depends on the microphone being open or a test running, not on the mute, so it is true
    // here with the key up.
    rig.module->On_StatusUpdate(9, 1, Conference::AS_OPENED);
    EXPECT_TRUE(rig.module->isMicLive());
    // Pressing the key changes the mute but not whether the microphone is live, so no signal may
    // follow.
    rig.module->setF2Press(true);
    EXPECT_TRUE(rig.module->isMicLive());
    rig.module->On_StatusUpdate(9, 1, Conference::AS_CLOSED);
    EXPECT_FALSE(rig.module->isMicLive());
    ASSERT_EQ(changes.size(), 4) << "only changes are told";
    // In order: test begins, test ends, microphone opened, microphone closed.
    const bool told[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(changes.at(i).at(0).toBool(), told[i]) << i;
}

TEST_F(MicrophoneControl, RequestsWithoutAProxyAreLoggedAndDropped)
{
    // The module already exists, so this works only because the proxy is looked up for each
    // request.
    rig.withProxy = false;
    rig.members.myActor = 2;
    rig.module->openMic(2);
    // Set to open, so that the close has something to close and gets as far as the missing proxy.
    rig.members.states[2] = 3;
    rig.module->closeMicEx(2);
    rig.module->closeAllMic();
    rig.module->setDeviceStatus(true);
    // As an attendee, with member 2 closed again, the same call takes the other way and asks for
    // the microphone.
    rig.members.myActor = 0;
    rig.members.states[2] = 2;
    rig.module->openMic(2);
    for (const char* line :
         {"openMicEx failed, no proxy!", "closeMicEx failed, no proxy!", "closeAllMic failed, no proxy!",
          "setDeviceStatus failed, no proxy!", "askForMic failed, no proxy!"})
        EXPECT_EQ(log->count(line), 1) << line;
    // The local changes were made all the same.
    EXPECT_EQ(rig.members.getAudioStatus(2), 4);
    rig.module->playApplause(); // this group drops silently
    EXPECT_TRUE(rig.server->requests().empty());
}

TEST_F(MicrophoneControl, RefusedOpeningTellsWhyAndRestoresTheState)
{
    rig.server->refuse("openMicEx", Conference::NoResourceForMIC(1, "full"));
    rig.members.myActor = 2;
    QSignalSpy refused(rig.module.get(), &AudioMgr::s_openMicErr);
    // Both starting states lead to 5, so the module must remember where it came from: a waiting
    // request goes back to 4, a closed microphone to 2.
    for (int before : {4, 2}) {
        rig.members.states[2] = before;
        rig.module->openMic(2);
        EXPECT_EQ(rig.members.getAudioStatus(2), 5);
        // The refusal arrives later than the return from openMic, so the state is 5 first and then
        // falls back.
        ASSERT_TRUE(waitUntil([&] { return rig.members.getAudioStatus(2) != 5; }));
        EXPECT_EQ(rig.members.getAudioStatus(2), before);
    }
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(refused[0][0].value<short>(), 2);
    // The user is shown the module's own text for this kind of refusal, not the server's "full".
    EXPECT_EQ(refused[0][1].toString(), "Too many members opened microphone");
}

TEST_F(MicrophoneControl, ServerCloseAllOnlyWhileLoggedInAndKeepsTheHostsMicrophone)
{
    struct Case {
        int loginState;
        unsigned char actor;
        bool micAfter;
        int stateOf2After;
    };
    // Before the login is complete, state 1, the order is ignored and both microphones stay open.
    // Once logged in, member 2 is closed in both cases, while the own microphone stays open for
    // role 2 and is closed for role 0.
    const Case cases[] = {{1, 0, true, 3}, {2, 2, true, 2}, {2, 0, false, 2}};
    for (const Case& c : cases) {
        rig.loginState = c.loginState;
        rig.members.myActor = c.actor;
        rig.members.states[2] = 3;
        rig.module->On_StatusUpdate(9, 1, Conference::AS_OPENED);
        rig.module->On_closeAll(9);
        EXPECT_EQ(rig.module->getMicState(), c.micAfter) << c.loginState << int(c.actor);
        EXPECT_EQ(rig.members.getAudioStatus(2), c.stateOf2After) << c.loginState << int(c.actor);
        // Closes the own microphone, which two of the cases leave open, so that the next round
        // starts with a real opening.
        rig.module->On_StatusUpdate(9, 1, Conference::AS_CLOSED);
    }
}

TEST_F(MicrophoneControl, ServerCallsArriveThroughTheServantOnTheGuiThread)
{
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    // Properties are read when the communicator is created, so this has to come before
    // Ice::initialize.
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    Ice::CommunicatorPtr ice = Ice::initialize(init);
    // Port 0 lets the system pick a free port and the address keeps it on this machine, so test
    // runs side by side do not collide.
    Ice::ObjectAdapterPtr adapter = ice->createObjectAdapterWithEndpoints("Cb", "tcp -h 127.0.0.1 -p 0");
    // The unchecked cast makes no call to the object, so it can be done before the adapter is
    // active.
    auto callback = Conference::AudioCallbackPrx::uncheckedCast(
        adapter->add(rig.module->getCallbackServant(), Ice::stringToIdentity("AudioCallback")));
    adapter->activate();

    QSignalSpy lanLess(rig.module.get(), &AudioMgr::s_notifyLanLessMicOpen);
    // These calls come from the GUI thread and return only when the servant has replied, so the
    // servant must hand the work over and not wait for that thread. The effects are therefore
    // awaited below.
    callback->updateStatus(4, 1, Conference::AS_OPENED);
    callback->notifyLanLessMicOpen();
    EXPECT_TRUE(waitUntil([&] { return rig.module->getMicState() && lanLess.count() == 1; }));
    EXPECT_GE(log->count("recv: Voice updateStatus(operID=4, id=1, state:3)"), 1);
    EXPECT_GE(log->count("recv: notifyLanLessMicOpen"), 1);

    // The server's question is answered from the GUI thread with our devices and settings.
    UserAudioCfg cfg;
    cfg.micName = "System default device";
    cfg.spkName = "Speakers";
    cfg.extroverted = true;
    rig.module->setUserAudioCfg(cfg);
    rig.speakerVolume = 150;
    // Asked asynchronously because the answer is made on the GUI thread, which is this one. A
    // blocking call here would wait for an answer that only this thread can give.
    Ice::AsyncResultPtr asked = callback->begin_getRemoteAudioInfNotify(1);
    EXPECT_TRUE(waitUntil([&] { return asked->isCompleted(); }));
    const Conference::remoteAudioInf info = callback->end_getRemoteAudioInfNotify(asked);
    EXPECT_EQ(info.inputDevices, (Conference::deviceLst{"Mic One", "USB Headset Mic"}));
    EXPECT_EQ(info.setting.inputDevice, "") << "the default device is named by the empty string";
    EXPECT_EQ(info.setting.outputDevice, "Speakers");
    EXPECT_EQ(info.setting.echoCancel, 1);
    EXPECT_EQ(info.setting.outputDType, 5);
    EXPECT_EQ(info.setting.echoDelay, 80);
    EXPECT_EQ(info.setting.volume, 150);
    // Stops the adapter while the module behind the servant still exists; the fixture is torn down
    // only afterwards.
    ice->destroy();
}

// The engine keeps its microphone device closed while muted, so a login with the
// microphone closed must mute it before the engine starts.
TEST_F(MicrophoneControl, LoginMutesTheEngineBeforeStartingItWhileTheMicrophoneIsClosed)
{
    // Drops the calls made while the module was built, so that a mute from then cannot pass for
    // one made by the login.
    rig.engine.take();
    rig.module->reInit(Conference::LoginResponse());
    const std::vector<std::string> calls = rig.engine.take();
    const auto start = std::find(calls.begin(), calls.end(), "start");
    // Must hold before going on, because start is used as the end of the next search.
    ASSERT_NE(start, calls.end()) << ::testing::PrintToString(calls);
    // Searches only the calls before the first start and returns start if there is no mute among
    // them.
    const auto mute = std::find(calls.begin(), start, "setMicMute 1");
    EXPECT_NE(mute, start) << "muted before the first start: " << ::testing::PrintToString(calls);
    // From the mute to the end of the login no call may unmute the engine again.
    EXPECT_EQ(std::find(mute, calls.end(), "setMicMute 0"), calls.end());
    rig.module->lineOff(0);
}

// The voice problem report asks the engine through the module, once a second.
TEST_F(MicrophoneControl, DetectionAnswersComeFromTheEngine)
{
    struct Case {
        bool howling, noisy, problem;
    };
    // The engine's flags are switched between the rounds without a login or a timer running, so
    // each answer must be read from the engine at the time of the call and not from a stored
    // value.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, false}}) {
        rig.engine.howling = c.howling;
        rig.engine.noisy = c.noisy;
        rig.engine.problem = c.problem;
        AudioMgr* module = rig.module.get();
        EXPECT_EQ(module->isVoiceHowling(), c.howling);
        EXPECT_EQ(module->isVoiceNoisy(), c.noisy);
        EXPECT_EQ(module->isLoudspeakerSuspected(), c.problem);
    }
}
