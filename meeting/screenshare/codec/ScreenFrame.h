// The screen frame: an 18-byte header (version, SN, sharer, format word, payload length)
// followed by records laid end to end. All integers little-endian.
#pragma once

#include <stdint.h>

namespace screenframe {

constexpr uint16_t kVersion = 0x0101;
constexpr int kHeaderBytes = 18;
constexpr uint32_t kNewPictureFill = 0xFEFEFEFE;
constexpr int kMaxSide = 2047;

enum RecordType : uint8_t {
    MousePos = 0,
    MouseShape = 1,
    OneColor = 2,
    BitColor = 3,
    Index = 4,
    Raw = 5,
    Jpg = 6,
    Copy = 7,
    Thumbnail = 8,
    Zlib = 9,
    H264 = 10,
};

const char* recordTypeName(unsigned type);

struct FrameHeader {
    uint16_t version = kVersion;
    uint32_t sn = 0;
    uint32_t sharer = 0;
    bool iFrame = false;
    int width = 0;
    int height = 0;
    int bpp = 0;
    uint32_t payloadBytes = 0;
};

inline uint32_t formatWord(bool iFrame, int width, int height, int bpp)
{
    return (iFrame ? 1u : 0u) | (uint32_t(width) & 0x7FF) << 1 | (uint32_t(height) & 0x7FF) << 12 |
           (uint32_t(bpp) & 0x3F) << 23;
}

// Reads the header of size bytes; false when fewer than 18 bytes are there.
bool readHeader(const uint8_t* data, uint32_t size, FrameHeader& header);
void writeHeader(uint8_t* out, const FrameHeader& header);

// Rectangle record header (types 2-5).
struct RectRecordHeader {
    unsigned type = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int colors = 0;
};
RectRecordHeader readRectHeader(const uint8_t* p);
void writeRectHeader(uint8_t* p, const RectRecordHeader& h);

} // namespace screenframe
