#include "platform/InstanceMessage.h"

#include "platform/FileDescriptor.h"
#include "platform/SteadyClock.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <random>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

struct Request {
    uint32_t message;
    uint32_t reserved;
    int64_t wParam;
    int64_t lParam;
};

// Abstract socket names leave no file behind when an instance dies.
socklen_t tokenAddress(uint32_t token, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const int n = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "zentor-instance-%u-%08x",
                                static_cast<unsigned>(getuid()), token);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
}

bool peerIsSameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// Reads exactly size bytes before the deadline; false on time-out, error or end.
bool readAll(int fd, void* buffer, size_t size, int64_t deadlineMs, bool& timedOut)
{
    timedOut = false;
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const int64_t left = deadlineMs - steadyClockMs();
        if (left <= 0) {
            timedOut = true;
            return false;
        }
        pollfd p{fd, POLLIN, 0};
        const int rc = poll(&p, 1, static_cast<int>(left));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0) {
            timedOut = rc == 0;
            return false;
        }
        const ssize_t n = recv(fd, out + done, size - done, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A socket peer that went away must not raise SIGPIPE, and a full non-blocking socket
// waits for room: this is a send, not a plain write.
bool sendAll(int fd, const void* buffer, size_t size)
{
    const auto* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = send(fd, in + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
            continue;
        }
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

InstanceMessageServer::~InstanceMessageServer()
{
    stop();
}

uint32_t InstanceMessageServer::start(Handler handler)
{
    stop();
    m_handler = std::move(handler);
    std::random_device seed;
    std::mt19937 random(seed() ^ static_cast<uint32_t>(getpid()));
    for (int attempt = 0; attempt < 16 && m_listenFd < 0; ++attempt) {
        const uint32_t candidate = random() | 1u;
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return 0;
        sockaddr_un address;
        const socklen_t len = tokenAddress(candidate, address);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), len) == 0 && listen(fd, 8) == 0) {
            m_listenFd = fd;
            m_token = candidate;
        } else {
            ::close(fd);
        }
    }
    if (m_listenFd < 0)
        return 0;
    m_wakeFd = eventfd(0, EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        m_token = 0;
        return 0;
    }
    m_thread = std::thread([this] { serve(); });
    return m_token;
}

void InstanceMessageServer::stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_wakeFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
    m_token = 0;
}

void InstanceMessageServer::serve()
{
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        platform::FileDescriptor client(accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC));
        if (client.get() < 0 || !peerIsSameUser(client.get()))
            continue;
        Request request{};
        bool timedOut = false;
        if (!readAll(client.get(), &request, sizeof request, steadyClockMs() + 1000, timedOut))
            continue;
        const int64_t result = m_handler ? m_handler(request.message, request.wParam, request.lParam) : 0;
        sendAll(client.get(), &result, sizeof result);
    }
}

SendResult sendInstanceMessage(uint32_t token, uint32_t message, int64_t wParam, int64_t lParam,
                               uint32_t timeoutMs, int64_t* result)
{
    if (token == 0)
        return SendResult::NoInstance;
    const int64_t deadline = steadyClockMs() + timeoutMs;
    platform::FileDescriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0)
        return SendResult::Failed;
    // A busy instance with a full queue must not hold the sender past its time-out.
    timeval limit{static_cast<time_t>(timeoutMs / 1000), static_cast<suseconds_t>((timeoutMs % 1000) * 1000)};
    setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_un address;
    const socklen_t len = tokenAddress(token, address);
    if (connect(fd.get(), reinterpret_cast<sockaddr*>(&address), len) != 0)
        return errno == ECONNREFUSED || errno == ENOENT  ? SendResult::NoInstance
               : errno == EAGAIN || errno == EINPROGRESS ? SendResult::TimedOut
                                                         : SendResult::Failed;
    if (!peerIsSameUser(fd.get()))
        return SendResult::Failed;
    const Request request{message, 0, wParam, lParam};
    if (!sendAll(fd.get(), &request, sizeof request))
        return SendResult::Failed;
    int64_t reply = 0;
    bool timedOut = false;
    if (!readAll(fd.get(), &reply, sizeof reply, deadline, timedOut))
        return timedOut ? SendResult::TimedOut : SendResult::Failed;
    if (result)
        *result = reply;
    return SendResult::Ok;
}

} // namespace platform
