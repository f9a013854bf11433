#include "Datagrams.h"

#include <netinet/in.h>
#include <netinet/udp.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/uio.h>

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

} // namespace

bool enableUdpGro(int fd)
{
    const int on = 1;
    return setsockopt(fd, SOL_UDP, UDP_GRO, &on, sizeof on) == 0;
}

DatagramBatch::DatagramBatch()
    : m_data(kDatagramBatch * kDatagramSlot), m_to(kDatagramBatch), m_toLen(kDatagramBatch),
      m_size(kDatagramBatch)
{
}

DatagramBatch::~DatagramBatch() = default;

bool DatagramBatch::add(const uint8_t* data, size_t size, const sockaddr* to, socklen_t toLen)
{
    if (full() || size == 0 || size > kDatagramSlot || toLen > sizeof(sockaddr_storage))
        return false;
    std::memcpy(m_data.data() + m_count * kDatagramSlot, data, size);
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
            iov[k].iov_base = m_data.data() + k * kDatagramSlot;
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
    m_count = 0;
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
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        m_error = errno;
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
