// The update run of the launcher program itself, against the update-server stub: the
// hand-over to a newer updater, a run killed in the middle of its downloads, two
// updaters started at once, an installation on a full disk, and the "ztmt:"
// registration every such run keeps.
#include "UpdateRunFixture.h"
#include "platform/UrlScheme.h"
#include "support/InstanceBlock.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <sched.h>
#include <sys/mount.h>

namespace updateprogram_test {

class UpdateProgramTest : public UpdateRunFixture {
  protected:
    void SetUp() override
    {
        UpdateRunFixture::SetUp();
        launcher = readFileText(ZT_LAUNCHER_EXE);
        ASSERT_FALSE(launcher.empty());
        writeFileText(prog + "ZENTORMeeting", launcher, 0755);
        for (const char* sub : {"xdg/data", "xdg/config", "xdg/sysdata"})
            QDir().mkpath(QString::fromStdString(root + sub));
        // The desktop tools read these; the user's own association is never touched.
        setenv("XDG_DATA_HOME", (root + "xdg/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "xdg/config").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root + "xdg/sysdata").c_str(), 1);
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "ZENTOR_PROGRAM_DIR"})
            unsetenv(name);
        setenv("ZENTOR_INSTANCE_BLOCK", instanceBlock().c_str(), 1);
    }
    void TearDown() override { testsupport::removeInstanceBlock(instanceBlock()); }

    // The block the test's runs claim their slots in.
    static std::string instanceBlock()
    {
        return "zt-update-program-" + std::to_string(QCoreApplication::applicationPid());
    }

    // Starts the launcher of the installation (or another copy) with one argument.
    std::unique_ptr<QProcess> start(const std::string& argument, const std::string& program = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process->setWorkingDirectory(QString::fromStdString(root));
        process->start(QString::fromStdString(program.empty() ? prog + "ZENTORMeeting" : program),
                       {QString::fromStdString(argument)});
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }

    int finish(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(120000));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1000;
    }

    std::string log() const { return readFileText(prog + "log/ZTMeeting.log"); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }

    std::string launcher;
};

const std::map<std::string, std::string> kFiles = {
    {"libParley.so", std::string(150000, 'p') + "2"},  {"data/one.bin", std::string(150000, '1')},
    {"data/two.bin", std::string(150000, '2')},        {"data/three.bin", std::string(150000, '3')},
    {"bin/startmeet", UpdateRunFixture::kStartScript},
};

TEST_F(UpdateProgramTest, ChangedUpdaterTakesOverFromItsUpdateFolderCopy)
{
    std::map<std::string, std::string> files = kFiles;
    // A newer launcher: the same program with other bytes at its end.
    files["ZENTORMeeting"] = launcher + std::string(64, '\0') + "newer";
    publish("2.0.0.0", files, {"--start", kStart, "--zf7z", "libParley.so", "--delete", "retired.txt"});
    install("1.0.0.0", {{"retired.txt", "x"}});
    scriptReply("2.0.0.0");
    auto first = start(blobOf(linkText("-MEETTYPE=Meet\n")));
    // A hand-over ends with 15: an exit status cannot carry the new updater's id.
    EXPECT_EQ(finish(*first), 15) << log();
    ASSERT_TRUE(waitUntil([&] { return logged("Update Process exit(0)!"); }, 60000, 50)) << log();
    EXPECT_TRUE(logged("start a new update to continue! (pid:"));
    EXPECT_TRUE(logged("run new update success!"));
    // The new updater found itself in the slot: it ended nobody.
    EXPECT_TRUE(logged("updater slot handed over to pid:"));
    EXPECT_FALSE(logged("kill pre-FileUpdate")) << log();
    ASSERT_TRUE(waitUntil([&] { return pathExists(prog + "started.txt"); }, 10000, 20));
    EXPECT_EQ(readFileText(prog + "ZENTORMeeting"), files["ZENTORMeeting"]);
    EXPECT_EQ(readFileText(prog + "libParley.so"), files["libParley.so"]);
    EXPECT_FALSE(pathExists(prog + "retired.txt"));
    EXPECT_FALSE(pathExists(prog + "UpdateVer/ZENTORMeeting"));
    EXPECT_EQ(log().find("meeting-secret"), std::string::npos);
}

