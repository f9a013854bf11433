// One media link between two ends (client and access server, or two LAN terminals):
// per-channel sequencing, acknowledgements, retransmission, ordered delivery, and the
// queue figures the senders pace on. Not thread-safe: the owner serialises calls.
#pragma once

#include "Wire.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <vector>

namespace flk {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

struct Fragment {
    wire::DataHeader header;
    std::vector<uint8_t> payload;
    // Or, for a fragment handed on as it was read (see Link::setInOrderViews), where its
    // bytes lie in the owner's read buffer.
    const uint8_t* view = nullptr;
    size_t viewSize = 0;
    const uint8_t* bytes() const { return view ? view : payload.data(); }
    size_t size() const { return view ? viewSize : payload.size(); }
};

// Buffers of received packets that were handed on, for the packets received next, so that
// a burst of them takes nothing from the heap: the owner gives each delivered frame's
// buffer back. Safe on any thread; it keeps up to a thousand buffers of one packet's
// size, a larger one (a frame joined from many packets) goes back to the heap.
class BufferPool {
  public:
    void giveBack(std::vector<uint8_t>&& buffer);
    // Many at once, under one lock: moves up to `count` spare buffers to the end of
    // `into`; gives back every buffer of `buffers` (which ends empty).
    void take(std::vector<std::vector<uint8_t>>& into, size_t count);
    void giveBack(std::vector<std::vector<uint8_t>>& buffers);

  private:
    std::mutex m_mu;
    std::vector<std::vector<uint8_t>> m_spare;
};

struct Frame {
    wire::Kind kind = wire::Kind::Audio;
    int16_t src = 0;
    uint8_t flags = 0;
    uint32_t frameSeq = 0;
    std::vector<uint8_t> data;
    // Or a frame of one fragment handed on as it was read: its bytes in the read buffer.
    const uint8_t* view = nullptr;
    size_t viewSize = 0;
    const uint8_t* bytes() const { return view ? view : data.data(); }
    size_t size() const { return view ? viewSize : data.size(); }
    // Copies viewed bytes into `data`, before the read buffer is read into again.
    void own()
    {
        if (view)
            data.assign(view, view + viewSize);
        view = nullptr;
        viewSize = 0;
    }
};

class Link {
  public:
    using SendFn = std::function<void(const uint8_t*, size_t)>;

    // reliableCarrier: the packets travel over a stream that never loses them (TCP), so
    // nothing is retransmitted; acknowledgements still drive the queue figures.
    Link(SendFn send, bool reliableCarrier);

    // Cuts one frame into fragments and queues them on the frame's channel.
    void queueFrame(wire::Kind kind, int16_t srcTerm, uint32_t frameSeq, uint8_t flags, const uint8_t* data,
                    size_t size, TimePoint now);
    // Queues one fragment as it is (forwarding); the link sequence number is its own.
    void queueFragment(const wire::DataHeader& header, const uint8_t* payload, size_t size, TimePoint now);
    void queueControl(const wire::Bytes& message, TimePoint now);

