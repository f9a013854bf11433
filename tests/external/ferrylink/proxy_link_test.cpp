// The link to the access server through an HTTP proxy: one CONNECT per start, a tunnel
// that carries the link, and proxies that never finish their answer or never answer at
// all, which must cost the terminal little memory and leave it trying again.
#include "TransportTestSupport.h"
#include "support/DebianProxy.h"

#include <atomic>
#include <thread>

// Resident memory is measured below; see lan_flood_test.cpp for why the quarantine goes.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

namespace {

using namespace flktest;

constexpr int kMeet = 12;

// A proxy on loopback that counts CONNECT requests and answers them in one of three ways.
class FakeProxy {
  public:
    enum class Mode {
        Tunnel,      // "200" and then the bytes both ways to the relay
        Silent,      // reads the request and says nothing
        EndlessHead, // "200" and then header lines without end
    };

    // The listener takes loopback port 0, so the kernel picks a free port and parallel runs don't
    // collide. If any socket step fails, the constructor returns with port() still 0 and no thread
    // started, which is why each test checks port() before using the proxy.
    FakeProxy(Mode mode, unsigned short relayPort) : m_mode(mode), m_relayPort(relayPort)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // getsockname must come after bind: it replaces the zero port in a with the one the kernel
        // assigned.
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(m_listen, 8) != 0 ||
            getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        // Started last, because the thread reads the mode, the relay port and the listening socket
        // without a lock; none of them changes while it runs.
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~FakeProxy()
    {
        // The order matters: the stop flag ends the loops, then the acceptor is joined, and only
        // then is m_connections walked, since the acceptor is the thread that adds to it. The
        // listening socket is closed once nobody polls it.
        m_stop = true;
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (auto& t : m_connections)
            t.join();
        close(m_listen);
    }
    unsigned short port() const { return m_port; }
    // Counts complete CONNECT requests, not accepted connections: a connection that closes before
    // its request head ends is not included.
    int connects() const { return m_connects.load(); }
    // Connections the terminal closed while the proxy still held them open.
    int hungUp() const { return m_hungUp.load(); }

  private:
    void acceptLoop()
    {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            // The 50 ms limit lets the loop see m_stop; with an endless wait the destructor's join
            // would hang when no connection comes.
            if (poll(&p, 1, 50) <= 0)
                continue;
            int fd = accept(m_listen, nullptr, nullptr);
            // Each connection gets its own thread, which owns fd. The close after serve() covers
            // every return path in there, so serve() and tunnel() leave fd open.
            if (fd >= 0)
                m_connections.emplace_back([this, fd] {
                    serve(fd);
                    close(fd);
                });
        }
    }
    // False when the terminal closed the connection or the proxy stops.
    bool waitReadable(int fd)
    {
        // A close by the peer also makes the socket readable, so it gives true here and shows up
        // as 0 or less from the caller's recv. False means the proxy is stopping.
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0)
                return true;
        }
        return false;
    }
    void serve(int fd)
    {
        std::string request;
        char buf[4096];
        // TCP may deliver the request head in pieces, so reading goes on until the blank line that
        // ends it.
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!waitReadable(fd))
                return;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            request.append(buf, static_cast<size_t>(n));
        }
        if (request.rfind("CONNECT ", 0) != 0)
            return;
        ++m_connects;
        switch (m_mode) {
        case Mode::Silent:
            // Anything the terminal sends now is read; its close is what we wait for.
            while (waitReadable(fd)) {
                // Only a close or an error seen by this recv counts as a hang-up; leaving the loop
                // because the proxy stops does not.
                if (recv(fd, buf, sizeof buf, 0) <= 0) {
                    ++m_hungUp;
                    return;
                }
            }
            return;
        case Mode::EndlessHead: {
            // The status line goes out once, then line is replaced by the padding header for every
            // later turn. The blank line that would end the head is never sent. Each padding line
            // is 7 + 1000 + 2 = 1009 bytes, so a terminal that kept them all would pass 1 MiB
            // after about 1040 lines.
            std::string line = "HTTP/1.1 200 Connection established\r\n";
            const std::string pad = "X-Pad: " + std::string(1000, 'a') + "\r\n";
            while (!m_stop) {
                // Waiting for room to write keeps the loop responsive to m_stop when the terminal
                // stops reading and the socket buffer is full.
                pollfd p{fd, POLLOUT, 0};
                if (poll(&p, 1, 50) <= 0)
                    continue;
                // Without MSG_NOSIGNAL, writing to a connection the terminal has closed would
                // raise SIGPIPE and end the whole test program; with it, send returns -1 and the
                // hang-up is counted.
                if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) < 0) {
                    ++m_hungUp;
                    return;
                }
                line = pad;
            }
            return;
        }
        case Mode::Tunnel:
            tunnel(fd);
            return;
        }
    }
    void tunnel(int fd)
    {
        int up = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(m_relayPort);
        const std::string ok = "HTTP/1.1 200 Connection established\r\nProxy-Agent: test\r\n\r\n";
        // The relay is connected before the 200 is sent, so a terminal that reads the 200 already
        // has a path to the relay. If the relay can't be reached, the connection closes without an
        // answer.
        if (connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            send(fd, ok.data(), ok.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(ok.size())) {
            close(up);
            return;
        }
        char buf[65536];
        while (!m_stop) {
            pollfd p[2] = {{fd, POLLIN, 0}, {up, POLLIN, 0}};
            if (poll(p, 2, 50) <= 0)
                continue;
            // Index i is the side read and 1 - i the side written: 0 carries terminal to relay, 1
            // relay to terminal.
            for (int i = 0; i < 2; ++i) {
                // poll reports POLLHUP and POLLERR even though only POLLIN was asked for. Passing
                // them on to recv turns them into an end of stream or an error, which closes the
                // tunnel instead of spinning on the same event.
                if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                ssize_t n = recv(p[i].fd, buf, sizeof buf, 0);
                if (n <= 0 || send(p[1 - i].fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL) != n) {
                    close(up);
                    return;
                }
            }
        }
        close(up);
    }

    Mode m_mode;
    unsigned short m_relayPort;
    int m_listen = -1;
    unsigned short m_port = 0;
    // Atomic because the test's thread writes or reads these while the proxy's threads run.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connects{0};
    std::atomic<int> m_hungUp{0};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
};

