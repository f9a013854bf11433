// Datagrams handed to and taken from the kernel in batches (sendmmsg / recvmmsg): on a
// busy link the per-call cost of the socket layer, not the bytes, is what limits the
// packet rate. Where the kernel offers it, a run of datagrams of one size to one place
// also leaves as one segmented send (UDP GSO), and a socket whose reader asked for it
// (enableUdpGro) takes a burst from one sender as one buffer (UDP GRO), which the reader
// cuts into its datagrams again: the datagrams on the wire are the same, but the stack
// handles a burst once instead of once per datagram. Not thread-safe: the owner
// serialises calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <sys/socket.h>
#include <sys/uio.h>
#include <vector>

namespace flk {

constexpr size_t kDatagramBatch = 64;
// Room per datagram; link packets never come near it.
constexpr size_t kDatagramSlot = 2048;

// Asks the kernel to hand bursts of datagrams from one sender to this UDP socket as one
// buffer; false when it cannot (the socket then reads datagram by datagram, as before).
bool enableUdpGro(int fd);

// Whether two socket addresses name the same place (family, address and port).
bool sameAddress(const sockaddr* a, socklen_t aLen, const sockaddr* b, socklen_t bLen);

// Opens a non-blocking datagram socket of `family` on a port of its own, ready to share
// that port with an AnswerSocket: it may share it (SO_REUSEPORT, set before the bind)
// and, never connected, reports what ICMP says of its sends (ECONNREFUSED) all the
// same. -1 when the kernel refuses any of it.
int openSharedDatagramSocket(int family);

// A second socket on the port of a socket from openSharedDatagramSocket that the kernel
// hands only the datagrams whose type byte (the third byte) is one of `types`: answers
// that nothing waits for can wait there, in the kernel, with their arrival time, until
// their reader looks anyway, and wake nobody when they come. Everything else still goes
// to the first socket. Neither may ever be connected (the kernel would then pass the
// first socket everything). Not thread-safe: the owner serialises calls.
class AnswerSocket {
  public:
    AnswerSocket() = default;
    ~AnswerSocket() { close(); }
    AnswerSocket(const AnswerSocket&) = delete;
    AnswerSocket& operator=(const AnswerSocket&) = delete;

    // False (and closed) when the kernel cannot split the port's datagrams.
    bool open(int sharedFd, std::initializer_list<uint8_t> types);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Takes the next waiting datagram into `out` (at most kDatagramSlot bytes); `age` is
    // how long ago the kernel received it. False when none waits.
    bool receive(std::vector<uint8_t>& out, sockaddr_storage& from, socklen_t& fromLen,
                 std::chrono::nanoseconds& age);

  private:
    int m_fd = -1;
};

class DatagramBatch {
  public:
    DatagramBatch();
    ~DatagramBatch();
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    bool empty() const { return m_count == 0; }
    bool full() const { return m_count == kDatagramBatch; }
    size_t room() const { return kDatagramBatch - m_count; }
    // Copies one datagram in; `to` may be null on a connected socket. False when it does
    // not fit a slot or the batch is full (flush first).
    bool add(const uint8_t* data, size_t size, const sockaddr* to = nullptr, socklen_t toLen = 0);
    // As add, but refers to `data` instead of copying it: its bytes must stay as they are
    // until the batch was flushed or cleared.
    bool addKept(const uint8_t* data, size_t size, const sockaddr* to = nullptr, socklen_t toLen = 0);
    // Whether the batch refers to bytes of its callers (addKept).
    bool refersOut() const { return m_kept > 0; }
    // Sends what is gathered on `fd` (non-blocking). What the socket cannot take now is
    // dropped like any lost packet; the link's retransmission covers it.
    void flush(int fd);
    void clear()
    {
        m_count = 0;
        m_kept = 0;
    }
    // Trades contents with `other`, so that one batch can be sent while the next fills.
    void swap(DatagramBatch& other) noexcept;

  private:
    // Whether datagram j may follow datagram `first` in one segmented send.
    bool joins(size_t first, size_t j) const;
    bool place(const uint8_t* at, size_t size, const sockaddr* to, socklen_t toLen);

    std::vector<uint8_t> m_data;
    std::vector<sockaddr_storage> m_to;
    std::vector<socklen_t> m_toLen;
    std::vector<size_t> m_size;
    // Where each datagram's bytes are: its slot of m_data, or the caller's (addKept).
    std::vector<const uint8_t*> m_at;
    size_t m_count = 0;
    size_t m_kept = 0;
    // Set once the kernel refused a segmented send: datagrams then go one by one.
    bool m_noSegments = false;
};

class DatagramReader {
  public:
    DatagramReader();
    ~DatagramReader();
    DatagramReader(const DatagramReader&) = delete;
    DatagramReader& operator=(const DatagramReader&) = delete;

    // Takes what is waiting on non-blocking `fd` (at most one call's worth) and returns
    // how many datagrams it held; a buffer the kernel joined counts as the datagrams it
    // holds. Datagrams that did not fit are left out. 0 with error() set when the
    // socket reported an error (ECONNREFUSED after an ICMP answer, say).
    size_t receive(int fd);
    // The errno of the last receive that failed for another reason than nothing
    // waiting; 0 otherwise.
    int error() const { return m_error; }
    // Whether the last receive used every buffer it had: more may be waiting.
    bool filled() const { return m_filled; }
    const uint8_t* data(size_t i) const { return m_data.data() + m_offset[i]; }
    size_t size(size_t i) const { return m_size[i]; }
    // Where datagram `i` came from.
    const sockaddr* from(size_t i) const { return reinterpret_cast<const sockaddr*>(&m_from[m_source[i]]); }
    socklen_t fromLen(size_t i) const { return m_fromLen[m_source[i]]; }

  private:
    std::vector<uint8_t> m_data;
    std::vector<sockaddr_storage> m_from;
    std::vector<socklen_t> m_fromLen;
    std::vector<mmsghdr> m_msgs;
    std::vector<iovec> m_iov;
    std::vector<uint8_t> m_control;
    // Per datagram: where it starts in m_data, its size, the buffer it came in.
    std::vector<size_t> m_offset;
    std::vector<size_t> m_size;
    std::vector<size_t> m_source;
    int m_error = 0;
    bool m_filled = false;
};

} // namespace flk
