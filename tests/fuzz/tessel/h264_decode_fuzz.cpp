// Received camera and screen frames: arbitrary bytes into the H.264 decoder, split into
// packets by the first byte, and every completed picture converted to BGRA.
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
    void* dec = openDecH264();
    if (!dec)
        return 0;
    size_t pos = 0;
    while (pos < size) {
        size_t n = 1 + data[pos] * 16u;
        ++pos;
        if (n > size - pos)
            n = size - pos;
        int w = 0, h = 0;
        if (n && decodeH264(dec, data + pos, static_cast<int>(n), &w, &h)) {
            std::vector<uint8_t> out(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, w, h)));
            if (!out.empty())
                getDecodeDat(dec, AV_PIX_FMT_BGRA, out.data());
        }
        pos += n;
    }
    closeDecH264(dec);
    return 0;
}
