#include "UpdateStub.h"
#include "launcher/http/HttpUpDownConnection.h"
#include "launcher/http/MutilThreadMgr.h"
#include "launcher/http/TransferFile.h"
#include "launcher/update/UpdateItems.h"
#include "platform/ProxyConfigText.h"
#include "support/AuthProxy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace transfer_test {

std::string randomBytes(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = static_cast<char>(rng());
    return data;
}

class ProgressCounter : public CMutiThreadUpDownHandler {
  public:
    void OnTransferProgress(const SProgressInfo* progress) override
    {
        ++reports;
        last = progress->finishedSize;
    }
    std::atomic<int> reports{0};
    std::atomic<int> last{0};
};

uint32_t g_now = 100000;
uint32_t fakeTick()
{
    return g_now;
}

QJsonArray parseRequests(const std::string& text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
}

class TransferTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString() + "/";
        ::mkdir((root + "srv").c_str(), 0755);
        ::mkdir((root + "srv/v2").c_str(), 0755);
        data = randomBytes(300000, 11);
        std::ofstream(root + "srv/v2/app.bin", std::ios::binary) << data;
    }

    // Runs one transfer to its end; the manager's exit code.
    int run(CMutilThreadMgr& mgr, CTransferFile& file, ProgressCounter* progress = nullptr)
    {
        if (!mgr.Start(&file, progress))
            return -1;
        EXPECT_TRUE(mgr.WaitThread(120000));
        return mgr.GetExitCode();
    }

    QTemporaryDir dir;
    std::string root;
    std::string data;
};

TEST(Endpoints, ParseTable)
{
    struct Case {
        std::string text;
        std::string host;
        int port;
        std::string base;
        bool secure;
    } cases[] = {
        {"update.example", "update.example", 80, "", false},
        {"update.example:8080/update", "update.example", 8080, "/update", false},
        {"/path", "/path", 80, "", false},
        {"", "", 80, "", false},
        {"https://update.example", "update.example", 443, "", true},
        {"https://update.example:8443/v/base", "update.example", 8443, "/v/base", true},
        {"http://update.example/base", "update.example", 80, "/base", false},
        {"host:65536", "host", 0, "", false},
    };
    for (const Case& c : cases) {
        SServerEndpoint endpoint;
        ASSERT_TRUE(endpoint.Parse(c.text));
        EXPECT_EQ(endpoint.host, c.host) << c.text;
        EXPECT_EQ(endpoint.port, c.port) << c.text;
        EXPECT_EQ(endpoint.basePath, c.base) << c.text;
        EXPECT_EQ(endpoint.secure, c.secure) << c.text;
    }
}

