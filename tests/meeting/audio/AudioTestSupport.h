// Honest fakes around the audio module: a voice engine that records what it is told,
// a member table, a control server's AudioCtrl that records requests and answers or
// refuses them, and one program directory for the whole test program (the settings
// store keeps the folder it first saw).
#pragma once

#include "meeting/audio/VoiceCtlLib.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/members/MemberLib.h"
#include "support/LogCapture.h"
#include "support/ModuleFakes.h"
#include "support/WaitUntil.h"

#include <Ice/Ice.h>

#include <QTemporaryDir>

#include <map>
#include <mutex>

inline QString programDir()
{
    return sharedProgramDir();
}

inline void clearAudioSettings()
{
    // Called for its effect: the program directory has to be in place before the settings store is
    // first used.
    programDir();
    CAppDataSaveFile* settings = getAppDataSaveFile();
    // The store lasts for the whole test program, so a value left by one test would reach the
    // next. An id missing from this list keeps its old value.
    for (int id : {AppData::lastMicChoose, AppData::lastVolChoose, AppData::micBoostLevel, AppData::supperEC,
                   AppData::micagc, AppData::vadMode, AppData::agcMode, AppData::nsMode, AppData::ecMode,
                   AppData::rxAgcMode, AppData::rxNsMode, AppData::locAgcCfg, AppData::rxAgcCfg,
                   AppData::amrwbDTX, AppData::logAudioEng, AppData::firstUseAudioDev})
        settings->setString(id, QString());
}

// Setters become text lines in calls, with flags as 0 or 1, while getters such as getMicMute()
// keep giving a fixed answer: it stays false after setMicMute(true). Tests therefore look in calls
// for what the module did. Only the echo mode, the started flag and the callback follow their
// setters. mu guards calls and played; take() and called() lock it themselves, but a test that
// reads played directly has to hold it.
class FakeEngine : public CVoiceEng {
  public:
    QStringList mics{"Mic One", "USB Headset Mic"};
    QStringList spks{"Speakers", "USB Headset Phones"};
    std::atomic<int> inputEnergy{0};
    int outputEnergy = 0;
    int ecMode = 5;
    bool started = false;
    bool howling = false;
    bool noisy = false;
    bool problem = false;
    std::vector<std::string> calls;
    std::vector<std::string> played; // frames given to playFrame
    CVoiceEngCallBack* callback = nullptr;
    std::mutex mu;

    void log(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mu);
        calls.push_back(call);
    }
    // Hands over the calls since the last take() and leaves the list empty, so a test can look at
    // one step at a time.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mu);
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    // Matches the whole line and removes nothing: "setMicMute 1" is found, "setMicMute" alone is
    // not.
    bool called(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mu);
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    bool init(int, const std::map<std::string, std::string>& stored) override
    {
        std::string text = "init";
        // A map is walked in key order, so the line does not depend on insertion order: b=2 and
        // a=1 give "init a=1 b=2".
        for (const auto& [k, v] : stored)
            text += " " + k + "=" + v;
        log(text);
        return true;
    }
    void refresh() override { log("refresh"); }
    void getCaptureDevices(QStringList& names) override { names = mics; }
    void getPlaybackDevices(QStringList& names) override { names = spks; }
    void setDevices(int mic, int spk) override
    {
        log("setDevices " + std::to_string(mic) + " " + std::to_string(spk));
    }
    bool hasCaptureDevice() override { return !mics.isEmpty(); }
    bool hasPlaybackDevice() override { return !spks.isEmpty(); }
    int getCaptureDevice() override { return -1; }
    int getPlaybackDevice() override { return -1; }
    void setPlayVolume(int v) override { log("setPlayVolume " + std::to_string(v)); }
    int getPlayVolume() override { return 255; }
    void setMicMute(bool m) override { log("setMicMute " + std::to_string(m)); }
    bool getMicMute() override { return false; }
    int getInputEnergy() override { return inputEnergy.load(); }
    int getOutputEnergy() override { return outputEnergy; }
    void setVadMode(bool e, int m, bool d) override
    {
        log("setVadMode " + std::to_string(e) + " " + std::to_string(m) + " " + std::to_string(d));
    }
    void setNsMode(bool e, int m) override
    {
        log("setNsMode " + std::to_string(e) + " " + std::to_string(m));
    }
    int getNsMode() override { return 0; }
    void setAgcMode(bool e, int m) override
    {
        log("setAgcMode " + std::to_string(e) + " " + std::to_string(m));
    }
    void setAgcConfig(const AgcConfig* c) override
    {
        // The values are written out during the call, so the caller's config need not outlive it;
        // c must not be null.
        log("setAgcConfig " + std::to_string(c->targetLevel) + " " + std::to_string(c->compressionGain) +
            " " + std::to_string(c->limiterEnable));
    }
    void setEcMode(bool e, int m) override
    {
        // Kept even when e is false, so getEcMode() returns the last mode given and does not tell
        // whether it is on.
        ecMode = m;
        log("setEcMode " + std::to_string(e) + " " + std::to_string(m));
    }
    int getEcMode() override { return ecMode; }
    int getVadMode() override { return 0; }
    int getAgcMode() override { return 0; }
    void setEchoDelay(int d) override { log("setEchoDelay " + std::to_string(d)); }
    int getEchoDelay() override { return 80; }
    void setRxNsMode(bool e, int m) override
    {
        log("setRxNsMode " + std::to_string(e) + " " + std::to_string(m));
    }
    void setRxAgcMode(bool e, int m) override
    {
        log("setRxAgcMode " + std::to_string(e) + " " + std::to_string(m));
    }
    void setRxAgcConfig(const AgcConfig* c) override
    {
        log("setRxAgcConfig " + std::to_string(c->targetLevel) + " " + std::to_string(c->compressionGain) +
            " " + std::to_string(c->limiterEnable));
    }
    int transportQuery(int q) override { return q * 2; }
    void playFrame(const char* data, int len) override
    {
        std::lock_guard<std::mutex> lock(mu);
        // Copies exactly len bytes, zero bytes included, so the caller may reuse its buffer.
        // Frames do not appear in calls.
        played.emplace_back(data, data + len);
    }
    void setCallBack(CVoiceEngCallBack* cb) override { callback = cb; }
    CVoiceEngCallBack* getCallBack() override { return callback; }
    bool playFile(const char*, int) override { return true; }
    bool isFilePlaying() override { return false; }
    void stopFile() override {}
    void setMediaSource(CVoiceMediaSource*) override {}
    CVoiceMediaSource* getMediaSource() override { return nullptr; }
    void setMediaVolume(int) override {}
    int getMediaVolume() override { return 255; }
    bool isHowling() override { return howling; }
    bool isNoisy() override { return noisy; }
    bool checkProblem() override { return problem; }
    void setMicState(bool on) override { log("setMicState " + std::to_string(on)); }
    void setLogLevel(int l) override { log("setLogLevel " + std::to_string(l)); }
    bool isStarted() override { return started; }
    bool start() override
    {
        started = true;
        log("start");
        return true;
    }
    void stop() override
    {
        started = false;
        log("stop");
    }
    void setEchoDelayForRun(int d) override { log("setEchoDelayForRun " + std::to_string(d)); }
    void keepPlayout(bool on) override { log(std::string("keepPlayout ") + (on ? "1" : "0")); }
    void keepInputEnergy(bool on) override { log(std::string("keepInputEnergy ") + (on ? "1" : "0")); }
};

