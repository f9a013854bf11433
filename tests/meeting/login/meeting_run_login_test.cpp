// The meeting run as the launcher starts it, against the local servers: the real
// router, the test control server and the media relay for path detection. It logs in,
// keeps the session alive at the product's 30 s interval and ends on "-stop".
#include "meeting/core/settings/MeetParamList.h"
#include "platform/ShareMemory.h"
#include "support/MeetingRunHarness.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/external/ferrylink/RelayProcess.h"
#include "tests/peers/PeerProcesses.h"

#include <gtest/gtest.h>

#include <Ice/Ice.h>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <tests/peers/slice/PeerScript.h>

#include <QDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

constexpr int kMeetId = 4321;
constexpr int kMemberId = 77;

class MeetingRunLogin : public ProgramDirTest, public MeetingRunHarness {
  protected:
    MeetingRunLogin() : MeetingRunHarness(programDir.path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(peers.start()) << "the local peers did not start";
        ASSERT_TRUE(relay.ok()) << "the media relay did not start";
        ASSERT_TRUE(blockOpen());

        const QByteArray params = "-ACSSVR=1:127.0.0.1:" + QByteArray::number(relay.port()) + ":" +
                                  QByteArray(peers.value("ROUTER_PORT").c_str()) + "\n" +
                                  "-MEET=" + QByteArray::number(kMeetId) + ";s3cret\n" +
                                  "-ACNT=" + QByteArray::number(kMemberId) + ";1;acc;" +
                                  QByteArray("Zo\xc3\xab").toHex() + "\n-DOMAIN=5\n-BZTYPE=0\n";
        QFile meetinfo(programDir.file("meetinfo"));
        ASSERT_TRUE(meetinfo.open(QIODevice::WriteOnly));
        meetinfo.write(encodeMeetParamText("ztmt:", params));
        meetinfo.close();
        // The stock router answers under its instance name.
        QFile cfg(programDir.file("TestCfg.ini"));
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("[CFG]\nrouterIdentity=Access/router\n");
        cfg.close();

        Ice::InitializationData init;
        init.properties = Ice::createProperties();
        init.properties->setProperty("Ice.Default.EncodingVersion", "1.0");
        ic = Ice::initialize(init);
        script = ZtPeers::ScriptPrx::checkedCast(ic->stringToProxy(peers.value("SCRIPT_PROXY")));
        ASSERT_TRUE(script);
        script->reset();
    }
    void TearDown() override
    {
        if (ic)
            ic->destroy();
        peers.stop();
    }

    int count(const std::string& prefix)
    {
        int n = 0;
        for (const std::string& r : script->requests())
            n += r.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    peers::PeerProcesses peers;
    flktest::RelayProcess relay;
    Ice::CommunicatorPtr ic;
    ZtPeers::ScriptPrx script;
};

TEST_F(MeetingRunLogin, LaunchedRunLogsInStaysLoggedInAndStops)
{
    QProcess* run = start({"-start"});
    ASSERT_TRUE(waitUntil([&] { return script->loginCount() >= 1; }, 30000, 200)) << log().toStdString();
    const Conference::LoginRequest seen = script->lastLogin();
    EXPECT_EQ(seen.meetID, kMeetId);
    EXPECT_EQ(seen.memberID, kMemberId);
    EXPECT_EQ(seen.nickName, "Zo\xc3\xab");
    EXPECT_EQ(seen.accessID, 1);
    EXPECT_EQ(seen.servants.count("MS.Ferrylink"), 1u) << "module 4's servant is published";
    ASSERT_TRUE(waitUntil([&] { return log().contains("login success!"); }, 10000, 200))
        << log().toStdString();
    EXPECT_TRUE(log().contains(
        QString("run window: Logged in as member %1 in meeting %2.").arg(kMemberId).arg(kMeetId)));

    // A keep-alive 30 s after the login and 30 s after each answer.
    ASSERT_TRUE(waitUntil([&] { return count("keepAlive") >= 2; }, 75000, 200)) << log().toStdString();
    EXPECT_EQ(kill(static_cast<pid_t>(run->processId()), 0), 0) << "the run is still there";
    EXPECT_EQ(script->loginCount(), 1) << "the session stayed up without a new login";
    EXPECT_FALSE(log().contains("connection err")) << log().toStdString();
    EXPECT_FALSE(log().contains("s3cret"));

    const auto pid = static_cast<pid_t>(run->processId());
    QProcess* stop = start({"-stop"});
    ASSERT_TRUE(stop->waitForFinished(30000));
    EXPECT_EQ(stop->exitCode(), 0);
    ASSERT_TRUE(run->waitForFinished(15000));
    EXPECT_NE(kill(pid, 0), 0) << "the meeting run is gone";
    EXPECT_EQ(word(1), 0u);
    EXPECT_EQ(word(2), 0u);
}

TEST_F(MeetingRunLogin, SettingsThatCannotBeSavedAreToldOnceAndTheServersMemberIdIsShown)
{
    // Settings files that cannot be replaced, as in a program folder the user may not write.
    for (const char* name : {"LastInfo.ini", "UserCfg.ini"})
        ASSERT_TRUE(QDir(programDir.path()).mkdir(name));
    QProcess* run = start({"-start"});
    ASSERT_TRUE(waitUntil([&] { return log().contains("login success!"); }, 30000, 200))
        << log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return log().contains("run window: Logged in"); }, 10000, 100));
    EXPECT_TRUE(log().contains(
        QString("run window: Logged in as member %1 in meeting %2.").arg(kMemberId).arg(kMeetId)))
        << log().toStdString();
    EXPECT_EQ(log().count("settings cannot be saved!"), 1) << log().toStdString();
    const auto pid = static_cast<pid_t>(run->processId());
    EXPECT_EQ(finish(start({"-stop"})), 0);
    ASSERT_TRUE(run->waitForFinished(15000));
    EXPECT_NE(kill(pid, 0), 0);
}

} // namespace
