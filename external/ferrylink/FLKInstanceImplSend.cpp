/*
 * Takes frames, pings and stream changes from the program and brings them onto the wire. A frame
 * goes to the LAN peers whose stream matches, to the relay link, or to both, unless the relay's
 * queue is too full. The link and m_lanOut hold the output until it is sent, either by pumpUdp on
 * the caller's thread or by the handler that schedulePump posts to the loop. State is guarded by
 * m_mu: the entry points take it, while helpers such as queueLanFrame, sendPing and sendStreamOpen
 * expect it to be held. Callbacks are gathered in a Deferred and run after the lock is released.
 */
#include "FLKInstanceImplShared.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <pthread.h>
#include <random>
#include <sys/stat.h>

namespace DLL {

using namespace flkimpl;

// ---------------------------------------------------------------- sending

void FLKInstance::Impl::schedulePump()
{
    // The exchange folds many calls into one handler: ten frames queued before the loop gets its
    // turn post a single pump. m_inited is tested first so that the flag is not set when no
    // handler would follow to clear it.
    if (!m_inited || m_pumpScheduled.exchange(true))
        return;
    boost::asio::post(m_io, [this] {
        std::unique_lock<flk::BriefMutex> lock(m_mu);
        // Cleared before the pumping starts, because pumpUdp lets go of the lock between batches;
        // what is queued meanwhile can then post a pump of its own.
        m_pumpScheduled = false;
        pumpUdp(lock);
        // This is the pump that serves TCP, where the loop in pumpUdp does not run at all.
        if (m_link)
            m_link->pump(Clock::now());
        refreshTick();
        if (m_lan) {
            for (auto& out : m_lanOut) {
                boost::system::error_code ec;
                // The error is dropped, so a packet that one peer's address refuses does not keep
                // the others from being sent.
                m_lan->send_to(boost::asio::buffer(out.second), out.first, 0, ec);
            }
        }
        // Emptied even without a LAN socket, so that old packets neither pile up nor leave late
        // through a socket opened afterwards.
        m_lanOut.clear();
    });
}

// The lock must be held on entry and is held again on return, but it is released in between. A
// caller must not rely on state it read before the call, and the loop tests m_link and m_udp anew
// for each batch.
void FLKInstance::Impl::pumpUdp(std::unique_lock<flk::BriefMutex>& lock)
{
    // A batch's worth at a time, each sent without the lock, so that the sender queues its
    // next frames while the kernel takes these; carrierSend posts no flush of its own for
    // them.
    while (m_link && m_udp) {
        // The batch before this one was handed on: its packets' buffers serve again.
        if (udpSendsIdle())
            m_link->sendsDone();
        // The old value is put back afterwards, because a flush may really have been posted before
        // this call.
        const bool flushPosted = m_udpFlushPosted;
        m_udpFlushPosted = true;
        // Bounded by the room left in the outgoing batch; the result tells whether the link has
        // more to send.
        const bool more = m_link->pump(Clock::now(), m_udpOut.room());
        m_udpFlushPosted = flushPosted;
        // Comes before the test of more, so that the last batch is sent too.
        flushUdpUnlocked(lock);
        lock.lock();
        if (!more)
            break;
    }
}

void FLKInstance::Impl::queueLanFrame(Kind kind, const unsigned char* data, unsigned size, uint8_t flags,
                                      uint32_t frameSeq, const udp::endpoint& to)
{
    wire::DataHeader h;
    h.kind = kind;
    h.flags = flags;
    h.srcTerm = m_selfTerm;
    h.frameSeq = frameSeq;
    h.frameSize = size;
    // Rounds up, so a frame one byte longer than two full payloads makes three fragments, the last
    // with one byte. An empty frame still makes one fragment, as otherwise nothing would be sent
    // for it.
    size_t count = size == 0 ? 1 : (size + wire::kMaxFragmentPayload - 1) / wire::kMaxFragmentPayload;
    h.fragCount = static_cast<uint16_t>(count);
    for (size_t i = 0; i < count; ++i) {
        size_t off = i * wire::kMaxFragmentPayload;
        // The last fragment takes what is left; the inner minimum keeps the unsigned subtraction
        // from going below zero.
        size_t n = std::min<size_t>(wire::kMaxFragmentPayload, size - std::min<size_t>(size, off));
        h.fragIndex = static_cast<uint16_t>(i);
        m_lanOut.emplace_back(to, wire::encode(h, data + off, n));
    }
}

// True means that the frame was queued, not that it arrived. False means that it was not taken:
// bad arguments, not started, no way to send it, or a full queue.
bool FLKInstance::Impl::sendFrame(Kind kind, const unsigned char* data, unsigned size, bool key, bool second)
{
    if ((!data && size) || size > wire::kMaxFrameSize)
        return false;
    std::unique_lock<flk::BriefMutex> lock(m_mu);
    if (!m_started)
        return false;
    size_t k = static_cast<size_t>(kind);
    // Points into m_lanThrough, so the entries are used only while the lock is held without a
    // break, before pumpUdp can release it.
    std::vector<const udp::endpoint*> lanTargets;
    if (!m_lanDisabled && m_lan) {
        for (const auto& lt : m_lanThrough) {
            auto s = m_streams.find(lt.first);
            // The route's stream must still be in the table, be of this kind and be allowed to
            // send.
            if (s != m_streams.end() && s->second.kind == kind && (s->second.ioMode & wire::IoSend))
                lanTargets.push_back(&lt.second.endpoint);
        }
    }
    // With LAN targets the relay is used only if it is switched on for the kind; without them it
    // is the only way. The call fails here only when the link is down and no LAN target exists.
    bool toRelay = m_toInternet[k] || lanTargets.empty();
    if (toRelay && m_state != LinkState::Up && lanTargets.empty())
        return false;
    const TimePoint now = Clock::now();
    // Counts what waits here and what waits at the relay. With 900000 bytes here, 100000 there and
    // a video frame of 60000, the sum of 1060000 passes the cap of 1048576 and the frame is
    // refused; with second set the cap is twice as high and it is taken.
    if (toRelay && m_link &&
        m_link->queuedBytes(kind) + relayQueuedBytes(kind, now) + size > queueCap(kind, second)) {
        // Remembers which cap was hit, so that noticeVideoDrained can tell the sender when to go
        // on.
        if (kind == Kind::Video)
            m_videoRefusedCap = queueCap(kind, second);
        return false;
    }
    uint8_t flags = static_cast<uint8_t>((key ? wire::FrameKey : 0) | (second ? wire::FrameSecond : 0));
    // Taken after the refusals above, so a refused frame leaves no hole in the numbering. LAN and
    // relay copies share the number.
    uint32_t frameSeq = ++m_frameSeq[k];
    // A frame that comes on its own leaves over UDP from the caller's thread: handed to the
    // loop, every such frame would wake it. Frames that follow each other closely go to the
    // loop, which sends them in batches while the caller queues the next ones.
    const bool fromCaller = lanTargets.empty() && m_udp && m_link && !m_pumpScheduled &&
                            now - m_lastFrameQueued >= kFramesCloseTogether;
    // Set only after the comparison above; set before it, the distance would come out as zero and
    // no frame would leave from the caller's thread.
    m_lastFrameQueued = now;
    for (const udp::endpoint* to : lanTargets)
        queueLanFrame(kind, data, size, flags, frameSeq, *to);
    // A screen I-frame for everybody also serves the LAN terminals that asked for one.
    if (kind == Kind::Screen && key)
        m_lanIFrameRequesters.clear();
    if (toRelay && m_link)
        m_link->queueFrame(kind, m_selfTerm, frameSeq, flags, data, size, now);
    // There are no LAN targets in this case, so the frame is in the link alone and the loop is not
    // needed to send it.
    if (fromCaller) {
        pumpUdp(lock);
        refreshTick();
        return true;
    }
    schedulePump();
    return true;
}

size_t FLKInstance::Impl::relayQueuedBytes(Kind kind) const
{
    return relayQueuedBytes(kind, Clock::now());
}

size_t FLKInstance::Impl::relayQueuedBytes(Kind kind, TimePoint now) const
{
    const RelayFigures& f = m_relayQueue[static_cast<size_t>(kind)];
    // Old figures count as an empty queue. Otherwise a last report of a full queue would hold back
    // the sender for as long as no newer one came: a report 2100 ms old gives 0.
    if (!m_link || f.heard == TimePoint() || msSince(f.heard, now) > kRelayFiguresValidMs)
        return 0;
    return f.figures.queuedBytes;
}

void FLKInstance::Impl::noticeVideoDrained(Deferred& deferred)
{
    // A cap of 0 means that no refusal is outstanding. The notice waits until the queues are down
    // to three quarters of the cap, 786432 bytes for a cap of 1048576, so that the sender does not
    // run into the limit again with its next frame.
    if (m_videoRefusedCap == 0 || !m_link ||
        m_link->queuedBytes(Kind::Video) + relayQueuedBytes(Kind::Video) > m_videoRefusedCap / 4 * 3)
        return;
    // Disarmed before the callback is queued, so one or more refusals lead to a single notice.
    m_videoRefusedCap = 0;
    deferred.push_back([this] { videoCb.call([](FLKVideoCallback* cb) { cb->OnSendDrained(); }); });
}

unsigned FLKInstance::Impl::sendingSize(Kind kind)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    return m_link ? static_cast<unsigned>(m_link->queuedBytes(kind) + relayQueuedBytes(kind)) : 0u;
}

