#include "MediaRelay.h"
#include "MediaRelayParts.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <netinet/in.h>

namespace relay {

using flk::Clock;
using flk::wire::Kind;
namespace wire = flk::wire;

namespace {

constexpr int kTickMs = 10;
constexpr int kMemberTimeoutMs = 15000;
// What the relay holds toward one receiver before it drops: far above what a sender that
// listens to the queue reports lets through, so that a report delayed by a busy machine
// (a relay starved of the processor reads a burst late) does not cost frames.
constexpr size_t kForwardQueueLimit = 16u << 20;
// A sender hears of the queue toward its slowest receiver once it passes this, then
// every few milliseconds while it stays above, once more when it falls below, and once
// more when it is empty.
constexpr size_t kQueueReportFloor = 64u << 10;
constexpr int kQueueReportSpacingMs = 20;
// A read turn hands on what it has so far every so many datagrams (two full batches).
constexpr size_t kForwardEvery = 128;

// A UDP member's key: its IPv4 address and port (the media port listens on IPv4).
uint64_t endpointKey(const boost::asio::ip::udp::endpoint& e)
{
    const auto* in = reinterpret_cast<const sockaddr_in*>(e.data());
    return (static_cast<uint64_t>(in->sin_addr.s_addr) << 16) | in->sin_port;
}

} // namespace

MediaRelay::MediaRelay(boost::asio::io_context& io, const Options& options)
    : m_io(io), m_opt(options), m_acceptor(io), m_control(io), m_timer(io), m_ackTimer(io), m_delayTimer(io)
{
    const auto loopback = boost::asio::ip::address_v4::loopback();
    const auto address = m_opt.address;
    // UDP and TCP share one port number, as on a real access server.
    for (int attempt = 0; attempt < 50; ++attempt) {
        boost::system::error_code ec;
        unsigned short want = m_opt.port;
        std::unique_ptr<udp::socket> u;
        if (m_opt.udp || want == 0) {
            u = std::make_unique<udp::socket>(io);
            u->open(udp::v4(), ec);
            u->bind(udp::endpoint(address, want), ec);
            if (ec) {
                if (m_opt.port)
                    throw std::runtime_error("cannot bind UDP port");
                continue;
            }
            want = u->local_endpoint().port();
        }
        tcp::acceptor a(io);
        a.open(tcp::v4(), ec);
        a.set_option(tcp::acceptor::reuse_address(true), ec);
        a.bind(tcp::endpoint(address, want), ec);
        if (ec) {
            if (m_opt.port)
                throw std::runtime_error("cannot bind TCP port");
            continue;
        }
        a.listen(64, ec);
        m_acceptor = std::move(a);
        m_port = want;
        if (m_opt.udp)
            m_udp = std::move(u);
        break;
    }
    if (!m_port)
        throw std::runtime_error("no port for the relay");
    if (m_udp) {
        boost::system::error_code ec;
        m_udp->set_option(boost::asio::socket_base::receive_buffer_size(4 << 20), ec);
        m_udp->set_option(boost::asio::socket_base::send_buffer_size(4 << 20), ec);
        m_udp->non_blocking(true, ec);
        flk::enableUdpGro(m_udp->native_handle());
        startUdpRead();
    }
    m_control.open(tcp::v4());
    m_control.set_option(tcp::acceptor::reuse_address(true));
    m_control.bind(tcp::endpoint(loopback, m_opt.controlPort));
    m_control.listen();
    m_controlPort = m_control.local_endpoint().port();
    startAccept();
    startControlAccept();
    tick();
}

MediaRelay::~MediaRelay() = default;

void MediaRelay::openUdp()
{
    if (m_udp)
        return;
    boost::system::error_code ec;
    auto u = std::make_unique<udp::socket>(m_io);
    u->open(udp::v4(), ec);
    u->bind(udp::endpoint(m_opt.address, m_port), ec);
    if (ec)
        return;
    u->non_blocking(true, ec);
    flk::enableUdpGro(u->native_handle());
    m_udp = std::move(u);
    startUdpRead();
}

bool MediaRelay::dropIncoming()
{
    if (m_opt.lossPercent == 0)
        return false;
    // Evenly spread, repeatable loss: every packet adds its share, each full hundred drops one.
    m_lossAccumulator += m_opt.lossPercent;
    if (m_lossAccumulator >= 100) {
        m_lossAccumulator -= 100;
        return true;
    }
    return false;
}

void MediaRelay::startUdpRead()
{
    // Woken when datagrams wait; the reader takes them in batches (and bursts the kernel
    // joined as one buffer).
    m_udp->async_wait(udp::socket::wait_read, [this](boost::system::error_code ec) {
        if (ec == boost::asio::error::operation_aborted || !m_udp)
            return;
        // What the turn sends leaves in batches as it goes, every kForwardEvery datagrams
        // read and at the end of each read: the forwarded packets to their receivers, the
        // acknowledgements to their senders. Held to the turn's end, a burst as large as a
        // sender's window went on only once it was read whole, and sender, relay and
        // receiver took turns instead of working side by side.
        m_inTurn = true;
        Peer from;
        for (int round = 0; round < 4 && m_udp; ++round) {
            size_t got = m_udpIn.receive(m_udp->native_handle());
            m_now = Clock::now();
            for (size_t i = 0; i < got && m_udp; ++i) {
                std::memcpy(from.endpoint.data(), m_udpIn.from(i), m_udpIn.fromLen(i));
                from.endpoint.resize(m_udpIn.fromLen(i));
                onPacket(from, m_udpIn.data(i), m_udpIn.size(i));
                if ((i + 1) % kForwardEvery == 0) {
                    flushTouched();
                    flushUdp();
                }
            }
            flushTouched();
            flushUdp();
            if (!m_udpIn.filled())
                break;
        }
        m_inTurn = false;
        if (m_udp)
            startUdpRead();
    });
}

void MediaRelay::flushTouched()
{
    auto now = Clock::now();
    // Senders hear of their receivers' queues in the same turn that grew them (a report
    // touches only its sender, which is listed already).
    for (size_t i = 0; i < m_touched.size(); ++i) {
        auto it = m_members.find(m_touched[i]);
        if (it != m_members.end())
            reportQueues(*it->second, now);
    }
    // A steady flow is acknowledged a few packets at a time, as the clients do it.
    for (int id : m_touched) {
        auto it = m_members.find(id);
        if (it != m_members.end()) {
            it->second->touched = false;
            flk::Link& link = *it->second->link;
            link.flushAcksDue(now);
            link.pump(now);
            if (const auto due = link.ackDue())
                armAckTimer(*due);
        }
    }
    m_touched.clear();
}

void MediaRelay::armAckTimer(flk::TimePoint due)
{
    if (m_ackTimerDue && *m_ackTimerDue <= due)
        return;
    m_ackTimerDue = due;
    m_ackTimer.expires_at(due);
    m_ackTimer.async_wait([this](boost::system::error_code ec) {
        if (!ec)
            sendDueAcks();
    });
}

void MediaRelay::sendDueAcks()
{
    m_ackTimerDue.reset();
    const auto now = Clock::now();
    std::optional<flk::TimePoint> next;
    for (auto& entry : m_members) {
        flk::Link& link = *entry.second->link;
        link.flushAcksDue(now);
        if (const auto due = link.ackDue())
            next = next ? std::min(*next, *due) : *due;
    }
    if (next)
        armAckTimer(*next);
}

void MediaRelay::startAccept()
{
    auto conn = std::make_shared<TcpConn>(m_io);
    m_acceptor.async_accept(conn->socket, [this, conn](boost::system::error_code ec) {
        if (ec == boost::asio::error::operation_aborted)
            return;
        if (!ec) {
            boost::system::error_code ignored;
            conn->socket.set_option(tcp::no_delay(true), ignored);
            startTcpRead(conn);
        }
        startAccept();
    });
}

void MediaRelay::startTcpRead(const std::shared_ptr<TcpConn>& conn)
{
    conn->socket.async_read_some(
        boost::asio::buffer(conn->buf), [this, conn](boost::system::error_code ec, size_t n) {
            if (ec) {
                auto it = m_byConn.find(conn.get());
                if (it != m_byConn.end())
                    removeMember(it->second);
                return;
            }
            conn->in.insert(conn->in.end(), conn->buf.begin(), conn->buf.begin() + static_cast<long>(n));
            size_t pos = 0;
            Peer from;
            from.conn = conn;
            from.isTcp = true;
            m_now = Clock::now();
            while (conn->in.size() - pos >= 2) {
                size_t len = conn->in[pos] | (conn->in[pos + 1] << 8);
                if (conn->in.size() - pos - 2 < len)
                    break;
                onPacket(from, conn->in.data() + pos + 2, len);
                pos += 2 + len;
            }
            conn->in.erase(conn->in.begin(), conn->in.begin() + static_cast<long>(pos));
            flushTouched();
            startTcpRead(conn);
        });
}

MediaRelay::Member* MediaRelay::memberFor(const Peer& from)
{
    if (from.isTcp) {
        auto c = from.conn.lock();
        auto it = c ? m_byConn.find(c.get()) : m_byConn.end();
        return it == m_byConn.end() ? nullptr : m_members[it->second].get();
    }
    auto it = m_byEndpoint.find(endpointKey(from.endpoint));
    return it == m_byEndpoint.end() ? nullptr : it->second;
}

void MediaRelay::touch(Member& m)
{
    if (!m.touched) {
        m.touched = true;
        m_touched.push_back(m.id);
    }
    if (!m.sending && !m.peer.isTcp) {
        m.sending = true;
        m_sending.push_back(m.id);
    }
}

void MediaRelay::seenAddress(const Peer& from, std::string& ip, uint16_t& port) const
{
    if (from.isTcp) {
        auto c = from.conn.lock();
        boost::system::error_code ec;
        if (c) {
            auto ep = c->socket.remote_endpoint(ec);
            ip = ep.address().to_string();
            port = ep.port();
        }
    } else {
        ip = from.endpoint.address().to_string();
        port = from.endpoint.port();
    }
}

void MediaRelay::onPacket(const Peer& from, const uint8_t* data, size_t size)
{
    if (dropIncoming())
        return;
    wire::Type type;
    if (!wire::readHeader(data, size, type))
        return;
    const flk::TimePoint now = m_now;
    if (type == wire::Type::Probe) {
        wire::Probe p;
        if (!wire::decode(data, size, p))
            return;
        wire::ProbeAck a;
        a.id = p.id;
        a.tick = p.tick;
        seenAddress(from, a.ip, a.port);
        wire::Bytes b = wire::encode(a);
        transmit(from, b.data(), b.size());
        return;
    }
    if (type == wire::Type::Hello) {
        wire::Hello h;
        if (wire::decode(data, size, h))
            onHello(from, h);
        return;
    }
    Member* m = memberFor(from);
    if (!m)
        return;
    m->lastHeard = now;
    switch (type) {
    case wire::Type::Bye:
        removeMember(m->id);
        return;
    case wire::Type::Keepalive: {
        wire::Keepalive k;
        if (!wire::decode(data, size, k))
            return;
        ++m->keepalives;
        m->audioLoss = m->link->takeAudioLossPercent();
        wire::KeepaliveAck a;
        a.tick = k.tick;
        a.audioLossPercent = static_cast<uint8_t>(m->audioLoss);
        wire::Bytes b = wire::encode(a);
        transmit(m->peer, b.data(), b.size());
        return;
    }
    case wire::Type::Ping: {
        const uint8_t* payload;
        size_t n;
        if (!wire::decodePing(data, size, payload, n))
            return;
        wire::Bytes b = wire::encodePing(wire::Type::PingEcho, payload, n);
        transmit(m->peer, b.data(), b.size());
        ++m->pingsEchoed;
        return;
    }
    case wire::Type::Ack: {
        wire::Ack a;
        if (wire::decode(data, size, a)) {
            m->link->onAck(a, now);
            touch(*m);
        }
        return;
    }
    case wire::Type::Data: {
        wire::DataHeader h;
        const uint8_t* payload;
        size_t n;
        if (!wire::decode(data, size, h, payload, n))
            return;
        // The list and the fragments' buffers serve the next packets again.
        std::vector<flk::Fragment> ready;
        ready.swap(m_ready);
        m->link->onData(h, payload, n, ready);
        touch(*m);
        int id = m->id;
        for (flk::Fragment& f : ready) {
            auto it = m_members.find(id);
            if (it != m_members.end()) {
                if (f.header.kind == Kind::Control)
                    onControlMessage(*it->second, f.bytes(), f.size());
                else
                    forward(*it->second, f);
            }
            m_pool.giveBack(std::move(f.payload));
        }
        ready.clear();
        m_ready.swap(ready);
        return;
    }
    default:
        return;
    }
}

void MediaRelay::onHello(const Peer& from, const wire::Hello& hello)
{
    Member* m = memberFor(from);
    if (m && m->session != hello.session) {
        removeMember(m->id);
        m = nullptr;
    }
    if (!m) {
        auto fresh = std::make_unique<Member>();
        fresh->id = m_nextMember++;
        fresh->peer = from;
        fresh->session = hello.session;
        Peer to = from;
        fresh->link = std::make_unique<flk::Link>(
            [this, to](const uint8_t* d, size_t n) { transmit(to, d, n); }, from.isTcp);
        fresh->link->setReceivePool(&m_pool);
        if (!from.isTcp) {
            // A fragment that comes in order is forwarded from the read buffer, and a
            // queued packet's bytes go to the kernel from its own buffer: the batch is
            // sent before the read buffer is read into again, and the packets that it
            // refers to stay as they are until then.
            fresh->link->setInOrderViews(true);
            fresh->link->setKeptSend([this, to](const uint8_t* d, size_t n) { transmit(to, d, n, true); },
                                     [this] { return !m_udpOut.refersOut(); });
        }
        m = fresh.get();
        if (from.isTcp)
            m_byConn[from.conn.lock().get()] = m->id;
        else
            m_byEndpoint[endpointKey(from.endpoint)] = m;
        m_members[m->id] = std::move(fresh);
    }
    m->meetId = hello.meetId;
    m->term = hello.termId;
    m->nickName = hello.nickName;
    m->lastHeard = Clock::now();
    wire::Welcome w;
    w.session = hello.session;
    seenAddress(from, w.ip, w.port);
    wire::Bytes b = wire::encode(w);
    transmit(from, b.data(), b.size());
    refreshAllocations();
}

void MediaRelay::onControlMessage(Member& m, const uint8_t* data, size_t size)
{
    wire::ControlType type;
    if (!wire::readControlType(data, size, type))
        return;
    switch (type) {
    case wire::ControlType::StreamOpen: {
        wire::StreamOpen o;
        if (!wire::decodeControl(data, size, o))
            return;
        m.streams[o.msid] = o;
        refreshAllocations();
        return;
    }
    case wire::ControlType::StreamClose: {
        wire::StreamClose c;
        if (!wire::decodeControl(data, size, c))
            return;
        m.streams.erase(c.msid);
        refreshAllocations();
        return;
    }
    case wire::ControlType::IFrameRequest: {
        wire::IFrameRequest r;
        if (!wire::decodeControl(data, size, r))
            return;
        r.fromTerm = m.term;
        for (auto& other : m_members) {
            Member& src = *other.second;
            if (src.id == m.id || src.meetId != m.meetId)
                continue;
            if (r.targetTerm != wire::kAnySource && src.term != r.targetTerm)
                continue;
            if (src.dests[static_cast<size_t>(r.kind)].count(m.id))
                sendControl(src, wire::encodeControl(r));
        }
        return;
    }
    default:
        return;
    }
}

std::set<int> MediaRelay::destinations(const Member& from, Kind kind) const
{
    std::set<int> out;
    for (const auto& other : m_members) {
        const Member& d = *other.second;
        if (d.id == from.id || d.meetId != from.meetId)
            continue;
        bool wanted =
            m_alloc.count(std::make_tuple(from.meetId, from.term, static_cast<uint8_t>(kind), d.term)) > 0;
        for (const auto& s : d.streams) {
            const wire::StreamOpen& o = s.second;
            if (o.kind == kind && (o.ioMode & wire::IoRecv) &&
                (o.srcTerm == from.term || o.srcTerm == wire::kAnySource))
                wanted = true;
        }
        if (wanted)
            out.insert(d.id);
    }
    return out;
}

void MediaRelay::refreshAllocations()
{
    for (auto& entry : m_members) {
        Member& src = *entry.second;
        for (int k = 0; k < wire::kMediaKindCount; ++k) {
            Kind kind = static_cast<Kind>(k);
            std::set<int> now = destinations(src, kind);
            std::set<int>& before = src.dests[static_cast<size_t>(k)];
            if (kind != Kind::Audio) {
                if (before.empty() && !now.empty())
                    sendControl(src,
                                wire::encodeControl(wire::ControlType::ResumeSend, wire::PauseResume{kind}));
                else if (!before.empty() && now.empty())
                    sendControl(src,
                                wire::encodeControl(wire::ControlType::PauseSend, wire::PauseResume{kind}));
                // A new viewer cannot decode before the next key frame: ask for one.
                for (int d : now)
                    if (!before.count(d)) {
                        wire::IFrameRequest r;
                        r.kind = kind;
                        r.targetTerm = src.term;
                        r.fromTerm = m_members[d]->term;
                        sendControl(src, wire::encodeControl(r));
                        break;
                    }
            }
            before = std::move(now);
        }
    }
}

void MediaRelay::sendControl(Member& m, const wire::Bytes& message)
{
    m.link->queueControl(message, Clock::now());
    m.link->pump(Clock::now());
}

void MediaRelay::forward(Member& from, flk::Fragment& fragment)
{
    wire::DataHeader h = fragment.header;
    // The relay, not the sender, says whose media this is.
    h.srcTerm = from.term;
    const flk::TimePoint now = m_now;
    for (int id : from.dests[static_cast<size_t>(h.kind)]) {
        auto it = m_members.find(id);
        if (it == m_members.end())
            continue;
        Member& d = *it->second;
        auto skipKey = std::make_pair(from.id, static_cast<uint8_t>(h.kind));
        if (h.fragIndex == 0) {
            // A receiver that cannot keep up loses whole frames, never parts of one.
            if (d.link->queuedBytes(h.kind) > kForwardQueueLimit) {
                d.skipping[skipKey] = h.frameSeq;
                ++from.dropped[static_cast<size_t>(h.kind)];
                continue;
            }
            d.skipping.erase(skipKey);
        } else {
            auto s = d.skipping.find(skipKey);
            if (s != d.skipping.end() && s->second == h.frameSeq)
                continue;
        }
        d.link->queueFragment(h, fragment.bytes(), fragment.size(), now);
        touch(d);
    }
}

void MediaRelay::reportQueues(Member& src, flk::TimePoint now)
{
    for (size_t k = 0; k < wire::kMediaKindCount; ++k) {
        wire::RelayQueue q;
        q.kind = static_cast<Kind>(k);
        q.droppedFrames = src.dropped[k];
        for (int id : src.dests[k]) {
            auto it = m_members.find(id);
            if (it == m_members.end())
                continue;
            const flk::Link& toReceiver = *it->second->link;
            q.queuedBytes = std::max(q.queuedBytes, static_cast<uint32_t>(toReceiver.queuedBytes(q.kind)));
            q.delayMs = std::max(q.delayMs, toReceiver.sendDelayMs(q.kind, now));
        }
        const wire::RelayQueue& last = src.reported[k];
        bool drops = q.droppedFrames != last.droppedFrames;
        bool above = q.queuedBytes >= kQueueReportFloor;
        bool wasAbove = last.queuedBytes >= kQueueReportFloor;
        // The figure sent as the queue fell below the floor counts at the sender until it
        // is repeated: once the queue is empty, the sender hears so.
        bool emptied = q.queuedBytes == 0 && last.queuedBytes != 0;
        if (!drops && !above && !wasAbove && !emptied)
            continue;
        if (!drops && above && now - src.reportedAt[k] < std::chrono::milliseconds(kQueueReportSpacingMs))
            continue;
        src.reported[k] = q;
        src.reportedAt[k] = now;
        src.link->queueControl(wire::encodeControl(q), now);
        touch(src);
    }
}

void MediaRelay::transmit(const Peer& to, const uint8_t* data, size_t size, bool kept)
{
    if (m_opt.delayMs == 0 && m_delayed.empty()) {
        transmitNow(to, data, size, kept);
        return;
    }
    Delayed d;
    d.due = Clock::now() + std::chrono::milliseconds(m_opt.delayMs);
    d.peer = to;
    d.bytes.assign(data, data + size);
    m_delayed.push_back(std::move(d));
    if (!m_delayTimerArmed)
        armDelayTimer();
}

void MediaRelay::armDelayTimer()
{
    // Each delayed packet leaves when it is due, not at the next tick: the delay a test
    // asks for is the delay the path shows.
    m_delayTimerArmed = true;
    m_delayTimer.expires_at(m_delayed.front().due);
    m_delayTimer.async_wait([this](boost::system::error_code ec) {
        m_delayTimerArmed = false;
        if (ec)
            return;
        sendDelayed(Clock::now());
        if (!m_delayed.empty())
            armDelayTimer();
    });
}

void MediaRelay::sendDelayed(flk::TimePoint now)
{
    while (!m_delayed.empty() && m_delayed.front().due <= now) {
        Delayed d = std::move(m_delayed.front());
        m_delayed.pop_front();
        transmitNow(d.peer, d.bytes.data(), d.bytes.size());
    }
}

void MediaRelay::transmitNow(const Peer& to, const uint8_t* data, size_t size, bool kept)
{
    if (!to.isTcp) {
        if (!m_udp)
            return;
        if (m_udpOut.full())
            flushUdp();
        const auto toLen = static_cast<socklen_t>(to.endpoint.size());
        if (!(kept ? m_udpOut.addKept(data, size, to.endpoint.data(), toLen)
                   : m_udpOut.add(data, size, to.endpoint.data(), toLen))) {
            flushUdp();
            boost::system::error_code ec;
            m_udp->send_to(boost::asio::buffer(data, size), to.endpoint, 0, ec);
            return;
        }
        if (!m_inTurn && !m_udpFlushPosted) {
            m_udpFlushPosted = true;
            boost::asio::post(m_io, [this] {
                m_udpFlushPosted = false;
                flushUdp();
            });
        }
        return;
    }
    auto c = to.conn.lock();
    if (!c || size > 0xFFFF)
        return;
    c->out.push_back(static_cast<uint8_t>(size));
    c->out.push_back(static_cast<uint8_t>(size >> 8));
    c->out.insert(c->out.end(), data, data + size);
    if (c->busy)
        return;
    auto flush = std::make_shared<std::function<void()>>();
    *flush = [c, flush] {
        if (c->out.empty()) {
            c->busy = false;
            *flush = nullptr;
            return;
        }
        c->busy = true;
        c->writing.swap(c->out);
        c->out.clear();
        boost::asio::async_write(c->socket, boost::asio::buffer(c->writing),
                                 [c, flush](boost::system::error_code ec, size_t) {
                                     c->writing.clear();
                                     if (ec) {
                                         c->busy = false;
                                         *flush = nullptr;
                                         return;
                                     }
                                     (*flush)();
                                 });
    };
    (*flush)();
}

void MediaRelay::flushUdp()
{
    if (m_udp)
        m_udpOut.flush(m_udp->native_handle());
    else
        m_udpOut.clear();
    // The buffers of the packets that left for good meanwhile serve the next ones.
    for (int id : m_sending) {
        auto it = m_members.find(id);
        if (it != m_members.end()) {
            it->second->sending = false;
            it->second->link->sendsDone();
        }
    }
    m_sending.clear();
}

void MediaRelay::removeMember(int id)
{
    auto it = m_members.find(id);
    if (it == m_members.end())
        return;
    // The batch may refer to the bytes of the member's queued packets.
    if (m_udpOut.refersOut())
        flushUdp();
    Member& m = *it->second;
    if (m.peer.isTcp) {
        for (auto c = m_byConn.begin(); c != m_byConn.end();)
            c = c->second == id ? m_byConn.erase(c) : std::next(c);
    } else {
        m_byEndpoint.erase(endpointKey(m.peer.endpoint));
    }
    m_members.erase(it);
    m_touched.erase(std::remove(m_touched.begin(), m_touched.end(), id), m_touched.end());
    m_sending.erase(std::remove(m_sending.begin(), m_sending.end(), id), m_sending.end());
    refreshAllocations();
}

void MediaRelay::tick()
{
    auto now = Clock::now();
    sendDelayed(now);
    std::vector<int> silent;
    for (auto& entry : m_members) {
        Member& m = *entry.second;
        if (std::chrono::duration_cast<std::chrono::milliseconds>(now - m.lastHeard).count() >
            kMemberTimeoutMs) {
            silent.push_back(m.id);
            continue;
        }
        m.link->onTimer(now);
        reportQueues(m, now);
    }
    for (int id : silent)
        removeMember(id);
    // What the reports queued leaves with the next pump; the timer pumped the rest.
    for (int id : m_touched) {
        auto it = m_members.find(id);
        if (it != m_members.end()) {
            it->second->touched = false;
            it->second->link->pump(now);
        }
    }
    m_touched.clear();
    m_timer.expires_after(std::chrono::milliseconds(kTickMs));
    m_timer.async_wait([this](boost::system::error_code ec) {
        if (!ec)
            tick();
    });
}

} // namespace relay
