// The meeting run as the launcher starts it, against the local servers of peers.sh: the
// real router, the test control server, the media relay for path detection and the
// portal stub as the tunnel's web server. It logs in, keeps the session alive at the
// product's 30 s interval and ends on "-stop".
#include "meeting/core/settings/MeetParamList.h"
#include "platform/ShareMemory.h"
#include "support/MeetingRunHarness.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/ScriptConnection.h"

#include <gtest/gtest.h>

#include <Ice/Ice.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <tests/peers/slice/PeerScript.h>

#include <QDir>
#include <chrono>
#include <csignal>
#include <functional>
#include <unistd.h>

namespace meetingrunlogin_test {

constexpr int kMeetId = 4321;
constexpr int kMemberId = 77;

class MeetingRunLogin : public ProgramDirTest, public MeetingRunHarness {
  protected:
    MeetingRunLogin() : MeetingRunHarness(programDir.path()) {}

    void SetUp() override
    {
        ASSERT_TRUE(peers.start()) << "the local peers did not start";
        ASSERT_FALSE(peers.value("ACSSVR").empty()) << "the media relay did not start";
        ASSERT_FALSE(peers.value("WEBSVR").empty()) << "the portal stub did not start";
        ASSERT_TRUE(blockOpen());
        writeMeetinfo(QByteArray());

        script = peers::openScript(peers, ic);
        ASSERT_TRUE(script);
    }
    void TearDown() override
    {
        if (ic)
            ic->destroy();
        peers.stop();
    }

    // The start parameters of the test meeting, with extra lines appended.
    void writeMeetinfo(const QByteArray& extra)
    {
        ASSERT_TRUE(writeMeetingFiles(peers.value("ACSSVR"), "Zo\xc3\xab", extra));
    }

    // The portal stub's recorded requests to one path.
    int portalRequests(const QString& path)
    {
        QProcess curl;
        curl.start("curl", {"-s", QString::fromStdString(peers.value("PORTAL_URL")) + "/__stub/requests"});
        if (!curl.waitForFinished(10000))
            return -1;
        int n = 0;
        for (const QJsonValue& r : QJsonDocument::fromJson(curl.readAllStandardOutput()).array())
            n += r.toObject()["path"].toString() == path ? 1 : 0;
        return n;
    }

    void stopRun(QProcess* run)
    {
        const auto pid = static_cast<pid_t>(run->processId());
        QProcess* stop = start({"-stop"});
        ASSERT_TRUE(stop->waitForFinished(30000));
        EXPECT_EQ(stop->exitCode(), 0);
        ASSERT_TRUE(run->waitForFinished(15000));
        EXPECT_NE(kill(pid, 0), 0) << "the meeting run is gone";
    }

    int count(const std::string& prefix)
    {
        int n = 0;
        for (const std::string& r : script->requests())
            n += r.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    peers::PeerProcesses peers;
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
    EXPECT_EQ(seen.servants.count("AudioCallback"), 1u) << "module 8's servant is published";
    EXPECT_EQ(seen.servants.count("MediaCallback"), 1u) << "module 9's servant is published";
    ASSERT_TRUE(waitUntil([&] { return log().contains("login success!"); }, 10000, 200))
        << log().toStdString();
    // The window hears of the login after the module logs it.
    EXPECT_TRUE(waitUntil(
        [&] {
            return log().contains(
                QString("main window: logged in as member %1 in meeting %2").arg(kMemberId).arg(kMeetId));
        },
        10000, 100))
        << log().toStdString();
    // The audio module put the voice engine on its devices and told the server about the
    // microphone, whose answer came back through the router to the module.
    ASSERT_TRUE(waitUntil([&] { return count("AudioCtrl.setDeviceStatus") == 1; }, 10000, 200))
        << log().toStdString();
    // The media module asks for the meeting's playback and wants the film after each login.
    EXPECT_TRUE(waitUntil(
        [&] { return count("MediaCtrl.getMediaInfo") == 1 && count("MediaCtrl.subscribeMedia") == 1; }, 10000,
        200))
        << log().toStdString();
    EXPECT_TRUE(log().contains("resetEngDevice, mic:")) << log().toStdString();
    EXPECT_TRUE(waitUntil([&] { return log().contains("recv: Voice updateStatus(operID=1, id=1, state:"); },
                          10000, 200));

    // A keep-alive 30 s after the login and 30 s after each answer.
    ASSERT_TRUE(waitUntil([&] { return count("keepAlive") >= 2; }, 75000, 200)) << log().toStdString();
    EXPECT_EQ(kill(static_cast<pid_t>(run->processId()), 0), 0) << "the run is still there";
    EXPECT_EQ(script->loginCount(), 1) << "the session stayed up without a new login";
    EXPECT_FALSE(log().contains("connection err")) << log().toStdString();
    EXPECT_FALSE(log().contains("s3cret"));

    stopRun(run);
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
    ASSERT_TRUE(waitUntil([&] { return log().contains("main window: logged in"); }, 10000, 100));
    EXPECT_TRUE(log().contains(
        QString("main window: logged in as member %1 in meeting %2").arg(kMemberId).arg(kMeetId)))
        << log().toStdString();
    EXPECT_EQ(log().count("settings cannot be saved!"), 1) << log().toStdString();
    stopRun(run);
}

// Tunnel mode: the run picks its web server by pinging the portal stub, binds the media
// transport to it and goes on to the access choice; the summary line names the system,
// the disks follow on the next line.
TEST_F(MeetingRunLogin, TunnelRunSelectsTheWebServerAndLogsIn)
{
    writeMeetinfo("-TUNNEL=1\n-WEBSVR=" + QByteArray(peers.value("WEBSVR").c_str()) + "\n");
    QProcess* run = start({"-start"});
    ASSERT_TRUE(waitUntil([&] { return log().contains("login success! termid"); }, 30000, 200))
        << log().toStdString();
    EXPECT_GE(portalRequests("/servlet/httpping"), 1);
    const QString webServer = QString::fromStdString(peers.value("WEBSVR"));
    EXPECT_TRUE(log().contains("tunnel svr selected: " + webServer + "(" + webServer + ")"))
        << log().toStdString();
    EXPECT_EQ(script->loginCount(), 1);

    const QStringList lines = log().split('\n');
    int summary = -1;
    for (int i = 0; i < lines.size() && summary < 0; ++i)
        summary = lines[i].contains("login success! termid") ? i : -1;
    ASSERT_GE(summary, 0);
    const QString line = lines[summary];
    EXPECT_TRUE(line.contains(", wifi:0, ")) << line.toStdString();
    EXPECT_TRUE(line.contains(", OSVer:")) << "the system text closes the line: " << line.toStdString();
    // The next line of the same thread (other threads may log in between).
    const QString thread = line.section(' ', 2, 2);
    int disks = summary + 1;
    while (disks < lines.size() && lines[disks].section(' ', 2, 2) != thread)
        ++disks;
    ASSERT_LT(disks, lines.size());
    EXPECT_TRUE(lines[disks].contains("total:")) << "the disks: " << lines[disks].toStdString();
    stopRun(run);
}

} // namespace meetingrunlogin_test
