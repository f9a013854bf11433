// The test control server's audio servants, end to end through the real glacier2router
// with two logged-in terminals: state changes reach everyone, refusals arrive as their
// own class, orders and questions are relayed to the terminal they name.
#include "support/WaitUntil.h"
#include "tests/peers/RoutedTerminal.h"
#include "tests/peers/ScriptedPeersTest.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Audio.h>
#include <ice/Control/Conference.h>
#include <tests/peers/slice/PeerScript.h>

namespace {

// Drives the control server's audio operations from two terminals, Ann as terminal 1 and Bob as
// terminal 2, and checks what comes back. A request goes out on a Terminal's AudioCtrl proxy;
// resulting call-backs arrive on Ice threads in an AudioCallbackI, which turns them into lines of
// its CallRecord. The tests wait for exact lines or look at the returned value or exception.
// Limits, music and forced refusals come from the script, which has to be configured before the
// request it is meant to affect.
class AudioCallbackI : public Conference::AudioCallback, public peers::CallRecord {
  public:
    // Operator, terminal concerned, then the state as a number: Bob opening Ann's microphone reads
    // "updateStatus 2 1 3".
    void updateStatus(Ice::Short operID, Ice::Short termID, Conference::ASTATUS status,
                      const Ice::Current&) override
    {
        add("updateStatus " + std::to_string(operID) + " " + std::to_string(termID) + " " +
            std::to_string(int(status)));
    }
    void updateVoiceEnergy(const Conference::TerminalEnergy& energies, const Ice::Current&) override
    {
        std::string text = "updateVoiceEnergy";
        for (const auto& [term, level] : energies)
            text += " " + std::to_string(term) + ":" + std::to_string(level);
        add(text);
    }
    void updateSpeaker(Ice::Short termID, const Ice::Current&) override
    {
        add("updateSpeaker " + std::to_string(termID));
    }
    void closeAll(Ice::Short operID, const Ice::Current&) override
    {
        add("closeAll " + std::to_string(operID));
    }
    void playBackgroundMusic(Ice::Short operID, bool play, const Ice::Current&) override
    {
        add("playBackgroundMusic " + std::to_string(operID) + " " + (play ? "true" : "false"));
    }
    void notifyVoiceHowling(Ice::Short termID, bool howling, const Ice::Current&) override
    {
        add("notifyVoiceHowling " + std::to_string(termID) + " " + (howling ? "true" : "false"));
    }
    void notifyVoiceNoise(Ice::Short termID, bool noise, const Ice::Current&) override
    {
        add("notifyVoiceNoise " + std::to_string(termID) + " " + (noise ? "true" : "false"));
    }
    // Answers through cb, which takes one reply per call, so the return after ice_exception keeps
    // ice_response from following it. The question is recorded before refuse is looked at and
    // therefore shows up in the record even when refused.
    void getRemoteAudioInfNotify_async(const Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr& cb,
                                       Ice::Short termID, const Ice::Current&) override
    {
        add("getRemoteAudioInfNotify " + std::to_string(termID));
        if (refuse) {
            cb->ice_exception(Common::ConferenceError(7, "busy"));
            return;
        }
        // Two output devices and volume 200 are what OrdersAndQuestionsAreRelayedToTheirTarget
        // expects to read at the asker; change both places together.
        Conference::remoteAudioInf info{};
        info.inputDevices = {"Mic A"};
        info.outputDevices = {"Speaker A", "Speaker B"};
        info.setting.outputDType = 5;
        info.setting.volume = 200;
        cb->ice_response(info);
    }
    void remoteAudioSetNotify(Ice::Short termID, const Conference::remoteAudio& rAudio,
                              const Ice::Current&) override
    {
        add("remoteAudioSetNotify " + std::to_string(termID) + " " + rAudio.inputDevice + " " +
            std::to_string(rAudio.outputDType) + " " + std::to_string(rAudio.volume));
        if (refuse)
            throw Conference::NoResourceForMIC(3, "refused here");
    }
    void notifyLanLessMicOpen(const Ice::Current&) override { add("notifyLanLessMicOpen"); }

