/*
 * Carries media frames across one link and turns the packets arriving from the other end back into
 * frames. On the way out a frame is cut into fragments, encoded at once, kept in its kind's
 * pending queue and sent by pump; reliable kinds then stay in flight until a cumulative
 * acknowledgement releases them. On the way in onData puts the fragments of each kind in order,
 * FrameAssembler joins them and DeliveryFilter decides what may be shown. Time is passed in by the
 * caller, who ends a turn of onData calls with flushAcksDue and arms its timer from timerDue.
 */
#include "Link.h"

#include <algorithm>
#include <utility>

namespace flk {

using wire::Kind;

namespace {

// Limit on unacknowledged packets for each reliable kind; pump stops that kind when it is reached.
constexpr size_t kWindowPackets = 1024;
// Bounds the packets onData keeps ahead of a hole. One that is turned away stays above the
// cumulative acknowledgement, so the sender still has it in flight.
constexpr size_t kMaxEarlyPackets = 4096;
// Counted per channel and per onTimer call; overdue packets beyond it stay overdue and go at a
// later call.
constexpr size_t kMaxRetransmitsPerTick = 64;
// A full window's worth: at full speed the queue holds close to a window, and a smaller
// store sent the buffers of every acknowledgement beyond it back to the heap, to be taken
// again by the packets queued next; at most about 1.4 MiB, the memory a full window
// holds anyway.
constexpr size_t kSparePackets = kWindowPackets;
// Likewise for the receiving side: one turn may read (and hand on) a thousand packets.
constexpr size_t kPoolBuffers = 1024;
// How many of them a link takes at once.
constexpr size_t kPoolTakenAtOnce = 32;

double msBetween(TimePoint a, TimePoint b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

size_t idx(Kind k)
{
    return static_cast<size_t>(k);
}

} // namespace

Link::Link(SendFn send, bool reliableCarrier) : m_send(std::move(send)), m_reliableCarrier(reliableCarrier) {}

// An empty frame still takes one fragment, so the receiver sees it. Otherwise the count rounds up:
// a size of two full payloads plus one byte gives three fragments, the last carrying that byte.
// The count travels in 16 bits, so a frame must not need more than 65535 fragments.
void Link::queueFrame(Kind kind, int16_t srcTerm, uint32_t frameSeq, uint8_t flags, const uint8_t* data,
                      size_t size, TimePoint now)
{
    wire::DataHeader h;
    h.kind = kind;
    h.flags = flags;
    h.srcTerm = srcTerm;
    h.frameSeq = frameSeq;
    h.frameSize = static_cast<uint32_t>(size);
    size_t count = size == 0 ? 1 : (size + wire::kMaxFragmentPayload - 1) / wire::kMaxFragmentPayload;
    h.fragCount = static_cast<uint16_t>(count);
    for (size_t i = 0; i < count; ++i) {
        size_t off = i * wire::kMaxFragmentPayload;
        size_t n = std::min(wire::kMaxFragmentPayload, size - std::min(size, off));
        h.fragIndex = static_cast<uint16_t>(i);
        queueFragment(h, data + off, n, now);
    }
}

// The sequence number is fixed here, when the packet is queued, and encoded into its bytes. A
// retransmission sends the same bytes and so the same number, which lets the receiver recognise a
// copy. Forwarded fragments keep the frame fields of their header and get only a new `seq`.
void Link::queueFragment(const wire::DataHeader& header, const uint8_t* payload, size_t size, TimePoint now)
{
    SendChannel& ch = m_out[idx(header.kind)];
    wire::DataHeader h = header;
    h.seq = ch.nextSeq++;
    Packet p;
    p.seq = h.seq;
    wire::Bytes buffer;
    // Held buffers are asked about only when the spare ones have run out, so m_sendsIdle is not
    // called for every packet. m_held fills only while a kept send is installed.
    if (m_spare.empty() && !m_held.empty() && m_sendsIdle())
        sendsDone();
    if (!m_spare.empty()) {
        buffer = std::move(m_spare.back());
        m_spare.pop_back();
    }
    p.bytes = wire::encode(h, payload, size, std::move(buffer));
    p.payloadSize = size;
    p.queued = now;
    ch.queuedBytes += size;
    ch.pending.push_back(std::move(p));
}

// The message is queued as a single fragment whatever its length; unlike queueFrame, nothing here
// cuts it.
void Link::queueControl(const wire::Bytes& message, TimePoint now)
{
    wire::DataHeader h;
    h.kind = Kind::Control;
    h.frameSize = static_cast<uint32_t>(message.size());
    queueFragment(h, message.data(), message.size(), now);
}

void Link::sendPacket(Packet& p, TimePoint now)
{
    // A default TimePoint means not sent yet. firstSent must survive retransmissions, since onAck
    // measures from it and timerDue relies on it as a lower bound.
    if (p.firstSent == TimePoint())
        p.firstSent = now;
    p.lastSent = now;
    if (m_sendKept)
        m_sendKept(p.bytes.data(), p.bytes.size());
    else
        m_send(p.bytes.data(), p.bytes.size());
}

void Link::setKeptSend(SendFn sendKept, std::function<bool()> sendsIdle)
{
    // This makes the held buffers reusable at once, so no send made through the previous function
    // may still be reading them when it is replaced.
    sendsDone();
    m_sendKept = std::move(sendKept);
    m_sendsIdle = std::move(sendsIdle);
}

void Link::sendsDone()
{
    // Buffers beyond the spare limit are freed by the clear below.
    for (wire::Bytes& b : m_held) {
        if (m_spare.size() == kSparePackets)
            break;
        m_spare.push_back(std::move(b));
    }
    m_held.clear();
}

void BufferPool::giveBack(std::vector<uint8_t>&& buffer)
{
    // An empty buffer has nothing to reuse, as with a frame that was only a view. A refused buffer
    // is not moved from, so it stays with the caller.
    if (buffer.capacity() == 0 || buffer.capacity() > wire::kMaxDatagram)
        return;
    std::lock_guard<std::mutex> lock(m_mu);
    if (m_spare.size() < kPoolBuffers)
        m_spare.push_back(std::move(buffer));
}

// May add fewer than `count`, or none, when the pool runs low; what `into` already holds is kept.
void BufferPool::take(std::vector<std::vector<uint8_t>>& into, size_t count)
{
    std::lock_guard<std::mutex> lock(m_mu);
    for (; count > 0 && !m_spare.empty(); --count) {
        into.push_back(std::move(m_spare.back()));
        m_spare.pop_back();
    }
}

void BufferPool::giveBack(std::vector<std::vector<uint8_t>>& buffers)
{
    {
        // The lock ends with this block, before the clear, so refused buffers go back to the heap
        // without making other threads wait.
        std::lock_guard<std::mutex> lock(m_mu);
        for (std::vector<uint8_t>& b : buffers) {
            if (m_spare.size() < kPoolBuffers && b.capacity() > 0 && b.capacity() <= wire::kMaxDatagram)
                m_spare.push_back(std::move(b));
        }
    }
    buffers.clear();
}

std::vector<uint8_t> Link::copyOf(const uint8_t* data, size_t size)
{
    if (!m_pool)
        return std::vector<uint8_t>(data, data + size);
    // Taking 32 buffers at a time means one lock for 32 packets while the pool has enough. When it
    // is empty, the assign below takes memory from the heap.
    if (m_poolTaken.empty())
        m_pool->take(m_poolTaken, kPoolTakenAtOnce);
    std::vector<uint8_t> out;
    if (!m_poolTaken.empty()) {
        out = std::move(m_poolTaken.back());
        m_poolTaken.pop_back();
    }
    out.assign(data, data + size);
    return out;
}

// Only for packets handed on at once. An early packet outlives the read buffer, so onData copies
// it instead of calling this.
Fragment Link::inOrder(const wire::DataHeader& header, const uint8_t* payload, size_t size)
{
    if (!m_views)
        return Fragment{header, copyOf(payload, size)};
    Fragment f{header, {}};
    f.view = payload;
    f.viewSize = size;
    return f;
}

// Takes the bytes out of the packet, so callers must remove it from its queue straight afterwards.
// With a kept send installed the buffer waits in m_held, because that send may still read it.
void Link::recycle(Packet& p)
{
    if (m_sendKept) {
        m_held.push_back(std::move(p.bytes));
        return;
    }
    if (m_spare.size() < kSparePackets)
        m_spare.push_back(std::move(p.bytes));
}

// A true result means only that the count ran out; the next packet may still be blocked by its
// window or rate. A channel stopped by either of those is not reported: an acknowledgement or the
// timer pumps it again.
bool Link::pump(TimePoint now, size_t maxPackets)
{
    size_t sent = 0;
    // Lower kinds first: audio, then video, screen, film; control is tiny and urgent.
    static const Kind order[] = {Kind::Control, Kind::Audio, Kind::Screen, Kind::Video, Kind::Film};
    for (Kind k : order) {
        SendChannel& ch = m_out[idx(k)];
        if (ch.rateLimitKBps) {
            // Token bucket in bytes. A limit of 512 gives 524288 bytes a second, a burst of 131072
            // and about 5243 bytes for each 10 ms passed. A limit of 100 would give a burst of
            // 25600, so the floor of 65536 applies. The first refill starts with a full bucket.
            double rate = ch.rateLimitKBps * 1024.0;
            double burst = std::max(64.0 * 1024, rate / 4);
            if (ch.lastRefill == TimePoint())
                ch.tokens = burst;
            else
                ch.tokens = std::min(burst, ch.tokens + rate * msBetween(ch.lastRefill, now) / 1000.0);
            ch.lastRefill = now;
        }
        while (!ch.pending.empty()) {
            if (sent == maxPackets)
                return true;
            // Ends this kind only; the kinds after it in the order still get their turn.
            if (reliable(k) && ch.inflight.size() >= kWindowPackets)
                break;
            Packet& p = ch.pending.front();
            if (ch.rateLimitKBps) {
                if (ch.tokens < static_cast<double>(p.payloadSize))
                    break;
                ch.tokens -= static_cast<double>(p.payloadSize);
            }
            sendPacket(p, now);
            ++sent;
            if (reliable(k)) {
                ch.inflight.push_back(std::move(p));
            } else {
                // Audio is not acknowledged, so its bytes leave the queue figure once sent.
                // Reliable kinds keep theirs counted until onAck removes them.
                ch.queuedBytes -= p.payloadSize;
                recycle(p);
            }
            ch.pending.pop_front();
        }
    }
    return false;
}

// Twice the smoothed round trip plus 40 ms, kept within 100 to 2000: 50 ms gives 140, 10 ms gives
// 60 and so 100. Before the first sample it is 300.
unsigned Link::rtoMs(const SendChannel& ch) const
{
    if (ch.srttMs <= 0)
        return 300;
    return static_cast<unsigned>(std::clamp(ch.srttMs * 2 + 40, 100.0, 2000.0));
}

void Link::onTimer(TimePoint now)
{
    if (m_ackDue && now >= *m_ackDue)
        flushAcks();
    if (!m_reliableCarrier) {
        // Walks each window from its oldest packet. These sends spend no rate tokens, and audio
        // has nothing here because it never enters `inflight`.
        for (SendChannel& ch : m_out) {
            unsigned rto = rtoMs(ch);
            size_t sent = 0;
            for (Packet& p : ch.inflight) {
                if (sent >= kMaxRetransmitsPerTick)
                    break;
                if (msBetween(p.lastSent, now) >= rto) {
                    p.retransmitted = true;
                    sendPacket(p, now);
                    ++sent;
                }
            }
        }
    }
    pump(now);
}

void Link::onAck(const wire::Ack& ack, TimePoint now)
{
    SendChannel& ch = m_out[idx(ack.kind)];
    bool popped = false;
    TimePoint newestSent;
    bool newestRetransmitted = false;
    // `cumulative` is the next number the receiver expects, so the packet bearing it stays. The
    // signed difference survives the wrap: 0xFFFFFFFF against 2 gives -3 and counts as
    // acknowledged. An old acknowledgement removes nothing and has no further effect.
    while (!ch.inflight.empty() && static_cast<int32_t>(ch.inflight.front().seq - ack.cumulative) < 0) {
        Packet& p = ch.inflight.front();
        ch.queuedBytes -= p.payloadSize;
        newestSent = p.firstSent;
        newestRetransmitted = p.retransmitted;
        recycle(p);
        ch.inflight.pop_front();
        popped = true;
    }
    // Karn: only first transmissions give a clean sample.
    if (popped && !newestRetransmitted) {
        // The sample comes from the last packet removed, the one that waited least for this
        // acknowledgement. Each sample weighs an eighth: 80 ms followed by 160 gives 90.
        double sample = msBetween(newestSent, now);
        ch.srttMs = ch.srttMs <= 0 ? sample : (ch.srttMs * 7 + sample) / 8;
    }
    if (popped)
        pump(now);
}

void Link::onData(const wire::DataHeader& header, const uint8_t* payload, size_t size,
                  std::vector<Fragment>& out)
{
    RecvChannel& ch = m_in[idx(header.kind)];
    // Signed distance, so it holds across the wrap. A new link numbers from 0 and expects 0, so
    // both ends must start anew together.
    int32_t ahead = static_cast<int32_t>(header.seq - ch.expected);
    if (!reliable(header.kind)) {
        // Audio is never waited for: late packets are dropped, holes count as loss.
        if (ahead < 0)
            return;
        // With 10 expected, packet 13 adds 3 lost and 1 received, and 14 is expected next. Should
        // 12 still turn up, it is dropped and stays counted as lost.
        ch.lost += static_cast<uint32_t>(ahead);
        ch.received += 1;
        ch.expected = header.seq + 1;
        out.push_back(inOrder(header, payload, size));
        return;
    }
    // Owed for copies and early packets too: a copy can mean that the previous acknowledgement
    // never reached the sender.
    ch.ackOwed = true;
    ++m_acksOwed;
    if (ahead < 0)
        return; // a copy of something already delivered; the ack tells the sender
    if (ahead > 0) {
        if (ch.early.size() < kMaxEarlyPackets && static_cast<size_t>(ahead) < kMaxEarlyPackets * 2)
            ch.early.emplace(header.seq, Fragment{header, copyOf(payload, size)});
        return;
    }
    out.push_back(inOrder(header, payload, size));
    ++ch.expected;
    // With 7 and 8 kept and 5 expected, packet 5 goes out alone; packet 6 then releases 7 and 8 as
    // well, and 9 is expected.
    for (auto it = ch.early.begin(); it != ch.early.end() && it->first == ch.expected;) {
        out.push_back(std::move(it->second));
        ++ch.expected;
        it = ch.early.erase(it);
    }
    // Anything left below `expected` is stale after a wrap; drop it.
    while (!ch.early.empty() && static_cast<int32_t>(ch.early.begin()->first - ch.expected) < 0)
        ch.early.erase(ch.early.begin());
    if (m_acksOwed >= kAckWithinTurn) {
        flushAcks();
        m_ackedWithinTurn = true;
    }
}

void Link::flushAcksDue(TimePoint now)
{
    if (m_acksOwed == 0) {
        // Nothing owed need not mean a quiet turn: a burst of exactly 128 packets was acknowledged
        // inside onData. It is remembered here so that the next turn still counts as its tail.
        m_lastTurnBurst = m_lastTurnBurst || std::exchange(m_ackedWithinTurn, false);
        return;
    }
    // The few packets read in the turn after a burst are its tail: a sender that filled
    // its window with the burst waits for them, so they are acknowledged at once too.
    const bool burst = m_acksOwed >= kAckBatch || std::exchange(m_ackedWithinTurn, false);
    // A turn of 20 packets is a burst and is acknowledged at once; 3 packets in the next turn are
    // its tail and are too; 3 more in the turn after that wait for the delay.
    const bool tail = std::exchange(m_lastTurnBurst, burst);
    if (burst || tail || (m_ackDue && now + kAckEarly >= *m_ackDue)) {
        flushAcks();
        return;
    }
    // Set by the first waiting packet only, so later ones cannot push the acknowledgement back.
    if (!m_ackDue)
        m_ackDue = now + kAckDelay;
}

void Link::flushAcks()
{
    m_acksOwed = 0;
    m_ackDue.reset();
    for (int k = 0; k < wire::kKindCount; ++k) {
        RecvChannel& ch = m_in[static_cast<size_t>(k)];
        if (!ch.ackOwed)
            continue;
        ch.ackOwed = false;
        wire::Ack ack;
        ack.kind = static_cast<Kind>(k);
        ack.cumulative = ch.expected;
        // Goes through m_send even when a kept send is installed, because these bytes die at the
        // end of the loop pass. Acknowledgements are neither numbered nor repeated; a later one
        // covers a lost one.
        wire::Bytes b = wire::encode(ack);
        m_send(b.data(), b.size());
    }
}

std::optional<TimePoint> Link::timerDue(TimePoint now, std::chrono::milliseconds tick) const
{
    std::optional<TimePoint> due = m_ackDue;
    for (const SendChannel& ch : m_out) {
        std::optional<TimePoint> t;
        if (!ch.pending.empty()) {
            t = now + tick;
        } else if (!m_reliableCarrier && !ch.inflight.empty()) {
            // Packets leave in order, so none in flight was last sent before the oldest
            // was first sent: no packet is due before this.
            t = std::max(now + tick, ch.inflight.front().firstSent + std::chrono::milliseconds(rtoMs(ch)));
        }
        // The earliest time over all channels wins. With a 140 ms timeout, a 20 ms tick and a
        // first send at 0, asking at 50 gives 140 and asking at 200 gives 220.
        if (t && (!due || *t < *due))
            due = t;
    }
    return due;
}

size_t Link::queuedBytes(Kind kind) const
{
    return m_out[idx(kind)].queuedBytes;
}

size_t Link::totalQueuedBytes() const
{
    size_t total = 0;
    for (const SendChannel& ch : m_out)
        total += ch.queuedBytes;
    return total;
}

// Age of the oldest packet not yet done with, counted from queueing, so time spent waiting for
// window or rate is included. Packets in flight were queued before the pending ones and are looked
// at first.
unsigned Link::sendDelayMs(Kind kind, TimePoint now) const
{
    const SendChannel& ch = m_out[idx(kind)];
    const Packet* oldest = nullptr;
    if (!ch.inflight.empty())
        oldest = &ch.inflight.front();
    else if (!ch.pending.empty())
        oldest = &ch.pending.front();
    if (!oldest)
        return 0;
    double ms = msBetween(oldest->queued, now);
    return ms <= 0 ? 0u : static_cast<unsigned>(ms);
}

// Zero also stands for no sample yet, which is the lasting state for audio.
unsigned Link::confirmLatencyMs(Kind kind) const
{
    double v = m_out[idx(kind)].srttMs;
    return v <= 0 ? 0u : static_cast<unsigned>(v + 0.5);
}

void Link::setRateLimit(Kind kind, unsigned kBytesPerSecond)
{
    SendChannel& ch = m_out[idx(kind)];
    ch.rateLimitKBps = kBytesPerSecond;
    // Makes the next pump start with a full bucket, so every call that sets a limit also grants a
    // fresh burst.
    ch.lastRefill = TimePoint();
}

int Link::takeAudioLossPercent()
{
    RecvChannel& ch = m_in[idx(Kind::Audio)];
    uint64_t total = ch.received + ch.lost;
    int pct = total == 0 ? 0 : static_cast<int>(ch.lost * 100 / total);
    ch.received = 0;
    ch.lost = 0;
    return pct;
}

void FrameAssembler::clear()
{
    m_partials.clear();
    m_bytes.clear();
}

size_t FrameAssembler::bytesOnPath(int path) const
{
    auto it = m_bytes.find(path);
    return it == m_bytes.end() ? 0 : it->second;
}

// Takes the partial's bytes off its path's total, so `data` must still hold exactly what was
// counted. It does not touch m_dropped; callers count where the loss is due to a bound or to age.
void FrameAssembler::erase(std::map<Key, Partial>::iterator it)
{
    size_t& bytes = m_bytes[std::get<0>(it->first)];
    bytes -= std::min(bytes, it->second.data.size());
    m_partials.erase(it);
}

// Runs only from add. With the default 3000 ms a sweep comes at most every 750 ms, so a partial
// can reach about 3750 ms before it goes, even while fragments keep arriving.
void FrameAssembler::dropStale(TimePoint now)
{
    // A sweep now and then is enough: the bounds hold between sweeps anyway.
    if (m_lastSweep != TimePoint() && now - m_lastSweep < m_limits.staleAfter / 4)
        return;
    m_lastSweep = now;
    for (auto it = m_partials.begin(); it != m_partials.end();) {
        auto next = std::next(it);
        if (now - it->second.lastProgress >= m_limits.staleAfter) {
            erase(it);
            ++m_dropped;
        }
        it = next;
    }
}

// May remove the very frame the caller is extending, so iterators and references must be looked up
// again. It also returns when the path has no partials left, even if `bytes` alone exceeds the
// limit; the caller checks that.
void FrameAssembler::makeRoom(int path, size_t bytes, bool newPartial)
{
    for (;;) {
        size_t count = 0;
        auto oldest = m_partials.end();
        for (auto it = m_partials.begin(); it != m_partials.end(); ++it) {
            if (std::get<0>(it->first) != path)
                continue;
            ++count;
            if (oldest == m_partials.end() || it->second.order < oldest->second.order)
                oldest = it;
        }
        if (oldest == m_partials.end() || ((!newPartial || count < m_limits.partialsPerPath) &&
                                           bytesOnPath(path) + bytes <= m_limits.bytesPerPath))
            return;
        erase(oldest);
        ++m_dropped;
    }
}

bool FrameAssembler::add(int path, Fragment&& fragment, Frame& out, TimePoint now)
{
    const wire::DataHeader& h = fragment.header;
    Key key = std::make_tuple(path, h.srcTerm, static_cast<uint8_t>(h.kind));
    dropStale(now);
    if (h.fragCount == 1) {
        if (fragment.size() != h.frameSize)
            return false;
        // A new frame from the same source and kind means the unfinished one will get no more
        // fragments, so it is removed without being counted as dropped.
        auto it = m_partials.find(key);
        if (it != m_partials.end())
            erase(it);
        out.kind = h.kind;
        out.src = h.srcTerm;
        out.flags = h.flags;
        out.frameSeq = h.frameSeq;
        out.view = fragment.view;
        out.viewSize = fragment.viewSize;
        out.data = std::move(fragment.payload);
        return true;
    }
    if (h.fragIndex == 0) {
        auto it = m_partials.find(key);
        if (it != m_partials.end())
            erase(it);
        // Enough fragments of full size must exist to carry the announced size.
        if (static_cast<uint64_t>(h.fragCount) * wire::kMaxFragmentPayload < h.frameSize ||
            fragment.size() > h.frameSize)
            return false;
        makeRoom(path, fragment.size(), true);
        Partial& p = m_partials[key];
        p.frameSeq = h.frameSeq;
        p.next = 1;
        p.count = h.fragCount;
        p.flags = h.flags;
        p.size = h.frameSize;
        p.order = m_nextOrder++;
        p.lastProgress = now;
        // A partial outlives the read buffer, so viewed bytes are copied here.
        if (fragment.view)
            p.data.assign(fragment.view, fragment.view + fragment.viewSize);
        else
            p.data = std::move(fragment.payload);
        m_bytes[path] += p.data.size();
        return false;
    }
    auto it = m_partials.find(key);
    if (it == m_partials.end())
        return false;
    Partial& p = it->second;
    // Fragments must follow each other without a hole. One that does not fit gives up the whole
    // partial, and the rest of that frame is then ignored until a fragment with index 0 starts
    // another.
    if (p.frameSeq != h.frameSeq || p.next != h.fragIndex || p.count != h.fragCount ||
        p.data.size() + fragment.size() > p.size) {
        erase(it);
        return false;
    }
    if (bytesOnPath(path) + fragment.size() > m_limits.bytesPerPath) {
        // Older frames on this path give way to the one making progress, but never
        // below the bound; a frame that cannot fit at all is given up.
        p.order = m_nextOrder++;
        // The new order number makes this frame the last candidate for removal. `p` may be gone
        // after the call, hence the second lookup.
        makeRoom(path, fragment.size(), false);
        it = m_partials.find(key);
        if (it == m_partials.end())
            return false;
        if (bytesOnPath(path) + fragment.size() > m_limits.bytesPerPath) {
            erase(it);
            ++m_dropped;
            return false;
        }
    }
    Partial& q = it->second;
    q.data.insert(q.data.end(), fragment.bytes(), fragment.bytes() + fragment.size());
    q.lastProgress = now;
    q.order = m_nextOrder++;
    m_bytes[path] += fragment.size();
    if (++q.next < q.count)
        return false;
    bool whole = q.data.size() == q.size;
    if (whole) {
        out.kind = h.kind;
        out.src = h.srcTerm;
        out.flags = q.flags;
        out.frameSeq = q.frameSeq;
        out.data = std::move(q.data);
        // The bytes are taken off the total by hand because `data` has been moved out; clearing it
        // makes the erase below subtract nothing more.
        m_bytes[path] -= std::min(m_bytes[path], out.data.size());
        q.data.clear();
    }
    erase(it);
    return whole;
}

DeliveryFilter::Verdict DeliveryFilter::check(const Frame& frame, bool& gap)
{
    gap = false;
    State& s = m_state[{frame.src, static_cast<uint8_t>(frame.kind)}];
    bool key = frame.flags & wire::FrameKey;
    bool coded = frame.kind != Kind::Audio;
    // A replayed key frame is delivered whatever its number and ends the wait for a key. `last`
    // moves only forward, so an old replay does not let already passed frames in again.
    if (frame.flags & wire::FrameReplay) {
        if (!key)
            return Verdict::Duplicate;
        if (!s.seen || static_cast<int32_t>(frame.frameSeq - s.last) > 0)
            s.last = frame.frameSeq;
        s.seen = true;
        s.needKey = false;
        return Verdict::Deliver;
    }
    // With 1000 last heard, audio frame 750 is 250 behind and starts a new run, while 751 is
    // dropped as a duplicate. Other kinds need reset() for this.
    int32_t ahead = static_cast<int32_t>(frame.frameSeq - s.last);
    if (s.seen && !coded && ahead <= -kAudioRestartBehind)
        s = State();
    if (s.seen && ahead <= 0)
        return Verdict::Duplicate;
    // `last` advances even for frames held back. Key frame 1 and frame 2 are delivered, 4 shows a
    // gap and waits, 5 waits, and key frame 6 is delivered.
    gap = s.seen && frame.frameSeq != s.last + 1;
    s.seen = true;
    s.last = frame.frameSeq;
    if (!coded)
        return Verdict::Deliver;
    if (gap)
        s.needKey = true;
    if (key)
        s.needKey = false;
    return s.needKey ? Verdict::WaitKey : Verdict::Deliver;
}

// The next frame of this source is then accepted whatever its number, though kinds other than
// audio wait for a key frame again.
void DeliveryFilter::reset(int16_t src, Kind kind)
{
    m_state.erase({src, static_cast<uint8_t>(kind)});
}

} // namespace flk
