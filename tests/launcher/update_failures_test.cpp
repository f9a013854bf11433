// The update thread against the update-server stub when a file cannot be had: a size
// that is not the description's, answers cut short, a server that refuses connections,
// damaged files, oversized or unsafe descriptions. Each names the file or host and why.
#include "UpdateDriverFixture.h"
#include "support/LoopbackPort.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cctype>
#include <chrono>
#include <map>
#include <unistd.h>

namespace updatedriver_test {

// Adds no members of its own. Its tests work on the base fixture's server folder (srv),
// installation (prog), stub and handle, and the name groups them as one suite.
class UpdateFailureTest : public UpdateDriverTest {};

TEST_F(UpdateFailureTest, SizeMismatchIsAskedAgainAfterTheBackOffThenEndsTheRunWithItsOwnMessage)
{
    // Publishing has to come before app.dat is overwritten. The description then still announces
    // the 19 bytes that were published, while the server sends 23, the number quoted in the
    // expected reason.
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    // The server's file is not the one its description announces.
    writeFileText(srv + "Update/2.0.0.0/Win32/app.dat", "twenty-three bytes here");
    // The last port is the one the report is posted to, as the log server table further down
    // shows. Pointing it at the stub's second server makes the report turn up in requests().
    const std::string logCfg = "-LOGCFG=1;127.0.0.1:4061:" + std::to_string(stub->ports().at(1)) + "\n";
    scriptReply("2.0.0.0", logCfg);
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_DOWNLOAD_ERR);
    // Kept per port because both servers' requests share one list; mixed together, the gaps
    // between times would say nothing about one server's back-off.
    std::map<int, std::vector<double>> asked; // per server (port), when
    std::string report;
    for (const QJsonValue& r : requests()) {
        const QString path = r.toObject().value("path").toString();
        if (path == "/Update/2.0.0.0/Win32/app.dat")
            asked[r.toObject().value("port").toInt()].push_back(r.toObject().value("at").toDouble());
        // The stub hands the body over in base64, and the report inside is compressed, so it is
        // decoded and then inflated. Were there several reports, the last would be kept.
        if (path == "/logsvr/reporterr")
            report = inflate(
                QByteArray::fromBase64(r.toObject().value("bodyBase64").toString().toLatin1()).toStdString());
    }
    // Each server three times, its answer refused each time, with the connection's
    // back-off between: at once, then after 2 seconds.
    ASSERT_FALSE(asked.empty());
    for (const auto& [port, times] : asked) {
        SCOPED_TRACE(port);
        // Fatal on purpose: the next line indexes times[2], which exists only with three entries.
        ASSERT_EQ(times.size(), 3u);
        // Only the second gap is measured, since the first retry comes at once. 1.9 leaves a tenth
        // of a second of tolerance on the 2 second wait.
        EXPECT_GE(times[2] - times[1], 1.9);
    }
    EXPECT_NE(handle.error.find("app.dat"), std::string::npos) << handle.error;
    EXPECT_NE(handle.error.find("another size"), std::string::npos) << handle.error;
    // Stops right before the port, because either server may have given the last refused answer.
    // The same text is looked for in the log and in the report.
    const std::string reason = "reason: size mismatch (app.dat; 23 bytes from server 127.0.0.1:";
    EXPECT_NE(log().find("update failed! (code:6(URC_DOWNLOAD_ERR), " + reason), std::string::npos) << log();
    EXPECT_NE(log().find("time(s) for file app.dat: size mismatch (app.dat; 23 bytes"), std::string::npos)
        << log();
    // The operator's report carries the same account.
    EXPECT_NE(report.find(reason), std::string::npos) << report;
    EXPECT_FALSE(pathExists(prog + "started.txt"));
    // The installed description must not carry the new version after a failed run, or the
    // installation would claim files it never received.
    EXPECT_EQ(readFileText(prog + "UpdateInfo.ini").find("Ver=2.0.0.0"), std::string::npos);
}

