// The update thread against the update-server stub (web server and update servers at
// once): the meeting-information request and its replies, the version update with its
// second pass, the silent load of delayed modules, the refusals, the trust rule and the
// error-log upload (files that cannot be had: update_failures_test.cpp).
#include "UpdateDriverFixture.h"
#include "launcher/HaulerApp.h"
#include "launcher/ui/MainDlg.h"
#include "launcher/update/UpdateState.h"
#include "launcher/update/UpdateThread.h"
#include "support/InstanceBlock.h"
#include "support/WaitUntil.h"

#include <QUuid>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <set>

namespace updatedriver_test {

TEST_F(UpdateDriverTest, VersionUpdateInstallsThenStartsTheMeetingOnItsSecondPass)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart, "--zf7z", "libParley.so", "--delete", "retired.txt"});
    install("1.0.0.0",
            {{"libParley.so", "old library"}, {"retired.txt", "x"}, {"bin/startmeet", kStartScript}});
    scriptReply("2.0.0.0");

    ASSERT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_NO_ERR) << log();
    for (const auto& [name, data] : newFiles())
        EXPECT_EQ(readFileText(prog + name), data) << name;
    EXPECT_FALSE(pathExists(prog + "retired.txt"));
    EXPECT_NE(readFileText(prog + "UpdateInfo.ini").find("Ver=2.0.0.0"), std::string::npos);
    EXPECT_EQ(started(), "started \n");
    const std::string text = log();
    EXPECT_NE(text.find("mainDir ver[1.0.0.0]: Uncompatible"), std::string::npos);
    EXPECT_NE(text.find("Force ver update finished"), std::string::npos);
    EXPECT_NE(text.find("mainDir ver[2.0.0.0]: NewVer"), std::string::npos);
    // The bar stays within its scale and reached the meeting's start.
    ASSERT_FALSE(handle.progress.empty());
    EXPECT_LE(*std::max_element(handle.progress.begin(), handle.progress.end()), 100);
    EXPECT_GE(*std::min_element(handle.progress.begin(), handle.progress.end()), 0);
    EXPECT_NE(std::find(handle.progress.begin(), handle.progress.end(), 90), handle.progress.end());
    // "meetinfo": the meeting's parameters of classes 1 and 2, for the owner only; the
    // launcher's own (class 4) stay out.
    struct stat st {};
    ASSERT_EQ(::stat((prog + "meetinfo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string prefix;
    std::string written;
    ASSERT_TRUE(decodeCmdString(readFileText(prog + "meetinfo"), prefix, written));
    EXPECT_EQ(prefix, "ztmt:");
    for (const char* key : {"-MEET=77;meeting-secret", "-ACSSVR=", "-UPDSVR=", "-SPVER=2.0.0.0"})
        EXPECT_NE(written.find(key), std::string::npos) << key;
    for (const char* key : {"-UPTP", "-SLIC", "-DIR", "-MTDMP"})
        EXPECT_EQ(written.find(key), std::string::npos) << key;
    EXPECT_EQ(text.find("meeting-secret"), std::string::npos);
    EXPECT_FALSE(pathExists(prog + "UpdateVer/meetinfo"));
}

TEST_F(UpdateDriverTest, UpToDateInstallStartsAtOnceAndLoadsDelayedFilesSilently)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart, "--delay", "Late"}, "Meet",
            {{"late/one.bin", std::string(200000, 'L')}, {"two.txt", "late two\n"}});
    install("2.0.0.0", newFiles());
    scriptReply("2.0.0.0");

    ASSERT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_NO_ERR) << log();
    EXPECT_EQ(started(), "started \n");
    // Started between 90 and 100, then hidden; the delayed files wait in the module folder.
    ASSERT_FALSE(handle.progress.empty());
    EXPECT_EQ(handle.progress.front(), 0);
    EXPECT_NE(std::find(handle.progress.begin(), handle.progress.end(), 90), handle.progress.end());
    EXPECT_EQ(handle.shows, std::vector<int>{0});
    EXPECT_EQ(readFileText(prog + "UpdateModule/two.txt"), "late two\n");
    EXPECT_EQ(readFileText(prog + "UpdateModule/late/one.bin"), std::string(200000, 'L'));
    EXPECT_FALSE(pathExists(prog + "two.txt"));
    // One connection per server: each delayed file is asked for whole, never split
    // into blocks among more connections.
    std::set<std::string> files;
    for (const QJsonValue& r : requests()) {
        const QJsonObject request = r.toObject();
        const std::string path = request.value("path").toString().toStdString();
        if (path.find("/Win32/") == std::string::npos || path.find("UpdateInfo") != std::string::npos)
            continue;
        files.insert(path);
        EXPECT_FALSE(request.value("headers").toObject().contains("range")) << path;
    }
    EXPECT_EQ(files.size(), 2u);
}

