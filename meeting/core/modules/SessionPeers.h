// How a module reaches its own session on the control server: the login module's proxy of
// the module's session type and the login's state. Both ask the module registry at every
// call, so a module made before the login module, or in a run that holds none, sees no
// session and an idle login instead of a pointer it kept.
#pragma once

#include <Ice/Proxy.h>

#include <functional>

// The login's session proxy of `sessionType` (the login reply's proxies by type) at each
// call; null without a login module or before the login.
std::function<Ice::ObjectPrx()> sessionProxyLookup(int sessionType);

// The login module's state now (CLoginMgr::LoginState); LoginIdle without a login module.
int currentLoginState();
