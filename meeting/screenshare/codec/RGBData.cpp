/*
 * Gives a picture its pixel memory, owned or attached, and keeps rect, stride and pixel format in
 * step with it.
 */
#include "meeting/screenshare/codec/RGBData.h"

#include <stdlib.h>

static int strideFor(int w, int bpp)
{
    // Rounds a row up to a multiple of 4 bytes: 15 becomes 16.
    return (w * BytesPerPixel(bpp) + 3) & ~3;
}

bool RGBData::Make(int w, int h, int bpp)
{
    int s = strideFor(w, bpp);
    uint64_t size = uint64_t(s) * uint64_t(h);
    if (w <= 0 || h <= 0 || size > 0x7FFFFFFF)
        return false;
    // Memory already owned is reused if large enough; its old pixels are not cleared.
    if (pixels.owns() && pixels.capacity() >= size) {
        pixels.SetLength(uint32_t(size));
    } else {
        uint8_t* mem = static_cast<uint8_t*>(AllocLarge(size_t(size)));
        if (!mem)
            return false;
        pixels.Attach(mem, uint32_t(size), uint32_t(size), true);
    }
    rect.Set(0, 0, w, h);
    bitsPerPixel = bpp;
    bytesPerPixel = BytesPerPixel(bpp);
    stride = s;
    return true;
}

void RGBData::AttachTo(uint8_t* bits, int w, int h, int bpp)
{
    stride = strideFor(w, bpp);
    pixels.Attach(bits, uint32_t(stride) * uint32_t(h), uint32_t(stride) * uint32_t(h), false);
    rect.Set(0, 0, w, h);
    bitsPerPixel = bpp;
    bytesPerPixel = BytesPerPixel(bpp);
}

bool RGBData::CopyFrom(const RGBData& other)
{
    if (!other.hasPixels()) {
        Release();
        return true;
    }
    if (!Make(other.width(), other.height(), other.bitsPerPixel))
        return false;
    // Equal width and depth give equal strides, so one copy takes all rows.
    memcpy(pixels.data(), other.pixels.data(), size_t(stride) * height());
    return true;
}

void RGBData::Release()
{
    // The memory stays in pixels for the next Make.
    rect.Set(0, 0, 0, 0);
    pixels.ClearLength();
}

void RGBData::Fill(uint32_t value)
{
    PixelView v = view();
    FillRect(v, ScreenRect(0, 0, width(), height()), value);
}
