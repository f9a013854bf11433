#include "meeting/screenshare/ScreenShareModule.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/MeetRecord.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/screenshare/ScreenShareLib.h"

void registerScreenShareModule()
{
    ScreenSharePeers peers;
    peers.ownTermId = [] {
        CMemberMgr* members = memberModule();
        return members ? members->getMyTermID() : short(0);
    };
    peers.isHost = [] {
        CMemberMgr* members = memberModule();
        return members && members->isHost();
    };
    peers.loginState = &currentLoginState;
    peers.shareProxy = sessionProxyLookup(13);
    peers.recorderSharing = [](bool sharing) {
        if (MeetRecord* recorder = meetRecordInstance())
            recorder->SetScreenShare(sharing);
    };
    ScreenShareLib::setProgramPeers(std::move(peers));
    addModuleFactory(MODULE_SCREEN_SHARE, &ScreenShareLib::instance);
}
