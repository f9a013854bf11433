/*
 * Runs the peers script through the shell to start a set of local servers, then reads the env file
 * from the temporary folder it was given. A successful start() fills dir_ and env_; value() and
 * relayCommand() read from env_, and stop() clears both. Every path put in a command line goes
 * through shellQuoted(), since std::system hands the text to a shell.
 */
#include "PeerProcesses.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace peers {

namespace {

// Closes the quotes before each single quote, adds it escaped and opens them again: it's becomes
// 'it'\''s'.
std::string shellQuoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::map<std::string, std::string> readPeersEnv(const std::string& dir)
{
    std::map<std::string, std::string> env;
    std::ifstream in(dir + "/peers.env");
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        // Splits at the first equals sign, so A=b=c gives A the value b=c. Lines without one are
        // skipped, a repeated key keeps its last value, and a missing file gives an empty map.
        if (eq != std::string::npos)
            env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return env;
}

bool PeerProcesses::start(const std::string& scenarioFile, unsigned extras)
{
    // The ports are chosen free just before the servers bind them; another test starting
    // its own peers at the same moment may take one first. A start that fails is
    // therefore tried again on fresh ports.
    for (int attempt = 0; attempt < 3; ++attempt) {
        char pattern[] = "/tmp/zt-peers-XXXXXX";
        if (!::mkdtemp(pattern))
            return false;
        dir_ = pattern;
        const std::string command = "ZT_PEERS_BIN=" + shellQuoted(ZT_PEERS_BIN) +
                                    " ZT_PEERS_WATCH_PID=" + std::to_string(::getpid()) +
                                    " ZT_PEERS_SCENARIO=" + shellQuoted(scenarioFile) + " bash " +
                                    shellQuoted(ZT_PEERS_SCRIPT) + " start " +
                                    ((extras & PortalStub) ? "" : "--no-portal ") +
                                    ((extras & MediaRelay) ? "" : "--no-relay ") +
                                    ((extras & IceGrid) ? "--icegrid " : "") + shellQuoted(dir_);
        if (std::system(command.c_str()) != 0) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
            // With dir_ empty, stop() has nothing to do after the last failed try.
            dir_.clear();
            continue;
        }
        env_ = readPeersEnv(dir_);
        return !env_.empty();
    }
    return false;
}

void PeerProcesses::stop()
{
    if (dir_.empty())
        return;
    // The script gets the folder as its argument, so the folder is removed only after it has run.
    const std::string command = "bash " + shellQuoted(ZT_PEERS_SCRIPT) + " stop " + shellQuoted(dir_);
    if (std::system(command.c_str()) != 0)
        std::cerr << "peers: stop failed for " << dir_ << std::endl;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    dir_.clear();
    env_.clear();
}

std::string PeerProcesses::relayCommand(const std::string& line) const
{
    const std::string port = value("MEDIA_CONTROL_PORT");
    if (port.empty())
        return "ERR no relay";
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return "ERR socket";
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The answer holds the error of the next step before that step is tried, so a failure leaves
    // the matching text. Once the line is sent, reading ends at a newline, a closed connection or
    // five seconds without data, and what has come so far is returned, possibly nothing.
    std::string answer = "ERR connect";
    const std::string out = line + "\n";
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        answer = "ERR send";
        if (::send(fd, out.data(), out.size(), 0) == static_cast<ssize_t>(out.size())) {
            answer.clear();
            char ch;
            while (::recv(fd, &ch, 1, 0) == 1 && ch != '\n')
                answer += ch;
        }
    }
    ::close(fd);
    return answer;
}

std::string PeerProcesses::value(const std::string& key) const
{
    auto it = env_.find(key);
    return it == env_.end() ? std::string() : it->second;
}

} // namespace peers
