#include "launcher/UpdateStub.h"
#include "platform/winhttp/WinHttpHandles.h"
#include "support/AuthProxy.h"

#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace winhttpasync_test {

// Records every notification; optionally reads the body to its end in pieces.
class Recorder : public ZT_RequestCallBack {
  public:
    explicit Recorder(ZT_WinHttpRequest& request) : m_request(request) {}

    void onRequestError(DWORD api, DWORD error) override
    {
        add("error");
        lastApi = api;
        lastError = error;
    }
    void onHandleClosing() override
    {
        add("closing");
        ++closings;
    }
    void onRedirect(const QString& url) override
    {
        add("redirect");
        redirectUrl = url.toStdString();
    }
    void onSendRequestComplete() override
    {
        add("sent");
        if (!body.empty())
            m_request.writeData(body.data(), static_cast<DWORD>(body.size()), nullptr);
        else
            m_request.receiveResponse();
    }
    void onWriteComplete(DWORD written) override
    {
        add("written");
        writtenBytes += written;
        m_request.receiveResponse();
    }
    void onHeadersAvailable() override
    {
        add("headers");
        DWORD code = 0;
        m_request.queryHeaderNumber(WINHTTP_QUERY_STATUS_CODE, &code);
        status = static_cast<int>(code);
        if (readBody)
            m_request.queryDataAvailable(nullptr);
    }
    void onDataAvailable(DWORD available) override
    {
        add("available");
        if (available == 0) {
            finished = true;
            return;
        }
        m_request.readData(buffer, readSize, nullptr);
    }
    void onReadComplete(DWORD read) override
    {
        add("read");
        if (read > readSize)
            oversizedRead = true;
        received.append(buffer, read);
        if (read == 0) {
            finished = true;
            return;
        }
        m_request.readData(buffer, readSize, nullptr);
    }

    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }

    std::string body;
    bool readBody = true;
    DWORD readSize = 1000;
    char buffer[65536];
    std::string received;
    std::string redirectUrl;
    std::atomic<int> status{0};
    std::atomic<int> closings{0};
    std::atomic<bool> finished{false};
    std::atomic<bool> oversizedRead{false};
    std::atomic<DWORD> lastApi{0}, lastError{0}, writtenBytes{0};

  private:
    void add(const char* name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(name);
    }
    ZT_WinHttpRequest& m_request;
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

class AsyncSessionTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data.resize(300000);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 7 + i / 1000);
        std::ofstream(dir.path().toStdString() + "/file.bin", std::ios::binary) << data;
        stub = std::make_unique<UpdateStub>(dir.path().toStdString(), 1);
        ASSERT_TRUE(stub->isRunning());
        ASSERT_EQ(session.open(QStringLiteral("test"), true), 0u);
        ASSERT_TRUE(session.isAsync());
    }

    QTemporaryDir dir;
    std::string data;
    std::unique_ptr<UpdateStub> stub;
    ZT_WinHttpSession session;
};

TEST_F(AsyncSessionTest, GetReadsInPiecesOfAtMostTheAskedSizeAndClosesOnce)
{
    ZT_WinHttpConnection connection;
    ASSERT_EQ(connection.connect(&session, QStringLiteral("127.0.0.1"), static_cast<WORD>(stub->ports()[0])),
              0u);
    ZT_WinHttpRequest request;
    ASSERT_EQ(request.open(QStringLiteral("GET"), QStringLiteral("/file.bin"), &connection), 0u);
    Recorder recorder(request);
    ASSERT_EQ(request.setStatusCallback(&recorder), 0u);
    ASSERT_EQ(request.send(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return recorder.finished.load(); }));
    EXPECT_EQ(recorder.status, 200);
    EXPECT_TRUE(recorder.received == data);
    EXPECT_FALSE(recorder.oversizedRead);
    std::vector<std::string> events = recorder.events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0], "sent");
    EXPECT_EQ(events[1], "headers");
    EXPECT_EQ(events[2], "available");
    request.close();
    ASSERT_TRUE(waitUntil([&] { return recorder.closings == 1; }));
    // Nothing follows the handle-closing notification: a second request on the same
    // session runs to its end meanwhile.
    const size_t count = recorder.events().size();
    ZT_WinHttpRequest second;
    ASSERT_EQ(second.open(QStringLiteral("GET"), QStringLiteral("/file.bin"), &connection), 0u);
    Recorder other(second);
    other.readSize = 65536;
    ASSERT_EQ(second.setStatusCallback(&other), 0u);
    ASSERT_EQ(second.send(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return other.finished.load(); }));
    EXPECT_TRUE(other.received == data);
    EXPECT_EQ(recorder.events().size(), count);
    EXPECT_EQ(recorder.closings, 1);
}

