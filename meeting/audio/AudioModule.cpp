#include "meeting/audio/AudioModule.h"

#include "meeting/audio/VoiceCtlLib.h"
#include "meeting/core/base/AudioDeviceControl.h"
#include "meeting/core/base/AudioDeviceNotifier.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/modules/VoiceEngineInit.h"
#include "meeting/core/settings/OemInfo.h"
#include "platform/SteadyClock.h"

void registerAudioModule()
{
    AudioPeers peers;
    peers.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    peers.loginState = &currentLoginState;
    peers.audioProxy = sessionProxyLookup(MODULE_AUDIO);
    peers.tickMs = &platform::tickCountMs;
    peers.isOEM = [](int row) { return OemInfo::instance().isOEM(row); };
    peers.getMicBoostLevel = [](const QString& device, short* min, short* max, short* step, short* level) {
        uint16_t lo = 0, hi = 0, by = 0, now = 0;
        if (!getMicBoostLevel(device, &lo, &hi, &by, &now))
            return false;
        *min = static_cast<short>(lo);
        *max = static_cast<short>(hi);
        *step = static_cast<short>(by);
        *level = static_cast<short>(now);
        return true;
    };
    peers.setMicBoostLevel = [](const QString& device, int level) {
        return setMicBoostLevel(device, static_cast<uint16_t>(level < 0 ? 0 : level));
    };
    peers.getAudioDevMute = [](const QString& device) { return getAudioDevMute(device); };
    peers.setAudioDevMute = [](bool mute, const QString& device) { setAudioDevMute(mute, device); };
    peers.getAudioDevVolume = [](int* level, const QString& device) { getAudioDevVolume(level, device); };
    peers.setAudioDevVolume = [](int level, const QString& device) { setAudioDevVolume(level, device); };
    peers.defaultDeviceName = [] { return defaultAudioDevName(); };
    peers.deviceNotifier = [](QObject* parent) { return new AudioDeviceNotifier(parent); };
    VoiceCtlLib::setProgramPeers(std::move(peers));
    addModuleFactory(MODULE_AUDIO, &VoiceCtlLib::instance);
    setVoiceEngineInit([](int moduleHandle) { startVoiceEngineInit(moduleHandle); });
}