    // Sends what the windows and the rate limit allow, at most `maxPackets` of it; true
    // when it stopped there with packets left (the next call starts again with the most
    // urgent kind).
    bool pump(TimePoint now, size_t maxPackets = SIZE_MAX);
    // Where received packets' buffers come from; none: each from the heap.
    void setReceivePool(BufferPool* pool) { m_pool = pool; }
    // Queued packets leave through `sendKept`, which may refer to their bytes instead of
    // copying them (a batch handed to the kernel later, without the owner's lock): a
    // packet's buffer then stays as it is, neither rewritten nor freed, until `sendsIdle`
    // (asked with the owner's lock held) says that no send handed bytes before may still
    // read them. Until then the buffers of packets that left for good are held apart;
    // the owner may also let them go itself (sendsDone).
    void setKeptSend(SendFn sendKept, std::function<bool()> sendsIdle);
    // Every send that was handed a packet's bytes has returned.
    void sendsDone();
    // Fragments that come in order are handed on as views of the bytes given to onData,
    // not copies (fragments kept for later are copied): the owner keeps those bytes as
    // they are until it has handed the fragments on, or copies them first (Frame::own).
    void setInOrderViews(bool on) { m_views = on; }
    // Retransmits overdue packets, then pumps.
    void onTimer(TimePoint now);
    void onAck(const wire::Ack& ack, TimePoint now);
    // Appends the fragments that are now in order to `out`.
    void onData(const wire::DataHeader& header, const uint8_t* payload, size_t size,
                std::vector<Fragment>& out);
    // Sends the acknowledgements owed since the last flush.
    void flushAcks();
    // Sends them when they are due: at once once kAckBatch packets are owed (and the
    // turn after such a burst, whose sender may wait for its tail), else
    // kAckDelay after the first of them (timerDue then names that time, and onTimer
    // sends them), so that a steady flow of frames is acknowledged a few at a time
    // rather than each with a datagram of its own that wakes the sender. A call less
    // than kAckEarly before that time sends them then: a flow that keeps coming is
    // acknowledged as it is read and never wakes its owner's timer for it.
    void flushAcksDue(TimePoint now);
    // When the acknowledgements owed are due, if any are.
    std::optional<TimePoint> ackDue() const { return m_ackDue; }
    static constexpr size_t kAckBatch = 16;
    // A long burst read in one turn is acknowledged every so many packets as it is read,
    // so that its sender refills its window while the rest is read.
    static constexpr size_t kAckWithinTurn = 128;
    // Short: a sender whose queue is full waits for it (5 ms saved a few wake-ups a
    // second on a steady flow and cost a full sender that much more waiting).
    static constexpr std::chrono::milliseconds kAckDelay{2};
    static constexpr std::chrono::microseconds kAckEarly{500};

    // When the owner's timer must next call onTimer, or none: when owed acknowledgements
    // are due; a tick from now while packets
    // wait for their turn; without a reliable carrier, while packets wait for an
    // acknowledgement, when the oldest of them would be due again, and a tick from now
    // once it is (an acknowledgement that comes in time moves the time on, so a link
    // whose acknowledgements keep pace never wakes its owner for them).
    std::optional<TimePoint> timerDue(TimePoint now, std::chrono::milliseconds tick) const;
    size_t queuedBytes(wire::Kind kind) const;
    size_t totalQueuedBytes() const;
    unsigned sendDelayMs(wire::Kind kind, TimePoint now) const;
    unsigned confirmLatencyMs(wire::Kind kind) const;
    // Video pacing cap in kilobytes per second; 0 lifts it.
    void setRateLimit(wire::Kind kind, unsigned kBytesPerSecond);
    // Audio loss seen on this link's receive side since the last call, in percent.
    int takeAudioLossPercent();

  private:
    // Reliable packets received since the last acknowledgement, and when it is due.
    size_t m_acksOwed = 0;
    std::optional<TimePoint> m_ackDue;
    // Whether the last turn that owed any acknowledged a burst.
    bool m_lastTurnBurst = false;
    bool m_ackedWithinTurn = false;
    struct Packet {
        uint32_t seq = 0;
        wire::Bytes bytes;
        size_t payloadSize = 0;
        TimePoint queued;
        TimePoint firstSent;
        TimePoint lastSent;
        bool retransmitted = false;
    };
    struct SendChannel {
        uint32_t nextSeq = 0;
        std::deque<Packet> pending;
        std::deque<Packet> inflight;
        size_t queuedBytes = 0;
        double srttMs = 0;
        unsigned rateLimitKBps = 0;
        double tokens = 0;
        TimePoint lastRefill;
    };
    struct RecvChannel {
        uint32_t expected = 0;
        std::map<uint32_t, Fragment> early;
        bool ackOwed = false;
        uint64_t received = 0;
        uint64_t lost = 0;
    };

    static bool reliable(wire::Kind kind) { return kind != wire::Kind::Audio; }
    void sendPacket(Packet& p, TimePoint now);
    // A packet that left for good gives its buffer to the next one queued.
    void recycle(Packet& p);
    unsigned rtoMs(const SendChannel& ch) const;

