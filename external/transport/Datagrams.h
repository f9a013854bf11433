// Datagrams handed to and taken from the kernel in batches (sendmmsg / recvmmsg): on a
// busy link the per-call cost of the socket layer, not the bytes, is what limits the
// packet rate. Not thread-safe: the owner serialises calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/socket.h>
#include <sys/uio.h>
#include <vector>

namespace flk {

constexpr size_t kDatagramBatch = 64;
// Room per datagram; link packets never come near it.
constexpr size_t kDatagramSlot = 2048;

class DatagramBatch {
  public:
    DatagramBatch();
    ~DatagramBatch();
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    bool empty() const { return m_count == 0; }
    bool full() const { return m_count == kDatagramBatch; }
    // Copies one datagram in; `to` may be null on a connected socket. False when it does
    // not fit a slot or the batch is full (flush first).
    bool add(const uint8_t* data, size_t size, const sockaddr* to = nullptr, socklen_t toLen = 0);
    // Sends what is gathered on `fd` (non-blocking). What the socket cannot take now is
    // dropped like any lost packet; the link's retransmission covers it.
    void flush(int fd);
    void clear() { m_count = 0; }

  private:
    std::vector<uint8_t> m_data;
    std::vector<sockaddr_storage> m_to;
    std::vector<socklen_t> m_toLen;
    std::vector<size_t> m_size;
    size_t m_count = 0;
};

class DatagramReader {
  public:
    DatagramReader();
    ~DatagramReader();
    DatagramReader(const DatagramReader&) = delete;
    DatagramReader& operator=(const DatagramReader&) = delete;

    // Takes what is waiting on non-blocking `fd`, at most kDatagramBatch datagrams;
    // returns how many. Datagrams larger than a slot are left out.
    size_t receive(int fd);
    const uint8_t* data(size_t i) const { return m_data.data() + i * kDatagramSlot; }
    size_t size(size_t i) const { return m_size[i]; }
    // Where datagram `i` came from.
    const sockaddr* from(size_t i) const { return reinterpret_cast<const sockaddr*>(&m_from[i]); }
    socklen_t fromLen(size_t i) const { return m_fromLen[i]; }

  private:
    std::vector<uint8_t> m_data;
    std::vector<sockaddr_storage> m_from;
    std::vector<socklen_t> m_fromLen;
    std::vector<size_t> m_size;
    std::vector<mmsghdr> m_msgs;
    std::vector<iovec> m_iov;
};

} // namespace flk
