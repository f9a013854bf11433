// One media link between two ends (client and access server, or two LAN terminals):
// per-channel sequencing, acknowledgements, retransmission, ordered delivery, and the
// queue figures the senders pace on. Not thread-safe: the owner serialises calls.
#pragma once

#include "Wire.h"

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace flk {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

struct Fragment {
    wire::DataHeader header;
    std::vector<uint8_t> payload;
};

struct Frame {
    wire::Kind kind = wire::Kind::Audio;
    int16_t src = 0;
    uint8_t flags = 0;
    uint32_t frameSeq = 0;
    std::vector<uint8_t> data;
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

    // Sends what the windows and the rate limit allow.
    void pump(TimePoint now);
    // Retransmits overdue packets, then pumps.
    void onTimer(TimePoint now);
    void onAck(const wire::Ack& ack, TimePoint now);
    // Appends the fragments that are now in order to `out`.
    void onData(const wire::DataHeader& header, const uint8_t* payload, size_t size,
                std::vector<Fragment>& out);
    // Sends the acknowledgements owed since the last flush.
    void flushAcks();

    size_t queuedBytes(wire::Kind kind) const;
    size_t totalQueuedBytes() const;
    unsigned sendDelayMs(wire::Kind kind, TimePoint now) const;
    unsigned confirmLatencyMs(wire::Kind kind) const;
    // Video pacing cap in kilobytes per second; 0 lifts it.
    void setRateLimit(wire::Kind kind, unsigned kBytesPerSecond);
    // Audio loss seen on this link's receive side since the last call, in percent.
    int takeAudioLossPercent();

  private:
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
    unsigned rtoMs(const SendChannel& ch) const;

    SendFn m_send;
    bool m_reliableCarrier;
    std::array<SendChannel, wire::kKindCount> m_out;
    std::array<RecvChannel, wire::kKindCount> m_in;
};

// Rebuilds frames from in-order fragments, per source, kind and path.
class FrameAssembler {
  public:
    // True when `fragment` completes a frame, which is then moved into `out`.
    bool add(int path, Fragment&& fragment, Frame& out);
    void clear() { m_partials.clear(); }

  private:
    struct Partial {
        uint32_t frameSeq = 0;
        uint16_t next = 0;
        uint16_t count = 0;
        uint8_t flags = 0;
        uint32_t size = 0;
        std::vector<uint8_t> data;
    };
    std::map<std::tuple<int, int16_t, uint8_t>, Partial> m_partials;
};

// Decides which assembled frames reach the receiver: drops copies that arrive twice
// (relay and LAN paths), keeps each source in order, and holds back coded video until
// a key frame after a start or a gap.
class DeliveryFilter {
  public:
    enum class Verdict { Deliver, Duplicate, WaitKey };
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
