// The update run in its progress window against an update server that breaks its own
// answers, one way per row: each row stays within the budget of requests and ends with
// the window naming the file and what was wrong, in seconds. An unreachable proxy is
// named as the proxy.
#include "UpdateDriverFixture.h"
#include "launcher/ui/MainDlg.h"
#include "launcher/ui/StallWatch.h"
#include "support/LoopbackPort.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <map>
#include <unistd.h>

namespace badanswers_test {

using updatedriver_test::newFiles;

// The most requests one server may get for a file in any minute: three refused answers
// and a few that another server's answer made unneeded (aborted, not refused). A server
// asked without a budget gets thousands.
constexpr int kRequestsPerMinute = 10;

// The most requests in any 60 seconds among these times (seconds).
int mostInAMinute(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    int most = 0;
    size_t first = 0;
    for (size_t last = 0; last < times.size(); ++last) {
        while (times[last] - times[first] >= 60.0)
            ++first;
        most = std::max(most, static_cast<int>(last - first + 1));
    }
    return most;
}

class BadAnswersTest : public updatedriver_test::UpdateDriverTest {
  protected:
    struct Shown {
        CMainDlg::MessageKind kind;
        std::string text;
    };

    // The run in its window with the link's parameters, until the window ends it (or the
    // limit passes: -1000); what the window showed is in shown.
    int runInWindow(int stallPeriodMs, int limitMs)
    {
        CCmdParamList::instance().clear();
        CCmdParamList::instance().load(linkText("-MEETTYPE=Meet\n"));
        shown.clear();
        int code = -1000;
        {
            CMainDlg window(prog);
            window.messageBox = [this](CMainDlg::MessageKind kind, const QString&, const QString& text) {
                shown.push_back({kind, text.toStdString()});
                return false;
            };
            window.exitProcess = [&code](int exitCode) { code = exitCode; };
            window.freeBytes = [](const std::string&) { return int64_t(-1); };
            window.setStallPeriodMs(stallPeriodMs);
            window.OnInitDialog();
            waitUntil([&] { return code != -1000; }, limitMs);
        }
        // The window ends the log writer with the run, as the process would.
        StartTrace(launcherTraceConfig(prog + "log"));
        return code;
    }

    // When each server (by port) was asked for path.
    std::map<int, std::vector<double>> askedFor(const std::string& path) const
    {
        std::map<int, std::vector<double>> asked;
        for (const QJsonValue& r : requests()) {
            if (r.toObject().value("path").toString().toStdString() == path)
                asked[r.toObject().value("port").toInt()].push_back(r.toObject().value("at").toDouble());
        }
        return asked;
    }

    std::vector<Shown> shown;
};

TEST_F(BadAnswersTest, EachBrokenAnswerStaysInTheBudgetAndTheWindowNamesIt)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart, "--zf7z", "libParley.so"});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    const std::string base = "/Update/2.0.0.0/Win32/";
    const std::string description = base + "UpdateInfo.ini.2.0.0.0";
    const std::string package = base + "libParley.so.z7";
    const std::string plain = base + "app.dat";
    const struct {
        const char* what;
        std::string path;
        const char* fault;
        const char* named; // the file the window names
        const char* said;  // what the window says was wrong
        int stallPeriodMs;
    } rows[] = {
        {"206 past its range (the description)", description, "over-range", "UpdateInfo.ini",
         "its body ran past its Content-Range bytes 0-", CMainDlg::kStallPeriodMs},
        {"206 past its range (the package only)", package, "over-range", "libParley.so",
         "its body ran past its Content-Range bytes 0-", CMainDlg::kStallPeriodMs},
        {"200 to a range request", package, "range-200", "libParley.so", "status 200 to a range request",
         CMainDlg::kStallPeriodMs},
        {"a range past the file's size", plain, "past-size", "app.dat", "a range past the file's size",
         CMainDlg::kStallPeriodMs},
        {"a chunked body that never ends", description, "endless", "UpdateInfo.ini",
         "data past the 16777216 bytes the file may have", CMainDlg::kStallPeriodMs},
        {"a close in the middle of the head", plain, "half-head", "app.dat", "not a valid HTTP answer",
         CMainDlg::kStallPeriodMs},
        // The bar stands still while a byte a second arrives: the no-progress check ends
        // it, its period shortened here (2 minutes in a run).
        {"a drip of one byte a second", description, "drip", "UpdateInfo.ini",
         "made no progress for a long time", 5000},
    };
    const std::string firstLine = "MEETTYPE:Meet";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Nothing staged by the row before counts as downloaded.
        QDir(QString::fromStdString(prog + "UpdateVer")).removeRecursively();
        scriptReply("2.0.0.0");
        stub->script(
            QJsonDocument(QJsonObject{{"path", QString::fromStdString(row.path)}, {"fault", row.fault}})
                .toJson(QJsonDocument::Compact)
                .toStdString());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(runInWindow(row.stallPeriodMs, 90000), URC_DOWNLOAD_ERR);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, CMainDlg::MessageError);
        EXPECT_NE(shown[0].text.find(row.named), std::string::npos) << shown[0].text;
        EXPECT_NE(shown[0].text.find(row.said), std::string::npos) << shown[0].text;
        const auto asked = askedFor(row.path);
        EXPECT_FALSE(asked.empty());
        for (const auto& [port, times] : asked) {
            SCOPED_TRACE(port);
            EXPECT_LE(mostInAMinute(times), kRequestsPerMinute) << times.size() << " requests";
        }
        EXPECT_FALSE(pathExists(prog + "started.txt"));
    }
    // The rows' failures did not push the first run's lines out of the log.
    const std::string text = log();
    EXPECT_LT(text.find(firstLine), 4096u) << "the log starts with the first row's run";
    EXPECT_FALSE(pathExists(prog + "log/ZTMeeting.log.bak"));
    EXPECT_LT(text.size(), 2u * 1024 * 1024);
}

