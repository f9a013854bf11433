/*
 * Packs the header fields into two little-endian words and unpacks them again, byte by byte, so
 * the result does not depend on the machine's byte order.
 */
#include "meeting/video/VideoPacket.h"

namespace videopacket {

namespace {

void put32(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

} // namespace

void write(uint8_t* out, const VideoPacketHeader& h)
{
    uint32_t w = h.sn;
    w |= (uint32_t(h.devID) & 7u) << 16;
    // The masks keep an oversized number out of its neighbours' bits: a devID of 9 is sent as 1.
    w |= (uint32_t(h.camID) & 7u) << 19;
    if (h.definition == 1)
        w |= 1u << 22;
    w |= (uint32_t(h.crf) & 63u) << 23;
    if (h.key)
        w |= 1u << 29;
    if (h.definition == 2)
        w |= 1u << 30;
    put32(out, w);
    put32(out + 4, h.timeMs);
}

bool read(const uint8_t* data, size_t size, VideoPacketHeader& out)
{
    if (!data || size < kHeaderBytes)
        return false;
    uint32_t w = get32(data);
    out.sn = static_cast<uint16_t>(w & 0xFFFF);
    out.devID = static_cast<int>((w >> 16) & 7);
    out.camID = static_cast<int>((w >> 19) & 7);
    // Bit 30 wins over bit 22, which write never sets together with it.
    out.definition = (w >> 30) & 1 ? 2 : static_cast<int>((w >> 22) & 1);
    out.crf = static_cast<int>((w >> 23) & 63);
    out.key = (w >> 29) & 1;
    out.timeMs = get32(data + 4);
    return true;
}

bool continues(uint16_t last, const VideoPacketHeader& h)
{
    // The sum is an int, so the cast is what turns 65535 + 1 into 0.
    return h.key || h.sn == static_cast<uint16_t>(last + 1);
}

} // namespace videopacket