DLL::FLKNetworkProxyConfig proxyAt(unsigned short port)
{
    DLL::FLKNetworkProxyConfig c;
    c.type = 1;
    c.host = "127.0.0.1";
    c.port = port;
    return c;
}

DLL::MediaAccessAddress accessAt(unsigned short port)
{
    DLL::MediaAccessAddress a;
    a.id = 1;
    a.host = "127.0.0.1";
    a.port = port;
    return a;
}

// Each case gets a fresh proxy and instance against one shared relay, so connects() belongs to
// that case alone.
TEST(ProxyLink, OneTunnelPerStartWhateverTheOrderOfAccessAndStart)
{
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    struct Case {
        const char* name;
        bool accessFirst;
        bool resetWhileConnecting;
    };
    for (const Case& c : {Case{"access, then start", true, false}, Case{"start, then access", false, false},
                          Case{"a reset while the first attempt is under way", true, true}}) {
        SCOPED_TRACE(c.name);
        FakeProxy proxy(FakeProxy::Mode::Tunnel, relay.port());
        ASSERT_NE(proxy.port(), 0);
        DLL::FLKInstance inst;
        inst.SetNetworkProxy(proxyAt(proxy.port()));
        inst.SetSelfTermID(3);
        ASSERT_TRUE(inst.Init(false));
        DLL::MediaAccessAddress a = accessAt(relay.port());
        if (c.accessFirst)
            inst.InitAccess(a, kMeet, "user3");
        ASSERT_TRUE(inst.Start());
        if (!c.accessFirst)
            inst.InitAccess(a, kMeet, "user3");
        // Issued right after Start, without waiting for the link; the single CONNECT expected
        // below means this reset must not open a second tunnel.
        if (c.resetWhileConnecting)
            inst.ResetTcpToAccess(a);
        ASSERT_TRUE(waitUntil([&] { return inst.IsLinked(); }, 10000));
        EXPECT_EQ(inst.LinkProtocol(), DLL::FLK_DETECT_TCP);
        // A round trip through the tunnel: whatever the start queued has run by then.
        Recorder rec;
        inst.SetPingCallback(&rec);
        const char ping[] = "ping";
        inst.PingAccess(ping, sizeof ping);
        EXPECT_TRUE(waitUntil(
            [&] {
                std::lock_guard<std::mutex> l(rec.mu);
                return !rec.pings.empty();
            },
            5000));
        EXPECT_TRUE(inst.IsLinked());
        // Checked after the ping has come back, so a second attempt queued by the start would
        // already show in the count.
        EXPECT_EQ(proxy.connects(), 1);
        // rec is declared after inst and so destroyed before it; the callback is cleared while rec
        // still exists.
        inst.SetPingCallback(nullptr);
        inst.Clean();
    }
}

