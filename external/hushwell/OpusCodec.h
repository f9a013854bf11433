// Owning wrappers of the Opus encoder and decoder at 48 kHz mono, 20 ms frames.
#pragma once

#include <opus.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace hushwell {

class OpusFrameEncoder {
  public:
    OpusFrameEncoder();
    bool valid() const { return m_encoder != nullptr; }
    void setDtx(bool on);
    // Codes one frame; returns the packet size, 0 when the encoder chose not to send
    // (silence under DTX), -1 on failure.
    int encode(const int16_t* frame, uint8_t* packet, int capacity);

  private:
    struct Free {
        void operator()(OpusEncoder* e) const { opus_encoder_destroy(e); }
    };
    std::unique_ptr<OpusEncoder, Free> m_encoder;
    bool m_dtx = false;
};

class OpusFrameDecoder {
  public:
    OpusFrameDecoder();
    bool valid() const { return m_decoder != nullptr; }
    // Decodes one packet into exactly one frame of samples (a packet of another
    // duration is refused); a null packet conceals a lost frame. False on failure,
    // and the frame is silence then.
    bool decode(const uint8_t* packet, size_t bytes, int16_t* frame);

  private:
    struct Free {
        void operator()(OpusDecoder* d) const { opus_decoder_destroy(d); }
    };
    std::unique_ptr<OpusDecoder, Free> m_decoder;
};

} // namespace hushwell