    // Set by the test thread and read on Ice's dispatch threads, hence atomic.
    std::atomic<bool> refuse{false};
};
typedef IceUtil::Handle<AudioCallbackI> AudioCallbackIPtr;

// One logged-in terminal with its own router session.
struct Terminal : peers::RoutedTerminal {
    // Held by handle because the adapter keeps its own reference to the servant. The base
    // destructor destroys the communicator after this member has already released its reference.
    AudioCallbackIPtr callback = new AudioCallbackI();
    Conference::AudioCtrlPrx audio;

    void login(const std::string& routerProxy, const std::string& nickname)
    {
        // The qualified name is needed because this login hides the base one. If the response
        // lacks "AudioCtrl", the lookup yields a null proxy and uncheckedCast passes it on without
        // asking the server; SetUp's assertion catches that.
        auto rsp = RoutedTerminal::login(routerProxy, nickname, "AudioCallback", callback);
        audio = Conference::AudioCtrlPrx::uncheckedCast(rsp.sessions["AudioCtrl"]);
    }
};

class AudioServants : public peers::ScriptedPeersTest {
  protected:
    // The script's Login.TermID is set right before each login, so Ann gets 1 and Bob 2. The
    // expected lines in the tests spell out these numbers.
    void SetUp() override
    {
        ScriptedPeersTest::SetUp();
        script_->configure({{"Login.TermID", "1"}});
        a_.login(peers_->value("ROUTER_PROXY"), "Ann");
        script_->configure({{"Login.TermID", "2"}});
        b_.login(peers_->value("ROUTER_PROXY"), "Bob");
        ASSERT_TRUE(a_.audio && b_.audio);
    }
    // Polls, because call-backs reach the two records independently of the request's return. The
    // whole line must match, not just its beginning.
    bool bothSaw(const std::string& call)
    {
        return waitUntil([&] { return a_.callback->saw(call) && b_.callback->saw(call); });
    }

    Terminal a_;
    Terminal b_;
};

} // namespace

TEST_F(AudioServants, MicrophoneStatesReachEveryTerminal)
{
    // Holding requests as lambdas means that building the table sends nothing. The loop sends one,
    // waits for its update at both terminals and then moves on, so the microphone states change in
    // table order.
    struct Step {
        std::function<void()> request;
        const char* update;
    };
    const Step steps[] = {
        {[&] { a_.audio->setDeviceStatus(true); }, "updateStatus 1 1 2"},
        {[&] { b_.audio->setDeviceStatus(false); }, "updateStatus 2 2 1"},
        {[&] { a_.audio->askForMic(); }, "updateStatus 1 1 4"},
        {[&] { b_.audio->openMicEx(1); }, "updateStatus 2 1 3"},
        {[&] { a_.audio->closeMicEx(1); }, "updateStatus 1 1 2"},
    };
    for (const Step& step : steps) {
        step.request();
        EXPECT_TRUE(bothSaw(step.update)) << step.update;
    }
    const auto requests = script_->requests();
    // The script lists a request with the caller's id ahead of its arguments: Bob (2) opened
    // terminal 1.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "AudioCtrl.openMicEx 2 1"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "AudioCtrl.setDeviceStatus 2 false"),
              requests.end());
}

