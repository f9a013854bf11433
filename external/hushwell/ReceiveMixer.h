// The receiving side: one jitter buffer and Opus decoder per sender stream, each
// drained by one frame per playout tick and summed into the frame to play.
//
// A sender starts playing once two frames are buffered (40 ms of cushion). A missing
// frame is concealed by the decoder; after five concealed frames in a row without
// anything buffered the sender goes quiet and waits to be primed again (a sender under
// DTX sends nothing through silence). Frames that arrive after their turn are dropped;
// a buffer grown past ten frames is cut back to the newest two. A sender not heard
// for ten seconds is forgotten. Talkers heard at once are summed under a limiter, so
// that loud voices together never reach full scale.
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
    static constexpr int kStartDepth = 2;
    static constexpr int kMaxDepth = 10;
    static constexpr int kMaxConcealed = 5;
    static constexpr int kForgetTicks = 500;
    static constexpr size_t kMaxSenders = 32;

    // A received frame; false when it is malformed or late.
    bool push(const uint8_t* data, size_t size);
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
    };
    bool playOne(Sender& sender, int16_t* out);

    mutable std::mutex m_mu;
    std::map<uint32_t, std::unique_ptr<Sender>> m_senders;
    PeakLimiter m_limiter;
};

} // namespace hushwell