TEST(TransferBlocks, HandOutOrderAndLimits)
{
    SFileTransItem item("f", false);
    item.transferSize = 50000;
    CTransferFile file(1, &item, "", "/v/");
    ZT_WinHttpSession session;
    CHttpUpDownConnection a(&session), b(&session), c(&session), d(&session);
    struct Expect {
        CHttpUpDownConnection* conn;
        int start;
        int end;
    } expected[] = {{&b, 29520, 50000}, {&c, 9040, 29520}, {&d, 0, 9040}};
    for (const Expect& e : expected) {
        SBlockRange range;
        ASSERT_TRUE(file.GetNextBlock(e.conn, range));
        EXPECT_EQ(range.start, e.start);
        EXPECT_EQ(range.end, e.end);
    }
    // Nobody-fetched areas are gone: blocks are shared, by at most three connections.
    SBlockRange range;
    ASSERT_TRUE(file.GetNextBlock(&a, range));
    EXPECT_EQ(range.start, 0); // first block in key order
    ASSERT_TRUE(file.GetNextBlock(&b, range));
    ASSERT_TRUE(file.GetNextBlock(&c, range));
    EXPECT_EQ(range.start, 9040); // block 0 already has three fetchers
    // The main stream trims the first block from its front; a fully covered block goes.
    ASSERT_TRUE(file.WriteBlkData(&a, 0, std::string(9040, 'x')));
    EXPECT_EQ(file.waitingBlocks.count(0), 0u);
    EXPECT_EQ(file.FinishedSize(), 9040);
    ASSERT_TRUE(file.WriteBlkData(&a, 9040, std::string(40, 'x')));
    EXPECT_EQ(file.waitingBlocks.at(9040).start, 9080);
    // Past the size, negative positions: refused.
    EXPECT_FALSE(file.WriteBlkData(&a, 49999, "xy"));
    EXPECT_FALSE(file.WriteBlkData(&a, -1, "x"));
    file.ReturnBlock(&b, 29520);
    file.ReturnBlock(&b, -1);

    struct Split {
        int size;
        int firstStart;
    } splits[] = {{20480, 0}, {20481, 1}, {1, 0}};
    for (const Split& s : splits) {
        SFileTransItem it("g", false);
        it.transferSize = s.size;
        CTransferFile f(2, &it, "", "");
        SBlockRange r;
        ASSERT_TRUE(f.GetNextBlock(&a, r));
        EXPECT_EQ(r.start, s.firstStart) << s.size;
        EXPECT_EQ(r.end, s.size) << s.size;
    }
    SFileTransItem upload("u", true);
    CTransferFile up(3, &upload, "", "");
    EXPECT_FALSE(up.GetNextBlock(&a, range));

    // Nothing is allocated for an announced size: what is held grows with the data, and
    // bytes behind a gap wait apart until it fills.
    SFileTransItem large("large", false);
    large.transferSize = 600 * 1024 * 1024;
    CTransferFile lazy(5, &large, "", "");
    EXPECT_EQ(lazy.content.capacity() < 1024, true);
    ASSERT_TRUE(lazy.WriteBlkData(&a, 100, "xyz"));
    EXPECT_TRUE(lazy.content.empty());
    EXPECT_LT(lazy.heldBytes(), 1024u);
    // A reader's buffer much larger than what it read is not kept as it is.
    std::string roomy = "rs";
    roomy.reserve(64 * 1024);
    ASSERT_TRUE(lazy.WriteBlkData(&a, 200, std::move(roomy)));
    EXPECT_LT(lazy.heldBytes(), 1024u);
    ASSERT_TRUE(lazy.WriteBlkData(&a, 0, std::string(100, 'w')));
    EXPECT_EQ(lazy.content, std::string(100, 'w') + "xyz");
    EXPECT_EQ(lazy.pieces.size(), 1u);
    EXPECT_EQ(lazy.pieces.begin()->second, "rs");

    // Without sizes a download may not grow beyond 16 MiB; a described size bounds it.
    SFileTransItem unsized("n", false);
    CTransferFile open(4, &unsized, "", "");
    EXPECT_EQ(open.limitBytes(), 16LL * 1024 * 1024);
    unsized.transferSize = 100;
    EXPECT_EQ(open.limitBytes(), 100);
}

// The helpers fetch from the end of the file: the first block of a file announced at
// 1 GiB lies at its end, and its first bytes once made the buffer the whole 1 GiB.
TEST(TransferBlocks, BlocksFromTheEndHoldOnlyWhatArrived)
{
    SFileTransItem huge("huge", false);
    huge.transferSize = 1024 * 1024 * 1024;
    CTransferFile file(1, &huge, "", "");
    ZT_WinHttpSession session;
    CHttpUpDownConnection helper(&session);
    SBlockRange range;
    ASSERT_TRUE(file.GetNextBlock(&helper, range));
    EXPECT_EQ(range.end, huge.transferSize);
    ASSERT_TRUE(file.WriteBlkData(&helper, range.start, std::string(100, 'x')));
    EXPECT_LT(file.heldBytes(), 64u * 1024);
}