unsigned FLKInstance::Impl::sendDelayMs(Kind kind)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (!m_link)
        return 0u;
    unsigned own = m_link->sendDelayMs(kind, Clock::now());
    // The larger of the two delays, not their sum: 40 ms here and 120 ms at the relay give 120.
    // The relay's figure counts only while it is fresh and reports queued bytes.
    return relayQueuedBytes(kind) ? std::max(own, m_relayQueue[static_cast<size_t>(kind)].figures.delayMs)
                                  : own;
}

unsigned FLKInstance::Impl::confirmLatencyMs(Kind kind)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    return m_link ? m_link->confirmLatencyMs(kind) : 0u;
}

bool FLKInstance::Impl::sendIsReady(Kind kind)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (!m_started)
        return false;
    bool lan = false;
    for (const auto& lt : m_lanThrough) {
        auto s = m_streams.find(lt.first);
        lan = lan || (s != m_streams.end() && s->second.kind == kind);
    }
    // While the link is down, a LAN route for the kind is enough to be ready.
    if (m_state != LinkState::Up || !m_link)
        return lan && !m_lanDisabled;
    // Does not know the size of the next frame and uses the smaller video cap, so sendFrame may
    // still refuse a large frame after this returned true.
    return m_link->queuedBytes(kind) + relayQueuedBytes(kind) < queueCap(kind, false);
}