TEST_F(UpdateFailureTest, AServerThatCutsAPackageShortEndsTheRunInSecondsNamingTheFile)
{
    // With --zf7z the server holds libParley.so.z7, which is the path requested, while the
    // messages and log lines are expected to use the installed name, libParley.so.
    publish("2.0.0.0", newFiles(), {"--start", kStart, "--zf7z", "libParley.so"});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    scriptReply("2.0.0.0");
    // Both servers announce the whole package, send half of it and close, every time.
    stub->script("{\"path\":\"/Update/2.0.0.0/Win32/libParley.so.z7\",\"fault\":\"drop\"}");
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_DOWNLOAD_ERR);
    std::vector<double> asked;
    for (const QJsonValue& r : requests()) {
        if (r.toObject().value("path").toString() == "/Update/2.0.0.0/Win32/libParley.so.z7")
            asked.push_back(r.toObject().value("at").toDouble());
    }
    // A few tries with the back-off between, well inside a minute, then nothing: the run
    // has ended and the window only shows why.
    ASSERT_FALSE(asked.empty());
    // Loose upper limits over both servers together, not an exact count: they catch a run that
    // keeps retrying without depending on the precise retry schedule.
    EXPECT_LT(asked.size(), 20u);
    EXPECT_LT(asked.back() - asked.front(), 60.0);
    EXPECT_NE(handle.error.find("libParley.so"), std::string::npos) << handle.error;
    EXPECT_NE(handle.error.find("closing the connection"), std::string::npos) << handle.error;
    EXPECT_NE(log().find("reason: answer cut short (libParley.so; "), std::string::npos) << log();
    // Each try's line names the file.
    EXPECT_NE(log().find("time(s) for file libParley.so: answer cut short (libParley.so; connection closed"),
              std::string::npos)
        << log();
    EXPECT_FALSE(pathExists(prog + "started.txt"));
}

TEST_F(UpdateFailureTest, AnUpdateServerThatRefusesConnectionsIsNamedWithItsPort)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    // Nothing listens on a port that is free, so connecting to it is refused at once instead of
    // timing out.
    const std::string port = std::to_string(loopback::freePort());
    const struct {
        std::string servers;
        std::string named;
        bool warned; // no port given: 80 is taken, with a warning
    } cases[] = {
        {"127.0.0.1", "127.0.0.1:80", true},
        {"127.0.0.1:" + port, "127.0.0.1:" + port, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.servers);
        // Only the row without a port depends on the machine: if something answers on port 80, the
        // connection would not be refused and the row proves nothing.
        if (c.named == "127.0.0.1:80" && loopback::answers(80))
            continue; // this machine serves port 80
        scriptReply("2.0.0.0", {}, c.servers);
        // The parameter list is a single instance that outlives a run, and the error text stays in
        // the handle. Both are cleared so that the second row cannot pass on what the first one
        // left.
        CCmdParamList::instance().clear();
        handle.error.clear();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_DOWNLOAD_ERR);
        // A few tries with the back-off between, not a minute of waiting.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        EXPECT_NE(handle.error.find(c.named), std::string::npos) << handle.error;
        EXPECT_NE(handle.error.find("connection refused"), std::string::npos) << handle.error;
        // Compares presence with c.warned, so the row with a port also checks that no warning
        // appears. The first row's warning cannot match there, because the searched text includes
        // the full server string with its port.
        EXPECT_EQ(log().find("update server without a port: " + c.servers + " (port 80 is used)") !=
                      std::string::npos,
                  c.warned)
            << log();
    }
}

