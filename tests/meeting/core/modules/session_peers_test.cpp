#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "support/FakeLoginMgr.h"

#include <Ice/Ice.h>
#include <gtest/gtest.h>

namespace {

// The lookups are made before the run holds a login module, as the modules' registrations
// make them, and must see the login module once the run creates it.
TEST(SessionPeers, LookupsMadeBeforeTheLoginSeeItsSessionsAndStateOnceItExists)
{
    const auto chatProxy = sessionProxyLookup(2);
    const auto boardProxy = sessionProxyLookup(4);
    EXPECT_FALSE(chatProxy());
    EXPECT_EQ(currentLoginState(), int(CLoginMgr::LoginIdle));

    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    Ice::CommunicatorHolder ic(init);
    FakeLoginMgr& login = FakeLoginMgr::instance();
    login.state = CLoginMgr::LoggingIn;
    login.proxies[2] = ic->stringToProxy("IMSession:tcp -h 127.0.0.1 -p 1");
    ASSERT_TRUE(addModuleFactory(MODULE_LOGIN, &FakeLoginMgr::create));
    ASSERT_TRUE(CreateAllModels());

    ASSERT_TRUE(chatProxy());
    EXPECT_EQ(chatProxy()->ice_getIdentity().name, "IMSession");
    // A type the login reply did not name stays null.
    EXPECT_FALSE(boardProxy());
    EXPECT_EQ(currentLoginState(), int(CLoginMgr::LoggingIn));
    // Each call asks again: the state and the session follow the login.
    login.state = CLoginMgr::LoggedIn;
    login.proxies.erase(2);
    EXPECT_EQ(currentLoginState(), int(CLoginMgr::LoggedIn));
    EXPECT_FALSE(chatProxy());
    UnitAllModels();
}

} // namespace