// Blocks from the end, overlapping answers and the main stream from the start, in any
// order, make up the file byte for byte; the first bytes kept for a place count.
TEST(TransferBlocks, BlocksInAnyOrderMakeUpTheFile)
{
    std::string data(70000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i * 7 % 26);
    const auto part = [&](int start, int end) { return data.substr(size_t(start), size_t(end - start)); };
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> writes;
    } cases[] = {
        {"the main stream alone", {{0, 30000}, {30000, 70000}}},
        {"the end first, backwards", {{49520, 70000}, {29040, 49520}, {8560, 29040}, {0, 8560}}},
        {"helpers in pieces, then the head",
         {{60000, 70000},
          {55000, 60000},
          {49520, 55000},
          {20000, 21000},
          {0, 20000},
          {21000, 49520},
          {20000, 21000}}},
        {"overlaps and repeats",
         {{40000, 50000}, {45000, 60000}, {30000, 70000}, {40000, 41000}, {10, 20}, {0, 35000}}},
    };
    ZT_WinHttpSession session;
    CHttpUpDownConnection conn(&session);
    for (const auto& c : cases) {
        SFileTransItem item("f", false);
        item.transferSize = static_cast<int>(data.size());
        CTransferFile file(1, &item, "", "");
        for (const auto& [start, end] : c.writes) {
            ASSERT_TRUE(file.WriteBlkData(&conn, start, part(start, end))) << c.what;
            EXPECT_LE(
                file.content.size() +
                    [&] {
                        size_t n = 0;
                        for (const auto& [at, piece] : file.pieces)
                            n += piece.size();
                        return n;
                    }(),
                data.size())
                << c.what;
        }
        EXPECT_TRUE(file.IsFinished()) << c.what;
        EXPECT_TRUE(file.pieces.empty()) << c.what;
        EXPECT_TRUE(file.content == data) << c.what;
    }
}

// Records the end of each task. Like the manager, which clears a task later on its own
// thread, it leaves the clearing to its owner: until then the connection stays busy, however
// soon its request fails.
class EndRecorder : public CHttpUpDownHandler {
  public:
    bool ConnRecvHttpHead(CHttpUpDownConnection*, int, const SHttpHeadInfo&) override { return true; }
    bool ConnRecvData(CHttpUpDownConnection*, int, std::string&&) override { return true; }
    bool ConnValue(CHttpUpDownConnection*, int) override { return true; }
    bool ConnTaskEnd(CHttpUpDownConnection*, int reason) override
    {
        lastReason = reason;
        ++ended;
        return true;
    }
    std::atomic<int> ended{0};
    std::atomic<int> lastReason{0};
};

// Puts the steady clock back however the test ends: a fake clock left behind would stop
// every later transfer's back-off and stall detection.
struct TickSourceGuard {
    explicit TickSourceGuard(uint32_t (*tick)()) { CHttpUpDownConnection::setTickSource(tick); }
    ~TickSourceGuard() { CHttpUpDownConnection::setTickSource(nullptr); }
};

TEST(TransferConnection, BackOffAfterFailures)
{
    ZT_WinHttpSession session;
    ASSERT_EQ(session.open(QStringLiteral("test"), true), 0u);
    EndRecorder recorder;
    CHttpUpDownConnection conn(&session);
    SServerEndpoint endpoint;
    endpoint.Parse("127.0.0.1:1"); // nothing listens there
    conn.Init(0, endpoint, &recorder);
    SFileTransItem item("x", false);
    item.remoteName = "x";
    CTransferFile file(1, &item, "", "/");
    TickSourceGuard fakeClock(fakeTick);
    struct Case {
        uint32_t after;
        bool idle;
    };
    // After n failures (index n - 1): the waits of 0, 2,000, 4,000 and 10,000 ms.
    const std::vector<std::vector<Case>> table = {
        {{1, true}},
        {{2000, false}, {2001, true}},
        {{4000, false}, {4001, true}},
        {{10000, false}, {10001, true}},
        {{9999, false}, {10001, true}},
    };
    for (size_t n = 0; n < table.size(); ++n) {
        g_now = 100000;
        SHttpTask task;
        task.file = &file;
        ASSERT_TRUE(conn.StartTask(task));
        EXPECT_FALSE(conn.StartTask(task)); // busy
        ASSERT_TRUE(waitUntil([&] { return recorder.ended == static_cast<int>(n + 1); }));
        conn.ClearTask();
        EXPECT_EQ(recorder.lastReason, static_cast<int>(ERROR_WINHTTP_CANNOT_CONNECT));
        EXPECT_EQ(conn.errorCount(), static_cast<int>(n + 1));
        for (const Case& c : table[n]) {
            g_now = 100000 + c.after;
            EXPECT_EQ(conn.IsIdle(), c.idle) << (n + 1) << " failures, " << c.after << " ms";
        }
    }
    conn.Abort(); // idle: only logged
    EXPECT_FALSE(conn.IsBusy());
    SServerEndpoint empty;
    empty.Parse("");
    CHttpUpDownConnection noAddress(&session);
    noAddress.Init(0, empty, nullptr);
    EXPECT_FALSE(noAddress.IsIdle());
}

