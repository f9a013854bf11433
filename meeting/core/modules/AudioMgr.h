// The audio module's interface (module 8 "AUDIO"): microphones and speakers of the
// meeting, as the windows and the other modules reach them through the registry.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <ice/Control/Audio.h>

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <string>

// The own audio configuration.
struct UserAudioCfg {
    QString micName;
    QString spkName;
    bool micBoost = false;
    bool extroverted = false; // a loudspeaker (true) or a headset
    bool micAgc = true;
};

class AudioMgr : public CModelBase {
    Q_OBJECT
  public:
    struct MemberEnergy {
        short termId = 0;
        int level = 0;
    };

    virtual void getAudioDevices(QStringList& mics, QStringList& spks) = 0;
    virtual void setUserAudioCfg(const UserAudioCfg& cfg) = 0;
    virtual void getUserAudioCfg(UserAudioCfg& cfg) = 0;
    virtual void setDeviceStatus(bool hasDevice) = 0;
    virtual void openMic(short termId) = 0;
    virtual void closeMicEx(short termId) = 0;
    virtual bool getMicState() = 0;
    virtual void setF2Model(bool on) = 0;
    virtual bool getF2Model() = 0;
    virtual void setF2Press(bool pressed) = 0;
    virtual bool getF2Press() = 0;
    // 0 off, 1 record, 2 replay, 3 loop back.
    virtual void setMicTestState(int state) = 0;
    virtual int getMicTestState() = 0;
    // Whether the own microphone's sound is live now (open, or held by push-to-talk or a
    // test); the own level (getMyMicLevel) stays 0 while it is not, so level meters may
    // rest. s_micLiveChanged tells the changes.
    virtual bool isMicLive() { return true; }
    // While on, the voice engine listens to the microphone also while it is closed, for
    // getInputEnergy alone: nothing of it is coded or sent then, and getMyMicLevel stays
    // 0. The speak-mode selector keeps it on while it watches for unheard speech.
    virtual void keepInputEnergy(bool on) {}
    // The engine's input energy, also of a closed microphone while keepInputEnergy is on.
    virtual int getInputEnergy() = 0;
    virtual int getMemberEnergy(short termId) = 0;
    virtual int getMyMicLevel() = 0;
    virtual short getLoudestMember() = 0;
    virtual void closeAllMic() = 0;
    virtual bool isRecording() = 0;
    virtual void startRecord() = 0;
    virtual void stopRecord() = 0;
    virtual void GetRecordState() {}
    virtual void playApplause() {}
    virtual void stopPlayMusic() {}
    virtual void getMusicLst() {}
    virtual void getPlayBGMusic() {}
    virtual void startPlayMusic(const QString& name, int volume) {}
    virtual void getPlayMusicVolumn() {}
    virtual void setPlayMusicVolumn(int volume) {}
    virtual Conference::MusicList getMusicList() { return Conference::MusicList(); }
    // The voice engine's answers at this moment: acoustic feedback, a loud noise floor,
    // and its check for trouble of the kind a loudspeaker beside the microphone brings.
    // Without an engine every answer is no.
    virtual bool isVoiceHowling() { return false; }
    virtual bool isVoiceNoisy() { return false; }
    virtual bool isLoudspeakerSuspected() { return false; }
    virtual void voiceHowling(bool howling) {}
    virtual void voiceNoise(bool noise) {}
    virtual void getRAudioInf(short termId) {}
    virtual void RAudioInfSetting(short termId, const Conference::remoteAudio& rAudio) {}

  signals:
    void s_openMicErr(short id, QString errReason);
    void s_speakerChanged(short id);
    void s_maxInputEnergyUpdate(QList<AudioMgr::MemberEnergy> memberList);
    void s_inputEnergyUpdate(short id, int oldLevel, int newLevel);
    void s_outputEnergyUpdate(int level);
    void s_recordStateChange(bool bRecording);
    void s_getRecordSuccess(bool bRecording);
    void s_startRecordFailed(QString errInfo);
    void s_stopRecordFailed(QString errInfo);
    void s_getPlayMusicFinish(std::string strName);
    void s_getPlayMusicVolumn(int volumn);
    void s_stopPlayMusic();
    void s_startPlayMusic();
    void s_playBackgroundMusic(short operatorID, bool sPlay);
    void s_audioDevChanged();
    void s_notifyVoiceHowling(short termID, bool sHowling);
    void s_notifyVoiceNoise(short termID, bool sNoise);
    void s_getRAudioInfFinished(short termId, Conference::remoteAudioInf rAudio);
    void s_getRAudioInfExcep(short termId);
    void s_setAudioNotify(short termId);
    void s_getRemoteAudioInfNotify(Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr cb, short termID);
    void s_notifyLanLessMicOpen();
    void s_micLiveChanged(bool live);
};

Q_DECLARE_METATYPE(AudioMgr::MemberEnergy)
