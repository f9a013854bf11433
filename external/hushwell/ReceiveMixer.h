// The receiving side: one jitter buffer and Opus decoder per sender stream, each
// drained by one frame per playout tick and summed into the frame to play.
//
// A sender starts playing once its cushion is buffered: one frame (20 ms) at first,
// one more each talk spurt in which a frame arrived after its turn (the network's
// jitter is larger than the cushion), up to four, and one less again after half a
// minute of play without a late frame. A missing frame is concealed by the decoder;
// after five concealed frames in a row without anything buffered the sender goes
// quiet and waits to be primed again (a sender under DTX sends nothing through
// silence; a sender whose frames all come late is primed again with the deeper
// cushion). Frames that arrive after their turn are dropped; a buffer grown past ten
// frames is cut back to the newest of its cushion. A sender not heard for ten seconds
// is forgotten. Talkers heard at once are summed under a limiter, so that loud voices
// together never reach full scale.
#pragma once

#include "FrameHeader.h"
#include "OpusCodec.h"
#include "PeakLimiter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace hushwell {

class ReceiveMixer {
  public:
    static constexpr int kMinCushion = 1;
    static constexpr int kMaxCushion = 4;
    // Playout ticks without a late frame before the cushion shrinks by one (30 s).
    static constexpr int kCalmTicks = 1500;
    static constexpr int kMaxDepth = 10;
    static constexpr int kMaxConcealed = 5;
    static constexpr int kForgetTicks = 500;
    static constexpr size_t kMaxSenders = 32;

    // A received frame; false when it is malformed or late.
    bool push(const uint8_t* data, size_t size);
    // The cushion a stream's sender is primed with now (0 for a stream not heard).
    int cushion(uint32_t streamId) const;
    // One playout tick: the mix of every sender, 20 ms. True when any sender played.
    bool mix(int16_t* frame);
    size_t senderCount() const;
    void clear();

  private:
    struct Sender {
        OpusFrameDecoder decoder;
        std::map<uint16_t, std::vector<uint8_t>> frames; // by (sequence - base)
        uint16_t base = 0;                               // sequence the map keys count from
        uint16_t next = 0;                               // sequence due at the next tick
        bool playing = false;
        int concealed = 0;
        int idleTicks = 0;
        int cushion = kMinCushion;
        bool grewThisSpurt = false;
        int calmTicks = 0;
    };
    bool playOne(Sender& sender, int16_t* out);

    mutable std::mutex m_mu;
    std::map<uint32_t, std::unique_ptr<Sender>> m_senders;
    PeakLimiter m_limiter;
};

} // namespace hushwell
