// Keeps loopback ports of a stopped test server from other processes until the server is
// started again on them: the test servers of other tests running at the same time take
// free ports, and a port left open between a server's stop and its restart can be taken.
// The ports are bound but not listened on, so a client still finds no server there. A
// port that still has connections closing on it cannot be held; the hold is then left out.
#pragma once

#include "support/WaitUntil.h"

#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace peers {

class PortHold {
  public:
    PortHold() = default;
    PortHold(const PortHold&) = delete;
    PortHold& operator=(const PortHold&) = delete;
    ~PortHold() { release(); }

    // Binds the port as soon as the server that had it is gone (tried for up to limitMs).
    // Without SO_REUSEADDR no other socket can bind it meanwhile.
    bool hold(int port, int limitMs = 3000)
    {
        int fd = -1;
        const bool held = waitUntil(
            [&] {
                fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_in address{};
                address.sin_family = AF_INET;
                address.sin_port = htons(static_cast<uint16_t>(port));
                address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                    return true;
                if (fd >= 0)
                    ::close(fd);
                fd = -1;
                return false;
            },
            limitMs, 1);
        if (held)
            fds_.push_back(fd);
        return held;
    }
    // Frees the ports for the server that is started next.
    void release()
    {
        for (const int fd : fds_)
            ::close(fd);
        fds_.clear();
    }

  private:
    std::vector<int> fds_;
};

// Whether the process holds the listening socket of the loopback port: a port another
// test's server took answers too.
inline bool listensOn(int port, pid_t pid)
{
    std::vector<std::string> sockets;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >>
                inode;
            const size_t colon = local.rfind(':');
            if (state == "0A" && colon != std::string::npos &&
                std::stoi(local.substr(colon + 1), nullptr, 16) == port)
                sockets.push_back("socket:[" + inode + "]");
        }
    }
    const std::string fdDir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(fdDir.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        char target[64];
        const ssize_t n = ::readlink((fdDir + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n > 0) {
            target[n] = 0;
            for (const std::string& socket : sockets)
                found = found || socket == target;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace peers
