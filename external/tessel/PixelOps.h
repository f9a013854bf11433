// Internal helpers shared by the pixel operations and the coders.
#pragma once

#include <stdint.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace tessel {

// Upper bound of any picture this library creates or accepts (pixels), so that sizes
// from outside bytes cannot make it allocate without bound.
constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

bool validSize(int width, int height);

// Plane pointers and line sizes of a contiguous picture.
struct Planes {
    uint8_t* data[4] = {nullptr, nullptr, nullptr, nullptr};
    int linesize[4] = {0, 0, 0, 0};
};
bool fillPlanes(Planes& p, int format, const uint8_t* buffer, int width, int height);

// Converts between two pictures described by planes; libyuv where it has the pair,
// otherwise swscale. Flip reads the source bottom-up.
bool convertPlanes(AVPixelFormat srcFormat, const Planes& src, int srcWidth, int srcHeight,
                   AVPixelFormat dstFormat, const Planes& dst, int dstWidth, int dstHeight, bool flip);

} // namespace tessel
