#include "meeting/core/moduleimpl/VoiceCallbackI.h"

#include "meeting/core/base/ModuleLog.h"

VoiceCallbackI::VoiceCallbackI()
{
    // Its owner keeps it for the whole run; Ice's references must never free it.
    __setNoDelete(true);
}

void VoiceCallbackI::updateStatus(Ice::Short operID, Ice::Short termID, Conference::ASTATUS status,
                                  const Ice::Current&)
{
    zlog::Audio.info("recv: Voice updateStatus(operID=%d, id=%d, state:%d)", operID, termID, int(status));
    emit s_statusUpdate(operID, termID, status);
}

void VoiceCallbackI::updateVoiceEnergy(const Conference::TerminalEnergy& energys, const Ice::Current&)
{
    emit s_updateVoiceEnergy(energys);
}

void VoiceCallbackI::updateSpeaker(Ice::Short termID, const Ice::Current&)
{
    emit s_updateSpeaker(termID);
}

void VoiceCallbackI::closeAll(Ice::Short operID, const Ice::Current&)
{
    zlog::Audio.info("recv: closeAll, operator:%d", operID);
    emit s_closeAll(operID);
}

void VoiceCallbackI::playBackgroundMusic(Ice::Short operID, bool play, const Ice::Current&)
{
    emit s_playBackgroundMusic(operID, play);
}

void VoiceCallbackI::notifyVoiceHowling(Ice::Short termID, bool howling, const Ice::Current&)
{
    emit s_notifyVoiceHowling(termID, howling);
}

void VoiceCallbackI::notifyVoiceNoise(Ice::Short termID, bool noise, const Ice::Current&)
{
    emit s_notifyVoiceNoise(termID, noise);
}

void VoiceCallbackI::getRemoteAudioInfNotify_async(
    const Conference::AMD_AudioCallback_getRemoteAudioInfNotifyPtr& cb, Ice::Short termID,
    const Ice::Current&)
{
    emit s_getRemoteAudioInfNotify(cb, termID);
}

void VoiceCallbackI::remoteAudioSetNotify(Ice::Short termID, const Conference::remoteAudio& rAudio,
                                          const Ice::Current&)
{
    emit s_setAudioNotify(termID, rAudio);
}

void VoiceCallbackI::notifyLanLessMicOpen(const Ice::Current&)
{
    zlog::Audio.detail("recv: notifyLanLessMicOpen");
    emit s_notifyLanLessMicOpen();
}
