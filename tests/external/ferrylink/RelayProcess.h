// The media relay as a child process with its control port, and a bounded wait; shared
// by the transport tests and the benchmark (no test framework here).
#pragma once

#include "support/WaitUntil.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace flktest {

using ::waitUntil;

// Starts argv[0] with its standard output on a pipe and returns its first line (what a
// test server prints once it is ready), or what came within 10 s; pid is -1 when it could
// not start.
inline std::string startAndReadLine(const std::vector<std::string>& all, pid_t& pid)
{
    pid = -1;
    int fds[2];
    if (all.empty() || pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string line;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid > 0 && std::chrono::steady_clock::now() < end && line.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[256];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            line.append(buf, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    return line;
}

class RelayProcess {
  public:
    explicit RelayProcess(const std::vector<std::string>& args = {})
    {
        std::vector<std::string> all{MEDIA_RELAY_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::string line = startAndReadLine(all, m_pid);
        unsigned p = 0, c = 0;
        if (sscanf(line.c_str(), "MEDIA_RELAY READY port=%u control=%u", &p, &c) == 2) {
            m_port = static_cast<unsigned short>(p);
            m_control = static_cast<unsigned short>(c);
        }
    }
    ~RelayProcess()
    {
        if (m_sock >= 0)
            close(m_sock);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status;
            waitpid(m_pid, &status, 0);
        }
    }
    bool ok() const { return m_port != 0; }
    unsigned short port() const { return m_port; }
    pid_t pid() const { return m_pid; }

    // One control command; the answer line without its newline.
    std::string command(const std::string& line)
    {
        if (m_sock < 0) {
            m_sock = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(m_control);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            timeval tv{5, 0};
            setsockopt(m_sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            if (connect(m_sock, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                return "ERR connect";
        }
        std::string out = line + "\n";
        if (send(m_sock, out.data(), out.size(), 0) != static_cast<ssize_t>(out.size()))
            return "ERR send";
        std::string answer;
        char ch;
        while (recv(m_sock, &ch, 1, 0) == 1 && ch != '\n')
            answer += ch;
        return answer;
    }

  private:
    pid_t m_pid = -1;
    unsigned short m_port = 0;
    unsigned short m_control = 0;
    int m_sock = -1;
};

} // namespace flktest
