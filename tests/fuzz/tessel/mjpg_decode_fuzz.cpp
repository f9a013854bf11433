// A camera's MJPG frame: arbitrary bytes into the MJPEG decoder, and a decoded picture
// converted to I420 as the camera device does.
#include "Tessel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = (initCoder(), true);
    (void)once;
    static void* dec = openDecMjpg();
    if (!dec || size > (1u << 22))
        return 0;
    int length = 0, w = 0, h = 0, fmt = -1;
    const uint8_t* pic =
        decodeMjpg(dec, AV_PIX_FMT_YUVJ420P, data, static_cast<int>(size), &length, &w, &h, &fmt);
    if (pic && length == getPicSize(fmt, w, h)) {
        std::vector<uint8_t> out(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)));
        if (!out.empty())
            fmtCov(fmt, pic, AV_PIX_FMT_YUV420P, out.data(), w, h, false);
    }
    return 0;
}
