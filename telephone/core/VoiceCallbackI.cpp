/*
 * Turns each server call it handles into one Qt signal with the same arguments and keeps no state,
 * so the receiver decides what the call means. VoiceCtlLib connects to these signals in reInit and
 * cuts them in lineOff; a call that comes in between reaches none of its slots.
 */
#include "telephone/core/VoiceCallbackI.h"

#include "meeting/core/base/ModuleLog.h"

namespace telcon {

VoiceCallbackI::VoiceCallbackI()
{
    // A member of the voice control: the adapter's counts never free it.
    __setNoDelete(true);
}

void VoiceCallbackI::updateStatus(Ice::Short operID, Ice::Short termID, Conference::ASTATUS status,
                                  const Ice::Current&)
{
    zlog::Audio.info("recv: Voice updateStatus(operID=%d, id=%d, state:%d)", operID, termID,
                     static_cast<int>(status));
    emit s_statusUpdate(operID, termID, status);
}

void VoiceCallbackI::updateVoiceEnergy(const Conference::TerminalEnergy& energys, const Ice::Current&)
{
    // Not logged here; the receiving slot logs the value of each terminal.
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

} // namespace telcon
