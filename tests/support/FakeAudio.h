// An audio module that remembers what it was told and answers what the test sets: the
// devices and settings the settings dialog reads and applies, the microphone state the
// member panel shows.
#pragma once

#include "meeting/core/modules/AudioMgr.h"

#include <QList>
#include <QStringList>
#include <vector>

// Stands in for AudioMgr with plain public fields: a test presets what the getters answer and
// reads what the setters stored, so no sound device is needed. The settings and the microphone
// test state are kept twice, as the latest value that the getter returns and as a list of the
// values in call order. The other overrides do nothing or give a fixed answer. Only setMicLive
// emits a signal.
class FakeAudio : public AudioMgr {
  public:
    int getModuleId() override { return 8; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void getAudioDevices(QStringList& m, QStringList& s) override
    {
        m = mics;
        s = speakers;
    }
    void setUserAudioCfg(const UserAudioCfg& c) override
    {
        cfg = c;
        // Equal settings applied twice give two entries, so a test can count applications as well
        // as compare values.
        applied << c;
    }
    void getUserAudioCfg(UserAudioCfg& c) override { c = cfg; }
    void setDeviceStatus(bool) override {}
    // Only the request is recorded: getMicState() still answers false and micLive keeps its value.
    void openMic(short termId) override { opened.push_back(termId); }
    void closeMicEx(short termId) override { closed.push_back(termId); }
    bool getMicState() override { return false; }
    void setF2Model(bool on) override { f2Model = on; }
    bool getF2Model() override { return f2Model; }
    void setF2Press(bool pressed) override { f2Press = pressed; }
    bool getF2Press() override { return f2Press; }
    void setMicTestState(int state) override
    {
        testState = state;
        testStates << state;
    }
    int getMicTestState() override { return testState; }
    bool isMicLive() override { return micLive; }
    // Not an override but the test's own switch. The field is set before the signal, so a directly
    // connected slot that calls isMicLive() reads the new value. The signal goes out even when the
    // value is unchanged, while assigning micLive directly tells no listener.
    void setMicLive(bool live)
    {
        micLive = live;
        emit s_micLiveChanged(live);
    }
    void keepInputEnergy(bool on) override { inputEnergyKept = on; }
    int getInputEnergy() override { return energy; }
    int getMemberEnergy(short) override { return 0; }
    int getMyMicLevel() override { return micLevel; }
    short getLoudestMember() override { return 0; }
    void closeAllMic() override {}
    bool isRecording() override { return false; }
    void startRecord() override {}
    void stopRecord() override {}
    bool isVoiceHowling() override { return howling; }
    bool isVoiceNoisy() override { return noisy; }
    bool isLoudspeakerSuspected() override { return loudspeaker; }
    // Counts only the reports that switch howling on: on, off, on gives 2. The answer of
    // isVoiceHowling() comes from howling, which a report leaves alone.
    void voiceHowling(bool on) override { howlingReports += on ? 1 : 0; }
    void voiceNoise(bool on) override { noiseReports += on ? 1 : 0; }

    QStringList mics;
    QStringList speakers;
    UserAudioCfg cfg;
    QList<UserAudioCfg> applied;
    int testState = 0;
    QList<int> testStates;
    int energy = 0;
    bool f2Model = false;
    bool f2Press = false;
    bool micLive = true;
    bool inputEnergyKept = false;
    int micLevel = 0;
    bool howling = false;
    bool noisy = false;
    bool loudspeaker = false;
    int howlingReports = 0;
    int noiseReports = 0;
    std::vector<short> opened;
    std::vector<short> closed;
};
