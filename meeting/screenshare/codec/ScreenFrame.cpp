/*
 * Converts frame headers and rectangle record headers between structs and little-endian bytes, and
 * names record types for the log. The reading and writing sides must keep the same bit positions,
 * formatWord included.
 */
#include "meeting/screenshare/codec/ScreenFrame.h"

#include "meeting/screenshare/codec/ScreenPrimitives.h"

namespace screenframe {

const char* recordTypeName(unsigned type)
{
    // Indexed by RecordType value, so the order and the limit of 10 follow that enum.
    static const char* const names[] = {"mousePos", "mouseShape", "1Color",    "BitColor", "Index", "Raw",
                                        "Jpg",      "Copy",       "Thumbnail", "Zlib",     "h264"};
    return type <= 10 ? names[type] : "Unknow";
}

bool readHeader(const uint8_t* data, uint32_t size, FrameHeader& h)
{
    if (!data || size < uint32_t(kHeaderBytes))
        return false;
    h.version = readLe16(data);
    h.sn = readLe32(data + 2);
    h.sharer = readLe32(data + 6);
    // For a key frame of 1920 x 1080 at 16 bpp the word is 0x08438F01.
    uint32_t format = readLe32(data + 10);
    h.iFrame = format & 1;
    h.width = int((format >> 1) & 0x7FF);
    h.height = int((format >> 12) & 0x7FF);
    h.bpp = int((format >> 23) & 0x3F);
    h.payloadBytes = readLe32(data + 14);
    return true;
}

void writeHeader(uint8_t* out, const FrameHeader& h)
{
    writeLe16(out, h.version);
    writeLe32(out + 2, h.sn);
    writeLe32(out + 6, h.sharer);
    writeLe32(out + 10, formatWord(h.iFrame, h.width, h.height, h.bpp));
    writeLe32(out + 14, h.payloadBytes);
}

RectRecordHeader readRectHeader(const uint8_t* p)
{
    uint64_t v = readLe64(p);
    RectRecordHeader h;
    h.type = unsigned(v & 0xFF);
    h.left = int((v >> 8) & 0x7FF);
    h.top = int((v >> 19) & 0x7FF);
    h.height = int((v >> 30) & 0x7FF);
    h.width = int((v >> 41) & 0x7FF);
    h.colors = int((v >> 52) & 0xFF);
    return h;
}

void writeRectHeader(uint8_t* p, const RectRecordHeader& h)
{
    // Each position and size has 11 bits, so 2047 is the largest and 2048 would wrap to 0. Height
    // sits below width, and the top 4 bits stay 0.
    uint64_t v = uint64_t(h.type & 0xFF) | uint64_t(h.left & 0x7FF) << 8 | uint64_t(h.top & 0x7FF) << 19 |
                 uint64_t(h.height & 0x7FF) << 30 | uint64_t(h.width & 0x7FF) << 41 |
                 uint64_t(h.colors & 0xFF) << 52;
    writeLe64(p, v);
}

} // namespace screenframe