TEST_F(UpdateDriverTest, RefusalsEndTheRunWithTheirCode)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    // A description whose version is not the one asked for, at the asked version's path.
    QDir().mkpath(QString::fromStdString(srv + "Update/2.1.0.0/Win32"));
    std::string other = descriptionOf("2.0.0.0");
    writeFileText(srv + "Update/2.1.0.0/Win32/UpdateInfo.ini.2.1.0.0", other);
    QDir().mkpath(QString::fromStdString(srv + "Update/3.0.0.0/Win32"));
    writeFileText(srv + "Update/3.0.0.0/Win32/UpdateInfo.ini.3.0.0.0", other);
    const struct {
        const char* what;
        std::string servers;
        std::string spver;
        int result;
        const char* logged;
    } cases[] = {
        {"no update servers", "-", "2.0.0.0", URC_PARAM_ERR, "No file server!"},
        {"description of another version", "", "2.1.0.0;2.0.0.0", URC_UNKNOW_ERR,
         "Server ver(2.0.0.0), dest ver(2.1.0.0)"},
        {"version not accepted", "", "3.0.0.0", URC_UNKNOW_ERR, "Server ver(2.0.0.0), dest ver(3.0.0.0)"},
        {"update server not trusted", "127.0.0.2:80", "2.0.0.0", URC_PARAM_ERR,
         "untrusted server: 127.0.0.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCmdParamList::instance().clear();
        install("1.0.0.0", {{"bin/startmeet", kStartScript}});
        scriptReply(c.spver, {}, c.servers);
        EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), c.result);
        EXPECT_NE(log().find(c.logged), std::string::npos) << c.logged;
        EXPECT_FALSE(pathExists(prog + "started.txt"));
    }
}

TEST_F(UpdateDriverTest, OnlyStartMeetStartsWithoutLookingAtFiles)
{
    install("2.0.0.0", {{"bin/startmeet", kStartScript}});
    writeFileText(prog + "testCfg.ini", "[CFG]\nOnlyStartMeet=1\n");
    scriptReply("2.0.0.0");
    EXPECT_EQ(runUpdate(linkText()), URC_NO_ERR);
    EXPECT_EQ(started(), "started \n");
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/servlet/getClientAccKey"});
    EXPECT_NE(log().find("OnlyStartMeet mod..."), std::string::npos);
}

