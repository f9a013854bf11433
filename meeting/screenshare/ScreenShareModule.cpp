#include "meeting/screenshare/ScreenShareModule.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/MeetRecord.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/screenshare/ScreenShareLib.h"

namespace {

} // namespace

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
    peers.loginState = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getLoginState() : 0;
    };
    peers.shareProxy = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getModuleProxy(13) : Ice::ObjectPrx();
    };
    peers.recorderSharing = [](bool sharing) {
        if (MeetRecord* recorder = meetRecordInstance())
            recorder->SetScreenShare(sharing);
    };
    ScreenShareLib::setProgramPeers(std::move(peers));
    addModuleFactory(MODULE_SCREEN_SHARE, &ScreenShareLib::instance);
}
