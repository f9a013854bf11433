// The picture the encoder and the decoder keep: pixels in a CBuffer, rows top to bottom.
#pragma once

#include "meeting/screenshare/codec/CBuffer.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"

struct RGBData {
    ScreenRect rect;
    int bitsPerPixel = 32;
    int bytesPerPixel = 4;
    int stride = 0;
    CBuffer pixels;

    int width() const { return rect.Width(); }
    int height() const { return rect.Height(); }
    bool hasPixels() const { return pixels.data() && pixels.length() > 0 && !rect.IsEmpty(); }
    // A picture at (0, 0) with owned pixel memory; false when memory runs out.
    bool Make(int w, int h, int bpp);
    // A picture over someone else's memory (not copied, not owned).
    void AttachTo(uint8_t* bits, int w, int h, int bpp);
    bool CopyFrom(const RGBData& other);
    void Release();
    void Fill(uint32_t value);
    PixelView view() const { return PixelView{pixels.data(), width(), height(), stride}; }
};