TEST_F(UpdateDriverTest, RepliesOfTheWebServer)
{
    install("2.0.0.0", {{"bin/startmeet", kStartScript}});
    writeFileText(prog + "testCfg.ini", "[CFG]\nOnlyStartMeet=1\n");
    const struct {
        std::string body;
        int result;
        const char* errorText;
    } cases[] = {
        {"ERRO:2 the meeting is over", URC_SVR_MEET_STOPPED, "the meeting is over"},
        {"erro:busy", URC_SVR_ERR, "busy"},
        {"erro:12", URC_SVR_ERR, "12"},
        {"erro:7 try later", URC_SVR_ERR, "try later"},
        {"ztmt:@@not-base64@@", URC_MEETINFO_ERR, ""},
        {blobOf("-MEET=1\nno equals sign\n"), URC_MEETINFO_ERR, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        handle.error.clear();
        scriptRawReply(c.body);
        EXPECT_EQ(runUpdate(linkText()), c.result);
        EXPECT_EQ(handle.error, c.errorText);
        EXPECT_EQ(handle.finished, c.result);
        // The reply stays for a look, readable by the owner only.
        struct stat st {};
        ASSERT_EQ(::stat((prog + "UpdateVer/meetinfo").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(pathExists(prog + "started.txt"));

    // The reply may not change how the updater itself runs (class 4 stays).
    scriptRawReply(blobOf("-ACSSVR=1:h:1:2\n-MEET=77;k\n-MEETTYPE=Meet\n-SPVER=2.0.0.0\n-UPTP=1\n-UPDSVR=" +
                          stub->endpoints(1) + "\n"));
    EXPECT_EQ(runUpdate(linkText("-UPTP=0\n")), URC_NO_ERR);
    EXPECT_EQ(CCmdParamList::instance().getUpdateType(), 0);
}

TEST_F(UpdateDriverTest, FailingStartCommandRemovesTheMeetingInformation)
{
    install("2.0.0.0", {{"bin/startmeet", kStartScript}});
    writeFileText(prog + "UpdateInfo.ini",
                  "[VER]\nVer=2.0.0.0\nINIVer=2\n[Meet_V2]\nStartCmd=bin/startmeet 3\n");
    writeFileText(prog + "testCfg.ini", "[CFG]\nOnlyStartMeet=1\n");
    scriptReply("2.0.0.0");
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_START_MEET_ERR);
    EXPECT_EQ(started("started 3\n"), "started 3\n");
    EXPECT_FALSE(pathExists(prog + "meetinfo"));
    EXPECT_NE(log().find("Start main exe failed! (errCode:3)"), std::string::npos);
}

TEST_F(UpdateDriverTest, UntrustedWebServerIsNeverAsked)
{
    install("2.0.0.0", {{"bin/startmeet", kStartScript}});
    const std::string port = std::to_string(stub->ports().at(0));
    // The shipped list alone: a listener on this computer is nobody the edition trusts.
    writeFileText(prog + "UserCfg.ini", "[CFG]\n");
    scriptReply("2.0.0.0");
    EXPECT_EQ(runUpdate(linkText()), URC_PARAM_ERR);
    EXPECT_NE(log().find("[ERR][DownLoad:"), std::string::npos);
    EXPECT_NE(log().find("untrusted server: 127.0.0.1:" + port), std::string::npos);
    EXPECT_EQ(requests().size(), 0);
    EXPECT_NE(handle.error.find("127.0.0.1:" + port), std::string::npos) << handle.error;
    EXPECT_FALSE(pathExists(prog + "started.txt"));
    writeFileText(prog + "UserCfg.ini", "[CFG]\nTrustedServers=127.0.0.1\n");
    scriptReply("2.0.0.0");
    const struct {
        std::string link;
        const char* host;
    } cases[] = {
        {"-WEBSVR=127.0.0.2:" + port + "\n-MEET=1;k\n", "127.0.0.2"},
        {"-MEETURL=https://evil.example:" + port + "/meet/1\n-MEET=1;k\n", "evil.example"},
        {"-WEBSVR=127.0.0.1:" + port + "\n-UPDSVR=127.0.0.1:1;update.evil.example\n-MEET=1;k\n",
         "update.evil.example"},
        {"-WEBSVR=127.0.0.1:" + port + "\n-LOGCFG=1;logs.evil.example:0:80\n-MEET=1;k\n",
         "logs.evil.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        scriptReply("2.0.0.0");
        CCmdParamList::instance().clear();
        EXPECT_EQ(runUpdate(c.link), URC_PARAM_ERR);
        EXPECT_NE(log().find(std::string("untrusted server: ") + c.host), std::string::npos);
        EXPECT_EQ(requests().size(), 0);
    }
    // A host the user trusts in the settings is asked (the answer names 127.0.0.1).
    writeFileText(prog + "UserCfg.ini", "[CFG]\nTrustedServers=localhost;127.0.0.2;127.0.0.1\n");
    scriptReply("2.0.0.0");
    writeFileText(prog + "testCfg.ini", "[CFG]\nOnlyStartMeet=1\n");
    CCmdParamList::instance().clear();
    EXPECT_EQ(runUpdate("-WEBSVR=localhost:" + port + "\n-MEET=1;k\n"), URC_NO_ERR);
}

TEST_F(UpdateDriverTest, PlainHttpToAnotherComputerIsRefusedBeforeAnyRequest)
{
    install("2.0.0.0", {{"bin/startmeet", kStartScript}});
    writeFileText(prog + "UserCfg.ini", "[CFG]\nTrustedServers=127.0.0.1;portal.test.example\n");
    scriptReply("2.0.0.0");
    const std::string port = std::to_string(stub->ports().at(0));
    const struct {
        std::string link;
        std::string named;
    } cases[] = {
        {"-WEBSVR=portal.test.example:" + port + "\n-MEET=1;k\n", "portal.test.example:" + port},
        {"-WEBSVR=127.0.0.1:" + port + "\n-UPDSVR=http://portal.test.example/up\n-MEET=1;k\n",
         "portal.test.example:80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        CCmdParamList::instance().clear();
        handle.error.clear();
        EXPECT_EQ(runUpdate(c.link), URC_PARAM_ERR);
        EXPECT_NE(log().find("plain http refused: " + c.named), std::string::npos);
        EXPECT_NE(handle.error.find(c.named), std::string::npos) << handle.error;
        EXPECT_EQ(requests().size(), 0);
    }
}

TEST_F(UpdateDriverTest, RedirectsAreNotFollowed)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    const std::string trusted = "127.0.0.1:" + std::to_string(stub->ports().at(0));
    const std::string other = std::to_string(stub->ports().at(1));
    writeFileText(prog + "UserCfg.ini", "[CFG]\nTrustedServers=" + trusted + "\n");
    const struct {
        const char* path;
        int result;
    } cases[] = {
        // The request that carries the meeting key, and the update description.
        {"/servlet/getClientAccKey", URC_DOWNLOAD_ERR},
        {"/Update/2.0.0.0/Win32/UpdateInfo.ini.2.0.0.0", URC_DOWNLOAD_ERR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CCmdParamList::instance().clear();
        handle.error.clear();
        scriptReply("2.0.0.0", {}, trusted);
        if (std::string(c.path) == "/servlet/getClientAccKey")
            stub->reset(); // the web server itself answers with the redirect
        const std::string location = "http://evil.example:" + other + c.path;
        stub->script(QJsonDocument(QJsonObject{{"path", c.path},
                                               {"fault", "redirect"},
                                               {"location", QString::fromStdString(location)}})
                         .toJson(QJsonDocument::Compact)
                         .toStdString());
        EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), c.result);
        EXPECT_NE(log().find("redirect refused! (status:302, to:" + location), std::string::npos);
        // The host with its port.
        const size_t named = handle.error.find("evil.example:" + other);
        ASSERT_NE(named, std::string::npos) << handle.error;
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(handle.error[named + 13 + other.size()])))
            << handle.error;
        for (const QJsonValue& r : requests())
            EXPECT_NE(r.toObject().value("port").toInt(), stub->ports().at(1));
        EXPECT_FALSE(pathExists(prog + "started.txt"));
    }
}

TEST_F(UpdateDriverTest, FailedRunUploadsTheErrorLogTail)
{
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    const std::string logCfg = "-LOGCFG=1;127.0.0.1:4061:" + std::to_string(stub->ports().at(1)) + "\n";
    // 1: the server offers another version. The body is the head line and the error log's tail.
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    QDir().mkpath(QString::fromStdString(srv + "Update/3.0.0.0/Win32"));
    writeFileText(srv + "Update/3.0.0.0/Win32/UpdateInfo.ini.3.0.0.0", descriptionOf("2.0.0.0"));
    scriptReply("3.0.0.0", logCfg);
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_UNKNOW_ERR);
    QJsonArray uploads;
    for (const QJsonValue& r : requests()) {
        if (r.toObject().value("path").toString() == "/logsvr/reporterr")
            uploads.append(r);
    }
    // One run, one report: a finished upload is not posted again.
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads.at(0).toObject().value("method").toString(), "POST");
    const std::string usrId = GetIniString("CFG", "UsrID", "", 64, prog + "UserCfg.ini");
    EXPECT_FALSE(QUuid(QString::fromStdString(usrId)).isNull()) << usrId;
    const std::string body =
        inflate(QByteArray::fromBase64(uploads.at(0).toObject().value("bodyBase64").toString().toLatin1())
                    .toStdString());
    const std::string head = "--------------------\nversion:1.0.0.0;client:" + usrId;
    ASSERT_EQ(body.rfind(head, 0), 0u) << body.substr(0, 200);
    EXPECT_NE(body.find(";module:update;conferenceID:77;termID:;\n"), std::string::npos);
    EXPECT_NE(body.find("Server ver(2.0.0.0), dest ver(3.0.0.0)"), std::string::npos);
    EXPECT_FALSE(pathExists(prog + "log/errlogs"));

    // The next failure uses the same id; a meeting that is over sends nothing.
    scriptRawReply("erro:2 over");
    CCmdParamList::instance().load(logCfg);
    EXPECT_EQ(runUpdate(linkText(logCfg)), URC_SVR_MEET_STOPPED);
    EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/servlet/getClientAccKey"});
    EXPECT_EQ(GetIniString("CFG", "UsrID", "", 64, prog + "UserCfg.ini"), usrId);
}