TEST_F(TransferTest, DownloadsOverOneAndFourEndpoints)
{
    // Each connection is held to 64 KiB/s, so no single connection can fetch the whole file
    // before the others have asked for their blocks, however the machine schedules them.
    UpdateStub stub(root + "srv", 4, 64 * 1024);
    ASSERT_TRUE(stub.isRunning());
    for (size_t endpoints : {size_t(1), size_t(4)}) {
        stub.reset();
        CMutilThreadMgr mgr;
        mgr.SetLimits(5, true);
        mgr.SetStallTime(30000);
        ASSERT_TRUE(mgr.SetSverInfo(stub.endpoints(endpoints, "/v2")));
        ASSERT_EQ(mgr.connectionCount(), endpoints);
        SFileTransItem item("app.bin", false);
        item.remoteName = "app.bin";
        item.size = static_cast<int>(data.size());
        CTransferFile file(7, &item, "", "/");
        ProgressCounter progress;
        EXPECT_EQ(run(mgr, file, &progress), 0) << endpoints;
        EXPECT_EQ(item.transferSize, static_cast<int>(data.size()));
        ASSERT_EQ(file.content.size(), data.size());
        EXPECT_TRUE(file.content == data) << endpoints;
        EXPECT_GT(progress.reports, 0);
        EXPECT_EQ(progress.last, static_cast<int>(data.size()));
        const QJsonArray requests = parseRequests(stub.requests());
        std::set<int> ports;
        for (const QJsonValue& request : requests) {
            EXPECT_EQ(request.toObject().value("path").toString(), "/v2/app.bin");
            ports.insert(request.toObject().value("port").toInt());
        }
        EXPECT_EQ(ports.size(), endpoints);
    }
}

TEST_F(TransferTest, FaultsOfOneServerAreRecoveredByTheOthers)
{
    UpdateStub stub(root + "srv", 2);
    ASSERT_TRUE(stub.isRunning());
    const char* faults[] = {"drop", "wrong-range", "no-space", "ignore-range", "extra", "404", "redirect"};
    for (const char* fault : faults) {
        stub.reset();
        // The first two answers for the file carry the fault, whichever server gives them.
        stub.script(std::string("{\"path\":\"/v2/app.bin\",\"fault\":\"") + fault +
                    "\",\"location\":\"/v2/missing.bin\",\"times\":2}");
        CMutilThreadMgr mgr;
        mgr.SetStallTime(30000);
        ASSERT_TRUE(mgr.SetSverInfo(stub.endpoints(2, "/v2")));
        SFileTransItem item("app.bin", false);
        item.remoteName = "app.bin";
        item.transferSize = static_cast<int>(data.size());
        CTransferFile file(8, &item, "", "/");
        EXPECT_EQ(run(mgr, file), 0) << fault;
        EXPECT_TRUE(file.content == data) << fault;
    }
}

