// From a meeting link to a logged-in meeting, against the local servers of peers.sh:
// the launcher updates an older installation from the update-server stub (packed and
// plain files, a deletion, a new sub-folder, the meeting library), writes "meetinfo",
// starts the meeting run, and the run logs in at the test control server.
#include "launcher/CmdParamList.h"
#include "platform/SanitizerBuild.h"
#include "support/InstanceBlock.h"
#include "support/WaitUntil.h"
#include "tests/peers/PeerProcesses.h"
#include "tests/peers/ScriptConnection.h"

#include <Ice/Ice.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tests/peers/slice/PeerScript.h>
#include <unistd.h>

namespace updatemeetingrun_test {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The process ids of meeting runs started from program.
std::vector<pid_t> meetingRuns(const QString& program)
{
    std::vector<pid_t> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
        if (!number || QFileInfo("/proc/" + entry + "/exe").symLinkTarget() != program)
            continue;
        if (readAll("/proc/" + entry + "/cmdline").contains("-start"))
            pids.push_back(pid);
    }
    return pids;
}

class UpdateMeetingRun : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(peers.start()) << "the local peers did not start";
        for (const char* key : {"ACSSVR", "WEBSVR", "UPDSVR", "UPDATE_ROOT", "PORTAL_URL"})
            ASSERT_FALSE(peers.value(key).empty()) << key;
        script = peers::openScript(peers, ic);
        ASSERT_TRUE(script);
        prog = dir.path() + "/program/";
        release = dir.path() + "/release/Meet/";
    }
    void TearDown() override
    {
        const QString program = prog + "ZENTORMeeting";
        QProcess stop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZENTOR_INSTANCE_BLOCK", instanceBlock());
        stop.setProcessEnvironment(env);
        stop.setWorkingDirectory(prog);
        stop.start(program, {"-ldtype=Parley.dll", "-stop"});
        stop.waitForFinished(30000);
        waitUntil([&] { return meetingRuns(program).empty(); }, 15000, 50);
        for (pid_t pid : meetingRuns(program))
            ::kill(pid, SIGKILL);
        if (ic)
            ic->destroy();
        peers.stop();
        testsupport::removeInstanceBlock(instanceBlock().toStdString());
    }

    // The block the runs of this test claim their slots in, their "-stop" too.
    static QString instanceBlock() { return QString("zt-update-meeting-%1").arg(::getpid()); }

    // The program files of the build: the launcher and every library beside the
    // meeting library.
    void copyProgram(const QString& to)
    {
        QDir().mkpath(to);
        ASSERT_TRUE(QFile::copy(ZT_LAUNCHER_EXE, to + "ZENTORMeeting"));
        const QDir bin = QFileInfo(ZT_MEETING_LIBRARY).dir();
        for (const QString& name : bin.entryList({"lib*.so", "lib*.so.[0-9]*"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(bin.filePath(name), to + name)) << name.toStdString();
    }

    QTemporaryDir dir;
    QString prog;
    QString release;
    peers::PeerProcesses peers;
    Ice::CommunicatorPtr ic;
    ZtPeers::ScriptPrx script;
};

TEST_F(UpdateMeetingRun, LinkUpdatesTheInstallationAndTheMeetingRunLogsIn)
{
    const QString start = "ZENTORMeeting -ldtype=Parley.dll -start /WAITIDLE";
    copyProgram(release);
    writeAll(release + "res/readme.txt", "version 1.0.0.2\n");
    // The meeting library goes packed. A sanitizer build's (445 MB) would take the packer
    // minutes: that build sends it plain and packs the media transport's library instead.
    const QString packed = platform::kSanitizerBuild ? "libzt_flk.so" : "libParley.so";
    QProcess tool;
    tool.start(ZT_UPDATE_RELEASE, {QString::fromStdString(peers.value("UPDATE_ROOT")), "1.0.0.2", "Meet",
                                   release, "--start", start, "--zf7z", packed, "--delete", "retired.txt"});
    ASSERT_TRUE(tool.waitForFinished(300000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    copyProgram(prog);
    writeAll(prog + "libParley.so", "outdated meeting library\n");
    writeAll(prog + packed, "outdated library\n");
    writeAll(prog + "retired.txt", "retired\n");
    writeAll(prog + "UpdateInfo.ini",
             "[VER]\nVer=1.0.0.1\nINIVer=2\n[Meet_V2]\nStartCmd=" + start.toUtf8() + "\n");
    writeAll(prog + "TestCfg.ini", "[CFG]\nrouterIdentity=Access/router\n");
    // The peers listen on loopback, which only the settings trust.
    writeAll(prog + "UserCfg.ini", "[CFG]\nTrustedServers=127.0.0.1\n");

    // The web server's answer: the meeting, the update servers and the version to run.
    const std::string params =
        "-ACSSVR=" + peers.value("ACSSVR") + "\n-MEET=4321;s3cret-key\n-ACNT=77;1;acc;" +
        QByteArray("Zo\xc3\xab").toHex().toStdString() +
        "\n-DOMAIN=5\n-BZTYPE=0\n-MEETTYPE=Meet\n-SPVER=1.0.0.2\n-UPDSVR=" + peers.value("UPDSVR") + "\n";
    std::string reply;
    encodeCmdString(reply, "ztmt:", params);
    QProcess curl;
    curl.start("curl", {"-s", "-X", "POST", "--data-binary",
                        QJsonDocument(QJsonObject{{"path", "/servlet/getClientAccKey"},
                                                  {"body", QString::fromStdString(reply)}})
                            .toJson(QJsonDocument::Compact),
                        QString::fromStdString(peers.value("PORTAL_URL")) + "/__stub/script"});
    ASSERT_TRUE(curl.waitForFinished(10000));
    ASSERT_EQ(curl.exitCode(), 0);

    // What a web page hands over: the meeting and its web server.
    std::string link;
    encodeCmdString(
        link, "ztmt:", "-WEBSVR=" + peers.value("WEBSVR") + "\n-MEET=4321;s3cret-key\n-MEETTYPE=Meet\n");
    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("ZENTOR_PROGRAM_DIR");
    env.insert("ZENTOR_INSTANCE_BLOCK", instanceBlock());
    env.insert("XDG_DATA_HOME", dir.path() + "/xdg/data");
    env.insert("XDG_CONFIG_HOME", dir.path() + "/xdg/config");
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(dir.path());
    launcher.start(prog + "ZENTORMeeting", {QString::fromStdString(link)});
    ASSERT_TRUE(launcher.waitForFinished(120000));
    const QString log = QString::fromUtf8(readAll(prog + "log/ZTMeeting.log"));
    ASSERT_EQ(launcher.exitCode(), 0) << log.toStdString();

    ASSERT_TRUE(waitUntil([&] { return script->loginCount() >= 1; }, 60000, 200))
        << readAll(prog + "log/ZTMeeting.log").toStdString();
    EXPECT_EQ(readAll(prog + "libParley.so"), readAll(ZT_MEETING_LIBRARY));
    EXPECT_EQ(readAll(prog + packed), readAll(release + packed));
    EXPECT_EQ(readAll(prog + "res/readme.txt"), "version 1.0.0.2\n");
    EXPECT_FALSE(QFile::exists(prog + "retired.txt"));
    EXPECT_TRUE(readAll(prog + "UpdateInfo.ini").contains("Ver=1.0.0.2"));
    struct stat st {};
    ASSERT_EQ(::stat((prog + "meetinfo").toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const QString& name : QDir(prog + "log").entryList(QDir::Files))
        EXPECT_FALSE(readAll(prog + "log/" + name).contains("s3cret-key")) << name.toStdString();
}

} // namespace updatemeetingrun_test