// Appends to the caller's list without emptying it first, and returns how many were added by this
// call.
unsigned FLKInstance::Impl::screenIFrameRequestsFromLan(std::list<unsigned>& ids)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    unsigned n = 0;
    for (unsigned id : m_lanIFrameRequesters) {
        ids.push_back(id);
        ++n;
    }
    // The requesters stay until an I-frame went to them: the sender asks once to learn
    // that someone waits and again, with the frame ready, to learn where to send it.
    return n;
}

void FLKInstance::Impl::sendScreenIFrameToLan(const std::list<unsigned>& ids, const unsigned char* data,
                                              unsigned size)
{
    if ((!data && size) || size > wire::kMaxFrameSize)
        return;
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (!m_lan || m_lanDisabled)
        return;
    uint8_t flags = wire::FrameKey | wire::FrameReplay;
    // Reuses the number of the latest screen frame instead of taking a new one, so the terminals
    // that did not ask see no hole in the numbering. The replay flag marks the frame as such.
    uint32_t frameSeq = m_frameSeq[static_cast<size_t>(Kind::Screen)];
    for (unsigned id : ids) {
        // The request is settled even when the terminal's address is not known and nothing can be
        // sent to it.
        m_lanIFrameRequesters.erase(static_cast<unsigned short>(id & 0xFFFF));
        if (const udp::endpoint* to = m_lanTerms.addressOf(static_cast<int16_t>(id & 0xFFFF)))
            queueLanFrame(Kind::Screen, data, size, flags, frameSeq, *to);
    }
    schedulePump();
}

