#include "meeting/login/LoginModule.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkIncLib.h"
#include "meeting/login/LoginLib.h"

namespace {

} // namespace

void registerLoginModule()
{
    addModuleFactory(MODULE_LOGIN, &LoginLib::instance);
    connectFerrylinkToLogin();
}

void connectFerrylinkToLogin()
{
    FlkIncPeers peers;
    // Written by the login before the modules are re-initialised from its response.
    peers.selfTermId = [] { return static_cast<short>(getAppDataSaveFile()->getInt(AppData::termID, 0)); };
    peers.accessId = [] {
        CLoginMgr* login = loginModule();
        return login ? login->getAccessId() : -1;
    };
    peers.moduleProxy = [](int sessionType) {
        CLoginMgr* login = loginModule();
        return login ? login->getModuleProxy(sessionType) : Ice::ObjectPrx();
    };
    // The member table is rebuilt before the transport takes the count (ids ascending).
    peers.memberCount = [] {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members ? static_cast<int>(members->getMembers(false).size()) : -1;
    };
    setFlkIncPeers(peers);
}