TEST_F(AudioServants, RefusalsArriveAsTheirOwnClass)
{
    script_->configure({{"Audio.MaxOpenMics", "1"}});
    // Ann takes the single slot allowed above, so Bob's request is one too many.
    a_.audio->openMicEx(1);
    try {
        b_.audio->openMicEx(2);
        FAIL() << "a second microphone opened";
    } catch (const Conference::NoResourceForMIC& ex) {
        // The catch would also accept a derived class; ice_id names the class that really arrived.
        EXPECT_EQ(std::string(ex.ice_id()), "::Conference::NoResourceForMIC");
    }

    script_->configure({{"Audio.MusicList", "Rain,Sea"}});
    EXPECT_EQ(a_.audio->getMusicList(), (Conference::MusicList{"Rain", "Sea"}));
    EXPECT_THROW(a_.audio->startBGMusic("Fire", 50), Conference::PlayBackGroundMusicFail);

    // Forces the named exception for this one operation. EXPECT_THROW matches derived classes too,
    // so the base class is enough here.
    script_->configure({{"Op.AudioCtrl.startRecord.Exception", "Conference::StartRecordError"}});
    EXPECT_THROW(a_.audio->startRecord(), Common::ConferenceError);
    // Operations without a throws clause turn any refusal into UnknownUserException.
    script_->configure({{"Op.AudioCtrl.voiceHowling.Exception", "Conference::NoResourceForMIC"}});
    EXPECT_THROW(a_.audio->voiceHowling(true), Ice::UnknownUserException);
}

TEST_F(AudioServants, RoomWideNewsReachEveryone)
{
    // The title has to be on the scripted list before startBGMusic, which refuses unknown titles,
    // as "Fire" shows in the test above.
    script_->configure({{"Audio.MusicList", "Rain"}});
    a_.audio->startBGMusic("Rain", 40);
    EXPECT_TRUE(bothSaw("playBackgroundMusic 1 true"));
    EXPECT_EQ(b_.audio->getPlayBGMusic(), "Rain");
    EXPECT_EQ(b_.audio->getPlayBGMusicVolumn(), 40);
    b_.audio->stopPlayBGMusic();
    EXPECT_TRUE(bothSaw("playBackgroundMusic 2 false"));

    b_.audio->openMicEx(2);
    a_.audio->closeAll();
    EXPECT_TRUE(bothSaw("closeAll 1"));
    b_.audio->voiceNoise(true);
    EXPECT_TRUE(bothSaw("notifyVoiceNoise 2 true"));
    a_.audio->voiceHowling(true);
    EXPECT_TRUE(bothSaw("notifyVoiceHowling 1 true"));
    EXPECT_TRUE(bothSaw("updateStatus 1 1 2")) << "a howling terminal's microphone closes";

    script_->configure({{"Audio.Energies", "1:7,2:0"}});
    EXPECT_TRUE(bothSaw("updateVoiceEnergy 1:7 2:0"));
    script_->configure({{"Audio.Energies", ""}});
}

TEST_F(AudioServants, OrdersAndQuestionsAreRelayedToTheirTarget)
{
    Conference::remoteAudio order{};
    order.inputDevice = "Mic A";
    order.outputDType = 1;
    order.volume = 180;
    a_.audio->remoteAudioSet(2, order);
    // Read without waiting: the call returns with the target's answer, so Bob's servant has
    // recorded it by then. back() also relies on no other call-back reaching Bob after it.
    EXPECT_EQ(b_.callback->calls().back(), "remoteAudioSetNotify 1 Mic A 1 180") << "carries the sender's id";
    EXPECT_FALSE(a_.callback->saw("remoteAudioSetNotify 1 Mic A 1 180"));

    const Conference::remoteAudioInf info = a_.audio->getRemoteAudioInf(2);
    EXPECT_EQ(info.outputDevices.size(), 2u);
    EXPECT_EQ(info.setting.volume, 200);
    // The question carries the id of the terminal asked (2), whereas the order above carried the
    // sender's (1).
    EXPECT_EQ(b_.callback->calls().back(), "getRemoteAudioInfNotify 2");

    b_.callback->refuse = true;
    // The exception thrown in Bob's servant crosses the server and reaches Ann with its class
    // intact.
    EXPECT_THROW(a_.audio->remoteAudioSet(2, order), Conference::NoResourceForMIC);
    EXPECT_THROW(a_.audio->getRemoteAudioInf(2), Common::ConferenceError);
    EXPECT_THROW(a_.audio->getRemoteAudioInf(9), Common::ConferenceError) << "no such terminal";
}