void FLKInstance::Impl::screenRequestIFrame()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    TimePoint now = Clock::now();
    // Prefers the sharer's LAN address and otherwise asks through the relay without naming a
    // source. The program's own requests are not held to the spacing that requestKeyFrame keeps.
    if (m_screenLanSource && m_lan) {
        wire::LanIFrameRequest r;
        r.kind = Kind::Screen;
        r.fromTerm = m_selfTerm;
        m_lanOut.emplace_back(m_screenLanSource->second, wire::encode(r));
    } else if (m_link) {
        wire::IFrameRequest r;
        r.kind = Kind::Screen;
        r.targetTerm = wire::kAnySource;
        r.fromTerm = m_selfTerm;
        m_link->queueControl(wire::encodeControl(r), now);
    }
    schedulePump();
}

// Sends from the caller's thread over UDP and through the loop otherwise. Payloads of 1 to 1300
// bytes are accepted; others are ignored without a notice.
void FLKInstance::Impl::pingAccess(const void* data, int size)
{
    if (!data || size <= 0 || static_cast<unsigned>(size) > kMaxPing)
        return;
    // The caller reuses its buffer at once: copy before anything else.
    auto copy = std::make_shared<wire::Bytes>(
        wire::encodePing(wire::Type::Ping, static_cast<const uint8_t*>(data), static_cast<size_t>(size)));
    std::unique_lock<flk::BriefMutex> lock(m_mu);
    if (!m_inited)
        return;
    if (m_udp) {
        // A datagram needs nothing of the event loop: it leaves from the caller's thread,
        // after the answers that came since the last one were taken (the keepalive's
        // losses are counted as it leaves), and the loop's timer moves on to the new
        // keepalive's deadline without waking the loop.
        if (m_state != LinkState::Up)
            return;
        Deferred deferred;
        drainAnswers(deferred);
        // Tested again, since handling the answers may have changed the state.
        if (m_state == LinkState::Up) {
            // What this queues is flushed here, not by a flush posted to the loop.
            const bool flushPosted = m_udpFlushPosted;
            m_udpFlushPosted = true;
            sendPing(*copy, deferred);
            flushUdp();
            m_udpFlushPosted = flushPosted;
        }
        refreshTick();
        // The callbacks run without the lock, so that they can call into this object.
        lock.unlock();
        runDeferred(deferred);
        return;
    }
    lock.unlock();
    // The shared copy keeps the ping's bytes alive until the loop gets to them. The link state is
    // tested there, when the ping is about to leave, and not here.
    boost::asio::post(m_io, [this, copy] {
        Deferred deferred;
        {
            std::lock_guard<flk::BriefMutex> lock(m_mu);
            if (m_state != LinkState::Up)
                return;
            sendPing(*copy, deferred);
            refreshTick();
        }
        runDeferred(deferred);
    });
}

// Takes waiting answers on the caller's thread, so the ping callbacks they cause run inside this
// call, after the lock is released.
void FLKInstance::Impl::collectPingBack()
{
    Deferred deferred;
    {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        if (!m_inited)
            return;
        drainAnswers(deferred);
        refreshTick();
    }
    runDeferred(deferred);
}

