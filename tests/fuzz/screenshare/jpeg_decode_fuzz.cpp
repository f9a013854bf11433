// libFuzzer entry for the JPEG adapter: two 16-bit sizes, then the JPEG stream.
#include <memory>
#include <vector>

#include "ScreenFuzzSeeds.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"
#include "meeting/screenshare/codec/StandardJpeg.h"

std::vector<std::vector<uint8_t>> fuzzSeeds()
{
    return jpegSeeds();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    int width = readLe16(data) % 2048, height = readLe16(data + 2) % 2048;
    if (width == 0 || height == 0)
        return 0;
    // One decompressor and one picture buffer for the whole run, as the receiver keeps
    // them: zeroing up to 12 MB per input cost far more than decoding it.
    static StandardJpegDecompressor jpeg;
    static std::unique_ptr<uint8_t[]> out;
    static size_t outBytes = 0;
    const size_t need = size_t(width) * height * 3;
    if (need > outBytes) {
        out.reset(new uint8_t[need]);
        outBytes = need;
    }
    jpeg.Decompress(data + 4, int(size - 4), width, height, out.get());
    return 0;
}
