#include "meeting/core/base/TcpConnector.h"
#include "meeting/core/base/WinsockError.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A loopback listener on a free port; closed on destruction.
struct Listener {
    explicit Listener(int backlog)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, backlog);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
    int fd = -1;
    uint16_t port = 0;
};

uint16_t closedPort()
{
    Listener l(1);
    return l.port; // closed again when l goes
}

std::vector<DWORD> runTest(const QString& host, uint16_t port, DWORD timeoutMs)
{
    std::vector<DWORD> results;
    TcpConnector connector;
    QObject::connect(&connector, &TcpConnector::s_connectRslt, qApp,
                     [&](DWORD err) { results.push_back(err); });
    connector.connectTo(host, port, timeoutMs);
    EXPECT_TRUE(waitUntil([&] { return !results.empty(); }, 20000));
    // Nothing else may follow, not even the time-out of a finished test.
    waitUntil([] { return false; }, static_cast<int>(std::min<DWORD>(timeoutMs, 400)) + 200);
    return results;
}

} // namespace

TEST(TcpConnector, ListeningPortAnswersZero)
{
    Listener listener(8);
    EXPECT_EQ(runTest(QStringLiteral("127.0.0.1"), listener.port, 10000), std::vector<DWORD>{0});
    EXPECT_EQ(runTest(QStringLiteral("localhost"), listener.port, 10000), std::vector<DWORD>{0});
}

TEST(TcpConnector, RefusedConnectionIsReportedAsRefusalNotTimeOut)
{
    EXPECT_EQ(runTest(QStringLiteral("127.0.0.1"), closedPort(), 10000),
              std::vector<DWORD>{static_cast<DWORD>(kWsaEConnRefused)});
}

TEST(TcpConnector, UnansweredAttemptTimesOut)
{
    // A listener whose accept queue is full drops further connection attempts.
    Listener listener(0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(listener.port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(fd);
    }
    usleep(100000);
    EXPECT_EQ(runTest(QStringLiteral("127.0.0.1"), listener.port, 300),
              std::vector<DWORD>{static_cast<DWORD>(kWsaETimedOut)});
    for (int fd : fillers)
        close(fd);
}

TEST(TcpConnector, UnknownHostAnswersResolverError)
{
    EXPECT_EQ(runTest(QStringLiteral("bad..name"), 80, 10000),
              std::vector<DWORD>{static_cast<DWORD>(kWsaHostNotFound)});
}

TEST(TcpConnector, ResultsForOtherRequestersAreIgnored)
{
    Listener listener(8);
    std::vector<DWORD> results;
    TcpConnector connector;
    QObject::connect(&connector, &TcpConnector::s_connectRslt, qApp,
                     [&](DWORD err) { results.push_back(err); });
    connector.connectTo(QStringLiteral("127.0.0.1"), listener.port, 10000);
    CDNSExplainService::ExplainDat foreign;
    foreign.requester = 1;
    foreign.domain = QStringLiteral("127.0.0.1");
    emit g_DNSExplainService.s_domainExplained(foreign, 0, kWsaHostNotFound);
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<DWORD>{0});
}
