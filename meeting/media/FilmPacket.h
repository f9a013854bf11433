// The film packet: one encoded picture of the shared media, as the sharer sends it through
// the media transport. Nine header bytes (little-endian), then the H.264 bitstream:
//   0-3  bits 0-15 sequence number, bit 16 key frame, bits 17-22 crf, the rest reserved
//   4-7  ms since the sharer started encoding (wraps)
//   8    reserved
#pragma once

#include <cstddef>
#include <cstdint>

struct FilmHeader {
    static constexpr int kBytes = 9;

    uint16_t sn = 0;
    bool key = false;
    int crf = 0; // 6 bits on the wire
    uint32_t timeMs = 0;

    // Writes the nine header bytes; reserved bits and the reserved byte are zero.
    void write(uint8_t* out) const;
    // False when fewer than nine bytes are given; reserved bits are ignored.
    bool read(const uint8_t* data, size_t size);
};
