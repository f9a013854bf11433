// peers.sh as the one command that starts and stops every local test server: the Ice
// servers, the portal stub and the media relay, each of the last two left out on request.
#include "tests/peers/PeerProcesses.h"

#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Sends text to a loopback TCP port and returns the first line that came back; "" when
// nothing answered.
std::string firstLine(const std::string& port, const std::string& text)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return {};
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::send(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        char ch;
        while (::recv(fd, &ch, 1, 0) == 1 && ch != '\n')
            answer += ch;
    }
    ::close(fd);
    return answer;
}

struct Recorded {
    int pid;
    std::string exe;
};

std::vector<Recorded> recordedProcesses(const std::string& dir)
{
    std::vector<Recorded> out;
    std::ifstream in(dir + "/pids");
    Recorded r;
    while (in >> r.pid >> r.exe)
        out.push_back(r);
    return out;
}

// Still our server: the pid runs the recorded program (an ended one, reaped or not, does not).
bool running(const Recorded& r)
{
    char buf[4096];
    const ssize_t n = ::readlink(("/proc/" + std::to_string(r.pid) + "/exe").c_str(), buf, sizeof buf - 1);
    return n > 0 && std::string(buf, static_cast<size_t>(n)) == r.exe;
}

TEST(PeersScript, OneCommandStartsEveryServerAndStopsThemAll)
{
    peers::PeerProcesses peers;
    ASSERT_TRUE(peers.start());
    for (const char* key : {"ROUTER_PROXY", "SCRIPT_PROXY", "LOG_PROXY", "LOCATOR_PROXY", "PORTAL_URL",
                            "WEBSVR", "MEDIA_PORT", "MEDIA_CONTROL_PORT", "ACSSVR", "FILE_SERVER1_PROXY",
                            "FILE_SERVER2_PROXY", "UPDSVR", "UPDATE_ROOT"})
        EXPECT_FALSE(peers.value(key).empty()) << key;
    EXPECT_EQ(peers.value("WEBSVR"), "127.0.0.1:" + peers.value("PORTAL_PORT"));
    EXPECT_EQ(peers.value("ACSSVR"),
              "1:127.0.0.1:" + peers.value("MEDIA_PORT") + ":" + peers.value("ROUTER_PORT"));

    // The web server answers the ping path; the relay answers on its control port.
    const std::string ping =
        firstLine(peers.value("PORTAL_PORT"), "GET /servlet/httpping HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(ping.rfind("HTTP/1.", 0), 0u) << ping;
    EXPECT_NE(ping.find(" 200"), std::string::npos) << ping;
    EXPECT_EQ(peers.relayCommand("PING"), "OK");

    // The update servers serve what is laid out below UPDATE_ROOT, on both ports.
    std::ofstream(peers.value("UPDATE_ROOT") + "/probe.txt") << "release";
    const std::string updateServers = peers.value("UPDSVR");
    const size_t split = updateServers.find(';');
    ASSERT_NE(split, std::string::npos) << updateServers;
    for (const std::string& endpoint : {updateServers.substr(0, split), updateServers.substr(split + 1)}) {
        ASSERT_EQ(endpoint.rfind("127.0.0.1:", 0), 0u) << endpoint;
        const std::string got =
            firstLine(endpoint.substr(10), "GET /probe.txt HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_NE(got.find(" 200"), std::string::npos) << endpoint << ": " << got;
    }

    const std::vector<Recorded> servers = recordedProcesses(peers.dir());
    EXPECT_EQ(servers.size(), 10u)
        << "locator, control, two file servers, log server, router, portal, update stub, relay, watcher";
    for (const Recorded& r : servers)
        EXPECT_TRUE(running(r)) << r.exe;
    peers.stop();
    for (const Recorded& r : servers)
        EXPECT_FALSE(running(r)) << r.exe << " still runs";
}

// A test that dies without stopping its servers leaves none behind: the watcher started
// with them stops them once the process named in ZT_PEERS_WATCH_PID is gone.
TEST(PeersScript, TheServersEndWhenTheProcessThatStartedThemIsGone)
{
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        ::pause();
        ::_exit(0);
    }
    char pattern[] = "/tmp/zt-peers-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string script = ZT_PEERS_SCRIPT;
    const std::string start = "ZT_PEERS_BIN='" + std::string(ZT_PEERS_BIN) +
                              "' ZT_PEERS_WATCH_PID=" + std::to_string(starter) + " bash '" + script +
                              "' start --no-portal --no-relay '" + dir + "'";
    const bool started = std::system(start.c_str()) == 0;
    const std::vector<Recorded> servers = recordedProcesses(dir);
    ::kill(starter, SIGKILL);
    ::waitpid(starter, nullptr, 0);
    EXPECT_TRUE(started);
    EXPECT_GE(servers.size(), 2u) << "the servers and their watcher";
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const Recorded& r : servers)
                if (running(r))
                    return false;
            return true;
        },
        30000, 20))
        << "servers still run after their starter ended";
    std::system(("bash '" + script + "' stop '" + dir + "'").c_str());
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

TEST(PeersScript, PortalAndRelayCanBeLeftOut)
{
    const struct {
        unsigned extras;
        bool portal;
        bool relay;
    } cases[] = {{peers::PeerProcesses::NoExtras, false, false},
                 {peers::PeerProcesses::PortalStub, true, false},
                 {peers::PeerProcesses::MediaRelay, false, true}};
    for (const auto& c : cases) {
        peers::PeerProcesses peers;
        ASSERT_TRUE(peers.start(std::string(), c.extras)) << c.extras;
        EXPECT_FALSE(peers.value("SCRIPT_PROXY").empty()) << c.extras;
        EXPECT_EQ(!peers.value("PORTAL_URL").empty(), c.portal) << c.extras;
        EXPECT_EQ(!peers.value("ACSSVR").empty(), c.relay) << c.extras;
        EXPECT_TRUE(peers.value("GRID_LOCATOR_PROXY").empty()) << "IceGrid runs only when asked for";
    }
}

} // namespace
