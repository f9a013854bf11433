#include "Datagrams.h"

#include <linux/filter.h>
#include <netinet/in.h>
#include <netinet/udp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/uio.h>
#include <vector>

#ifndef UDP_SEGMENT
#define UDP_SEGMENT 103
#endif
#ifndef UDP_GRO
#define UDP_GRO 104
#endif

namespace flk {

namespace {

// A segmented send holds at most this many datagrams and stays within one IP packet.
constexpr size_t kMaxSegments = 64;
constexpr size_t kMaxSegmentedBytes = 65000;
// Buffers of one receive call: each takes a burst the kernel joined, up to an IP packet.
constexpr size_t kReceiveBuffers = 32;
constexpr size_t kReceiveBufferBytes = 65536;

bool sameDestination(const sockaddr_storage& a, socklen_t aLen, const sockaddr_storage& b, socklen_t bLen)
{
    return aLen == bLen && (aLen == 0 || std::memcmp(&a, &b, aLen) == 0);
}

// What ICMP reports of an unconnected socket's sends waits on its error queue besides
// the error itself; it is of no further use once the error was taken.
void dropQueuedErrors(int fd)
{
    char data[256];
    char control[512];
    for (int i = 0; i < 64; ++i) {
        iovec iov{data, sizeof data};
        msghdr h{};
        h.msg_iov = &iov;
        h.msg_iovlen = 1;
        h.msg_control = control;
        h.msg_controllen = sizeof control;
        if (recvmsg(fd, &h, MSG_ERRQUEUE | MSG_DONTWAIT) < 0 && errno != EINTR)
            return;
    }
}

} // namespace

bool sameAddress(const sockaddr* a, socklen_t aLen, const sockaddr* b, socklen_t bLen)
{
    if (!a || !b || a->sa_family != b->sa_family)
        return false;
    if (a->sa_family == AF_INET && aLen >= sizeof(sockaddr_in) && bLen >= sizeof(sockaddr_in)) {
        const auto* x = reinterpret_cast<const sockaddr_in*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in*>(b);
        return x->sin_port == y->sin_port && x->sin_addr.s_addr == y->sin_addr.s_addr;
    }
    if (a->sa_family == AF_INET6 && aLen >= sizeof(sockaddr_in6) && bLen >= sizeof(sockaddr_in6)) {
        const auto* x = reinterpret_cast<const sockaddr_in6*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in6*>(b);
        return x->sin6_port == y->sin6_port &&
               std::memcmp(&x->sin6_addr, &y->sin6_addr, sizeof x->sin6_addr) == 0;
    }
    return false;
}

int openSharedDatagramSocket(int family)
{
    if (family != AF_INET && family != AF_INET6)
        return -1;
    const int fd = socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    sockaddr_storage any{};
    socklen_t anyLen;
    bool ok = setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) == 0;
    if (family == AF_INET) {
        ok = ok && setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on) == 0;
        reinterpret_cast<sockaddr_in&>(any).sin_family = AF_INET;
        anyLen = sizeof(sockaddr_in);
    } else {
        ok = ok && setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on) == 0;
        reinterpret_cast<sockaddr_in6&>(any).sin6_family = AF_INET6;
        anyLen = sizeof(sockaddr_in6);
    }
    if (!ok || bind(fd, reinterpret_cast<sockaddr*>(&any), anyLen) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool AnswerSocket::open(int sharedFd, std::initializer_list<uint8_t> types)
{
    close();
    sockaddr_storage at{};
    socklen_t atLen = sizeof at;
    if (sharedFd < 0 || getsockname(sharedFd, reinterpret_cast<sockaddr*>(&at), &atLen) != 0 ||
        types.size() == 0 || types.size() > 16)
        return false;
    m_fd = socket(at.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    const int on = 1;
    // The program picks the socket by its place on the port: the shared socket came
    // first (0), this one second (1); a datagram of another type goes to the first.
    std::vector<sock_filter> code;
    code.push_back(BPF_STMT(BPF_LD | BPF_B | BPF_ABS, 2));
    const uint8_t n = static_cast<uint8_t>(types.size());
    uint8_t i = 0;
    for (uint8_t type : types) {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, type, static_cast<uint8_t>(n - i), 0));
        ++i;
    }
    code.push_back(BPF_STMT(BPF_RET | BPF_K, 0));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, 1));
    sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    if (setsockopt(m_fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
        setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) != 0 ||
        bind(m_fd, reinterpret_cast<sockaddr*>(&at), atLen) != 0 ||
        setsockopt(m_fd, SOL_SOCKET, SO_ATTACH_REUSEPORT_CBPF, &program, sizeof program) != 0) {
        close();
        return false;
    }
    return true;
}