void FLKInstance::Impl::sendPing(const wire::Bytes& ping, Deferred& deferred)
{
    TimePoint now = Clock::now();
    carrierSend(ping.data(), ping.size());
    m_lastPing = now;
    // A ping takes the keepalive along once that is half due: sent 600 ms ago it goes now, sent
    // 400 ms ago it waits, as the limit is 500 ms.
    if (msSince(m_lastKeepalive, now) >= kKeepaliveWithPingMs)
        sendKeepalive(now);
    // While pings carry the keepalives, the loop's timer, which watches the path
    // otherwise, does not fire: the path's figures are taken here when due.
    watchPath(now, deferred);
}

// The receive loss comes from our own link, and is 0 without one; the send loss is what the other
// side last reported in a keepalive answer.
void FLKInstance::Impl::getAudioLostRate(int& receiveLoss, int& sendLoss)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    receiveLoss = m_link ? m_link->takeAudioLossPercent() : 0;
    sendLoss = m_sendAudioLoss;
}

bool FLKInstance::Impl::isForwarding()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    // An open link with empty queues does not count as forwarding.
    return m_state == LinkState::Up && m_link && m_link->totalQueuedBytes() > 0;
}

bool FLKInstance::Impl::isLinked()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    return m_state == LinkState::Up;
}

int FLKInstance::Impl::linkProtocol()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    return m_state == LinkState::Up ? m_linkProtocol : FLK_DETECT_NONE;
}

unsigned short FLKInstance::Impl::lanPort()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    boost::system::error_code ec;
    // Gives 0 without a socket or if the address cannot be read.
    return m_lan ? m_lan->local_endpoint(ec).port() : 0;
}

// ---------------------------------------------------------------- streams

void FLKInstance::Impl::sendStreamOpen(int msid, const Stream& s)
{
    // Nothing is lost by returning: the stream stays in the table and is announced when the link
    // comes up.
    if (!m_link)
        return;
    wire::StreamOpen o;
    o.msid = static_cast<uint32_t>(msid);
    o.kind = s.kind;
    o.ioMode = static_cast<uint8_t>(s.ioMode & 3);
    // The own terminal id is looked up at the time of sending, so a stream announced again carries
    // the present id and not the one it was allocated under.
    o.srcTerm = s.srcSelf ? m_selfTerm : s.srcTerm;
    m_link->queueControl(wire::encodeControl(o), Clock::now());
    schedulePump();
}

int FLKInstance::Impl::streamCount()
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    return static_cast<int>(m_streams.size());
}

// Returns the new stream's id, or 0 for a mode outside 0 to 3. The mode is a pair of bits, one of
// which is the send bit that sendFrame tests.
int FLKInstance::Impl::allocStream(Kind kind, int ioMode, int16_t srcTerm, bool srcSelf,
                                   const MediaStreamAddr* peer)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    if (ioMode < 0 || ioMode > 3)
        return 0;
    int msid = m_nextMsid++;
    Stream s;
    s.kind = kind;
    s.ioMode = ioMode;
    s.srcTerm = srcTerm;
    s.srcSelf = srcSelf;
    if (peer)
        s.peer = *peer;
    m_streams[msid] = s;
    log(FLK_LOG_INFO, "flk.stream",
        std::string("alloc ") + wire::kindName(kind) + " msid " + std::to_string(msid) + " io " +
            std::to_string(ioMode) + " src " + std::to_string(srcSelf ? m_selfTerm : srcTerm));
    // While the link is down the stream is only stored; the welcome handler announces it later.
    if (m_state == LinkState::Up)
        sendStreamOpen(msid, s);
    return msid;
}

void FLKInstance::Impl::freeStream(int msid)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    // An unknown id ends the call here, so freeing a stream twice sends one close message.
    if (!m_streams.erase(msid))
        return;
    m_lanThrough.erase(msid);
    if (m_link) {
        wire::StreamClose c;
        c.msid = static_cast<uint32_t>(msid);
        m_link->queueControl(wire::encodeControl(c), Clock::now());
        schedulePump();
    }
}