TEST_F(UpdateFailureTest, DamagedFilesAreNamedWithTheirReason)
{
    const struct {
        const char* remote; // the server's file, damaged in place with its size kept
        const char* name;
        const char* reason;
        const char* shown;
    } cases[] = {
        {"app.dat", "app.dat", "check value mismatch (app.dat; check value ",
         "does not match its check value"},
        {"libParley.so.z7", "libParley.so", "damaged package (libParley.so; unpack result ",
         "cannot be unpacked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        publish("2.0.0.0", newFiles(), {"--start", kStart, "--zf7z", "libParley.so"});
        install("1.0.0.0", {{"bin/startmeet", kStartScript}});
        const std::string remote = srv + "Update/2.0.0.0/Win32/" + c.remote;
        std::string bytes = readFileText(remote);
        ASSERT_GT(bytes.size(), 8u);
        // XOR with a non-zero value is certain to change each of the four bytes (0x00 becomes
        // 0x5A, 0x5A becomes 0x00). The length stays the same, so the size check passes and the
        // later check has to find the damage.
        for (size_t i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        writeFileText(remote, bytes);
        // Nothing staged by the case before counts as downloaded.
        QDir(QString::fromStdString(prog + "UpdateVer")).removeRecursively();
        scriptReply("2.0.0.0");
        CCmdParamList::instance().clear();
        handle.error.clear();
        EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_DOWNLOAD_ERR);
        EXPECT_NE(log().find(std::string("reason: ") + c.reason), std::string::npos) << log();
        EXPECT_NE(handle.error.find(c.name), std::string::npos) << handle.error;
        EXPECT_NE(handle.error.find(c.shown), std::string::npos) << handle.error;
        EXPECT_FALSE(pathExists(prog + "started.txt"));
    }
}

// Publishes and installs as usual, then swaps the description's job for app.dat for the given one
// and scripts the reply. If the expected job is not found, the helper stops with a fatal failure
// before writing anything back.
void UpdateDriverTest::publishWithAppDatJob(const std::string& job)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    const std::string path = srv + "Update/2.0.0.0/Win32/UpdateInfo.ini.2.0.0.0";
    std::string description = readFileText(path);
    const std::string plain = "=dlfl;app.dat;19;0;;app.dat;19;";
    const size_t at = description.find(plain);
    ASSERT_NE(at, std::string::npos) << description;
    // A download job replaces only the matched text and keeps the rest of the line. Another kind,
    // such as "=rmfl;/tmp/app.dat;err", replaces everything up to the line's end, since the
    // download job's remaining fields do not belong to it. Without a newline, replace() stops at
    // the end of the string.
    const size_t end = job.rfind("=dlfl", 0) == 0 ? at + plain.size() : description.find('\n', at);
    description.replace(at, end - at, job);
    writeFileText(path, description);
    scriptReply("2.0.0.0");
}

TEST_F(UpdateFailureTest, ADescriptionAnnouncingMoreThanOneGibibyteIsRefusedBeforeAnyDownload)
{
    // 2147483648 bytes are 2 GiB, twice the limit, and one more than a signed 32-bit integer
    // holds. The log check below expects the number unchanged, so it must not wrap on the way.
    publishWithAppDatJob("=dlfl;app.dat;2147483648;0;;app.dat;2147483648;");
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_LOCAL_UPDATE_ERR);
    for (const std::string& asked : requestedPaths())
        EXPECT_EQ(asked.find("/Win32/app.dat"), std::string::npos) << asked;
    EXPECT_NE(handle.error.find("app.dat"), std::string::npos) << handle.error;
    EXPECT_NE(handle.error.find("1 GiB"), std::string::npos) << handle.error;
    EXPECT_NE(log().find("announced size refused! (file:app.dat, size:2147483648"), std::string::npos);
}

