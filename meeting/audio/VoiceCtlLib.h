// The audio module (module 8): keeps every member's microphone state in step with the
// control server, drives the voice engine's microphone, devices and options, keeps the
// voice energies and picks the active speaker, and sends the remaining audio requests.
// Everything runs on the GUI thread; the servant and the response object reach it
// through queued signals.
#pragma once

#include "meeting/audio/CAudioProcessor.h"
#include "meeting/audio/VoiceCallRsp.h"
#include "meeting/core/moduleimpl/VoiceCallbackI.h"
#include "meeting/core/modules/AudioMgr.h"

#include <ice/Control/ConferenceMember.h>

#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>

class AudioDeviceNotifier;
class CMemberMgr;

// What the module needs of the rest of the program; the registration fills it from the
// module table and the system services, tests with fakes.
struct AudioPeers {
    std::function<CMemberMgr*()> members;
    std::function<int()> loginState; // 2 while logged in
    std::function<Ice::ObjectPrx()> audioProxy;
    std::function<uint32_t()> tickMs;
    std::function<bool(int row)> isOEM;
    std::function<bool(const QString& device, short* min, short* max, short* step, short* level)>
        getMicBoostLevel;
    std::function<bool(const QString& device, int level)> setMicBoostLevel;
    std::function<bool(const QString& device)> getAudioDevMute;
    std::function<void(bool mute, const QString& device)> setAudioDevMute;
    std::function<void(int* level, const QString& device)> getAudioDevVolume;
    std::function<void(int level, const QString& device)> setAudioDevVolume;
    std::function<QString()> defaultDeviceName;
    // Tells the sound server's device changes; without one the devices are polled.
    std::function<AudioDeviceNotifier*(QObject* parent)> deviceNotifier;
};

class VoiceCtlLib : public AudioMgr {
    Q_OBJECT
  public:
    VoiceCtlLib(CVoiceEng* engine, AudioPeers peers, AudioTransport transport);
    ~VoiceCtlLib() override;

    // The module factory: the program's module on the program's engine and peers.
    static CModelBase* instance();
    static void setProgramPeers(AudioPeers peers);

    int getModuleId() override { return 8; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return m_servant; }

    void getAudioDevices(QStringList& mics, QStringList& spks) override;
    void setUserAudioCfg(const UserAudioCfg& cfg) override;
    void getUserAudioCfg(UserAudioCfg& cfg) override { cfg = m_cfg; }
    void setDeviceStatus(bool hasDevice) override;
    void openMic(short termId) override;
    void closeMicEx(short termId) override;
    bool getMicState() override { return m_flags.micOn.load(); }
    void setF2Model(bool on) override;
    bool getF2Model() override { return m_flags.f2Mode.load(); }
    void setF2Press(bool pressed) override;
    bool getF2Press() override { return m_flags.f2Pressed.load(); }
    void setMicTestState(int state) override;
    int getMicTestState() override { return m_processor.getMicTestState(); }
    bool isMicLive() override { return m_micLive; }
    void keepInputEnergy(bool on) override;
    int getInputEnergy() override;
    int getMemberEnergy(short termId) override;
    int getMyMicLevel() override;
    short getLoudestMember() override;
    void closeAllMic() override;
    bool isRecording() override { return false; }
    void startRecord() override {}
    void stopRecord() override {}
    void playApplause() override;
    void stopPlayMusic() override;
    void getMusicLst() override;
    void getPlayBGMusic() override;
    void startPlayMusic(const QString& name, int volume) override;
    void getPlayMusicVolumn() override;
    void setPlayMusicVolumn(int volume) override;
    Conference::MusicList getMusicList() override { return m_musicList; }
    bool isVoiceHowling() override { return m_engine->isHowling(); }
    bool isVoiceNoisy() override { return m_engine->isNoisy(); }
    bool isLoudspeakerSuspected() override { return m_engine->checkProblem(); }
    void voiceHowling(bool howling) override;
    void voiceNoise(bool noise) override;
    void getRAudioInf(short termId) override;
    void RAudioInfSetting(short termId, const Conference::remoteAudio& rAudio) override;

    CAudioProcessor& processor() { return m_processor; }
    short currentSpeaker() const { return m_currentSpeaker; }
    int energyPollMs() const { return m_micEnergyTimer.interval(); }
    Qt::TimerType energyTimerType() const { return m_micEnergyTimer.timerType(); }
    bool isPollingDevices() const { return m_deviceCheckTimer.isActive(); }

  public slots:
    void On_OpenMicErr(short id, QString errReason);
    void On_StatusUpdate(short operId, short id, Conference::ASTATUS status);
    void On_UpdateSpeaker(short id);
    void On_UpdateVoiceEnergy(Conference::TerminalEnergy energys);
    void OnTimeGetSelfMicEnergy();
    void OnTimeCheckDeviceState();
    void On_closeAll(short operatorID);
    void On_getPlayMusicLst(Conference::MusicList musicLst);
    void On_playBackgroundMusic(short id, bool bPlay);
    void on_setAudioNotify(short termId, Conference::remoteAudio rAudio);
    void slot_getRemoteAudioInfNotify(Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr cb,
                                      short termID);
    void OnTimeMakeSpeaker();

  private:
    // A state change of a member made here or by the server (status 5 is ours only).
    void statusUpdate(short operId, short id, int status);
    void SetMicState(bool on);
    void updateMicMute();
    // The microphone is open and, in push-to-talk, its key held.
    bool microphoneOpen() const;
    int updateMemberEnergy(short termId, int level);
    void startVoiceEng(bool start);
    void askForMic(short termId, int state);
    void openMicEx(short termId, int state);
    short myTermId();
    CMemberMgr* members();
    // The member whose microphone speaks for termId, by the member table's rules.
    Conference::Member* voiceRecord(short termId);
    Conference::AudioCtrlPrx audioCtrlProxy();
    UserAudioCfg loadUserAudioCfg();
    void saveUserAudioCfg(const UserAudioCfg& cfg);
    void choosePreferredDevices(UserAudioCfg& cfg);
    bool isPreferredDevice(const QString& name) const;
    void resetEngDevice(const QString& micName, const QString& spkName);
    void watchDevices(bool on);
    void devicesChanged();

    // How often the own levels are read: while the microphone is open or sound plays,
    // and while neither.
    static constexpr int kEnergyPollMs = 200;
    static constexpr int kQuietEnergyPollMs = 1000;

    CVoiceEng* m_engine;
    AudioPeers m_peers;
    MicFlags m_flags;
    CAudioProcessor m_processor;
    VoiceCallRspPtr m_rsp;
    VoiceCallbackIPtr m_servant;
    QTimer m_micEnergyTimer;
    QTimer m_deviceCheckTimer;
    QTimer m_speakerTimer;
    std::map<short, int> m_energies;
    short m_currentSpeaker = 0;
    uint32_t m_lastSpeakerChange = 0;
    QStringList m_micNames;
    QStringList m_spkNames;
    int m_micPresent = -1;
    int m_spkPresent = -1;
    UserAudioCfg m_cfg;
    Conference::MusicList m_musicList;
    QStringList m_preferredNames;
    int m_cfgCalls = 0;
    bool m_micLive = false;
    AudioDeviceNotifier* m_devices = nullptr;
    bool m_watchingDevices = false;
    // The state a member had when we asked the server to open its microphone.
    std::map<short, int> m_stateBeforeOpen;
};
