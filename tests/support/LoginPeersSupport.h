// What the login's tests against the local peers share, whichever login library they
// drive: a transport whose path detection answers at once, a stand-in for a module the
// login drives, the start parameters of one member, the login's communicator and
// transport seams, the control server's script and the waits for a login's end.
#pragma once

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CModelBase.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/MeetParamList.h"
#include "meeting/login/LoginEnv.h"
#include "platform/FileHelpers.h"
#include "support/LocalPeersSuite.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"

#include <tests/peers/slice/PeerScript.h>

#include <Ice/Ice.h>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace loginpeers {

constexpr int kMeetId = 4321;

// Path detection answers at once: every access server measured as a good path through
// the local router, 10 ms away unless rttMs says otherwise for its id.
class FakeTransport : public loginenv::AccessTransport {
  public:
    bool pathDetect(const std::vector<MediaAccessAddress>& addresses, bool) override
    {
        ++detections;
        AccessDetectRsltMap map;
        for (const MediaAccessAddress& a : addresses) {
            const auto rtt = rttMs.find(a.id);
            map[a.host] = {1, rtt == rttMs.end() ? 10 : rtt->second, 1, "127.0.0.1"};
        }
        QMetaObject::invokeMethod(
            this, [this, map] { emit s_DetectEnd(map, wifi, "127.0.0.1"); }, Qt::QueuedConnection);
        return true;
    }
    void initAccess(const MediaAccessAddress& a, int, const std::string&) override
    {
        initIds.push_back(a.id);
    }
    void updateNickName(const std::string&) override {}
    void resetTcpToAccess(const MediaAccessAddress& a) override { resetPorts.push_back(a.port); }
    void bindAllServerIPAddr(const std::string& address) override { bound.push_back(address); }
    void setTunnelParams(const std::string&) override {}

    // What the detection reports of the local interface.
    bool wifi = false;
    std::map<int, int> rttMs;
    int detections = 0;
    std::vector<int> initIds;
    std::vector<int> resetPorts;
    std::vector<std::string> bound;
};

// A module as far as the login sees it, one per module id: the servant it registers
// (none unless the test sets one), the line-offs it was told of, and a
// re-initialisation the test can make fail.
template <int ModuleId> class StubModule : public CModelBase {
  public:
    static CModelBase* create() { return &get(); }
    static StubModule& get()
    {
        static StubModule* m = new StubModule();
        return *m;
    }
    int getModuleId() override { return ModuleId; }
    bool reInit(const Conference::LoginResponse&) override { return !failReInit; }
    void lineOff(int reason) override { lineOffs.push_back(reason); }
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return servant; }

    Ice::ObjectPtr servant;
    std::vector<int> lineOffs;
    bool failReInit = false;
};

// The run's facts from the process-wide start parameters, handed to the module registry
// (and its modules) as the meeting run does once it has read them.
inline void handRunFacts()
{
    ModuleRegistry::instance().setRunFacts(
        std::make_shared<SharedRunFacts>(RunFacts::fromStartParameters(MeetParamList::instance(), "en_US")));
}

// Member 77 of meeting 4321 (key "s3cret", domain 5) with its nickname, through the
// access servers of acssvr ("<id>:<host>:0:<router port>;..."), and the router's identity;
// the run's facts are handed over.
inline void setMeetingParams(const QByteArray& acssvr, const QByteArray& nickname)
{
    MeetParamList& params = MeetParamList::instance();
    params.setValue("-ACSSVR", acssvr);
    params.setValue("-MEET", QByteArray::number(kMeetId) + ";s3cret");
    params.setValue("-ACNT", "77;1;acc;" + nickname.toHex());
    params.setValue("-DOMAIN", "5");
    writeIniString("CFG", "routerIdentity", "Access/router", getExeDir() + "TestCfg.ini");
    handRunFacts();
}

// The login's seams: the transport, and a communicator with the client's properties.
inline void startSeams(loginenv::AccessTransport* transport)
{
    loginenv::setTransport(transport);
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    loginenv::IceSeam::applyClientProperties(init.properties);
    loginenv::IceSeam::setCommunicator(Ice::initialize(init));
}

inline void stopSeams()
{
    if (Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator()) {
        loginenv::IceSeam::setCommunicator(nullptr);
        ic->destroy();
    }
}

// The control server's script, reached directly rather than through the router, emptied.
inline ZtPeers::ScriptPrx resetScript(peers::PeerProcesses& peers)
{
    ZtPeers::ScriptPrx script = ZtPeers::ScriptPrx::uncheckedCast(
        loginenv::IceSeam::communicator()->stringToProxy(peers.value("SCRIPT_PROXY"))->ice_router(nullptr));
    script->reset();
    return script;
}

// How many of the requests the control server recorded start with prefix.
inline int countRequests(const ZtPeers::ScriptPrx& script, const std::string& prefix)
{
    int n = 0;
    for (const std::string& r : script->requests())
        n += r.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Starts a login and waits for its end, which must be a success.
inline void loginOk(CLoginMgr& login)
{
    QSignalSpy ok(&login, &CLoginMgr::s_loginSuccess);
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    login.startLogin();
    ASSERT_TRUE(waitUntil([&] { return !ok.isEmpty() || !failed.isEmpty(); }, 20000));
    ASSERT_TRUE(failed.isEmpty()) << failed.value(0).value(0).toString().toStdString();
    ASSERT_EQ(login.getLoginState(), 2);
}

// Starts a login and waits for its failure; returns (errInfo, errName).
inline std::pair<QString, QString> loginFails(CLoginMgr& login)
{
    QSignalSpy failed(&login, &CLoginMgr::s_loginFailed);
    login.startLogin();
    EXPECT_TRUE(waitUntil([&] { return !failed.isEmpty(); }, 20000));
    if (failed.isEmpty())
        return {};
    return {failed.value(0).value(0).toString(), failed.value(0).value(1).toString()};
}

// A login suite against the local test servers (no extra servers): a program folder with
// its log, then the servers; the suite registers its modules and then starts the login's
// seams over a fake transport of its choice; all of it ends with the suite.
template <class Transport = FakeTransport>
class LoginPeersSuite : public peers::LocalPeersSuite<::testing::Test, peers::PeerProcesses::NoExtras> {
  protected:
    // False when the servers did not start (the suite has failed then).
    static bool startFolderAndServers()
    {
        dir_ = new TempProgramDir();
        log_ = new LogCapture(dir_->path());
        LocalPeersSuite::SetUpTestSuite();
        return !HasFatalFailure();
    }
    // After the modules are made.
    static void startLoginSeams()
    {
        transport_ = new Transport();
        startSeams(transport_);
    }
    static void TearDownTestSuite()
    {
        stopSeams();
        LocalPeersSuite::TearDownTestSuite();
        delete log_;
        log_ = nullptr;
        delete dir_;
        dir_ = nullptr;
    }

    void resetScript() { script_ = loginpeers::resetScript(*peers_); }
    int count(const std::string& prefix) { return countRequests(script_, prefix); }

    inline static TempProgramDir* dir_ = nullptr;
    inline static LogCapture* log_ = nullptr;
    inline static Transport* transport_ = nullptr;
    ZtPeers::ScriptPrx script_;
};

} // namespace loginpeers