void AnswerSocket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool AnswerSocket::receive(std::vector<uint8_t>& out, sockaddr_storage& from, socklen_t& fromLen,
                           std::chrono::nanoseconds& age)
{
    if (m_fd < 0)
        return false;
    out.resize(kDatagramSlot);
    for (;;) {
        iovec iov{out.data(), out.size()};
        union {
            char bytes[CMSG_SPACE(sizeof(timespec))];
            cmsghdr align;
        } control;
        msghdr h{};
        h.msg_name = &from;
        h.msg_namelen = sizeof from;
        h.msg_iov = &iov;
        h.msg_iovlen = 1;
        h.msg_control = control.bytes;
        h.msg_controllen = sizeof control.bytes;
        const ssize_t n = recvmsg(m_fd, &h, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                dropQueuedErrors(m_fd);
            out.clear();
            return false;
        }
        if (h.msg_flags & MSG_TRUNC)
            continue;
        out.resize(static_cast<size_t>(n));
        fromLen = h.msg_namelen;
        age = std::chrono::nanoseconds(0);
        for (cmsghdr* c = CMSG_FIRSTHDR(&h); c; c = CMSG_NXTHDR(&h, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS &&
                c->cmsg_len >= CMSG_LEN(sizeof(timespec))) {
                timespec arrived, now;
                std::memcpy(&arrived, CMSG_DATA(c), sizeof arrived);
                clock_gettime(CLOCK_REALTIME, &now);
                const auto ns = std::chrono::seconds(now.tv_sec - arrived.tv_sec) +
                                std::chrono::nanoseconds(now.tv_nsec - arrived.tv_nsec);
                // A clock set back meanwhile makes no answer older than it is.
                age = std::max(std::chrono::nanoseconds(0),
                               std::chrono::duration_cast<std::chrono::nanoseconds>(ns));
            }
        }
        return true;
    }
}

bool enableUdpGro(int fd)
{
    const int on = 1;
    return setsockopt(fd, SOL_UDP, UDP_GRO, &on, sizeof on) == 0;
}

DatagramBatch::DatagramBatch()
    : m_data(kDatagramBatch * kDatagramSlot), m_to(kDatagramBatch), m_toLen(kDatagramBatch),
      m_size(kDatagramBatch), m_at(kDatagramBatch)
{
}

DatagramBatch::~DatagramBatch() = default;

void DatagramBatch::swap(DatagramBatch& other) noexcept
{
    m_data.swap(other.m_data);
    m_to.swap(other.m_to);
    m_toLen.swap(other.m_toLen);
    m_size.swap(other.m_size);
    m_at.swap(other.m_at);
    std::swap(m_count, other.m_count);
    std::swap(m_kept, other.m_kept);
    std::swap(m_noSegments, other.m_noSegments);
}

bool DatagramBatch::add(const uint8_t* data, size_t size, const sockaddr* to, socklen_t toLen)
{
    uint8_t* slot = m_data.data() + m_count * kDatagramSlot;
    if (!place(slot, size, to, toLen))
        return false;
    std::memcpy(slot, data, size);
    return true;
}

bool DatagramBatch::addKept(const uint8_t* data, size_t size, const sockaddr* to, socklen_t toLen)
{
    if (!place(data, size, to, toLen))
        return false;
    ++m_kept;
    return true;
}

bool DatagramBatch::place(const uint8_t* at, size_t size, const sockaddr* to, socklen_t toLen)
{
    if (full() || size == 0 || size > kDatagramSlot || toLen > sizeof(sockaddr_storage))
        return false;
    m_at[m_count] = at;
    m_size[m_count] = size;
    m_toLen[m_count] = to ? toLen : 0;
    if (to)
        std::memcpy(&m_to[m_count], to, toLen);
    ++m_count;
    return true;
}

bool DatagramBatch::joins(size_t first, size_t j) const
{
    // Every datagram of a segmented send but its last has the first one's size; the
    // last may be shorter.
    return !m_noSegments && j - first < kMaxSegments && m_size[j - 1] == m_size[first] &&
           m_size[j] <= m_size[first] && sameDestination(m_to[first], m_toLen[first], m_to[j], m_toLen[j]);
}