TEST_F(UpdateFailureTest, ADescriptionNamingAFileOutsideTheProgramFolderIsRefusedAndNamed)
{
    // Covers the download job's first name, its second name, and an absolute path in a job of
    // another kind. Each name must be reported exactly as the description wrote it.
    const struct {
        const char* job;   // replaces the description's job for app.dat
        const char* named; // what the log and the window name
    } cases[] = {
        {"=dlfl;../app.dat;19;0;;app.dat;19;", "../app.dat"},
        {"=dlfl;app.dat;19;0;;../../etc/app.dat;19;", "../../etc/app.dat"},
        {"=rmfl;/tmp/app.dat;err", "/tmp/app.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        publishWithAppDatJob(c.job);
        CCmdParamList::instance().clear();
        handle.error.clear();
        EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_LOCAL_UPDATE_ERR);
        EXPECT_NE(handle.error.find(std::string(c.named) + " outside the program folder"), std::string::npos)
            << handle.error;
        EXPECT_NE(log().find(std::string("reason: unsafe file name (") + c.named + ";"), std::string::npos)
            << log();
        EXPECT_FALSE(pathExists(prog + "started.txt"));
    }
}

TEST(EndpointText, WebAndLogServerTables)
{
    const struct {
        std::string webSvr;
        bool hasWebSvr;
        std::string meetUrl;
        std::string endpoint;
    } web[] = {
        {"host:81/base", true, "ignored/x", "host:81/base"},
        {"", false, "portal.example:8080/meeting/7", "portal.example:8080"},
        {"", false, "/meeting/7", "/meeting/7"},
        {"", false, "https://portal.example/meeting/7", "https://portal.example"},
        {"", false, "http://portal.example:81", "http://portal.example:81"},
        {"", false, "", ""},
    };
    for (const auto& c : web)
        EXPECT_EQ(webServerEndpoint(c.webSvr, c.hasWebSvr, c.meetUrl), c.endpoint) << c.meetUrl;

    // The second field between semicolons is host, port, HTTP port. "1;logs.example:4061:8080"
    // gives 8080; with a single port, as in "1;logs.example:8080", that one is not the HTTP port
    // and 80 is used. Error 1 means the field is absent, 2 that its host is empty.
    const struct {
        std::string cfg;
        bool ok;
        std::string endpoint;
        int error;
    } logs[] = {
        {"1;logs.example:4061:8080", true, "logs.example:8080/logsvr/reporterr", 0},
        {"1;logs.example:8080", true, "logs.example:80/logsvr/reporterr", 0},
        {"1;logs.example::", true, "logs.example:80/logsvr/reporterr", 0},
        {"1;https://logs.example:4061:8443;x", true, "https://logs.example:8443/logsvr/reporterr", 0},
        {"1", false, "", 1},
        {"", false, "", 1},
        {"1;:4061:80", false, "", 2},
    };
    for (const auto& c : logs) {
        // Fresh for each row, so a refused configuration must leave the endpoint empty and cannot
        // show the previous row's.
        std::string endpoint;
        int error = 0;
        EXPECT_EQ(logServerEndpoint(c.cfg, endpoint, &error), c.ok) << c.cfg;
        EXPECT_EQ(endpoint, c.endpoint) << c.cfg;
        EXPECT_EQ(error, c.error) << c.cfg;
    }
}

TEST(UrcNames, NamesAndFailures)
{
    EXPECT_STREQ(GetUrcName(0), "URC_NO_ERR");
    EXPECT_STREQ(GetUrcName(13), "URC_SVR_MEET_STOPPED");
    EXPECT_STREQ(GetUrcName(14), "BUTT");
    EXPECT_STREQ(GetUrcName(15), "NewPID");
    // 14 counts as a failure although its name is only "BUTT", and so does the negative code.
    for (int code : {-1, 1, 2, 6, 12, 14})
        EXPECT_TRUE(IsUpdateFailure(code)) << code;
    // 13, a stopped meeting, and 15, a hand-over to a new updater, end a run without being
    // failures; a large value such as 4242 is not one either.
    for (int code : {0, 13, 15, 4242})
        EXPECT_FALSE(IsUpdateFailure(code)) << code;
}

} // namespace updatedriver_test
