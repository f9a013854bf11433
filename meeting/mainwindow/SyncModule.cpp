#include "meeting/mainwindow/SyncModule.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/KSyncCommunication.h"

namespace {

// The login response's session proxies by type; 11 is the member's "SyncCtrl".
constexpr int kSyncSessionType = 11;

} // namespace

void registerSyncModule()
{
    SyncPeers peers;
    peers.members = [] { return moduleAs<CMemberMgr>(MODULE_MEMBER); };
    peers.loginState = &currentLoginState;
    peers.syncProxy = sessionProxyLookup(kSyncSessionType);
    peers.businessType = [] { return UIBusinessMgr::instance().businessType(); };
    peers.isOEM = [](int row) { return OemInfo::instance().isOEM(row); };
    KSyncCommunication::setProgramPeers(std::move(peers));
    addModuleFactory(MODULE_SYNC, &KSyncCommunication::instance);
}