void DatagramBatch::flush(int fd)
{
    if (m_count == 0)
        return;
    mmsghdr msgs[kDatagramBatch];
    iovec iov[kDatagramBatch];
    union Control {
        char bytes[CMSG_SPACE(sizeof(uint16_t))];
        cmsghdr align;
    } control[kDatagramBatch];
    // One message per run of datagrams that can leave as one segmented send.
    size_t firstOf[kDatagramBatch];
    size_t countOf[kDatagramBatch];
    size_t messages = 0;
    for (size_t i = 0; i < m_count;) {
        size_t j = i + 1;
        size_t bytes = m_size[i];
        while (j < m_count && joins(i, j) && bytes + m_size[j] <= kMaxSegmentedBytes)
            bytes += m_size[j++];
        for (size_t k = i; k < j; ++k) {
            iov[k].iov_base = const_cast<uint8_t*>(m_at[k]);
            iov[k].iov_len = m_size[k];
        }
        mmsghdr& m = msgs[messages];
        std::memset(&m, 0, sizeof m);
        m.msg_hdr.msg_iov = &iov[i];
        m.msg_hdr.msg_iovlen = j - i;
        if (m_toLen[i]) {
            m.msg_hdr.msg_name = &m_to[i];
            m.msg_hdr.msg_namelen = m_toLen[i];
        }
        if (j - i > 1) {
            std::memset(&control[messages], 0, sizeof control[messages]);
            m.msg_hdr.msg_control = control[messages].bytes;
            m.msg_hdr.msg_controllen = sizeof control[messages].bytes;
            cmsghdr* c = CMSG_FIRSTHDR(&m.msg_hdr);
            c->cmsg_level = SOL_UDP;
            c->cmsg_type = UDP_SEGMENT;
            c->cmsg_len = CMSG_LEN(sizeof(uint16_t));
            const uint16_t segment = static_cast<uint16_t>(m_size[i]);
            std::memcpy(CMSG_DATA(c), &segment, sizeof segment);
        }
        firstOf[messages] = i;
        countOf[messages] = j - i;
        ++messages;
        i = j;
    }
    size_t done = 0;
    while (done < messages) {
        int n = sendmmsg(fd, msgs + done, static_cast<unsigned>(messages - done), 0);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0 && countOf[done] > 1 && (errno == EIO || errno == EINVAL || errno == EOPNOTSUPP)) {
            // The kernel or the device cannot segment: this run and every later one go
            // datagram by datagram.
            m_noSegments = true;
            const size_t first = firstOf[done], count = countOf[done];
            for (size_t k = 0; k < count; ++k) {
                msghdr one{};
                one.msg_iov = &iov[first + k];
                one.msg_iovlen = 1;
                if (m_toLen[first + k]) {
                    one.msg_name = &m_to[first + k];
                    one.msg_namelen = m_toLen[first + k];
                }
                while (sendmsg(fd, &one, 0) < 0 && errno == EINTR) {
                }
            }
        }
        // Otherwise this one message failed (a pending ICMP error, say): the others still go.
        ++done;
    }
    clear();
}

DatagramReader::DatagramReader()
    : m_data(kReceiveBuffers * kReceiveBufferBytes), m_from(kReceiveBuffers), m_fromLen(kReceiveBuffers),
      m_msgs(kReceiveBuffers), m_iov(kReceiveBuffers), m_control(kReceiveBuffers * CMSG_SPACE(sizeof(int)))
{
}

DatagramReader::~DatagramReader() = default;

size_t DatagramReader::receive(int fd)
{
    const size_t controlBytes = CMSG_SPACE(sizeof(int));
    for (size_t i = 0; i < kReceiveBuffers; ++i) {
        m_iov[i].iov_base = m_data.data() + i * kReceiveBufferBytes;
        m_iov[i].iov_len = kReceiveBufferBytes;
        std::memset(&m_msgs[i], 0, sizeof m_msgs[i]);
        m_msgs[i].msg_hdr.msg_iov = &m_iov[i];
        m_msgs[i].msg_hdr.msg_iovlen = 1;
        m_msgs[i].msg_hdr.msg_name = &m_from[i];
        m_msgs[i].msg_hdr.msg_namelen = sizeof(sockaddr_storage);
        m_msgs[i].msg_hdr.msg_control = m_control.data() + i * controlBytes;
        m_msgs[i].msg_hdr.msg_controllen = controlBytes;
    }
    m_offset.clear();
    m_size.clear();
    m_source.clear();
    m_error = 0;
    m_filled = false;
    int n;
    do {
        n = recvmmsg(fd, m_msgs.data(), static_cast<unsigned>(kReceiveBuffers), MSG_DONTWAIT, nullptr);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        m_error = errno;
        dropQueuedErrors(fd);
    }
    if (n <= 0)
        return 0;
    m_filled = static_cast<size_t>(n) == kReceiveBuffers;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        const msghdr& h = m_msgs[i].msg_hdr;
        // Truncated datagrams are not ours.
        if (h.msg_flags & MSG_TRUNC)
            continue;
        m_fromLen[i] = h.msg_namelen;
        size_t segment = m_msgs[i].msg_len;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m_msgs[i].msg_hdr); c; c = CMSG_NXTHDR(&m_msgs[i].msg_hdr, c)) {
            if (c->cmsg_level == SOL_UDP && c->cmsg_type == UDP_GRO && c->cmsg_len >= CMSG_LEN(sizeof(int))) {
                int joined = 0;
                std::memcpy(&joined, CMSG_DATA(c), sizeof joined);
                if (joined > 0)
                    segment = static_cast<size_t>(joined);
            }
        }
        // A joined buffer holds datagrams of `segment` bytes each, the last one shorter.
        for (size_t at = 0; at < m_msgs[i].msg_len; at += segment) {
            m_offset.push_back(i * kReceiveBufferBytes + at);
            m_size.push_back(std::min(segment, m_msgs[i].msg_len - at));
            m_source.push_back(i);
        }
    }
    return m_size.size();
}

} // namespace flk
