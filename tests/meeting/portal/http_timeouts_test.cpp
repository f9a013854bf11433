// The time-outs of one HTTP exchange, as the WinHTTP-shaped layer keeps them per phase:
// the receive limit counts silence, not the length of the whole answer.
#include "PortalTestSupport.h"

#include "platform/winhttp/WinHttpHandles.h"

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

} // namespace
