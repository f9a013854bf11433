// The meeting run's login dialog against the real router and the test control server:
// a first login without a router counts down, tries again and gets in by itself once
// the router is back.
#include "meeting/core/settings/MeetParamList.h"
#include "support/MeetingRunHarness.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/PortHold.h"
#include "tests/peers/ScriptConnection.h"

#include <Ice/Ice.h>
#include <QFile>
#include <QProcess>
#include <QTextStream>
#include <csignal>
#include <gtest/gtest.h>

#include <tests/peers/slice/PeerScript.h>

namespace logindialogpeers_test {

class LoginDialogPeers : public ProgramDirTest, public MeetingRunHarness {
  protected:
    LoginDialogPeers() : MeetingRunHarness(programDir.path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(peers.start(std::string(), peers::PeerProcesses::MediaRelay))
            << "the local peers did not start";
        ASSERT_TRUE(blockOpen());
        ASSERT_TRUE(writeMeetingFiles(peers.value("ACSSVR"), "Zoe"));
        script = peers::openScript(peers, ic);
        ASSERT_TRUE(script);
    }
    void TearDown() override
    {
        if (router.state() != QProcess::NotRunning) {
            router.kill();
            router.waitForFinished(5000);
        }
        if (ic)
            ic->destroy();
        peers.stop();
    }

    // Ends the router that peers.sh started and keeps its ports from the servers of tests
    // running meanwhile, so that it can come back on them.
    bool stopRouter()
    {
        QFile pids(QString::fromStdString(peers.dir()) + "/pids");
        if (!pids.open(QIODevice::ReadOnly))
            return false;
        QTextStream in(&pids);
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(' ');
            if (fields.size() >= 2 && fields[1].endsWith("glacier2router")) {
                const pid_t pid = fields[0].toInt();
                kill(pid, SIGKILL);
                routerPorts.hold(std::stoi(peers.value("ROUTER_PORT")));
                routerPorts.hold(std::stoi(peers.value("ROUTER_SERVER_PORT")));
                return waitUntil([pid] { return kill(pid, 0) != 0; }, 10000, 20);
            }
        }
        return false;
    }
    // The router again, on the same ports; true once it takes connections.
    bool restartRouter()
    {
        routerPorts.release();
        router.start("glacier2router",
                     {"--Ice.Config=" + QString::fromStdString(peers.dir()) + "/router.cfg"});
        if (!router.waitForStarted(10000))
            return false;
        const int port = std::stoi(peers.value("ROUTER_PORT"));
        const pid_t pid = static_cast<pid_t>(router.processId());
        return waitUntil([&] { return router.state() != QProcess::Running || peers::listensOn(port, pid); },
                         30000, 20) &&
               router.state() == QProcess::Running;
    }

    peers::PeerProcesses peers;
    Ice::CommunicatorPtr ic;
    ZtPeers::ScriptPrx script;
    QProcess router;
    peers::PortHold routerPorts;
};

TEST_F(LoginDialogPeers, FirstLoginWithoutRouterCountsDownAndGetsInOnceItIsBack)
{
    ASSERT_TRUE(stopRouter());
    QProcess* run = start({"-start"});
    ASSERT_TRUE(waitUntil(
        [&] { return log().contains("LoginDlg::OnLoginFailed") || log().count("LoginDlg::StartLogin") >= 2; },
        90000, 100))
        << log().toStdString();
    EXPECT_EQ(script->loginCount(), 0);
    // The failure is retried every 20 s; the router comes back during a countdown.
    ASSERT_TRUE(restartRouter()) << "the router did not come back on its port: "
                                 << router.readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return script->loginCount() >= 1; }, 90000, 200)) << log().toStdString();
    EXPECT_GE(log().count("LoginDlg::StartLogin"), 2);
    EXPECT_FALSE(log().contains("LoginDlg::OnLoginFailed(errname:"))
        << "a missing router is no final failure";
    ASSERT_TRUE(waitUntil([&] { return log().contains("client:"); }, 30000, 100));
    run->kill();
}

TEST_F(LoginDialogPeers, DropWithTheRouterAwayLogsInAgainOnceItIsBack)
{
    QProcess* run = start({"-start"});
    // The server counts the login when the request arrives; the run is in the meeting only
    // once it has taken the answer. A router ended in between fails the login itself, which
    // is no drop: on a busy machine that gap is long enough to be hit.
    ASSERT_TRUE(
        waitUntil([&] { return script->loginCount() >= 1 && log().contains("login success!"); }, 60000, 200))
        << log().toStdString();
    ASSERT_TRUE(stopRouter());
    ASSERT_TRUE(waitUntil([&] { return log().contains("connection to the meeting was lost"); }, 120000, 200))
        << log().toStdString();
    // The router stays away over two attempts of the hidden re-login (about 40 s).
    const int attempts = log().count("LoginDlg::StartLogin");
    ASSERT_TRUE(waitUntil([&] { return log().count("LoginDlg::StartLogin") >= attempts + 2; }, 120000, 200))
        << log().toStdString();
    ASSERT_TRUE(restartRouter()) << "the router did not come back on its port: "
                                 << router.readAllStandardError().toStdString();
    ASSERT_TRUE(waitUntil([&] { return script->loginCount() >= 2; }, 90000, 200)) << log().toStdString();
    EXPECT_FALSE(log().contains("LoginDlg::OnLoginFailed(errname:"));
    run->kill();
}

} // namespace logindialogpeers_test
