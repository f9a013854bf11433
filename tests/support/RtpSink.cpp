/*
 * Binds a pair of loopback UDP sockets and drains them on a thread of its own, counting the RTP
 * packets that carry the marker bit. The constructor returns with that thread running, or with no
 * thread when the sockets or the eventfd could not be had. The destructor wakes the thread through
 * the eventfd, joins it and only then closes the descriptors it polls.
 */
#include "support/RtpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace bench {

namespace {

// Port 0 lets the kernel pick a free one. On -1 no descriptor is left open.
int bound(int port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

int portOf(int fd)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 ? ntohs(a.sin_port) : 0;
}

} // namespace

RtpSink::RtpSink()
{
    // An even port with its odd neighbour free, as RTP and its reports want.
    for (int tries = 0; tries < 50 && m_rtp < 0; ++tries) {
        const int rtp = bound(0);
        const int port = rtp < 0 ? 0 : portOf(rtp);
        // If the kernel gives 40000, 40001 is tried next; if it gives 40001, rtcp stays -1, the
        // socket is closed and another port is drawn.
        const int rtcp = port > 0 && port % 2 == 0 ? bound(port + 1) : -1;
        if (rtcp >= 0) {
            m_rtp = rtp;
            m_rtcp = rtcp;
            m_port = port;
        } else if (rtp >= 0) {
            ::close(rtp);
        }
    }
    m_stop = ::eventfd(0, EFD_CLOEXEC);
    if (m_rtp < 0 || m_stop < 0)
        return;
    m_thread = std::thread([this] { run(); });
    // The thread's id is known once it runs.
    while (m_tid.load() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RtpSink::~RtpSink()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        (void)!::write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    for (int fd : {m_rtp, m_rtcp, m_stop})
        if (fd >= 0)
            ::close(fd);
}

std::string RtpSink::url() const
{
    return "rtp://127.0.0.1:" + std::to_string(m_port);
}

void RtpSink::run()
{
    m_tid.store(int(::gettid()));
    std::vector<uint8_t> packet(65536);
    for (;;) {
        pollfd fds[3] = {{m_rtp, POLLIN, 0}, {m_rtcp, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0)
            continue;
        if (fds[2].revents)
            return;
        if (fds[0].revents) {
            const ssize_t n = ::recv(m_rtp, packet.data(), packet.size(), 0);
            // 12 bytes is RTP's fixed header. The marker is the top bit of the second byte: 0xE0
            // counts, 0x60 does not.
            if (n >= 12 && (packet[1] & 0x80))
                ++m_ends;
        }
        if (fds[1].revents)
            (void)::recv(m_rtcp, packet.data(), packet.size(), 0);
    }
}

} // namespace bench
