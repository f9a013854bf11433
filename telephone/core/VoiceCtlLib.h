// The console's voice control (module 8 "AUDIO"): a remote control of the conference's
// audio on the server (microphones, recording, background music) and the table of the
// participants' voice energies. No local sound. GUI thread only.
#pragma once

#include "meeting/core/moduleimpl/VoiceCallbackI.h"
#include "meeting/core/modules/AudioMgr.h"
#include "telephone/core/VoiceCallRsp.h"

#include <map>

namespace telcon {

class VoiceCtlLib : public AudioMgr {
    Q_OBJECT
  public:
    // The factory of module id 8.
    static CModelBase* instance();
    VoiceCtlLib();

    int getModuleId() override { return 8; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return &m_servant; }

    void getAudioDevices(QStringList&, QStringList&) override {}
    void setUserAudioCfg(const UserAudioCfg&) override {}
    void getUserAudioCfg(UserAudioCfg&) override {}
    void setDeviceStatus(bool hasDevice) override;
    void openMic(short termId) override;
    void closeMicEx(short termId) override;
    bool getMicState() override { return false; }
    void setF2Model(bool) override {}
    bool getF2Model() override { return false; }
    void setF2Press(bool) override {}
    bool getF2Press() override { return false; }
    void setMicTestState(int) override {}
    int getMicTestState() override { return 0; }
    int getInputEnergy() override { return 0; }
    int getMemberEnergy(short termId) override;
    int getMyMicLevel() override { return 0; }
    short getLoudestMember() override { return 0; }
    void closeAllMic() override;
    bool isRecording() override { return m_recording; }
    void startRecord() override;
    void stopRecord() override;
    void GetRecordState() override;
    void stopPlayMusic() override;
    void getMusicLst() override;
    void getPlayBGMusic() override;
    void startPlayMusic(const QString& name, int volume) override;
    void getPlayMusicVolumn() override;
    void setPlayMusicVolumn(int volume) override;
    Conference::MusicList getMusicList() override { return m_musicList; }
    virtual short getMaxEnergyMember();

    void setSelfEnergy(int level);
    // Sets a terminal's entry, adding it (and telling it) even for 0; never removes it.
    void setMemberEnergy(short termId, int level);
    VoiceCallRsp& rsp() { return m_rsp; }
    VoiceCallbackI& servant() { return m_servant; }

  public slots:
    void On_OpenMicErr(short id, QString errReason);
    void On_StatusUpdate(short operId, short id, Conference::ASTATUS status);
    void On_UpdateSpeaker(short id);
    void On_UpdateVoiceEnergy(Conference::TerminalEnergy energys);
    void OnTimeGetSelfMicEnergy() {}
    void OnTimeCheckDeviceState() {}
    void On_closeAll(short operId);
    void On_recordStateChange(bool bRecording);
    void On_getRecordStet(bool bRecording);
    void On_getPlayMusicLst(Conference::MusicList musicLst);
    void On_playBackgroundMusic(short id, bool bPlay);
    // The server refused to close a member's microphone: while the member still shows
    // closed, it gets its state from before back.
    void On_closeMicRefused(short id, int oldState);

  private:
    Conference::AudioCtrlPrx getAudioCtrlProxy();
    bool loggedIn();
    short myTermID();

    VoiceCallRsp m_rsp;
    VoiceCallbackI m_servant;
    std::map<short, int> m_energies;
    bool m_recording = false;
    Conference::MusicList m_musicList;
};

} // namespace telcon