// Changes the stored address only; nothing is sent to the server.
void FLKInstance::Impl::modifyPeerAddr(int msid, const MediaStreamAddr& peer)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    auto it = m_streams.find(msid);
    if (it != m_streams.end())
        it->second.peer = peer;
}

void FLKInstance::Impl::modifyIOMode(int msid, int ioMode)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    auto it = m_streams.find(msid);
    if (it == m_streams.end() || ioMode < 0 || ioMode > 3)
        return;
    it->second.ioMode = ioMode;
    // Announces the stream again under the same id, which is how the new mode reaches the server.
    if (m_state == LinkState::Up)
        sendStreamOpen(msid, it->second);
}

// Matters only for frames that have a LAN target, since sendFrame uses the relay for the rest in
// any case. It applies from the next frame on.
void FLKInstance::Impl::setSendToInternet(Kind kind, bool enabled)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_toInternet[static_cast<size_t>(kind)] = enabled;
}

void FLKInstance::Impl::announceVideoSource(unsigned srcTermID, int contentType)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    // Starts the delivery filter afresh for this source and kind, so that what it noted of earlier
    // frames does not decide about the new ones.
    m_filter.reset(static_cast<int16_t>(srcTermID), kindOfContent(contentType));
}

// Accepts an IPv4 address with an optional port; host names are not looked up. Without a colon the
// default port is used.
std::optional<FLKInstance::Impl::udp::endpoint> FLKInstance::Impl::parseLanAddress(const std::string& text)
{
    std::string host = text;
    unsigned short port = kDefaultLanPort;
    auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        // atoi gives 0 when no digits follow the colon, so the range test refuses an empty port as
        // well as one like 70000.
        int p = std::atoi(text.c_str() + colon + 1);
        if (p <= 0 || p > 65535)
            return std::nullopt;
        port = static_cast<unsigned short>(p);
    }
    boost::system::error_code ec;
    auto addr = boost::asio::ip::make_address_v4(host, ec);
    if (ec)
        return std::nullopt;
    return udp::endpoint(addr, port);
}

void FLKInstance::Impl::startLanThrough(int localMSID, int peerMSID, const std::string& peerIP)
{
    Deferred deferred;
    {
        std::lock_guard<flk::BriefMutex> lock(m_mu);
        auto ep = parseLanAddress(peerIP);
        if (m_lanDisabled || !m_lan || !ep || !m_streams.count(localMSID)) {
            log(FLK_LOG_INFO, "flk.lan", "LAN-through refused for msid " + std::to_string(localMSID));
            // A refusal reaches the program through the failure callback, after the lock is
            // released, as the function itself returns nothing.
            deferred.push_back([this, localMSID, peerMSID, peerIP] {
                reportCb.call(
                    [&](ClientReportCallBack* cb) { cb->LanMediaStreamFail(localMSID, peerMSID, peerIP); });
            });
        } else {
            // Starting again for the same stream reuses its entry, replacing the peer and
            // restarting the times. sendFrame uses the route as soon as it is in the table.
            LanThrough& lt = m_lanThrough[localMSID];
            lt.peerMSID = peerMSID;
            lt.peerIP = peerIP;
            lt.endpoint = *ep;
            // Counting the peer as heard now gives it the full waiting time before it can be taken
            // for silent; the empty hello time means that it has not been greeted yet.
            lt.started = lt.lastHeard = Clock::now();
            lt.lastHello = TimePoint();
            log(FLK_LOG_INFO, "flk.lan", "LAN-through msid " + std::to_string(localMSID) + " to " + peerIP);
            // The loop greets the peer from now on.
            schedulePump();
        }
    }
    runDeferred(deferred);
}

// The stream itself stays open. Its frames go through the relay again once no other LAN target of
// that kind is left.
void FLKInstance::Impl::stopLanThrough(int localMSID)
{
    std::lock_guard<flk::BriefMutex> lock(m_mu);
    m_lanThrough.erase(localMSID);
}

} // namespace DLL
