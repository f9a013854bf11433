// The console's servant of the server's audio call-backs: runs on Ice server threads,
// re-emits five of the ten calls as signals for the voice control and ignores the rest.
#pragma once

#include <ice/Control/Audio.h>

#include <QObject>

namespace telcon {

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
    void notifyVoiceHowling(Ice::Short, bool, const Ice::Current&) override {}
    void notifyVoiceNoise(Ice::Short, bool, const Ice::Current&) override {}
    // Never answered: the reply object is dropped.
    void getRemoteAudioInfNotify_async(const Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr&,
                                       Ice::Short, const Ice::Current&) override
    {
    }
    void remoteAudioSetNotify(Ice::Short, const Conference::remoteAudio&, const Ice::Current&) override {}
    void notifyLanLessMicOpen(const Ice::Current&) override {}

  signals:
    void s_statusUpdate(short operId, short id, Conference::ASTATUS status);
    void s_updateSpeaker(short id);
    void s_updateVoiceEnergy(Conference::TerminalEnergy energys);
    void s_closeAll(short operatorID);
    void s_playBackgroundMusic(short operatorID, bool sPlay);
};

} // namespace telcon
