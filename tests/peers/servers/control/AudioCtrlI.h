// The audio side of the test control server: one AudioCtrl servant per logged-in
// terminal and the room they share (each terminal's audio state and call-back).
//
// Every request is recorded ("openMicEx 2") and answered as the script says under
// "Audio.<operation>" (.Exception, .Never, .DelayMs, see ScriptState.h); a request that
// is answered with success also acts as a meeting server would:
//   setDeviceStatus   the terminal's state becomes 2 (closed) or 1 (no device)
//   askForMic         4 (asking); with Audio.AutoGrant=1 at once 3 (open)
//   openMicEx         3; refused with Conference::NoResourceForMIC when Audio.MaxOpenMics
//                     (default 8) microphones are open already
//   closeMicEx        2
//   closeAll          every open or asking terminal becomes 2; closeAll to everyone
//   voiceHowling/Noise(true)  the sender's microphone closes; notifyVoiceHowling/Noise
//   startBGMusic      a name from Audio.MusicList ("a,b") plays; playBackgroundMusic
//                     to everyone; another name is refused with PlayBackGroundMusicFail
//   remoteAudioSet, getRemoteAudioInf  relayed to the target terminal's call-back, and
//                     its answer (or refusal) is the answer
// A state change goes to every terminal as updateStatus. With Audio.Energies
// ("1:5,2:0") the room sends updateVoiceEnergy to everyone every Audio.EnergyPeriodMs
// (default 500). With Audio.AllocStream=1 a terminal that logs in gets an audio stream
// (AudioAllocRaw, send and receive) through its MS.Ferrylink servant.
#pragma once

#include "ScriptState.h"

#include <ice/Control/Audio.h>

#include <functional>

namespace peers {

// Publishes the terminal's AudioCtrl servant in sessions["AudioCtrl"] and seats the
// terminal in the room with the call-backs of its login request. The result is to be
// run once the login answer has left (the client takes streams only once it is in).
std::function<void()> addAudioSession(const ScriptStatePtr& script, const Ice::ObjectAdapterPtr& adapter,
                                      short termID, const Conference::LoginRequest& request,
                                      Conference::ModuleDict& sessions);

} // namespace peers
