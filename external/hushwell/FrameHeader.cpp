/*
 * Puts a fixed header before an Opus packet and takes it off again: magic, version, stream id at
 * byte 2, sequence at 6, timestamp at 8, integers low byte first. Both functions spell out these
 * offsets, so they change together.
 */
#include "FrameHeader.h"

namespace hushwell {

namespace {

void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t get32(const uint8_t* p)
{
    // Widened before shifting: a byte of 0x80 or more shifted by 24 would not fit an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

void writeFrame(const FrameHeader& header, const uint8_t* packet, size_t packetBytes,
                std::vector<uint8_t>& out)
{
    // Replaces what out held, so packet must not point into it.
    out.resize(kFrameHeaderBytes + packetBytes);
    out[0] = kFrameMagic;
    out[1] = kFrameVersion;
    put32(&out[2], header.streamId);
    put16(&out[6], header.sequence);
    put32(&out[8], header.timestamp);
    for (size_t i = 0; i < packetBytes; ++i)
        out[kFrameHeaderBytes + i] = packet[i];
}

bool parseFrame(const uint8_t* data, size_t size, FrameHeader& header, const uint8_t*& packet,
                size_t& packetBytes)
{
    // A header with no packet behind it is refused too.
    if (!data || size <= kFrameHeaderBytes || size > kFrameHeaderBytes + kMaxOpusPacketBytes)
        return false;
    if (data[0] != kFrameMagic || data[1] != kFrameVersion)
        return false;
    header.streamId = get32(data + 2);
    header.sequence = get16(data + 6);
    header.timestamp = get32(data + 8);
    packet = data + kFrameHeaderBytes;
    packetBytes = size - kFrameHeaderBytes;
    return true;
}

} // namespace hushwell