TEST_F(TransferTest, AServerThatCutsEveryAnswerShortIsAskedForTheRestAFewTimes)
{
    // Each answer announces the whole range, sends half of it and closes.
    UpdateStub stub(root + "srv", 2);
    ASSERT_TRUE(stub.isRunning());
    for (size_t servers : {size_t(1), size_t(2)}) {
        SCOPED_TRACE(servers);
        stub.reset();
        stub.script("{\"path\":\"/v2/app.bin\",\"fault\":\"drop\"}");
        CMutilThreadMgr mgr;
        mgr.SetStallTime(60000);
        ASSERT_TRUE(mgr.SetSverInfo(stub.endpoints(servers, "/v2")));
        SFileTransItem item("app.bin", false);
        item.remoteName = "app.bin";
        item.transferSize = static_cast<int>(data.size());
        CTransferFile file(12, &item, "", "/");
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(run(mgr, file), CMutilThreadMgr::kRefusedExitCode);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
        EXPECT_EQ(mgr.failure().kind, UpdateFailureKind::CutShort);
        EXPECT_NE(mgr.failure().detail.find("connection closed after"), std::string::npos)
            << mgr.failure().detail;
        // Three refused tries per server with the back-off between, plus requests that
        // another server's answer made unneeded (aborted, not refused: how many depends on
        // when the answers come, one more on a loaded machine): a handful, where a storm
        // is thousands. Each resumed try asks for the bytes still missing, never the whole
        // file again.
        const QJsonArray requests = parseRequests(stub.requests());
        EXPECT_LE(requests.size(), static_cast<int>(6 * servers));
        int resumed = 0;
        for (const QJsonValue& request : requests) {
            const QString range = request.toObject().value("headers").toObject().value("range").toString();
            if (range.isEmpty())
                continue;
            ++resumed;
            EXPECT_TRUE(range.startsWith("bytes=")) << range.toStdString();
            EXPECT_NE(range, "bytes=0-") << range.toStdString();
        }
        EXPECT_GE(resumed, 1);
        EXPECT_GE(file.FinishedSize(), static_cast<int>(data.size()) / 2);
        // The connections sat out their back-off: a cut-short answer is an error.
        for (size_t i = 0; i < mgr.connectionCount(); ++i)
            EXPECT_GE(mgr.connection(i)->errorCount(), 2);
    }
}

TEST_F(TransferTest, StallsEndWith1002)
{
    UpdateStub stub(root + "srv", 1);
    ASSERT_TRUE(stub.isRunning());
    struct Case {
        const char* what;
        std::string servers;
        std::string rule;
    } cases[] = {
        {"every answer 404", stub.endpoints(1, "/v2"), "{\"path\":\"/v2/app.bin\",\"fault\":\"404\"}"},
        {"server stops sending", stub.endpoints(1, "/v2"),
         "{\"path\":\"/v2/app.bin\",\"fault\":\"stall\",\"stallMs\":20000}"},
        {"empty endpoint list", "", ""},
    };
    for (const Case& c : cases) {
        stub.reset();
        if (!c.rule.empty())
            stub.script(c.rule);
        CMutilThreadMgr mgr;
        mgr.SetStallTime(1500);
        ASSERT_TRUE(mgr.SetSverInfo(c.servers));
        SFileTransItem item("app.bin", false);
        item.remoteName = "app.bin";
        CTransferFile file(9, &item, "", "/");
        EXPECT_EQ(run(mgr, file), CMutilThreadMgr::kStalledExitCode) << c.what;
    }
}

TEST_F(TransferTest, PostsAndUploadsSendTheirBodies)
{
    UpdateStub stub(root + "srv", 2);
    ASSERT_TRUE(stub.isRunning());
    stub.script("{\"path\":\"/servlet/getClientAccKey\",\"status\":200,\"body\":\"reply-of-the-server\"}");
    CMutilThreadMgr mgr;
    mgr.SetLimits(5, false);
    ASSERT_TRUE(mgr.SetSverInfo(stub.endpoints(1)));
    SFileTransItem post("meetinfo", false);
    post.remoteName = "servlet/getClientAccKey";
    post.postBody = randomBytes(30000, 5); // several 10,240-byte writes
    CTransferFile file(10, &post, "", "/");
    ASSERT_EQ(run(mgr, file), 0);
    EXPECT_EQ(file.content, "reply-of-the-server");

    stub.reset();
    CMutilThreadMgr uploader;
    uploader.SetLimits(1, true);
    uploader.SetStallTime(10000);
    ASSERT_TRUE(uploader.SetSverInfo(stub.endpoints(2)));
    SFileTransItem upload("errlog", true);
    upload.remoteName = "logsvr/reporterr";
    upload.postBody = "error log text";
    CTransferFile up(11, &upload, "", "/");
    ASSERT_EQ(run(uploader, up), 0);
    const QJsonArray requests = parseRequests(stub.requests());
    ASSERT_GE(requests.size(), 1);
    std::set<int> ports;
    for (const QJsonValue& request : requests) {
        EXPECT_EQ(request.toObject().value("method").toString(), "POST");
        EXPECT_EQ(request.toObject().value("body").toString(), "error log text");
        // Posted to each server once: a finished upload is not sent again.
        EXPECT_TRUE(ports.insert(request.toObject().value("port").toInt()).second);
    }
    const QByteArray firstBody =
        parseRequests(stub.requests()).at(0).toObject().value("body").toString().toUtf8();
    EXPECT_EQ(firstBody, "error log text");
}

