// The servant of the server's audio call-backs, for the meeting's audio module and the
// console's voice control. It runs on Ice server threads: it only logs and re-emits each
// call as a signal, which reaches its owner queued on the GUI thread. A call whose signal
// nobody takes is dropped (a getRemoteAudioInfNotify then stays unanswered).
#pragma once

#include <ice/Control/Audio.h>

#include <QObject>

class VoiceCallbackI : public QObject, public Conference::AudioCallback {
    Q_OBJECT
  public:
    VoiceCallbackI();

    void updateStatus(Ice::Short operID, Ice::Short termID, Conference::ASTATUS status,
                      const Ice::Current&) override;
    void updateVoiceEnergy(const Conference::TerminalEnergy& energys, const Ice::Current&) override;
    void updateSpeaker(Ice::Short termID, const Ice::Current&) override;
    void closeAll(Ice::Short operID, const Ice::Current&) override;
    void playBackgroundMusic(Ice::Short operID, bool play, const Ice::Current&) override;
    void notifyVoiceHowling(Ice::Short termID, bool howling, const Ice::Current&) override;
    void notifyVoiceNoise(Ice::Short termID, bool noise, const Ice::Current&) override;
    void getRemoteAudioInfNotify_async(const Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr& cb,
                                       Ice::Short termID, const Ice::Current&) override;
    void remoteAudioSetNotify(Ice::Short termID, const Conference::remoteAudio& rAudio,
                              const Ice::Current&) override;
    void notifyLanLessMicOpen(const Ice::Current&) override;

  signals:
    void s_statusUpdate(short operId, short id, Conference::ASTATUS status);
    void s_updateSpeaker(short id);
    void s_updateVoiceEnergy(Conference::TerminalEnergy energys);
    void s_closeAll(short operatorID);
    void s_playBackgroundMusic(short operatorID, bool sPlay);
    void s_notifyVoiceHowling(short termID, bool sHowling);
    void s_notifyVoiceNoise(short termID, bool sNoise);
    void s_setAudioNotify(short termId, Conference::remoteAudio rAudio);
    void s_getRemoteAudioInfNotify(Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr cb, short termID);
    void s_notifyLanLessMicOpen();
};
typedef IceUtil::Handle<VoiceCallbackI> VoiceCallbackIPtr;
