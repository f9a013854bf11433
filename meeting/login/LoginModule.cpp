#include "meeting/login/LoginModule.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkIncLib.h"
#include "meeting/login/LoginLib.h"

namespace {

CLoginMgr* loginModule()
{
    return dynamic_cast<CLoginMgr*>(getModel(MODULE_LOGIN));
}

} // namespace

void registerLoginModule()
{
    addModuleFactory(MODULE_LOGIN, &LoginLib::instance);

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
    // The member module does not exist yet.
    peers.memberCount = [] { return -1; };
    setFlkIncPeers(peers);
}