TEST_F(TransferTest, AnUploadIsSentOnceToItsServer)
{
    UpdateStub stub(root + "srv", 1);
    ASSERT_TRUE(stub.isRunning());
    CMutilThreadMgr uploader;
    uploader.SetLimits(1, true);
    uploader.SetStallTime(10000);
    ASSERT_TRUE(uploader.SetSverInfo(stub.endpoints(1)));
    // The same manager uploads several reports in a row, as runs of one updater do.
    for (int round = 1; round <= 3; ++round) {
        SFileTransItem upload("errlog", true);
        upload.remoteName = "logsvr/reporterr";
        upload.postBody = "report " + std::to_string(round);
        CTransferFile up(20 + round, &upload, "", "/");
        ASSERT_EQ(run(uploader, up), 0);
        // Once the manager has stopped, nothing more may arrive.
        EXPECT_EQ(parseRequests(stub.requests()).size(), round);
    }
}

// Answers that keep disagreeing with what was asked end the file after a few tries per
// server, without waiting for the stall and without refreshing it.
TEST_F(TransferTest, RefusedAnswersEndTheFileWithTheirReason)
{
    UpdateStub stub(root + "srv", 2);
    ASSERT_TRUE(stub.isRunning());
    const std::string elsewhere = "http://127.0.0.1:" + std::to_string(stub.ports().at(1)) + "/v2/app.bin";
    struct Case {
        const char* what;
        std::string rule;
        int transferSize; // -1: none described
        UpdateFailureKind kind;
        int maxRequests;
    } cases[] = {
        {"size other than described", "", static_cast<int>(data.size()) + 5, UpdateFailureKind::SizeMismatch,
         3},
        {"answer a byte short", "{\"path\":\"/v2/app.bin\",\"fault\":\"wrong-range\"}",
         static_cast<int>(data.size()), UpdateFailureKind::SizeMismatch, 3},
        {"every answer a redirect",
         "{\"path\":\"/v2/app.bin\",\"fault\":\"redirect\",\"location\":\"" + elsewhere + "\"}", -1,
         UpdateFailureKind::RedirectRefused, 3},
        {"every answer 404", "{\"path\":\"/v2/app.bin\",\"fault\":\"404\"}", -1, UpdateFailureKind::NotFound,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stub.reset();
        if (!c.rule.empty())
            stub.script(c.rule);
        CMutilThreadMgr mgr;
        mgr.SetStallTime(60000);
        ASSERT_TRUE(mgr.SetSverInfo(stub.endpoints(1, "/v2")));
        SFileTransItem item("app.bin", false);
        item.remoteName = "app.bin";
        item.transferSize = c.transferSize;
        CTransferFile file(14, &item, "", "/");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run(mgr, file), CMutilThreadMgr::kRefusedExitCode);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(mgr.failure().kind, c.kind) << mgr.failure().logText();
        const QJsonArray requests = parseRequests(stub.requests());
        EXPECT_GE(requests.size(), 1);
        EXPECT_LE(requests.size(), c.maxRequests);
        // A redirect's target is never asked.
        for (const QJsonValue& request : requests)
            EXPECT_EQ(request.toObject().value("port").toInt(), stub.ports().at(0));
        EXPECT_TRUE(file.content.empty());
    }
}