TEST_F(AsyncSessionTest, AReaderThatStopsReadingHoldsTheTransferAndClosingEndsIt)
{
    ZT_WinHttpConnection connection;
    ASSERT_EQ(connection.connect(&session, QStringLiteral("127.0.0.1"), static_cast<WORD>(stub->ports()[0])),
              0u);
    ZT_WinHttpRequest request;
    ASSERT_EQ(request.open(QStringLiteral("GET"), QStringLiteral("/file.bin"), &connection), 0u);
    Recorder recorder(request);
    recorder.readBody = false; // headers only: nobody reads
    ASSERT_EQ(request.setStatusCallback(&recorder), 0u);
    ASSERT_EQ(request.send(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return recorder.status == 200; }));
    request.close();
    ASSERT_TRUE(waitUntil([&] { return recorder.closings == 1; }));
    const std::vector<std::string> events = recorder.events();
    EXPECT_EQ(events, (std::vector<std::string>{"sent", "headers", "closing"}));
}

TEST_F(AsyncSessionTest, PostsErrorsAndRedirectsAreNotified)
{
    stub->script("{\"path\":\"/post\",\"status\":200,\"body\":\"posted\"}");
    stub->script("{\"path\":\"/moved\",\"fault\":\"redirect\",\"location\":\"/file.bin\"}");
    std::ofstream(dir.path().toStdString() + "/moved", std::ios::binary) << "x";
    ZT_WinHttpConnection connection;
    ASSERT_EQ(connection.connect(&session, QStringLiteral("127.0.0.1"), static_cast<WORD>(stub->ports()[0])),
              0u);

    ZT_WinHttpRequest post;
    ASSERT_EQ(post.open(QStringLiteral("POST"), QStringLiteral("/post"), &connection), 0u);
    Recorder poster(post);
    poster.body = "body of the post";
    ASSERT_EQ(post.setStatusCallback(&poster), 0u);
    ASSERT_EQ(post.send(static_cast<DWORD>(poster.body.size())), 0u);
    ASSERT_TRUE(waitUntil([&] { return poster.finished.load(); }));
    EXPECT_EQ(poster.writtenBytes, poster.body.size());
    EXPECT_EQ(poster.received, "posted");

    ZT_WinHttpRequest moved;
    ASSERT_EQ(moved.open(QStringLiteral("GET"), QStringLiteral("/moved"), &connection), 0u);
    Recorder follower(moved);
    follower.readSize = 65536;
    ASSERT_EQ(moved.setStatusCallback(&follower), 0u);
    ASSERT_EQ(moved.send(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return follower.finished.load(); }));
    EXPECT_EQ(follower.redirectUrl, "/file.bin");
    EXPECT_TRUE(follower.received == data);

    ZT_WinHttpConnection closed;
    ASSERT_EQ(closed.connect(&session, QStringLiteral("127.0.0.1"), 1), 0u);
    ZT_WinHttpRequest refused;
    ASSERT_EQ(refused.open(QStringLiteral("GET"), QStringLiteral("/"), &closed), 0u);
    Recorder failing(refused);
    ASSERT_EQ(refused.setStatusCallback(&failing), 0u);
    ASSERT_EQ(refused.send(0), 0u);
    ASSERT_TRUE(waitUntil([&] { return failing.lastError != 0; }));
    EXPECT_EQ(failing.lastApi, static_cast<DWORD>(WINHTTP_API_RECEIVE_RESPONSE));
    EXPECT_EQ(failing.lastError, static_cast<DWORD>(ERROR_WINHTTP_CANNOT_CONNECT));

    // A synchronous session has no notifications.
    ZT_WinHttpSession sync;
    ASSERT_EQ(sync.open(QStringLiteral("test"), false), 0u);
    ZT_WinHttpConnection syncConnection;
    ASSERT_EQ(syncConnection.connect(&sync, QStringLiteral("127.0.0.1"), 1), 0u);
    ZT_WinHttpRequest syncRequest;
    ASSERT_EQ(syncRequest.open(QStringLiteral("GET"), QStringLiteral("/"), &syncConnection), 0u);
    EXPECT_EQ(syncRequest.setStatusCallback(&failing), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

struct Answer {
    DWORD error = 0;
    int status = 0;
    std::string body;
};

// One GET of a synchronous session to its end.
Answer syncGet(ZT_WinHttpSession& session, const QString& host, WORD port, const QString& path, DWORD flags)
{
    Answer answer;
    ZT_WinHttpConnection connection;
    ZT_WinHttpRequest request;
    answer.error = connection.connect(&session, host, port);
    if (!answer.error)
        answer.error = request.open(QStringLiteral("GET"), path, &connection, flags);
    if (!answer.error)
        answer.error = request.send(0);
    if (!answer.error)
        answer.error = request.receiveResponse();
    DWORD status = 0;
    if (!answer.error)
        answer.error = request.queryHeaderNumber(WINHTTP_QUERY_STATUS_CODE, &status);
    answer.status = static_cast<int>(status);
    char buffer[65536];
    for (DWORD read = 1; !answer.error && read > 0;) {
        answer.error = request.readData(buffer, sizeof buffer, &read);
        answer.body.append(buffer, read);
    }
    return answer;
}

Answer asyncGet(ZT_WinHttpSession& session, const QString& host, WORD port, const QString& path, DWORD flags)
{
    Answer answer;
    ZT_WinHttpConnection connection;
    ZT_WinHttpRequest request;
    answer.error = connection.connect(&session, host, port);
    if (!answer.error)
        answer.error = request.open(QStringLiteral("GET"), path, &connection, flags);
    if (answer.error)
        return answer;
    Recorder recorder(request);
    recorder.readSize = 65536;
    request.setStatusCallback(&recorder);
    request.send(0);
    EXPECT_TRUE(waitUntil([&] { return recorder.finished.load() || recorder.lastError != 0; }));
    answer.error = recorder.lastError;
    answer.status = recorder.status;
    answer.body = recorder.received;
    request.close();
    EXPECT_TRUE(waitUntil([&] { return recorder.closings == 1; }));
    return answer;
}

// A proxy that wants a login gets the session's: the answer is the server's, not the
// proxy's challenge; without the right login the proxy's refusal is the answer, for a
// tunnel (https) as for a forwarded request.
TEST_F(AsyncSessionTest, AProxysLoginIsAnsweredWithTheSessionsLogin)
{
    AuthProxy proxy("alice", "s3cret");
    ASSERT_TRUE(proxy.isRunning());
    const WORD port = static_cast<WORD>(stub->ports()[0]);
    const struct {
        const char* user;
        const char* password;
        DWORD flags;
        int status;
        bool body;
    } cases[] = {
        {"alice", "s3cret", 0, 200, true},
        {"", "", 0, 407, false},
        {"alice", "wrong", 0, 407, false},
        {"alice", "wrong", WINHTTP_FLAG_SECURE, 407, false},
    };
    for (bool async : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(async ? "async " : "sync ") + c.user + "/" + c.password +
                         (c.flags ? " https" : ""));
            ZT_WinHttpSession session;
            ASSERT_EQ(session.open(QStringLiteral("test"), async), 0u);
            WinHttpProxyInfo info;
            info.accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
            info.proxy = "http=" + proxy.address();
            ASSERT_EQ(session.setProxy(info), 0u);
            ASSERT_EQ(session.setProxyCredentials(c.user, c.password), 0u);
            const Answer answer = async ? asyncGet(session, "127.0.0.1", port, "/file.bin", c.flags)
                                        : syncGet(session, "127.0.0.1", port, "/file.bin", c.flags);
            EXPECT_EQ(answer.error, 0u);
            EXPECT_EQ(answer.status, c.status);
            EXPECT_EQ(answer.body == data, c.body) << answer.body.size();
        }
    }
}

} // namespace winhttpasync_test