TEST(ProxyLink, ProxiesThatNeverFinishTheirAnswerAreLeftAndTriedAgain)
{
    struct Case {
        const char* name;
        FakeProxy::Mode mode;
    };
    for (const Case& c : {Case{"no answer at all", FakeProxy::Mode::Silent},
                          Case{"an answer head without end", FakeProxy::Mode::EndlessHead}}) {
        SCOPED_TRACE(c.name);
        // Nothing listens on the access port: the proxy never gets that far.
        FakeProxy proxy(c.mode, 9);
        ASSERT_NE(proxy.port(), 0);
        DLL::FLKInstance inst;
        inst.SetNetworkProxy(proxyAt(proxy.port()));
        inst.SetSelfTermID(4);
        ASSERT_TRUE(inst.Init(false));
        DLL::MediaAccessAddress a = accessAt(9);
        inst.InitAccess(a, kMeet, "user4");
        // Taken after Init and InitAccess, so the difference covers the connection attempts and
        // not the instance's own setup.
        const size_t before = residentBytes();
        ASSERT_TRUE(inst.Start());
        // The terminal hangs up on the first proxy connection and opens another.
        EXPECT_TRUE(waitUntil([&] { return proxy.hungUp() >= 1 && proxy.connects() >= 2; }, 20000))
            << "hung up " << proxy.hungUp() << ", CONNECTs " << proxy.connects();
        const size_t after = residentBytes();
        // Compared as a sum because size_t is unsigned: if memory shrank, after - before would
        // wrap to a huge number. The message subtracts only when the check has failed, when after
        // is the larger.
        EXPECT_LT(after, before + (1u << 20)) << "resident memory grew by " << (after - before) << " bytes";
        EXPECT_FALSE(inst.IsLinked());
        inst.Clean();
    }
}

// A proxy whose CONNECT rules refuse the access server's port: the terminal is told
// which proxy refused the link to which server, with the proxy's status; a proxy that
// grants it links. Debian's proxies run with their shipped configuration files.
TEST(ProxyLink, RefusedTunnelsNameTheProxyTheServerAndTheStatus)
{
    // Keeps the latest refusal as one string, so that proxy, target and status are compared
    // together; the other notifications are ignored.
    struct Watch : DLL::FLKPathWatchCallback {
        void OnStateValue(int, int) override {}
        void OnAccessEvaluated(const std::string&, int) override {}
        void OnDetectReFresh(const DLL::AccessDetectRsltMap&, bool, const std::string&) override {}
        void OnLocWiFiDetectBad() override {}
        void OnPathBreak() override {}
        void OnProxyRefused(const std::string& proxy, const std::string& target, int status) override
        {
            // The test's thread polls refusal while the instance may be reporting, so both sides
            // take mu.
            std::lock_guard<std::mutex> l(mu);
            refusal = proxy + " -> " + target + " " + std::to_string(status);
        }
        std::mutex mu;
        std::string refusal;
    };
    RelayProcess relay;
    ASSERT_TRUE(relay.ok());
    DebianProxy squid(DebianProxy::Squid);
    ASSERT_TRUE(squid.isRunning()) << squid.output().toStdString();
    DebianProxy tinyproxyTls(DebianProxy::Tinyproxy, {"ConnectPort 443", "ConnectPort 563"});
    ASSERT_TRUE(tinyproxyTls.isRunning()) << tinyproxyTls.output().toStdString();
    DebianProxy tinyproxy(DebianProxy::Tinyproxy);
    ASSERT_TRUE(tinyproxy.isRunning()) << tinyproxy.output().toStdString();
    const std::string target = "127.0.0.1:" + std::to_string(relay.port());
    const struct {
        const char* what;
        const DebianProxy* proxy;
        bool links;
    } cases[] = {
        {"squid as shipped: CONNECT to 443 only", &squid, false},
        {"tinyproxy with ConnectPort 443 and 563", &tinyproxyTls, false},
        {"tinyproxy as shipped: every port", &tinyproxy, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Watch watch;
        DLL::FLKInstance inst;
        inst.SetNetworkProxy(proxyAt(static_cast<unsigned short>(c.proxy->port())));
        inst.SetSelfTermID(5);
        ASSERT_TRUE(inst.Init(false));
        // Registered before Start, so a refusal of the very first attempt is not missed.
        inst.SetPathWatchCallback(&watch);
        DLL::MediaAccessAddress a = accessAt(relay.port());
        inst.InitAccess(a, kMeet, "user5");
        ASSERT_TRUE(inst.Start());
        if (c.links) {
            EXPECT_TRUE(waitUntil([&] { return inst.IsLinked(); }, 10000));
        } else {
            EXPECT_TRUE(waitUntil(
                [&] {
                    // The lock lasts for one check only; held across the whole wait, it would
                    // block OnProxyRefused and the refusal could never arrive.
                    std::lock_guard<std::mutex> l(watch.mu);
                    return !watch.refusal.empty();
                },
                10000));
            std::lock_guard<std::mutex> l(watch.mu);
            // The whole string must match, so a wrong proxy address, a wrong target or a status
            // other than 403 each fail the case.
            EXPECT_EQ(watch.refusal, c.proxy->address().toStdString() + " -> " + target + " 403");
            EXPECT_FALSE(inst.IsLinked());
        }
        // The lock taken in the refused branch has been released by now, so a callback still
        // running can finish.
        inst.SetPathWatchCallback(nullptr);
        inst.Clean();
    }
}

} // namespace