TEST_F(TransferTest, UntrustedHttpsFailsAndNothingGoesOutOverHttp)
{
    const std::string cert = root + "cert.pem";
    const std::string key = root + "key.pem";
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 2 -keyout '" + key + "' -out '" +
        cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    UpdateStub stub(root + "srv", 1, 0, cert, key);
    ASSERT_TRUE(stub.isRunning());
    ASSERT_NE(stub.httpsPort(), 0);
    CMutilThreadMgr mgr;
    mgr.SetStallTime(1500);
    ASSERT_TRUE(mgr.SetSverInfo("https://127.0.0.1:" + std::to_string(stub.httpsPort()) + "/v2"));
    SFileTransItem item("app.bin", false);
    item.remoteName = "app.bin";
    CTransferFile file(12, &item, "", "/");
    // Refused at once, not after the stall: the next try would meet the same certificate.
    EXPECT_EQ(run(mgr, file), CMutilThreadMgr::kRefusedExitCode);
    EXPECT_EQ(mgr.failure().kind, UpdateFailureKind::CertificateRefused);
    EXPECT_EQ(mgr.failure().subject, "127.0.0.1");
    EXPECT_EQ(parseRequests(stub.requests()).size(), 0);
    EXPECT_TRUE(file.content.empty());
}

TEST(ContentRange, ParseTable)
{
    struct Case {
        const char* text;
        bool ok;
        long long first, last, total;
    } cases[] = {
        {"bytes 100-199/1000", true, 100, 199, 1000},
        {"bytes 0-0/1", true, 0, 0, 1},
        {"bytes 5-9/*", true, 5, 9, -1},
        {"bytes 5-9", true, 5, 9, -1},
        {"bytes5-9/10", false, 0, 0, 0},   // no space
        {"bytes 9-5/10", false, 0, 0, 0},  // last before first
        {"bytes 5-10/10", false, 0, 0, 0}, // past the total
        {"bytes -1-5/10", false, 0, 0, 0},
        {"bytes 1-/10", false, 0, 0, 0},
        {"bytes 0-3000000000/3000000001", false, 0, 0, 0},
        {"bytes 99999999999999999999-1/2", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"bytes x-y/z", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ContentRange range;
        EXPECT_EQ(parseContentRange(c.text, range), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(range.first, c.first) << c.text;
            EXPECT_EQ(range.last, c.last) << c.text;
            EXPECT_EQ(range.total, c.total) << c.text;
        }
    }
}

TEST(ProxyConfig, StoredTextTable)
{
    ::unsetenv("http_proxy");
    ::unsetenv("HTTP_PROXY");
    ::unsetenv("https_proxy");
    ::unsetenv("HTTPS_PROXY");
    ::unsetenv("all_proxy");
    ::unsetenv("ALL_PROXY");
    struct Case {
        const char* value;
        int result;
        int type;
        const char* host;
        const char* port;
        const char* user;
    } cases[] = {
        {"", 0, 0, "", "", ""},
        {"0;", 0, 0, "", "", ""},
        {"1;", 0, 1, "", "", ""},
        {"2;host;8080;;", 0, 2, "host", "8080", ""},
        {"2;host;8080;dXNlcg==;cGFzcw==;", 0, 2, "host", "8080", "user"},
        {"2;host", -4, 2, "host", "", ""},
        {"2", -3, 2, "", "", ""},
        {"2;host;8080", -5, 2, "host", "8080", ""},
        {"2;host;8080;dXNlcg==", -6, 2, "host", "8080", "user"},
        {"x;host", 0, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        ProxyConfig config;
        EXPECT_EQ(parseProxyConfigText(c.value, config), c.result) << c.value;
        EXPECT_EQ(config.type, c.type) << c.value;
        EXPECT_EQ(config.host, c.host) << c.value;
        EXPECT_EQ(config.port, c.port) << c.value;
        EXPECT_EQ(config.user, c.user) << c.value;
    }
    std::string host, port;
    EXPECT_TRUE(proxyFromList("ftp=a:21 http=b:8080", host, port));
    EXPECT_EQ(host + ":" + port, "b:8080");
    EXPECT_TRUE(proxyFromList("c:3128", host, port));
    EXPECT_EQ(host + ":" + port, "c:3128");
    EXPECT_FALSE(proxyFromList(":3128", host, port));
}

TEST_F(TransferTest, TheConfiguredProxyCarriesTheRequests)
{
    UpdateStub stub(root + "srv", 1);
    ASSERT_TRUE(stub.isRunning());
    const std::string program = root + "prog/";
    ::mkdir(program.c_str(), 0755);
    std::ofstream(program + "UserCfg.ini") << "[CFG]\ncfgProxy=2;127.0.0.1;" << stub.ports().at(0) << ";;;\n";
    CMutilThreadMgr mgr(program);
    mgr.SetStallTime(1500);
    ASSERT_TRUE(mgr.SetSverInfo("update.invalid:81/v2"));
    SFileTransItem item("app.bin", false);
    item.remoteName = "app.bin";
    CTransferFile file(13, &item, "", "/");
    mgr.Start(&file, nullptr);
    ASSERT_TRUE(mgr.WaitThread(60000));
    const QJsonArray requests = parseRequests(stub.requests());
    ASSERT_GE(requests.size(), 1);
    EXPECT_EQ(requests.at(0).toObject().value("path").toString(), "http://update.invalid:81/v2/app.bin");
    EXPECT_FALSE(requests.at(0).toObject().value("headers").toObject().contains("proxy-authorization"));
}

// A proxy that wants a login gets the one stored with the proxy, and only it.
TEST_F(TransferTest, TheProxysLoginIsSent)
{
    UpdateStub stub(root + "srv", 1);
    ASSERT_TRUE(stub.isRunning());
    AuthProxy proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.isRunning());
    const std::string program = root + "prog/";
    ::mkdir(program.c_str(), 0755);
    std::ofstream(program + "UserCfg.ini")
        << "[CFG]\ncfgProxy=2;127.0.0.1;" << proxy.port() << ";YWxpY2U=;czNjcmV0;\n"; // alice, s3cret
    CMutilThreadMgr mgr(program);
    mgr.SetStallTime(30000);
    ASSERT_TRUE(mgr.SetSverInfo(stub.endpoints(1, "/v2")));
    SFileTransItem item("app.bin", false);
    item.remoteName = "app.bin";
    item.size = static_cast<int>(data.size());
    CTransferFile file(13, &item, "", "/");
    EXPECT_EQ(run(mgr, file), 0);
    EXPECT_TRUE(file.content == data);
    EXPECT_GE(proxy.authorised(), 1);
    const QJsonArray requests = parseRequests(stub.requests());
    ASSERT_GE(requests.size(), 1) << "the request went through the proxy to the server";
    for (const QJsonValue& request : requests)
        EXPECT_FALSE(request.toObject().value("headers").toObject().contains("proxy-authorization"));
}

// A proxy that refuses the stored login ends the transfer with its own cause, so the window
// points to where the login is set instead of at the network.
TEST_F(TransferTest, AProxyThatRefusesTheLoginIsNamedAsTheCause)
{
    UpdateStub stub(root + "srv", 1);
    ASSERT_TRUE(stub.isRunning());
    AuthProxy proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.isRunning());
    const std::string program = root + "prog/";
    ::mkdir(program.c_str(), 0755);
    std::ofstream(program + "UserCfg.ini")
        << "[CFG]\ncfgProxy=2;127.0.0.1;" << proxy.port() << ";YWxpY2U=;d3Jvbmc=;\n"; // alice, wrong
    CMutilThreadMgr mgr(program);
    mgr.SetStallTime(30000);
    ASSERT_TRUE(mgr.SetSverInfo(stub.endpoints(1, "/v2")));
    SFileTransItem item("app.bin", false);
    item.remoteName = "app.bin";
    item.size = static_cast<int>(data.size());
    CTransferFile file(13, &item, "", "/");
    EXPECT_NE(run(mgr, file), 0);
    EXPECT_EQ(mgr.failure().kind, UpdateFailureKind::ProxyLogin);
    EXPECT_NE(mgr.failure().userText().find("Advanced Settings"), std::string::npos);
    EXPECT_TRUE(parseRequests(stub.requests()).isEmpty()) << "nothing reached the server";
}

} // namespace transfer_test
