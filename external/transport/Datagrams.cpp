/*
 * Queues outgoing datagrams and sends them with few system calls, and reads waiting ones the same
 * way. Both classes keep payloads in one flat buffer of fixed-size slots, where slot i pairs with
 * entry i of the address and length arrays. add() copies its input, so the caller's memory is free
 * at once, but nothing leaves until flush().
 */
#include "Datagrams.h"

#include <cerrno>
#include <cstring>
#include <sys/uio.h>

namespace flk {

DatagramBatch::DatagramBatch()
    : m_data(kDatagramBatch * kDatagramSlot), m_to(kDatagramBatch), m_toLen(kDatagramBatch),
      m_size(kDatagramBatch)
{
}

DatagramBatch::~DatagramBatch() = default;

bool DatagramBatch::add(const uint8_t* data, size_t size, const sockaddr* to, socklen_t toLen)
{
    if (full() || size > kDatagramSlot || toLen > sizeof(sockaddr_storage))
        return false;
    std::memcpy(m_data.data() + m_count * kDatagramSlot, data, size);
    m_size[m_count] = size;
    // Length 0 marks a datagram without an address; flush() then leaves msg_name null, and the
    // socket's connected peer receives it.
    m_toLen[m_count] = to ? toLen : 0;
    if (to)
        std::memcpy(&m_to[m_count], to, toLen);
    ++m_count;
    return true;
}

void DatagramBatch::flush(int fd)
{
    if (m_count == 0)
        return;
    mmsghdr msgs[kDatagramBatch];
    iovec iov[kDatagramBatch];
    for (size_t i = 0; i < m_count; ++i) {
        iov[i].iov_base = m_data.data() + i * kDatagramSlot;
        iov[i].iov_len = m_size[i];
        std::memset(&msgs[i], 0, sizeof msgs[i]);
        msgs[i].msg_hdr.msg_iov = &iov[i];
        msgs[i].msg_hdr.msg_iovlen = 1;
        if (m_toLen[i]) {
            msgs[i].msg_hdr.msg_name = &m_to[i];
            msgs[i].msg_hdr.msg_namelen = m_toLen[i];
        }
    }
    size_t done = 0;
    while (done < m_count) {
        // sendmmsg may take only part: with 10 queued and 4 sent, the next call starts at msgs +
        // 4. An error concerns the first message of the call.
        int n = sendmmsg(fd, msgs + done, static_cast<unsigned>(m_count - done), 0);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The socket's buffer is full: the rest is dropped, not kept for later, as the count is
        // cleared below.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // This one datagram failed (a pending ICMP error, say): the others still go.
        ++done;
    }
    m_count = 0;
}

DatagramReader::DatagramReader()
    : m_data(kDatagramBatch * kDatagramSlot), m_from(kDatagramBatch), m_fromLen(kDatagramBatch),
      m_size(kDatagramBatch), m_msgs(kDatagramBatch), m_iov(kDatagramBatch)
{
}

DatagramReader::~DatagramReader() = default;

size_t DatagramReader::receive(int fd)
{
    for (size_t i = 0; i < kDatagramBatch; ++i) {
        m_iov[i].iov_base = m_data.data() + i * kDatagramSlot;
        m_iov[i].iov_len = kDatagramSlot;
        std::memset(&m_msgs[i], 0, sizeof m_msgs[i]);
        m_msgs[i].msg_hdr.msg_iov = &m_iov[i];
        m_msgs[i].msg_hdr.msg_iovlen = 1;
        m_msgs[i].msg_hdr.msg_name = &m_from[i];
        // The kernel overwrites this with the real address length, so it is set anew before each
        // call.
        m_msgs[i].msg_hdr.msg_namelen = sizeof(sockaddr_storage);
    }
    int n;
    do {
        n = recvmmsg(fd, m_msgs.data(), static_cast<unsigned>(kDatagramBatch), MSG_DONTWAIT, nullptr);
    } while (n < 0 && errno == EINTR);
    if (n <= 0)
        return 0;
    // Truncated datagrams are not ours; close the gaps they leave.
    size_t kept = 0;
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        if (m_msgs[i].msg_hdr.msg_flags & MSG_TRUNC)
            continue;
        // With three received and the second truncated, slot 2 moves to slot 1 and 2 is returned.
        if (kept != i) {
            std::memcpy(m_data.data() + kept * kDatagramSlot, m_data.data() + i * kDatagramSlot,
                        m_msgs[i].msg_len);
            m_from[kept] = m_from[i];
        }
        m_size[kept] = m_msgs[i].msg_len;
        m_fromLen[kept] = m_msgs[i].msg_hdr.msg_namelen;
        ++kept;
    }
    return kept;
}

} // namespace flk