    SendFn m_send;
    bool m_reliableCarrier;
    std::array<SendChannel, wire::kKindCount> m_out;
    std::array<RecvChannel, wire::kKindCount> m_in;
    // Buffers of packets acknowledged or sent unreliably, for the packets queued next: a
    // link carrying a camera or a screen would otherwise take a buffer from the heap and
    // give one back for every packet, on two threads (the sender's and the link's owner).
    std::vector<wire::Bytes> m_spare;
    SendFn m_sendKept;
    std::function<bool()> m_sendsIdle;
    // Buffers of packets that left for good while a send may still read them.
    std::vector<wire::Bytes> m_held;
    BufferPool* m_pool = nullptr;
    bool m_views = false;
    // Buffers taken from the pool a few dozen at a time, for the packets received next.
    std::vector<std::vector<uint8_t>> m_poolTaken;
    std::vector<uint8_t> copyOf(const uint8_t* data, size_t size);
    // A fragment that came in order, as it is handed on: a view or a copy.
    Fragment inOrder(const wire::DataHeader& header, const uint8_t* payload, size_t size);
};

// Rebuilds frames from in-order fragments, per source, kind and path. Memory follows
// what has arrived, never what a sender announces: a frame's buffer grows fragment by
// fragment, each source has at most one partial frame per kind and path, and each path
// holds a bounded number of partial frames and bytes. When a frame would pass a bound,
// the partial frames of that path that moved least recently go first; partial frames
// that made no progress for a while go too. Every partial frame given up this way is
// counted.
class FrameAssembler {
  public:
    struct Limits {
        size_t partialsPerPath = 32;
        // Room for one frame of the largest size and a few ordinary ones beside it.
        size_t bytesPerPath = 12u << 20;
        std::chrono::milliseconds staleAfter{3000};
    };

    FrameAssembler() = default;
    explicit FrameAssembler(const Limits& limits) : m_limits(limits) {}

    // True when `fragment` completes a frame, which is then moved into `out`.
    bool add(int path, Fragment&& fragment, Frame& out, TimePoint now = Clock::now());
    void clear();

    size_t partialCount() const { return m_partials.size(); }
    size_t bytesOnPath(int path) const;
    // Partial frames given up to keep within the bounds or because they went stale.
    uint64_t droppedPartials() const { return m_dropped; }

  private:
    using Key = std::tuple<int, int16_t, uint8_t>;
    struct Partial {
        uint32_t frameSeq = 0;
        uint16_t next = 0;
        uint16_t count = 0;
        uint8_t flags = 0;
        uint32_t size = 0;
        uint64_t order = 0; // when the frame last moved, in arrival order
        TimePoint lastProgress;
        std::vector<uint8_t> data;
    };
    void erase(std::map<Key, Partial>::iterator it);
    void dropStale(TimePoint now);
    // Drops the oldest partial frames of `path` until `bytes` more fit, and, for a new
    // partial frame, until one more fits.
    void makeRoom(int path, size_t bytes, bool newPartial);

    Limits m_limits;
    std::map<Key, Partial> m_partials;
    std::map<int, size_t> m_bytes;
    uint64_t m_nextOrder = 0;
    uint64_t m_dropped = 0;
    TimePoint m_lastSweep;
};

// Decides which assembled frames reach the receiver: drops copies that arrive twice
// (relay and LAN paths), keeps each source in order, and holds back coded video until
// a key frame after a start or a gap. An audio source that numbers from far back again is
// a sender that started anew.
class DeliveryFilter {
  public:
    enum class Verdict { Deliver, Duplicate, WaitKey };
    // An audio frame this many frames or more behind the last one of its source comes from
    // a new run of that sender (a member who rejoined numbers from 1 again), not late: 250
    // frames are 5 s of 20 ms audio, far longer than the relay lags behind the LAN.
    static constexpr int32_t kAudioRestartBehind = 250;
    // `gap` tells whether frames went missing before this one.
    Verdict check(const Frame& frame, bool& gap);
    void reset(int16_t src, wire::Kind kind);
    void clear() { m_state.clear(); }

  private:
    struct State {
        bool seen = false;
        bool needKey = true;
        uint32_t last = 0;
    };
    std::map<std::pair<int16_t, uint8_t>, State> m_state;
};

} // namespace flk