// A failure that repeats in one transfer is logged once, then once more with its count.
TEST_F(BadAnswersTest, ARepeatedFailureIsLoggedOnceWithItsCount)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    scriptReply("2.0.0.0", {}, stub->endpoints(1));
    stub->script("{\"path\":\"/Update/2.0.0.0/Win32/UpdateInfo.ini.2.0.0.0\",\"fault\":\"past-size\"}");
    EXPECT_EQ(runUpdate(linkText("-MEETTYPE=Meet\n")), URC_DOWNLOAD_ERR);
    const std::string text = log();
    const std::string line = "Conn[0] answer refused: a range past the file's size (Content-Range bytes 0-";
    size_t lines = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++lines;
    // Three answers refused: the line, and the line with its count when the transfer ended.
    EXPECT_EQ(lines, 2u) << text;
    EXPECT_NE(text.find("(repeated 3 times in all)"), std::string::npos) << text;
    EXPECT_NE(text.find("answer refused 3 time(s) for file UpdateInfo.ini"), std::string::npos);
}

// The proxy of the settings cannot be reached: the run names the proxy, its host, port
// and error, not the server it could not ask.
TEST_F(BadAnswersTest, AnUnreachableProxyIsNamedWithItsHostPortAndError)
{
    publish("2.0.0.0", newFiles(), {"--start", kStart});
    install("1.0.0.0", {{"bin/startmeet", kStartScript}});
    const std::string proxy = "127.0.0.1:" + std::to_string(loopback::freePort());
    writeFileText(prog + "UserCfg.ini",
                  "[CFG]\nTrustedServers=127.0.0.1\ncfgProxy=2;127.0.0.1;" + proxy.substr(10) + ";;;\n");
    scriptReply("2.0.0.0");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(runInWindow(CMainDlg::kStallPeriodMs, 60000), URC_DOWNLOAD_ERR);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("The proxy " + proxy + " could not be reached (connection refused)"),
              std::string::npos)
        << shown[0].text;
    EXPECT_NE(shown[0].text.find("Advanced Settings"), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[0].text.find(std::to_string(stub->ports().at(0))), std::string::npos)
        << "the server was not the one that failed: " << shown[0].text;
    EXPECT_TRUE(requests().isEmpty()) << "nothing reached the server";
    const std::string text = log();
    EXPECT_NE(text.find("reason: proxy unreachable (" + proxy + "; connection refused; "), std::string::npos)
        << text;
}

// The no-progress check: the period runs from the bar's last move, in transfer time.
TEST(StallWatch, EndsThePeriodAfterTheLastMove)
{
    struct Look {
        int64_t atMs;
        int percent;
        bool counting;
        bool stalled;
    };
    const struct {
        const char* what;
        std::vector<Look> looks;
    } cases[] = {
        {"standing at 0 from the start",
         {{60000, 0, true, false}, {119999, 0, true, false}, {120000, 0, true, true}}},
        // Checked against the period before, a move at 100 s and none after would end only
        // at 240 s.
        {"a move, then nothing",
         {{100000, 7, true, false}, {219999, 7, true, false}, {220000, 7, true, true}}},
        {"moving now and then",
         {{110000, 1, true, false}, {220000, 2, true, false}, {330000, 3, true, false}}},
        {"time not transferring does not count",
         {{100000, 0, false, false},
          {200000, 0, true, false},
          {219999, 0, true, false},
          {220000, 0, true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStallWatch watch(120000);
        watch.start(0);
        for (const Look& look : c.looks)
            EXPECT_EQ(watch.tick(look.atMs, look.percent, look.counting), look.stalled) << look.atMs;
    }
}

} // namespace badanswers_test
