// The test control server's audio servants, end to end through the real glacier2router
// with two logged-in terminals: state changes reach everyone, refusals arrive as their
// own class, orders and questions are relayed to the terminal they name.
#include "PeerProcesses.h"
#include "support/WaitUntil.h"

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <gtest/gtest.h>

#include <ice/Control/Audio.h>
#include <ice/Control/Conference.h>
#include <tests/peers/slice/PeerScript.h>

#include <mutex>

namespace {

class AudioCallbackI : public Conference::AudioCallback {
  public:
    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    bool saw(const std::string& call)
    {
        const auto all = calls();
        return std::find(all.begin(), all.end(), call) != all.end();
    }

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
    void getRemoteAudioInfNotify_async(const Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr& cb,
                                       Ice::Short termID, const Ice::Current&) override
    {
        add("getRemoteAudioInfNotify " + std::to_string(termID));
        if (refuse) {
            cb->ice_exception(Common::ConferenceError(7, "busy"));
            return;
        }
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

    std::atomic<bool> refuse{false};

  private:
    void add(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    std::mutex mutex_;
    std::vector<std::string> calls_;
};
typedef IceUtil::Handle<AudioCallbackI> AudioCallbackIPtr;

// One logged-in terminal with its own router session.
struct Terminal {
    Ice::CommunicatorPtr communicator;
    AudioCallbackIPtr callback = new AudioCallbackI();
    Conference::AudioCtrlPrx audio;

    void login(const std::string& routerProxy, const std::string& nickname)
    {
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        init.properties->setProperty("Ice.Default.Router", routerProxy);
        init.properties->setProperty("Ice.Default.InvocationTimeout", "10000");
        init.properties->setProperty("CallbackAdapter.Endpoints", "");
        communicator = Ice::initialize(init);
        auto router = Glacier2::RouterPrx::checkedCast(communicator->getDefaultRouter());
        router->createSession(nickname, "secret");
        Ice::ObjectAdapterPtr adapter =
            communicator->createObjectAdapterWithRouter("CallbackAdapter", router);
        Ice::Identity id;
        id.category = router->getCategoryForClient();
        id.name = "AudioCallback";
        Conference::LoginRequest request;
        request.meetID = 12345;
        request.nickName = nickname;
        request.servants["AudioCallback"] = adapter->add(callback, id);
        adapter->activate();
        auto room = Conference::ConferenceRoomPrx::uncheckedCast(
            communicator->stringToProxy("c12345/ConferenceRoom @ c12345-ReplicaConfCtrlAdapters"));
        Conference::LoginResponse rsp = room->login(request);
        audio = Conference::AudioCtrlPrx::uncheckedCast(rsp.sessions["AudioCtrl"]);
    }
    ~Terminal()
    {
        if (communicator)
            communicator->destroy();
    }
};

class AudioServants : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        peers_ = new peers::PeerProcesses();
        ASSERT_TRUE(peers_->start()) << "the local peers did not start";
    }
    static void TearDownTestSuite()
    {
        delete peers_;
        peers_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(peers_, nullptr);
        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        scriptCommunicator_ = Ice::initialize(init);
        script_ = ZtPeers::ScriptPrx::uncheckedCast(
            scriptCommunicator_->stringToProxy(peers_->value("SCRIPT_PROXY")));
        script_->reset();
        script_->configure({{"Login.TermID", "1"}});
        a_.login(peers_->value("ROUTER_PROXY"), "Ann");
        script_->configure({{"Login.TermID", "2"}});
        b_.login(peers_->value("ROUTER_PROXY"), "Bob");
        ASSERT_TRUE(a_.audio && b_.audio);
    }
    void TearDown() override
    {
        if (scriptCommunicator_)
            scriptCommunicator_->destroy();
    }
    bool bothSaw(const std::string& call)
    {
        return waitUntil([&] { return a_.callback->saw(call) && b_.callback->saw(call); });
    }

    static peers::PeerProcesses* peers_;
    Ice::CommunicatorPtr scriptCommunicator_;
    ZtPeers::ScriptPrx script_;
    Terminal a_;
    Terminal b_;
};

peers::PeerProcesses* AudioServants::peers_ = nullptr;

} // namespace

TEST_F(AudioServants, MicrophoneStatesReachEveryTerminal)
{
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
    EXPECT_NE(std::find(requests.begin(), requests.end(), "AudioCtrl.openMicEx 2 1"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "AudioCtrl.setDeviceStatus 2 false"),
              requests.end());
}

TEST_F(AudioServants, RefusalsArriveAsTheirOwnClass)
{
    script_->configure({{"Audio.MaxOpenMics", "1"}});
    a_.audio->openMicEx(1);
    try {
        b_.audio->openMicEx(2);
        FAIL() << "a second microphone opened";
    } catch (const Conference::NoResourceForMIC& ex) {
        EXPECT_EQ(std::string(ex.ice_id()), "::Conference::NoResourceForMIC");
    }

    script_->configure({{"Audio.MusicList", "Rain,Sea"}});
    EXPECT_EQ(a_.audio->getMusicList(), (Conference::MusicList{"Rain", "Sea"}));
    EXPECT_THROW(a_.audio->startBGMusic("Fire", 50), Conference::PlayBackGroundMusicFail);

    script_->configure({{"Op.AudioCtrl.startRecord.Exception", "Conference::StartRecordError"}});
    EXPECT_THROW(a_.audio->startRecord(), Common::ConferenceError);
    // Operations without a throws clause turn any refusal into UnknownUserException.
    script_->configure({{"Op.AudioCtrl.voiceHowling.Exception", "Conference::NoResourceForMIC"}});
    EXPECT_THROW(a_.audio->voiceHowling(true), Ice::UnknownUserException);
}

TEST_F(AudioServants, RoomWideNewsReachEveryone)
{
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
    EXPECT_EQ(b_.callback->calls().back(), "remoteAudioSetNotify 1 Mic A 1 180") << "carries the sender's id";
    EXPECT_FALSE(a_.callback->saw("remoteAudioSetNotify 1 Mic A 1 180"));

    const Conference::remoteAudioInf info = a_.audio->getRemoteAudioInf(2);
    EXPECT_EQ(info.outputDevices.size(), 2u);
    EXPECT_EQ(info.setting.volume, 200);
    EXPECT_EQ(b_.callback->calls().back(), "getRemoteAudioInfNotify 2");

    b_.callback->refuse = true;
    EXPECT_THROW(a_.audio->remoteAudioSet(2, order), Conference::NoResourceForMIC);
    EXPECT_THROW(a_.audio->getRemoteAudioInf(2), Common::ConferenceError);
    EXPECT_THROW(a_.audio->getRemoteAudioInf(9), Common::ConferenceError) << "no such terminal";
}