TEST_F(UpdateProgramTest, RunKilledDuringDownloadsFetchesOnlyWhatIsMissingNext)
{
    // Slow servers, so that the run is killed with some files staged and some not.
    stub = std::make_unique<UpdateStub>(srv, 2, 200000);
    ASSERT_TRUE(stub->isRunning());
    publish("2.0.0.0", kFiles, {"--start", kStart});
    install("1.0.0.0", {});
    scriptReply("2.0.0.0");
    auto first = start(blobOf(linkText("-MEETTYPE=Meet\n")));
    ASSERT_TRUE(waitUntil(
        [&] {
            return pathExists(prog + "UpdateVer/data/one.bin") || pathExists(prog + "UpdateVer/data/two.bin");
        },
        60000, 5));
    ::kill(static_cast<pid_t>(first->processId()), SIGKILL);
    first->waitForFinished(10000);
    std::vector<std::string> staged;
    for (const auto& [name, data] : kFiles) {
        if (readFileText(prog + "UpdateVer/" + name) == data)
            staged.push_back(name);
    }
    ASSERT_FALSE(staged.empty());
    ASSERT_LT(staged.size(), kFiles.size());

    scriptReply("2.0.0.0");
    auto second = start(blobOf(linkText("-MEETTYPE=Meet\n")));
    EXPECT_EQ(finish(*second), 0) << log();
    for (const auto& [name, data] : kFiles)
        EXPECT_EQ(readFileText(prog + name), data) << name;
    for (const std::string& path : requestedPaths()) {
        for (const std::string& name : staged)
            EXPECT_EQ(path.find(name), std::string::npos) << name << " fetched again";
    }
}

TEST_F(UpdateProgramTest, SecondUpdaterEndsTheFirstAndCarriesOn)
{
    install("2.0.0.0", {{"bin/startmeet", kStartScript}});
    writeFileText(prog + "testCfg.ini", "[CFG]\nOnlyStartMeet=1\n");
    scriptReply("2.0.0.0");
    // The first updater waits for its answer; the second gets one at once.
    stub->reset();
    stub->script(
        "{\"path\":\"/servlet/getClientAccKey\",\"delayMs\":30000,\"times\":1,\"body\":\"erro:1 late\"}");
    stub->script(QJsonDocument(QJsonObject{{"path", "/servlet/getClientAccKey"},
                                           {"body", QString::fromStdString(blobOf(reply))}})
                     .toJson(QJsonDocument::Compact)
                     .toStdString());
    auto first = start(blobOf(linkText("-MEETTYPE=Meet\n")));
    ASSERT_TRUE(waitUntil([&] { return logged("Get meettinginfo param"); }, 30000, 10)) << log();
    const auto firstPid = static_cast<int>(first->processId());
    // The meeting library restarts the update after a crash with "-MTDMP" 1.
    auto second = start(blobOf(linkText("-MEETTYPE=Meet\n-MTDMP=1\n")));
    EXPECT_EQ(finish(*first), -1000) << "ended by the second updater";
    EXPECT_EQ(finish(*second), 0) << log();
    EXPECT_TRUE(logged("CHaulerApp: kill pre-FileUpdate pid:" + std::to_string(firstPid)));
    EXPECT_TRUE(logged("RestartMeeting after dump"));
    ASSERT_TRUE(waitUntil([&] { return readFileText(prog + "started.txt") == "started \n"; }, 10000, 20));
}

TEST_F(UpdateProgramTest, EveryRunKeepsTheLinkHandlerOnTheInstallationsLauncher)
{
    const auto registered = [] {
        const QString exec = platform::registeredZtmtExec();
        return exec.left(exec.indexOf(" %")).toStdString();
    };
    // A stale entry of an older place is replaced.
    writeFileText(root + "xdg/data/applications/" + platform::ztmtDesktopFileName().toStdString(),
                  "[Desktop Entry]\nType=Application\nName=old\nExec=/opt/old/ZENTORMeeting %u\n"
                  "MimeType=x-scheme-handler/ztmt;\n");
    // A refused command still keeps the registration.
    auto run = start("ztmt:QUJD");
    EXPECT_EQ(finish(*run), 255);
    EXPECT_EQ(registered(), prog + "ZENTORMeeting");
    // A copy in the update folder registers the installation's launcher, not itself.
    writeFileText(prog + "UpdateVer/ZENTORMeeting", launcher, 0755);
    ::unlink((root + "xdg/data/applications/" + platform::ztmtDesktopFileName().toStdString()).c_str());
    auto copy = start("ztmt:QUJD", prog + "UpdateVer/ZENTORMeeting");
    EXPECT_EQ(finish(*copy), 255);
    EXPECT_EQ(registered(), prog + "ZENTORMeeting");
}

