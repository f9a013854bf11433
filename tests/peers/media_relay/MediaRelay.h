// A media relay that plays the access server for tests: it answers path-detection
// probes, keepalives and access pings, accepts client links over UDP and TCP, and
// forwards each stream to the members it is allocated to. Allocation comes from the
// clients' own stream announcements or from the control port (scripted by a test).
// Knobs on the control port add delay and loss, and switch UDP off.
#pragma once

#include "Datagrams.h"
#include "Link.h"

#include <boost/asio.hpp>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace relay {

struct Options {
    // The loopback address the media port listens on: a second access server of a test
    // takes another one of 127.0.0.0/8, so that its host text differs from the first's.
    boost::asio::ip::address_v4 address = boost::asio::ip::address_v4::loopback();
    unsigned short port = 0;
    unsigned short controlPort = 0;
    unsigned delayMs = 0;
    unsigned lossPercent = 0;
    bool udp = true;
};

class MediaRelay {
  public:
    MediaRelay(boost::asio::io_context& io, const Options& options);
    ~MediaRelay();

    unsigned short port() const { return m_port; }
    unsigned short controlPort() const { return m_controlPort; }

    // One control command line; returns the answer line (without newline).
    std::string command(const std::string& line);

  private:
    using udp = boost::asio::ip::udp;
    using tcp = boost::asio::ip::tcp;
    struct TcpConn;
    struct Member;
    // Where a packet goes: a UDP endpoint or a TCP connection.
    struct Peer {
        udp::endpoint endpoint;
        std::weak_ptr<TcpConn> conn;
        bool isTcp = false;
    };
    struct Delayed {
        flk::TimePoint due;
        Peer peer;
        flk::wire::Bytes bytes;
    };

    void openUdp();
    void startUdpRead();
    void startAccept();
    void startTcpRead(const std::shared_ptr<TcpConn>& conn);
    void startControlAccept();
    void tick();
    void onPacket(const Peer& from, const uint8_t* data, size_t size);
    void onHello(const Peer& from, const flk::wire::Hello& hello);
    void onControlMessage(Member& m, const uint8_t* data, size_t size);
    void forward(Member& from, flk::Fragment& fragment);
    std::set<int> destinations(const Member& from, flk::wire::Kind kind) const;
    void refreshAllocations();
    void sendControl(Member& m, const flk::wire::Bytes& message);
    // Tells `src` of the queue toward the slowest receiver of each of its streams.
    void reportQueues(Member& src, flk::TimePoint now);
    // Sends the acknowledgements and queued packets of the members this turn touched.
    void flushTouched();
    // Sends the acknowledgements that are due and waits for the next ones owed.
    void sendDueAcks();
    void armAckTimer(flk::TimePoint due);
    // `kept`: a link packet's own bytes, which stay as they are until m_udpOut is sent
    // (see flk::Link::setKeptSend).
    void transmit(const Peer& to, const uint8_t* data, size_t size, bool kept = false);
    void transmitNow(const Peer& to, const uint8_t* data, size_t size, bool kept = false);
    // Sends the delayed packets that are due, and waits for the next one.
    void sendDelayed(flk::TimePoint now);
    void armDelayTimer();
    void flushUdp();
    void removeMember(int id);
    Member* memberFor(const Peer& from);
    // Marks `m` for flushTouched at the end of this turn.
    void touch(Member& m);
    // The address a peer's packets come from, as this relay sees it (its public address).
    void seenAddress(const Peer& from, std::string& ip, uint16_t& port) const;
    bool dropIncoming();

    boost::asio::io_context& m_io;
    Options m_opt;
    unsigned short m_port = 0;
    unsigned short m_controlPort = 0;
    std::unique_ptr<udp::socket> m_udp;
    tcp::acceptor m_acceptor;
    tcp::acceptor m_control;
    boost::asio::steady_timer m_timer;
    // Wakes the relay when owed acknowledgements fall due between two ticks.
    boost::asio::steady_timer m_ackTimer;
    std::optional<flk::TimePoint> m_ackTimerDue;
    flk::DatagramReader m_udpIn;
    // Outgoing datagrams of one event-loop turn, sent in one call at its end.
    flk::DatagramBatch m_udpOut;
    bool m_udpFlushPosted = false;
    // Buffers of the fragments received and forwarded, for the next ones (every link's).
    flk::BufferPool m_pool;
    std::map<int, std::unique_ptr<Member>> m_members;
    // Members reached over UDP, by their address and port.
    std::unordered_map<uint64_t, Member*> m_byEndpoint;
    std::map<const TcpConn*, int> m_byConn;
    int m_nextMember = 1;
    // Scripted allocations: meeting, source terminal, kind, destination terminal.
    std::set<std::tuple<uint32_t, int16_t, uint8_t, int16_t>> m_alloc;
    std::deque<Delayed> m_delayed;
    boost::asio::steady_timer m_delayTimer;
    bool m_delayTimerArmed = false;
    unsigned m_lossAccumulator = 0;
    // The members this turn touched, each once.
    std::vector<int> m_touched;
    // The members touched since the last flushUdp, each once: their links may hold the
    // buffers of packets the batch refers to.
    std::vector<int> m_sending;
    // Read once per turn of the event loop: every packet of a batch is handled at the
    // time it was read.
    flk::TimePoint m_now;
    // Whether a read turn is under way: it hands its datagrams to the kernel at its end.
    bool m_inTurn = false;
    // The fragments one packet completed, kept for the next packet.
    std::vector<flk::Fragment> m_ready;
};

} // namespace relay
