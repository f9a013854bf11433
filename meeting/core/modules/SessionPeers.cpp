#include "meeting/core/modules/SessionPeers.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"

std::function<Ice::ObjectPrx()> sessionProxyLookup(int sessionType)
{
    return [sessionType] {
        CLoginMgr* login = loginModule();
        return login ? login->getModuleProxy(sessionType) : Ice::ObjectPrx();
    };
}

int currentLoginState()
{
    CLoginMgr* login = loginModule();
    return login ? login->getLoginState() : int(CLoginMgr::LoginIdle);
}