TEST_F(UpdateProgramTest, APackageTheServersCutShortEndsTheRunInSecondsNamingTheFile)
{
    publish("2.0.0.0", kFiles, {"--start", kStart, "--zf7z", "libParley.so"});
    install("1.0.0.0", {});
    scriptReply("2.0.0.0");
    // Both servers announce the whole package, send half of it and close, every time.
    stub->script("{\"path\":\"/Update/2.0.0.0/Win32/libParley.so.z7\",\"fault\":\"drop\"}");
    auto run = start(blobOf(linkText("-MEETTYPE=Meet\n")));
    EXPECT_EQ(finish(*run), 6) << log();
    // The message (on stderr without a display) names the file and the cause.
    const std::string shown = run->readAllStandardError().toStdString();
    EXPECT_NE(
        shown.find("Error: The update servers kept closing the connection before the end of libParley.so"),
        std::string::npos)
        << shown;
    std::vector<double> asked;
    for (const QJsonValue& r : requests())
        if (r.toObject().value("path").toString() == "/Update/2.0.0.0/Win32/libParley.so.z7")
            asked.push_back(r.toObject().value("at").toDouble());
    // A few tries inside a minute; the run is over, so nothing follows them.
    ASSERT_FALSE(asked.empty());
    EXPECT_LT(asked.size(), 20u);
    EXPECT_LT(asked.back() - asked.front(), 60.0);
    EXPECT_FALSE(pathExists(prog + "started.txt"));
}

TEST_F(UpdateProgramTest, FullDiskEndsTheRunNamingTheFileWithNothingHalfInstalled)
{
    // The installation on a small file system of its own, mounted in a mount namespace of
    // this test program, so nothing outside it sees the mount.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of our own (needs root): " << std::strerror(errno);
    const std::string small = root + "small/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(small)));
    const std::string size = "size=" + std::to_string(launcher.size() + (1 << 20));
    ASSERT_EQ(::mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()), 0)
        << std::strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};
    prog = small;
    QDir().mkpath(QString::fromStdString(prog + "log"));
    writeFileText(prog + "UserCfg.ini", "[CFG]\nTrustedServers=127.0.0.1\n");
    writeFileText(prog + "ZENTORMeeting", launcher, 0755);

    // More than the file system holds, in bytes a file system cannot squeeze.
    std::string big(4 << 20, '\0');
    std::mt19937 random(7);
    for (char& c : big)
        c = static_cast<char>(random());
    std::map<std::string, std::string> files = kFiles;
    files["data/big.bin"] = big;
    publish("2.0.0.0", files, {"--start", kStart});
    const std::map<std::string, std::string> installed = {{"libParley.so", "meeting library 1"},
                                                          {"bin/startmeet", kStartScript}};
    install("1.0.0.0", installed);
    const std::string description = readFileText(prog + "UpdateInfo.ini");
    scriptReply("2.0.0.0");

    auto run = start(blobOf(linkText("-MEETTYPE=Meet\n")));
    EXPECT_EQ(finish(*run), 6) << log();
    // The reason names the file that did not fit.
    EXPECT_TRUE(logged("update failed! (code:6(URC_DOWNLOAD_ERR), reason: disk full (data/big.bin; error 28"))
        << log();
    // Nothing half-installed: the old version as it was, nothing started, no journal, no
    // piece of the file that did not fit.
    for (const auto& [name, data] : installed)
        EXPECT_EQ(readFileText(prog + name), data) << name;
    EXPECT_EQ(readFileText(prog + "UpdateInfo.ini"), description);
    EXPECT_FALSE(pathExists(prog + "data/big.bin"));
    EXPECT_FALSE(pathExists(prog + "UpdateVer/data/big.bin"));
    EXPECT_FALSE(pathExists(prog + "UpdateVer/data/big.bin.part"));
    EXPECT_FALSE(pathExists(prog + "UpdateRollback/journal"));
    EXPECT_FALSE(pathExists(prog + "started.txt"));
    EXPECT_FALSE(pathExists(prog + "meetinfo"));
}

} // namespace updateprogram_test