// The member table with the member module's rules that the audio module relies on: the
// member module without a server, its table and audio states set by the test.
class FakeMembers : public FakeMemberBase {
  public:
    std::map<short, MemberInfo> members;
    std::map<short, int> states;
    std::vector<std::string> changes;

    // Adding an id again overwrites both its entries. The default bindId of 0 means unbound.
    void add(short termId, int state, short bindId = 0, Ice::Byte termType = 0)
    {
        MemberInfo m;
        m.member.termID = termId;
        m.member.bindID = bindId;
        m.member.termType = termType;
        members[termId] = m;
        states[termId] = state;
    }

    MemberInfo* getMemberInfo(short termId) override
    {
        auto it = members.find(termId);
        // Points into the map. Map nodes do not move, so the pointer survives later add() calls
        // and is valid until the entry is removed.
        return it == members.end() ? nullptr : &it->second;
    }
    MemberInfo* getVoiceMember(short termId) override
    {
        MemberInfo* m = getMemberInfo(termId);
        // Follows the binding one step only. With 5 bound to 9, the answer for 5 is 9's entry; if
        // 9 is not in the table, or 5 has termType 2, it is 5's own. An unknown termId gives null.
        if (m && m->member.termType != 2 && m->member.bindID != 0 && getMemberInfo(m->member.bindID))
            return getMemberInfo(m->member.bindID);
        return m;
    }
    QString getNickname(short termId) override { return members.count(termId) ? "Ann" : QString(); }
    Conference::ASTATUS getAudioStatus(short termId) override
    {
        auto it = states.find(termId);
        // A term with no recorded state reports 1.
        return static_cast<Conference::ASTATUS>(it == states.end() ? 1 : it->second);
    }
    void setAudioStatus(short operId, short termId, Conference::ASTATUS status) override
    {
        states[termId] = status;
        // Operator 1 setting term 5 to status 3 is recorded as "1:5=3", even when the state was 3
        // already.
        changes.push_back(std::to_string(operId) + ":" + std::to_string(termId) + "=" +
                          std::to_string(static_cast<int>(status)));
    }
    void closeAllMemberAudio(short operId) override
    {
        // States below 3 stay as they are and add nothing to changes. setAudioStatus() assigns to
        // a key that already exists, so the map gains no node while the loop walks it.
        for (auto& [term, state] : states)
            if (state >= 3)
                setAudioStatus(operId, term, Conference::AS_CLOSED);
    }
};

