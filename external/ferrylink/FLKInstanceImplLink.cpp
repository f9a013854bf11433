/*
 * Brings up the link to the access server over UDP, TCP or a proxy tunnel, moves its bytes both
 * ways and tears it down. connectLink chooses the carrier; a hello leaves as soon as that carrier
 * can send, carrierSend is the common way out, and both read loops pass whole packets to onPacket.
 * Each asynchronous handler keeps the m_generation it was started under and gives up when the
 * number has moved on, because its socket has then been replaced. m_sendMu guards the UDP socket
 * during a send and is taken after m_mu.
 */
#include "FLKInstanceImplShared.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <pthread.h>
#include <random>
#include <sys/stat.h>

namespace DLL {

using namespace flkimpl;

// ---------------------------------------------------------------- the link

std::optional<FLKInstance::Impl::udp::endpoint> FLKInstance::Impl::resolve(const std::string& host,
                                                                           unsigned short port)
{
    // A literal address, IPv4 or IPv6, is used as it is and needs no lookup. A name is looked up
    // synchronously, for IPv4 only, and the first result wins.
    boost::system::error_code ec;
    auto addr = boost::asio::ip::make_address(host, ec);
    if (!ec)
        return udp::endpoint(addr, port);
    udp::resolver resolver(m_io);
    auto results = resolver.resolve(udp::v4(), host, std::to_string(port), ec);
    if (ec || results.empty())
        return std::nullopt;
    return results.begin()->endpoint();
}

std::string FLKInstance::Impl::localAddressToward(const udp::endpoint& remote)
{
    // A connected datagram socket learns its source address without sending anything.
    boost::system::error_code ec;
    udp::socket s(m_io);
    s.open(remote.protocol(), ec);
    s.connect(remote, ec);
    // The loopback address stands in on failure, so the caller always has an address text to put
    // in its hello.
    if (ec)
        return "127.0.0.1";
    auto local = s.local_endpoint(ec);
    return ec ? "127.0.0.1" : local.address().to_string();
}

// Finds the interface that carries this IPv4 address and asks sysfs whether it has a wireless
// directory. An IPv6 address matches nothing and gives false, as does a failed listing.
bool FLKInstance::Impl::interfaceIsWifi(const std::string& localIP)
{
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool wifi = false;
    for (struct ifaddrs* it = list; it; it = it->ifa_next) {
        // An interface without an address is listed with a null ifa_addr, so the pointer is tested
        // before the family is read.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        char buf[64] = {};
        auto* sin = reinterpret_cast<struct sockaddr_in*>(it->ifa_addr);
        if (!inet_ntop(AF_INET, &sin->sin_addr, buf, sizeof buf) || localIP != buf)
            continue;
        struct stat st;
        std::string path = std::string("/sys/class/net/") + it->ifa_name + "/wireless";
        wifi = stat(path.c_str(), &st) == 0;
        // The first interface with the address decides. Leaving by break, not return, lets the
        // list be freed below.
        break;
    }
    freeifaddrs(list);
    return wifi;
}

void FLKInstance::Impl::connectLink(Deferred& deferred)
{
    if (!m_access || !m_started)
        return;
    auto remote = resolve(m_access->host, m_access->port);
    // Set before the result is looked at, so a name that does not resolve is also tried again only
    // after kReconnectMs.
    m_nextConnect = Clock::now() + std::chrono::milliseconds(kReconnectMs);
    if (!remote) {
        log(FLK_LOG_WARN, "flk.link", "cannot resolve access " + m_access->host);
        return;
    }
    m_remote = *remote;
    m_localIP = localAddressToward(m_remote);
    // Session 0 is never used. With the seed at 0xFFFFFFFF this attempt takes that value and the
    // seed wraps to 0; the next attempt draws 0, draws again and takes 1.
    m_session = m_sessionSeed++;
    if (m_session == 0)
        m_session = m_sessionSeed++;
    m_helloAttempts = 0;
    m_state = LinkState::Connecting;
    // Raised before the new socket exists, so handlers of the old carrier see a different number
    // and those started below capture the new one.
    ++m_generation;
    // A proxy forces TCP whatever protocol is set, because its CONNECT tunnel carries a TCP
    // stream. m_tryTcp is set once UDP was refused, and dropLink leaves it set, so later attempts
    // begin with TCP.
    bool tcp = m_tryTcp || m_protocol == FLK_PROTO_TCP || proxyActive();
    if (tcp)
        connectTcp();
    else
        connectUdp();
    (void)deferred;
}

void FLKInstance::Impl::connectUdp()
{
    boost::system::error_code ec;
    {
        // Whatever socket this replaces is not closed under a send.
        std::lock_guard<std::mutex> send(m_sendMu);
        m_udp = std::make_unique<udp::socket>(m_io);
    }
    // A socket that can share its port with the answers' socket once the link is up; it
    // is never connected, so it names the access server on each send and checks the
    // sender of each datagram. Where the kernel offers no such socket, a connected one.
    const int shared = flk::openSharedDatagramSocket(m_remote.protocol().family());
    m_udpShared = shared >= 0;
    if (m_udpShared)
        m_udp->assign(m_remote.protocol(), shared, ec);
    else
        m_udp->open(m_remote.protocol(), ec);
    if (!ec) {
        // Larger buffers are a wish, not a condition: the error of either call is cleared, so that
        // only opening or connecting the socket can fail the attempt.
        m_udp->set_option(boost::asio::socket_base::send_buffer_size(4 << 20), ec);
        m_udp->set_option(boost::asio::socket_base::receive_buffer_size(4 << 20), ec);
        ec.clear();
        if (!m_udpShared)
            m_udp->connect(m_remote, ec);
    }
    if (ec) {
        log(FLK_LOG_WARN, "flk.link", "UDP socket: " + ec.message());
        closeUdp();
        m_state = LinkState::Down;
        return;
    }
    // The read handler keeps receiving until nothing waits, so a receive on an empty socket must
    // return instead of blocking the loop.
    m_udp->non_blocking(true, ec);
    flk::enableUdpGro(m_udp->native_handle());
    m_linkProtocol = FLK_DETECT_UDP;
    log(FLK_LOG_INFO, "flk.link",
        "connecting over UDP to " + m_remote.address().to_string() + ":" + std::to_string(m_remote.port()));
    startUdpRead();
    sendHello();
}

void FLKInstance::Impl::connectTcp()
{
    m_tcp = std::make_unique<tcp::socket>(m_io);
    // Nothing of an earlier TCP carrier may remain: half a packet in m_tcpIn or m_tcpOut would
    // shift the length prefixes of the new stream.
    m_tcpReady = false;
    m_tcpWriting = false;
    m_tcpOut.clear();
    m_tcpIn.clear();
    m_tcpBegun = Clock::now();
    m_linkProtocol = FLK_DETECT_TCP;
    tcp::endpoint target(m_remote.address(), m_remote.port());
    bool viaProxy = proxyActive();
    if (viaProxy) {
        auto p = resolve(m_proxy.host, m_proxy.port);
        if (!p) {
            log(FLK_LOG_WARN, "flk.link", "cannot resolve proxy " + m_proxy.host);
            m_state = LinkState::Down;
            m_tcp.reset();
            return;
        }
        // Only the connect goes to the proxy; m_remote stays the access server, which the CONNECT
        // request names.
        target = tcp::endpoint(p->address(), p->port());
    }
    log(FLK_LOG_INFO, "flk.link",
        std::string("connecting over TCP") + (viaProxy ? " through proxy" : "") + " to " +
            m_remote.address().to_string() + ":" + std::to_string(m_remote.port()));
    uint64_t gen = m_generation;
    m_tcp->async_connect(target, [this, gen, viaProxy](const boost::system::error_code& ec) {
        std::unique_lock<flk::BriefMutex> lock(m_mu);
        // A connect that finishes after the link was dropped or replaced ends here, before it can
        // touch the new carrier's state.
        if (gen != m_generation || !m_tcp)
            return;
        if (ec) {
            log(FLK_LOG_WARN, "flk.link", "TCP connect: " + ec.message());
            Deferred deferred;
            dropLink(false, deferred);
            lock.unlock();
            runDeferred(deferred);
            return;
        }
        boost::system::error_code ignored;
        m_tcp->set_option(tcp::no_delay(true), ignored);
        if (!viaProxy) {
            onTcpConnected();
            return;
        }
        // HTTP CONNECT through the configured proxy.
        std::string target = m_remote.address().to_string() + ":" + std::to_string(m_remote.port());
        std::string req = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
        if (!m_proxy.user.empty()) {
            static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            std::string in = m_proxy.user + ":" + m_proxy.password, out;
            // Base64 by hand, three bytes to four characters, with '=' for missing bytes. User "a"
            // with password "b" gives "a:b", which becomes "YTpi"; with an empty password "a:"
            // becomes "YTo=".
            for (size_t i = 0; i < in.size(); i += 3) {
                uint32_t v = static_cast<uint8_t>(in[i]) << 16;
                if (i + 1 < in.size())
                    v |= static_cast<uint8_t>(in[i + 1]) << 8;
                if (i + 2 < in.size())
                    v |= static_cast<uint8_t>(in[i + 2]);
                out += b64[(v >> 18) & 63];
                out += b64[(v >> 12) & 63];
                out += i + 1 < in.size() ? b64[(v >> 6) & 63] : '=';
                out += i + 2 < in.size() ? b64[v & 63] : '=';
            }
            req += "Proxy-Authorization: Basic " + out + "\r\n";
        }
        req += "\r\n";
        // Both buffers must outlive this handler, as the write and the read go on after it
        // returns; the completion handlers hold them by shared pointer.
        auto request = std::make_shared<std::string>(std::move(req));
        // The bound makes the read end with an error once the head outgrows it.
        auto response = std::make_shared<boost::asio::streambuf>(kProxyAnswerMaxBytes);
        boost::asio::async_write(
            *m_tcp, boost::asio::buffer(*request),
            [this, gen, request, response](boost::system::error_code ec, size_t) {
                std::unique_lock<flk::BriefMutex> lock(m_mu);
                if (gen != m_generation || !m_tcp)
                    return;
                if (ec) {
                    log(FLK_LOG_WARN, "flk.link", "proxy: " + ec.message());
                    Deferred deferred;
                    dropLink(false, deferred);
                    lock.unlock();
                    runDeferred(deferred);
                    return;
                }
                boost::asio::async_read_until(
                    *m_tcp, *response, "\r\n\r\n",
                    [this, gen, response](boost::system::error_code ec, size_t n) {
                        std::unique_lock<flk::BriefMutex> lock(m_mu);
                        if (gen != m_generation || !m_tcp)
                            return;
                        // n counts the bytes up to and including the blank line, while the buffer
                        // may already hold more. On an error n is 0, so head is empty and the
                        // checks below fail.
                        std::string head(boost::asio::buffers_begin(response->data()),
                                         boost::asio::buffers_begin(response->data()) + static_cast<long>(n));
                        // The code 200 must stand in the status line: in "HTTP/1.1 200 OK" the
                        // match is at 8, before the first line end. A 200 further down in a header
                        // does not count.
                        bool ok = !ec && head.size() > 12 && head.compare(0, 5, "HTTP/") == 0 &&
                                  head.find(" 200") != std::string::npos &&
                                  head.find(" 200") < head.find("\r\n");
                        if (!ok) {
                            const std::string proxy = m_proxy.host + ":" + std::to_string(m_proxy.port);
                            const std::string target =
                                m_remote.address().to_string() + ":" + std::to_string(m_remote.port());
                            // "HTTP/1.1 403 Forbidden": the number after the first blank.
                            int status = 0;
                            const size_t blank = head.find(' ');
                            if (!ec && head.compare(0, 5, "HTTP/") == 0 && blank != std::string::npos &&
                                blank < head.find("\r\n"))
                                status = std::atoi(head.c_str() + blank + 1);
                            log(FLK_LOG_WARN, "flk.link",
                                ec == boost::asio::error::not_found
                                    ? "proxy answer too long"
                                    : "the proxy " + proxy + " refused the tunnel to " + target +
                                          " (status " + std::to_string(status) + ")");
                            // The link was not up yet, so dropLink adds no call-back of its own
                            // here and the application hears only OnProxyRefused. The texts are
                            // captured by value because that call is made later, without the lock.
                            Deferred deferred;
                            dropLink(false, deferred);
                            deferred.push_back([this, proxy, target, status] {
                                pathWatchCb.call([&](FLKPathWatchCallback* cb) {
                                    cb->OnProxyRefused(proxy, target, status);
                                });
                            });
                            lock.unlock();
                            runDeferred(deferred);
                            return;
                        }
                        // The order matters: once the head is consumed, what is left is the start
                        // of the tunnelled stream, and it must be in m_tcpIn before startTcpRead
                        // looks there.
                        response->consume(n);
                        // Bytes the proxy passed on after its answer belong to our stream.
                        std::string rest(boost::asio::buffers_begin(response->data()),
                                         boost::asio::buffers_end(response->data()));
                        m_tcpIn.assign(rest.begin(), rest.end());
                        onTcpConnected();
                    });
            });
    });
}

void FLKInstance::Impl::onTcpConnected()
{
    // Set first, since carrierSend only queues while this is false and the hello would then not
    // start a write.
    m_tcpReady = true;
    startTcpRead();
    sendHello();
    refreshTick();
    if (!m_tcpOut.empty() && !m_tcpWriting)
        carrierSend(nullptr, 0);
}

// Over UDP the datagram joins the current batch; over TCP it is copied into m_tcpOut behind a
// length prefix, so `kept` makes no difference there. A call with size 0 adds nothing and only
// starts a TCP write when one is possible. The caller holds m_mu.
void FLKInstance::Impl::carrierSend(const uint8_t* data, size_t size, bool kept)
{
    if (m_udp) {
        if (size == 0)
            return;
        if (m_udpOut.full())
            flushUdp();
        const auto* to = m_remote.data();
        const auto toLen = static_cast<socklen_t>(m_remote.size());
        if (!(kept ? m_udpOut.addKept(data, size, to, toLen) : m_udpOut.add(data, size, to, toLen))) {
            // The batch could not take this datagram, so what is gathered leaves first to keep the
            // order, and this one follows in a call of its own. A failed send counts as a lost
            // packet.
            flushUdp();
            boost::system::error_code ec;
            m_udp->send_to(boost::asio::buffer(data, size), m_remote, 0, ec);
            return;
        }
        // The first datagram of a batch posts one flush and later ones ride along. The UDP read
        // handler sets the flag itself for its turn, because it flushes at the end.
        if (!m_udpFlushPosted) {
            m_udpFlushPosted = true;
            boost::asio::post(m_io, [this] {
                std::unique_lock<flk::BriefMutex> lock(m_mu);
                m_udpFlushPosted = false;
                flushUdpUnlocked(lock);
            });
        }
        return;
    }
    if (!m_tcp)
        return;
    if (size) {
        // The prefix has 16 bits, so a larger packet is dropped instead of being sent with a cut
        // length that would break the framing.
        if (size > 0xFFFF)
            return;
        // The low byte goes first: 300 is 0x012C and leaves as 2C 01, which startTcpRead puts
        // together again as 44 + 256.
        m_tcpOut.push_back(static_cast<uint8_t>(size));
        m_tcpOut.push_back(static_cast<uint8_t>(size >> 8));
        m_tcpOut.insert(m_tcpOut.end(), data, data + size);
    }
    // Only one write runs at a time. Bytes queued before the connection is ready, or during a
    // write, wait in m_tcpOut.
    if (!m_tcpReady || m_tcpWriting || m_tcpOut.empty())
        return;
    m_tcpWriting = true;
    // The two buffers change places because the running write refers to m_tcpWriteBuf, which must
    // not change until it completes; new packets go on collecting in m_tcpOut.
    m_tcpWriteBuf.swap(m_tcpOut);
    m_tcpOut.clear();
    uint64_t gen = m_generation;
    boost::asio::async_write(*m_tcp, boost::asio::buffer(m_tcpWriteBuf),
                             [this, gen](boost::system::error_code ec, size_t) {
                                 std::unique_lock<flk::BriefMutex> lock(m_mu);
                                 if (gen != m_generation || !m_tcp)
                                     return;
                                 m_tcpWriting = false;
                                 m_tcpWriteBuf.clear();
                                 if (ec) {
                                     Deferred deferred;
                                     dropLink(m_state == LinkState::Up, deferred);
                                     lock.unlock();
                                     runDeferred(deferred);
                                     return;
                                 }
                                 // Sends whatever was queued while this write ran, or does nothing
                                 // if the queue is empty.
                                 carrierSend(nullptr, 0);
                             });
}

void FLKInstance::Impl::closeUdp()
{
    // Datagrams still gathered are discarded. A caller that wants them to leave must call flushUdp
    // first, as dropLink does.
    m_udpOut.clear();
    m_answers.close();
    boost::system::error_code ec;
    // Waits for a batch that flushUdpUnlocked is handing over without m_mu; closing sooner would
    // pull the descriptor from under that send.
    std::lock_guard<std::mutex> send(m_sendMu);
    if (m_udp)
        m_udp->close(ec);
    m_udp.reset();
    m_udpShared = false;
}

bool FLKInstance::Impl::fromAccess(const sockaddr* from, socklen_t fromLen) const
{
    return flk::sameAddress(from, fromLen, m_remote.data(), static_cast<socklen_t>(m_remote.size()));
}

void FLKInstance::Impl::drainAnswers(Deferred& deferred)
{
    // onPacket may drop or replace the link, so the loop tests the generation and the socket
    // before each receive.
    const uint64_t gen = m_generation;
    sockaddr_storage from;
    socklen_t fromLen = 0;
    std::chrono::nanoseconds age{};
    // Two answers a second at rest; the bound keeps a flood from holding the loop.
    for (int i = 0; i < 256 && m_answers.isOpen() && gen == m_generation; ++i) {
        if (!m_answers.receive(m_answerBuf, from, fromLen, age))
            break;
        // The age is taken off the clock so that time spent unread is not counted as travel: an
        // answer read at 900 ms that waited 850 ms counts as arrived at 50 ms.
        if (fromAccess(reinterpret_cast<const sockaddr*>(&from), fromLen))
            onPacket(m_answerBuf.data(), m_answerBuf.size(), deferred,
                     Clock::now() - std::chrono::duration_cast<Clock::duration>(age));
    }
}

bool FLKInstance::Impl::udpSendsIdle()
{
    // A batch being handed to the kernel holds m_sendMu throughout.
    if (m_udpOut.refersOut() || !m_sendMu.try_lock())
        return false;
    m_sendMu.unlock();
    return true;
}

void FLKInstance::Impl::flushUdp()
{
    // A full socket buffer is a lost packet like any other: retransmission covers it.
    std::lock_guard<std::mutex> send(m_sendMu);
    if (m_udp)
        m_udpOut.flush(m_udp->native_handle());
    else
        m_udpOut.clear();
}

void FLKInstance::Impl::flushUdpUnlocked(std::unique_lock<flk::BriefMutex>& lock)
{
    if (!m_udp || m_udpOut.empty()) {
        m_udpOut.clear();
        lock.unlock();
        return;
    }
    // Taken while m_mu is still held, so no later batch can slip ahead. The swap leaves m_udpOut
    // to other threads while the kernel works through m_udpSending.
    std::lock_guard<std::mutex> send(m_sendMu);
    m_udpSending.swap(m_udpOut);
    // Read before the unlock because m_udp may be replaced once m_mu is free. The descriptor
    // itself stays open, since closeUdp needs m_sendMu, which is held to the end.
    const int fd = m_udp->native_handle();
    lock.unlock();
    m_udpSending.flush(fd);
}

void FLKInstance::Impl::sendHello()
{
    wire::Hello h;
    h.meetId = m_meetId;
    h.termId = m_selfTerm;
    // Remembered so that a change of id during the greeting can be noticed.
    m_helloTerm = m_selfTerm;
    boost::system::error_code ec;
    // Port 0 tells that there is no LAN socket, or that its port could not be read.
    h.lanPort = m_lan ? m_lan->local_endpoint(ec).port() : 0;
    h.session = m_session;
    h.userId = m_userId;
    h.nickName = m_nickName;
    h.lanIp = m_localIP;
    wire::Bytes b = wire::encode(h);
    m_lastHello = Clock::now();
    // Counts on through a fall back from UDP to TCP, which goes straight to connectTcp and also
    // keeps the session; connectLink starts the count at 0.
    ++m_helloAttempts;
    carrierSend(b.data(), b.size());
}

// Each wait serves one turn and the handler arms the next, so the reading stops as soon as a turn
// ends without calling this again.
void FLKInstance::Impl::startUdpRead()
{
    uint64_t gen = m_generation;
    // Woken when datagrams wait; the reader takes them in batches (and bursts the kernel
    // joined as one buffer), so the first is not read apart from the rest.
    m_udp->async_wait(udp::socket::wait_read, [this, gen](boost::system::error_code ec) {
        std::unique_lock<flk::BriefMutex> lock(m_mu);
        if (gen != m_generation || !m_udp)
            return;
        Deferred deferred;
        // The list of the turn before, emptied, with its room: a burst's frames wait in it
        // without taking anything from the heap.
        deferred.items.swap(m_readItems);
        // Nobody listens for UDP there: with the automatic choice, TCP is next; otherwise
        // the link reads on (an ICMP answer may be stale).
        auto refused = [&] {
            if (m_state != LinkState::Connecting || m_protocol != FLK_PROTO_AUTO)
                return false;
            log(FLK_LOG_INFO, "flk.link", "UDP refused, falling back to TCP");
            // The socket must be gone before connectTcp: carrierSend chooses UDP for as long as
            // m_udp is set. Raising the generation afterwards retires the handlers that belonged
            // to it.
            closeUdp();
            m_tryTcp = true;
            ++m_generation;
            connectTcp();
            refreshTick();
            return true;
        };
        if (ec == boost::asio::error::connection_refused) {
            if (!refused())
                startUdpRead();
            return;
        }
        if (ec) {
            if (ec != boost::asio::error::operation_aborted)
                dropLink(m_state == LinkState::Up, deferred);
            lock.unlock();
            runDeferred(deferred);
            return;
        }
        // Drain what is waiting before acknowledging, so one ack covers a burst. What the
        // turn queues (the acknowledgements, packets they let go) leaves at its end, not
        // from a flush posted for a turn of its own.
        const bool flushPosted = m_udpFlushPosted;
        m_udpFlushPosted = true;
        // At most four reads in a turn, so a steady stream cannot keep timers and other handlers
        // from running; what is left is taken in the next turn.
        for (int round = 0; round < 4 && m_udp && gen == m_generation; ++round) {
            // Frames of the read before that are still to be handed on take their bytes
            // out of the read buffer before it is read into again.
            if (round > 0)
                for (Deferred::Item& item : deferred.items)
                    item.frame.own();
            const size_t got = m_udpIn.receive(m_udp->native_handle());
            if (got == 0 && m_udpIn.error() == ECONNREFUSED) {
                m_udpFlushPosted = flushPosted;
                if (refused())
                    return;
                m_udpFlushPosted = true;
                break;
            }
            if (got == 0 && m_udpIn.error() != 0) {
                m_udpFlushPosted = flushPosted;
                dropLink(m_state == LinkState::Up, deferred);
                lock.unlock();
                runDeferred(deferred);
                return;
            }
            // One clock read for what one call took from the kernel.
            const TimePoint arrived = Clock::now();
            // Checked for each datagram, as onPacket may drop the link and close the socket
            // halfway through a burst.
            for (size_t i = 0; i < got && m_udp && gen == m_generation; ++i) {
                if (fromAccess(m_udpIn.from(i), m_udpIn.fromLen(i)))
                    onPacket(m_udpIn.data(i), m_udpIn.size(i), deferred, arrived);
            }
            if (!m_udpIn.filled())
                break;
        }
        if (m_link && gen == m_generation)
            m_link->flushAcksDue(Clock::now());
        if (m_udp && gen == m_generation)
            startUdpRead();
        refreshTick();
        // Puts back whether a posted flush is still to come. Left at true with none posted, the
        // flag would keep carrierSend from ever posting one.
        m_udpFlushPosted = flushPosted;
        flushUdpUnlocked(lock);
        runDeferred(deferred);
        // Hands the list back with its room for the next turn.
        m_readItems.swap(deferred.items);
    });
}

void FLKInstance::Impl::startTcpRead()
{
    uint64_t gen = m_generation;
    // Cuts the stream into packets and leaves an unfinished one for the next read. With 03 00 a b
    // c 05 00 buffered, the three-byte packet is delivered and pos becomes 5; the next length, 5,
    // has no bytes yet, so 05 00 stays.
    auto parse = [this, gen](Deferred& deferred) {
        size_t pos = 0;
        while (m_tcpIn.size() - pos >= 2 && gen == m_generation) {
            size_t len = m_tcpIn[pos] | (m_tcpIn[pos + 1] << 8);
            if (m_tcpIn.size() - pos - 2 < len)
                break;
            onPacket(m_tcpIn.data() + pos + 2, len, deferred);
            pos += 2 + len;
        }
        // After a drop inside onPacket m_tcpIn has been emptied, and pos no longer fits it.
        if (gen == m_generation)
            m_tcpIn.erase(m_tcpIn.begin(), m_tcpIn.begin() + static_cast<long>(pos));
    };
    // Bytes left over from the proxy exchange are parsed before any new read. Their call-backs are
    // posted because onTcpConnected gets here with m_mu held, and they must run without it.
    if (!m_tcpIn.empty()) {
        Deferred deferred;
        parse(deferred);
        boost::asio::post(m_io, [this, d = std::move(deferred)]() mutable { runDeferred(d); });
    }
    if (gen != m_generation || !m_tcp)
        return;
    m_tcp->async_read_some(
        boost::asio::buffer(m_tcpReadBuf), [this, gen, parse](boost::system::error_code ec, size_t n) {
            std::unique_lock<flk::BriefMutex> lock(m_mu);
            if (gen != m_generation || !m_tcp)
                return;
            Deferred deferred;
            // A connection closed by the other end also arrives as an error, so it drops the link
            // the same way.
            if (ec) {
                dropLink(m_state == LinkState::Up, deferred);
                lock.unlock();
                runDeferred(deferred);
                return;
            }
            m_tcpIn.insert(m_tcpIn.end(), m_tcpReadBuf.begin(), m_tcpReadBuf.begin() + static_cast<long>(n));
            parse(deferred);
            if (m_link && gen == m_generation)
                m_link->flushAcks();
            if (gen == m_generation && m_tcp)
                startTcpRead();
            refreshTick();
            lock.unlock();
            runDeferred(deferred);
        });
}

// Returns the link to Down from any carrier and sets the time of the next attempt. The caller
// holds m_mu and runs `deferred` after releasing it. `pathBreak` adds OnPathBreak; OnLinkDown
// follows only if the link had been up.
void FLKInstance::Impl::dropLink(bool pathBreak, Deferred& deferred)
{
    bool wasUp = m_state == LinkState::Up;
    // Raised first, so handlers cancelled by the closing below find a newer number and return
    // without dropping the link again.
    ++m_generation;
    // What this turn queued (a Bye, say) still leaves before the socket closes.
    flushUdp();
    boost::system::error_code ec;
    if (m_tcp)
        m_tcp->close(ec);
    closeUdp();
    m_tcp.reset();
    m_tcpReady = false;
    m_tcpWriting = false;
    m_tcpOut.clear();
    m_tcpIn.clear();
    // Comes after flushUdp and closeUdp, because a batch may refer to bytes the link's packets
    // own; by now no batch does.
    m_link.reset();
    m_state = LinkState::Down;
    m_linkProtocol = FLK_DETECT_NONE;
    m_keepaliveSent.clear();
    m_keepaliveRtt.clear();
    // Half-built frames and the server's queue figures belong to the old session and would mislead
    // the next one.
    m_assembler.clear();
    m_relayQueue = {};
    m_videoRefusedCap = 0;
    m_nextConnect = Clock::now() + std::chrono::milliseconds(kReconnectMs);
    if (pathBreak) {
        log(FLK_LOG_WARN, "flk.link", "path to the access server broken");
        deferred.push_back([this] { pathWatchCb.call([](FLKPathWatchCallback* cb) { cb->OnPathBreak(); }); });
    }
    if (wasUp)
        deferred.push_back([this] { videoCb.call([](FLKVideoCallback* cb) { cb->OnLinkDown(); }); });
}

} // namespace DLL
