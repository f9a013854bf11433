/*
 * Packs the film header into bytes and back with shifts, so the result doesn't depend on the
 * machine's byte order.
 */
#include "meeting/media/FilmPacket.h"

void FilmHeader::write(uint8_t* out) const
{
    // The mask keeps crf within its six bits. Sequence number 5, a key frame and crf 23 give
    // 0x2F0005, sent as 05 00 2F 00.
    const uint32_t word = uint32_t(sn) | (key ? 1u << 16 : 0u) | (uint32_t(crf & 0x3f) << 17);
    for (int i = 0; i < 4; ++i) {
        out[i] = uint8_t(word >> (8 * i));
        out[4 + i] = uint8_t(timeMs >> (8 * i));
    }
    out[8] = 0;
}

bool FilmHeader::read(const uint8_t* data, size_t size)
{
    if (!data || size < size_t(kBytes))
        return false;
    uint32_t word = 0;
    uint32_t time = 0;
    for (int i = 0; i < 4; ++i) {
        word |= uint32_t(data[i]) << (8 * i);
        time |= uint32_t(data[4 + i]) << (8 * i);
    }
    sn = uint16_t(word & 0xffff);
    key = (word >> 16) & 1;
    crf = int((word >> 17) & 0x3f);
    timeMs = time;
    return true;
}
