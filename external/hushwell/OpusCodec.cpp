/*
 * Turns frames of 960 samples into Opus packets and back. Each constructor leaves its pointer null
 * when Opus cannot create the codec, and later calls test for that and report failure. Both codecs
 * carry state from one frame to the next, so an object belongs to one stream and takes its frames
 * in order.
 */
#include "OpusCodec.h"
#include "FrameHeader.h"

#include <algorithm>

namespace hushwell {

OpusFrameEncoder::OpusFrameEncoder()
{
    int error = OPUS_OK;
    m_encoder.reset(opus_encoder_create(kSampleRateHz, 1, OPUS_APPLICATION_VOIP, &error));
    if (error != OPUS_OK) {
        m_encoder.reset();
        return;
    }
    // At 32000 bit/s a 20 ms frame comes to about 80 bytes.
    opus_encoder_ctl(m_encoder.get(), OPUS_SET_BITRATE(32000));
    opus_encoder_ctl(m_encoder.get(), OPUS_SET_COMPLEXITY(8));
    opus_encoder_ctl(m_encoder.get(), OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    opus_encoder_ctl(m_encoder.get(), OPUS_SET_INBAND_FEC(1));
    opus_encoder_ctl(m_encoder.get(), OPUS_SET_PACKET_LOSS_PERC(5));
}

void OpusFrameEncoder::setDtx(bool on)
{
    // The encoder is told only of a change; encode reads the flag too, to interpret tiny packets.
    if (m_encoder && on != m_dtx)
        opus_encoder_ctl(m_encoder.get(), OPUS_SET_DTX(on ? 1 : 0));
    m_dtx = on;
}

int OpusFrameEncoder::encode(const int16_t* frame, uint8_t* packet, int capacity)
{
    if (!m_encoder)
        return -1;
    const opus_int32 bytes = opus_encode(m_encoder.get(), frame, kFrameSamples, packet, capacity);
    if (bytes < 0)
        return -1;
    // Under DTX a packet of one or two bytes only says "nothing to send".
    if (m_dtx && bytes <= 2)
        return 0;
    return bytes;
}

OpusFrameDecoder::OpusFrameDecoder()
{
    int error = OPUS_OK;
    m_decoder.reset(opus_decoder_create(kSampleRateHz, 1, &error));
    if (error != OPUS_OK)
        m_decoder.reset();
}

bool OpusFrameDecoder::decode(const uint8_t* packet, size_t bytes, int16_t* frame)
{
    // Silence goes in first, so the early returns below leave a defined frame.
    std::fill(frame, frame + kFrameSamples, int16_t(0));
    if (!m_decoder)
        return false;
    if (packet) {
        // A packet longer than one frame would not fit the frame; refuse it before
        // the decoder sees it.
        const int samples =
            opus_decoder_get_nb_samples(m_decoder.get(), packet, static_cast<opus_int32>(bytes));
        // A corrupt packet gives a negative count here and is refused as well.
        if (samples != kFrameSamples)
            return false;
    }
    const int decoded = opus_decode(m_decoder.get(), packet, static_cast<opus_int32>(packet ? bytes : 0),
                                    frame, kFrameSamples, 0);
    if (decoded != kFrameSamples) {
        // A failed decode may already have written part of the frame.
        std::fill(frame, frame + kFrameSamples, int16_t(0));
        return false;
    }
    return true;
}

} // namespace hushwell