// A control server's AudioCtrl on a loopback adapter: records each request's operation
// and answers it, or refuses it with a scripted exception.
class RecordingAudioCtrl : public RecordingCtrl {
  protected:
    void answer(const std::string& operation, Ice::OutputStream& out) override
    {
        // Each branch must write the type that its operation returns, since the client decodes the
        // bytes by that type. For other operations nothing is written.
        if (operation == "getMusicList")
            out.write(Conference::MusicList{"Rain", "Sea"});
        else if (operation == "getPlayBGMusic")
            out.write(std::string("Rain"));
        else if (operation == "getPlayBGMusicVolumn")
            out.write(Ice::Int(42));
        else if (operation == "getRemoteAudioInf") {
            Conference::remoteAudioInf info = Conference::remoteAudioInf();
            info.inputDevices = {"Far Mic"};
            out.write(info);
        }
    }
};

// The module with its fakes around it; the AudioCtrl proxy is there once withProxy is.
struct ModuleRig {
    // Sets up the server side but no module: a test first changes the fields it needs and then
    // calls build().
    ModuleRig()
    {
        clearAudioSettings();
        server = new RecordingAudioCtrl();
        const LoopbackServant loopback("Audio", server, "AudioCtrl");
        communicator = loopback.communicator;
        proxy = loopback.proxy;
    }
    ~ModuleRig()
    {
        // The module goes first, while the communicator behind its proxy and the fields its
        // callbacks read still exist. Left to member destruction, it would still be there when the
        // communicator is destroyed.
        module.reset();
        communicator->destroy();
    }
    void build()
    {
        // The callbacks capture this and read the rig's fields when called, so loginState,
        // withProxy or tick can change after build(), and the rig must stay at its address.
        // realEngine and deviceNotifier are read once, here, and have to be set before.
        AudioPeers peers;
        peers.members = [this] { return &members; };
        peers.loginState = [this] { return loginState; };
        peers.audioProxy = [this] { return withProxy ? proxy : Ice::ObjectPrx(); };
        peers.tickMs = [this] { return tick; };
        peers.isOEM = [this](int row) { return row == oemRow; };
        peers.getMicBoostLevel = [this](const QString& device, short* min, short* max, short* step,
                                        short* level) {
            // An unknown level returns false and leaves the outputs and boostDevice untouched.
            if (!boostKnown)
                return false;
            boostDevice = device;
            *min = boostMin;
            *max = boostMax;
            *step = boostStep;
            *level = boostLevel;
            return true;
        };
        peers.setMicBoostLevel = [this](const QString&, int level) {
            boostLevel = static_cast<short>(level);
            ++boostSets;
            return true;
        };
        peers.getAudioDevMute = [this](const QString&) { return speakerMuted; };
        peers.setAudioDevMute = [this](bool mute, const QString&) { speakerMuted = mute; };
        peers.getAudioDevVolume = [this](int* level, const QString&) {
            // A negative speakerVolume leaves *level as the caller set it, standing for a device
            // that reports no volume.
            if (speakerVolume >= 0)
                *level = speakerVolume;
        };
        peers.setAudioDevVolume = [this](int level, const QString&) { speakerVolume = level; };
        peers.defaultDeviceName = [] { return QStringLiteral("System default device"); };
        peers.deviceNotifier = deviceNotifier;
        AudioTransport transport;
        transport.send = [this](const char* data, int len) {
            // Copied under sentMu so that a sender on another thread does not collide with a test
            // that reads sent under the same lock.
            std::lock_guard<std::mutex> lock(sentMu);
            sent.emplace_back(data, data + len);
        };
        transport.setReceiver = [this](FLKAudioCallback* cb) { receiver = cb; };
        module = std::make_unique<VoiceCtlLib>(realEngine ? realEngine : &engine, peers, transport);
    }
    // Waits until the server saw count requests in all.
    bool requestsSeen(size_t count)
    {
        // The count runs from the rig's construction, not from the last check: after 2 earlier
        // requests, waiting for one more takes requestsSeen(3).
        return waitUntil([&] { return server->requests().size() >= count; });
    }

    FakeEngine engine;
    // The rig does not delete this engine; whoever sets it has to keep it alive for as long as the
    // module.
    CVoiceEng* realEngine = nullptr; // built over it in place of the fake when set
    FakeMembers members;
    int loginState = 2;
    bool withProxy = true;
    // Stands still until a test moves it, so what the module reads through tickMs does not depend
    // on real time.
    uint32_t tick = 100000;
    // With -1, isOEM is false for each row from 0 up.
    int oemRow = -1;
    bool boostKnown = false;
    QString boostDevice;
    short boostMin = 0, boostMax = 30, boostStep = 10, boostLevel = 20;
    int boostSets = 0;
    bool speakerMuted = false;
    int speakerVolume = -1;
    std::mutex sentMu;
    std::vector<std::string> sent;
    FLKAudioCallback* receiver = nullptr;
    Ice::CommunicatorPtr communicator;
    IceUtil::Handle<RecordingAudioCtrl> server;
    Ice::ObjectPrx proxy;
    std::unique_ptr<VoiceCtlLib> module;
    std::function<AudioDeviceNotifier*(QObject*)> deviceNotifier;
};
