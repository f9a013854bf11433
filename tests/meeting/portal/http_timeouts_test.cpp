// The time-outs of one HTTP exchange, as the WinHTTP-shaped layer keeps them per phase:
// the receive limit counts silence, not the length of the whole answer, and a proxy's
// login challenge that came before is no answer.
#include "PortalTestSupport.h"

#include "platform/winhttp/WinHttpHandles.h"
#include "support/AuthProxy.h"
#include "support/Tinyproxy.h"

#include <gtest/gtest.h>

namespace {

class HttpTimeouts : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(stub.isRunning());
        ASSERT_EQ(session.open("ZTMeetingClient", false), 0u);
        ASSERT_EQ(connection.connect(&session, "127.0.0.1", static_cast<WORD>(stub.port())), 0u);
    }

    // One GET with every phase limited to limitMs: the error of the exchange (0 when the
    // whole body arrived) and the body.
    std::pair<DWORD, QByteArray> get(const QString& path, int limitMs)
    {
        ZT_WinHttpRequest request;
        DWORD error = request.open("GET", path, &connection);
        if (!error)
            error = request.setTimeouts(limitMs, limitMs, limitMs, limitMs);
        if (!error)
            error = request.send(0);
        if (!error)
            error = request.receiveResponse();
        QByteArray body;
        while (!error) {
            DWORD available = 0;
            error = request.queryDataAvailable(&available);
            if (error || available == 0)
                break;
            QByteArray chunk(static_cast<int>(available), '\0');
            DWORD read = 0;
            error = request.readData(chunk.data(), available, &read);
            body.append(chunk.constData(), static_cast<int>(read));
        }
        return {error, body};
    }

    TestPortalEnvironment env;
    PortalStub stub;
    ZT_WinHttpSession session;
    ZT_WinHttpConnection connection;
};

TEST_F(HttpTimeouts, SilenceLongerThanTheReceiveLimitFails)
{
    struct Case {
        const char* name;
        int delayMs;
        int gapMs;
        DWORD error;
    } cases[] = {
        // The server thinks for 2.5 s before the first byte.
        {"slow first byte", 2500, 0, ERROR_WINHTTP_TIMEOUT},
        // Ten chunks 300 ms apart: 2.7 s in all, but never silent for the limit.
        {"steady trickle", 0, 300, 0},
        // The same chunks with gaps above the limit.
        {"stalled trickle", 0, 2500, ERROR_WINHTTP_TIMEOUT},
    };
    const QByteArray body(70, 'x');
    for (const Case& c : cases) {
        PortalStub::Reply reply;
        reply.body = body;
        reply.delayMs = c.delayMs;
        reply.mode = c.gapMs ? "chunked" : "normal";
        reply.gapMs = c.gapMs;
        stub.reset();
        stub.script("/slow", reply);
        const auto [error, got] = get("/slow", 1000);
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(got, body) << c.name;
        }
    }
}

TEST_F(HttpTimeouts, TheConnectionServesTheNextRequestAfterATimeOut)
{
    PortalStub::Reply slow;
    slow.delayMs = 2500;
    slow.times = 1;
    stub.script("/once", slow);
    EXPECT_EQ(get("/once", 1000).first, static_cast<DWORD>(ERROR_WINHTTP_TIMEOUT));
    const auto [error, body] = get("/once", 1000);
    EXPECT_EQ(error, 0u);
    EXPECT_FALSE(body.isEmpty());
}

// Behind a proxy that demands a login, libcurl answers the proxy's challenge (407) with the
// session's login; a server slower than the limit then gives no answer at all, not the
// challenge's 407, which would blame the proxy's login for a slow server.
TEST_F(HttpTimeouts, ASlowServerBehindALoginProxyTimesOutWithoutTheChallengesStatus)
{
    Tinyproxy tinyproxy("alice", "s3cret");
    ASSERT_TRUE(tinyproxy.isRunning()) << "tinyproxy did not start";
    AuthProxy authProxy("alice", "s3cret");
    ASSERT_TRUE(authProxy.isRunning());
    const struct {
        const char* what;
        QString proxy;
        int delayMs;
        DWORD error;
        DWORD status;
    } cases[] = {
        {"Debian's tinyproxy, a slow server", tinyproxy.address(), 2500, ERROR_WINHTTP_TIMEOUT, 0},
        {"Debian's tinyproxy, a quick server", tinyproxy.address(), 0, 0, 200},
        {"a proxy that answers its challenge with a length, a slow server", authProxy.address(), 2500,
         ERROR_WINHTTP_TIMEOUT, 0},
        {"a proxy that answers its challenge with a length, a quick server", authProxy.address(), 0, 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PortalStub::Reply reply;
        reply.delayMs = c.delayMs;
        stub.reset();
        stub.script("/behind", reply);
        ZT_WinHttpSession viaProxy;
        ASSERT_EQ(viaProxy.open("ZTMeetingClient", false), 0u);
        WinHttpProxyInfo info;
        info.accessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
        info.proxy = "http=" + c.proxy;
        ASSERT_EQ(viaProxy.setProxy(info), 0u);
        ASSERT_EQ(viaProxy.setProxyCredentials("alice", "s3cret"), 0u);
        ZT_WinHttpConnection through;
        ASSERT_EQ(through.connect(&viaProxy, "127.0.0.1", static_cast<WORD>(stub.port())), 0u);
        ZT_WinHttpRequest request;
        ASSERT_EQ(request.open("POST", "/behind", &through), 0u);
        ASSERT_EQ(request.setTimeouts(1000, 1000, 1000, 1000), 0u);
        const QByteArray body = "{}";
        ASSERT_EQ(request.send(static_cast<DWORD>(body.size())), 0u);
        DWORD written = 0;
        ASSERT_EQ(request.writeData(body.constData(), static_cast<DWORD>(body.size()), &written), 0u);
        EXPECT_EQ(request.receiveResponse(), c.error);
        DWORD status = 0;
        if (c.error == 0) {
            EXPECT_EQ(
                request.queryHeaderNumber(WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, &status),
                0u);
        } else {
            // No answer came: there is no status to read.
            EXPECT_NE(
                request.queryHeaderNumber(WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, &status),
                0u);
        }
        EXPECT_EQ(status, c.status);
    }
}

} // namespace
