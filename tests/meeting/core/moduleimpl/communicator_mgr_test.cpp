// The communicator's properties from the settings, the trace logger, and proxies.
#include "external/logging/ztlog.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/CommunicatorMgr.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/TempProgramDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each test gets its own settings store, made in SetUp because it needs the path that programDir
// provides. The manager under test takes a raw pointer to it, so the store has to outlive every
// CommunicatorMgr built from it; as a fixture member it does.
class CommunicatorMgrTest : public ProgramDirTest {
  protected:
    void SetUp() override { store = std::make_unique<CAppDataSaveFileI>(programDir.path()); }
    void TearDown() override
    {
        // The program log and Ice's process logger belong to the whole process. Left in place, the
        // ones set up by the network trace test would carry over into whichever test runs next.
        ztLogClose();
        Ice::setProcessLogger(Ice::LoggerPtr());
    }
    // Reads from the live communicator, so it shows what init really applied and needs a
    // successful init first. Ice answers an unset property with an empty string.
    std::string property(CommunicatorMgr& mgr, const char* name)
    {
        return mgr.communicator()->getProperties()->getProperty(name);
    }
    std::unique_ptr<CAppDataSaveFileI> store;
};

TEST_F(CommunicatorMgrTest, PropertiesFollowTheSettings)
{
    struct Case {
        int cmdTimeOut;
        const char* expected;
    };
    // Zero and negative timeouts fall back to 60000, while a positive one is passed on as it
    // stands, so 45000 gives "45000".
    for (const Case& c : {Case{0, "60000"}, Case{-5, "60000"}, Case{45000, "45000"}}) {
        store->setInt(AppData::CmdTimeOut, c.cmdTimeOut);
        // Starts as true so that the check for false proves buildProperties writes the flag
        // itself.
        bool logger = true;
        Ice::PropertiesPtr p = CommunicatorMgr(store.get()).buildProperties(logger);
        EXPECT_EQ(p->getProperty("Ice.Override.Timeout"), c.expected);
        EXPECT_FALSE(logger);
    }
    bool logger = true;
    Ice::PropertiesPtr p = CommunicatorMgr(store.get()).buildProperties(logger);
    EXPECT_EQ(p->getProperty("Ice.ThreadPool.Server.Serialize"), "1");
    EXPECT_EQ(p->getProperty("Ice.ThreadPool.Client.Serialize"), "1");
    EXPECT_EQ(p->getProperty("Ice.Override.ConnectTimeout"), "15000");
    EXPECT_EQ(p->getProperty("Ice.MessageSizeMax"), "10240");
    EXPECT_EQ(p->getProperty("Ice.Default.EncodingVersion"), "1.0");
    EXPECT_EQ(p->getProperty("Ice.ACM.Client.Close"), "0");
    EXPECT_EQ(p->getProperty("Ice.ACM.Client.Heartbeat"), "3");
    EXPECT_EQ(p->getProperty("Ice.Trace.Protocol"), "0");
    EXPECT_EQ(p->getProperty("Ice.Warn.Dispatch"), "0");
}

TEST_F(CommunicatorMgrTest, WarnDispatchAloneInstallsNoLogger)
{
    // The dispatch warning reaches Ice as a property but, unlike the network trace in the next
    // test, does not bring in the program's own logger.
    store->setInt(AppData::logWarndispatch, 1);
    CommunicatorMgr mgr(store.get());
    ASSERT_TRUE(mgr.init());
    EXPECT_FALSE(mgr.logger());
    EXPECT_EQ(property(mgr, "Ice.Warn.Dispatch"), "1");
    // Ice wants destroy to be called before the last reference to a communicator goes.
    mgr.communicator()->destroy();
}

TEST_F(CommunicatorMgrTest, NetworkTraceGoesToTheProgramLog)
{
    ZtLogOpenRecord record{};
    std::snprintf(record.mainLogPath, sizeof record.mainLogPath, "%s",
                  programDir.file("main.log").toUtf8().constData());
    std::snprintf(record.errorLogPath, sizeof record.errorLogPath, "%s",
                  programDir.file("err.log").toUtf8().constData());
    ASSERT_TRUE(ztLogOpen(&record));
    store->setInt(AppData::logNetwork, 2);
    CommunicatorMgr mgr(store.get());
    ASSERT_TRUE(mgr.init());
    ASSERT_TRUE(mgr.logger());
    EXPECT_EQ(property(mgr, "Ice.Trace.Network"), "2");
    EXPECT_TRUE(mgr.init()); // a second init makes nothing new
    // Network tracing reports a connection attempt to a closed loopback port.
    Ice::ObjectPrx proxy = mgr.stringToProxy("x:tcp -h 127.0.0.1 -p 1", false, 2000);
    ASSERT_TRUE(proxy);
    // Making the proxy sends nothing. The ping is what first tries to connect, and that attempt is
    // what gets traced.
    EXPECT_THROW(proxy->ice_ping(), Ice::Exception);
    mgr.communicator()->destroy();
    // Flushed after destroy and before reading, so that trace lines still held in a buffer are in
    // the file when it is searched.
    ztLogFlush();
    QFile log(programDir.file("main.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("DTL [ICE] category=Network, msg=")) << text.toStdString();
}

TEST_F(CommunicatorMgrTest, ProxiesWithoutCommunicatorOrWithBadTextAreNull)
{
    CommunicatorMgr none(store.get());
    // Without init there is no communicator to parse with, and the answers are a null proxy and an
    // empty string.
    EXPECT_FALSE(none.stringToProxy("a:tcp -h 127.0.0.1 -p 5", true, 1000));
    EXPECT_EQ(none.identityToString(Ice::Identity{"a", "b"}), "");

    CommunicatorMgr mgr(store.get());
    ASSERT_TRUE(mgr.init());
    EXPECT_FALSE(mgr.stringToProxy("a:tcp -h -p", true, 1000));
    Ice::ObjectPrx router = mgr.stringToProxy("Glacier2/router:tcp -h 127.0.0.1 -p 4063", true, 1000);
    // An unchecked cast makes no remote call, so nothing has to listen on the router's port.
    mgr.setDefaultRouter(Glacier2::RouterPrx::uncheckedCast(router));
    Ice::ObjectPrx routed = mgr.stringToProxy("c1:tcp -h 127.0.0.1 -p 5", true, 120000);
    // Same text as the line above; the second argument alone decides whether the default router is
    // attached.
    Ice::ObjectPrx direct = mgr.stringToProxy("c1:tcp -h 127.0.0.1 -p 5", false, 120000);
    ASSERT_TRUE(routed && direct);
    EXPECT_TRUE(routed->ice_getRouter());
    EXPECT_FALSE(direct->ice_getRouter());
    EXPECT_EQ(direct->ice_getInvocationTimeout(), 120000);
    // Ice::Identity takes the name first and the category second, but prints category/name, hence
    // "d0/AccessM".
    EXPECT_EQ(mgr.identityToString(Ice::Identity{"AccessM", "d0"}), "d0/AccessM");
    mgr.communicator()->destroy();
}

} // namespace