// An update thread whose hand-over to a new updater is recorded, not carried out: the
// new updater "runs" with the given process id.
class HandOverThread : public CUpdateThread {
  public:
    explicit HandOverThread(const std::string& programDir, int pid = 4242)
        : CUpdateThread(programDir), m_pid(pid)
    {
    }
    int RunNewUpdate() override
    {
        ++handOvers;
        setNewUpdaterPid(m_pid);
        return URC_NEW_UPDATER;
    }
    int handOvers = 0;

  private:
    int m_pid;
};

TEST_F(UpdateDriverTest, ChangedUpdaterIsFetchedFirstAndTakesOver)
{
    std::map<std::string, std::string> files = newFiles();
    files["ZENTORMeeting"] = "#!/bin/sh\necho new updater\n";
    publish("2.0.0.0", files, {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    scriptReply("2.0.0.0");
    HandOverThread first(prog);
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n"), &first), URC_NEW_UPDATER);
    EXPECT_EQ(first.handOvers, 1);
    EXPECT_EQ(handle.newUpdater, 4242);
    EXPECT_EQ(handle.finished, URC_NEW_UPDATER);
    EXPECT_EQ(readFileText(prog + "UpdateVer/ZENTORMeeting"), files["ZENTORMeeting"]);
    EXPECT_FALSE(pathExists(prog + "started.txt"));

    // The copy in the update folder ("-DIR" 1) finishes the update and starts the meeting.
    // Before the first pass picked a server every server was asked for the updater; the
    // losing request can reach the stub's record after the pass ended, so the second pass
    // talks to a fresh stub on the same files.
    stub = std::make_unique<UpdateStub>(srv, 2);
    ASSERT_TRUE(stub->isRunning());
    scriptReply("2.0.0.0");
    CCmdParamList::instance().clear();
    HandOverThread second(prog);
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n-DIR=1\n"), &second), URC_NO_ERR) << log();
    EXPECT_EQ(second.handOvers, 0);
    EXPECT_EQ(readFileText(prog + "ZENTORMeeting"), files["ZENTORMeeting"]);
    EXPECT_EQ(started(), "started \n");
    // The updater was not fetched a second time.
    for (const std::string& path : requestedPaths())
        EXPECT_EQ(path.find("ZENTORMeeting"), std::string::npos) << path;
}

TEST_F(UpdateDriverTest, NewUpdaterFindsItselfInTheSlotHoweverEarlyItLooks)
{
    // The updater slot of a block of this test's own. Had the new updater found the old
    // one's id there, it would have waited for it holding the block the old one needs to
    // leave, and then ended it: the hand-over run died with SIGKILL instead of 15.
    const std::string blockName = "zt-update-driver-" + std::to_string(::getpid());
    setenv("ZENTOR_INSTANCE_BLOCK", blockName.c_str(), 1);
    struct Cleanup {
        std::string name;
        ~Cleanup()
        {
            testsupport::removeInstanceBlock(name);
            unsetenv("ZENTOR_INSTANCE_BLOCK");
        }
    } cleanup{blockName};
    CHaulerApp app;
    ASSERT_TRUE(app.ClaimUpdaterSlot());
    // The new updater takes the block the moment it runs and notes what it found.
    std::map<std::string, std::string> files = newFiles();
    files["ZENTORMeeting"] = readFileText(ZT_SLOT_PROBE);
    ASSERT_FALSE(files["ZENTORMeeting"].empty());
    publish("2.0.0.0", files, {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    scriptReply("2.0.0.0");
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_NEW_UPDATER) << log();
    ASSERT_GT(handle.newUpdater, 0);
    const std::string record = prog + "UpdateVer/slot.txt";
    ASSERT_TRUE(waitUntil([&] { return !readFileText(record).empty(); }, 10000));
    const std::string newPid = std::to_string(handle.newUpdater);
    EXPECT_EQ(readFileText(record), newPid + " " + newPid);
    // This updater leaves the slot to the new one.
    EXPECT_TRUE(app.ReleaseUpdaterSlot());
    CShareMemory block;
    ASSERT_EQ(block.open(blockName.c_str(), 1024), 0);
    {
        CShareMemLocker lock(block);
        EXPECT_EQ(block.word(0), static_cast<uint32_t>(handle.newUpdater));
    }
    EXPECT_NE(log().find("updater slot handed over to pid:" + newPid), std::string::npos);
}

TEST_F(UpdateDriverTest, HandOverToAnUpdaterWithASmallProcessIdEndsWithFifteen)
{
    // In a process-id namespace (a container, a sandbox) the new updater's id may be one
    // that reads as a result code.
    std::map<std::string, std::string> files = newFiles();
    files["ZENTORMeeting"] = "#!/bin/sh\necho new updater\n";
    publish("2.0.0.0", files, {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    const std::string logCfg = "-LOGCFG=1;127.0.0.1:4061:" + std::to_string(stub->ports().at(1)) + "\n";
    for (const int pid : {1, 8, 13}) {
        SCOPED_TRACE(pid);
        scriptReply("2.0.0.0", logCfg);
        CCmdParamList::instance().clear();
        CMainDlg window(prog);
        std::vector<QString> shown;
        window.messageBox = [&](CMainDlg::MessageKind, const QString&, const QString& text) {
            shown.push_back(text);
            return false;
        };
        int exitCode = -1000;
        window.exitProcess = [&](int code) { exitCode = code; };
        HandOverThread thread(prog, pid);
        EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n"), &thread, &window), URC_NEW_UPDATER);
        ASSERT_TRUE(waitUntil([&] { return exitCode != -1000; }));
        EXPECT_EQ(thread.handOvers, 1);
        EXPECT_EQ(exitCode, 15);
        EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
        const std::string text = log();
        EXPECT_NE(text.find("start a new update to continue! (pid:" + std::to_string(pid) + ")"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("update failed!"), std::string::npos) << text;
        for (const std::string& path : requestedPaths())
            EXPECT_NE(path, "/logsvr/reporterr");
        EXPECT_FALSE(pathExists(prog + "started.txt"));
    }
}

// Stops the meeting before its files are replaced, and records it.
constexpr const char* kStopScript = "#!/bin/sh\necho stopped >> \"$(dirname \"$0\")/../stopped.txt\"\n";

TEST_F(UpdateDriverTest, SilentRunOnlyStagesTheFilesAndAVisibleOneInstallsThem)
{
    // The installation has the release's version with two files of an older build; the
    // description stops the meeting before it replaces them.
    stub = std::make_unique<UpdateStub>(srv, 2, 1000000);
    ASSERT_TRUE(stub->isRunning());
    std::map<std::string, std::string> files = newFiles();
    files["bin/stopmeet"] = kStopScript;
    publish("2.0.0.0", files, {"--start", kStart});
    const std::string descriptionPath = srv + "Update/2.0.0.0/Win32/UpdateInfo.ini.2.0.0.0";
    std::string description = descriptionOf("2.0.0.0");
    const size_t section = description.find("[Meet_V2]\n");
    ASSERT_NE(section, std::string::npos) << description;
    description.insert(section + 10, "StopCmd=bin/stopmeet\n");
    writeFileText(descriptionPath, description);
    std::map<std::string, std::string> older = files;
    older["libParley.so"] = std::string(300000, 'p') + "meeting library 1";
    older["app.dat"] = "application data 1\n";

    const struct {
        const char* what;
        const char* link;
        std::vector<int> shows;
        bool installed;
        bool ranged; // a file was asked for in blocks, by more than one connection
        bool startsMeeting;
    } cases[] = {
        {"silent module run", "-UPTP=1\n-SLIC=1\n", {0}, false, false, false},
        {"module run", "-UPTP=1\n-SLIC=0\n", {1}, true, true, false},
        // A version run judges the installation itself: files to replace show the window,
        // and once they are in place the meeting starts.
        {"version run", "-UPTP=0\n-SLIC=1\n", {1, 0}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"UpdateModule", "UpdateVer"})
            QDir(QString::fromStdString(prog + folder)).removeRecursively();
        for (const char* name : {"stopped.txt", "started.txt", "ModuleState.ini"})
            ::unlink((prog + name).c_str());
        install("2.0.0.0", older);
        scriptReply("2.0.0.0");
        CCmdParamList::instance().clear();
        handle.shows.clear();
        ASSERT_EQ(runUpdate(linkText(std::string("-MEETTYPE=Meet\n") + c.link)), URC_NO_ERR) << log();
        EXPECT_EQ(handle.shows, c.shows);
        bool ranged = false;
        for (const QJsonValue& r : requests())
            ranged = ranged || r.toObject().value("headers").toObject().contains("range");
        EXPECT_EQ(ranged, c.ranged);
        const std::map<std::string, std::string>& inProgram = c.installed ? files : older;
        for (const char* name : {"libParley.so", "app.dat"})
            EXPECT_TRUE(readFileText(prog + name) == inProgram.at(name)) << name;
        EXPECT_EQ(readFileText(prog + "stopped.txt"), c.installed ? "stopped\n" : "");
        if (!c.installed) {
            // Staged for a later install, the program folder's description untouched.
            for (const char* name : {"libParley.so", "app.dat"})
                EXPECT_TRUE(readFileText(prog + "UpdateModule/" + name) == files.at(name)) << name;
            EXPECT_EQ(GetState(GetStateFilePath(prog, UpdateModule), "Meet"), StateDownloaded);
            EXPECT_EQ(readFileText(prog + "UpdateInfo.ini"), description);
        }
        if (c.startsMeeting) {
            EXPECT_EQ(started(), "started \n");
        }
    }
}

} // namespace updatedriver_test
