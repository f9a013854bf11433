// libFuzzer entry for the JPEG adapter: two 16-bit sizes, then the JPEG stream.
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
    std::vector<uint8_t> out(size_t(width) * height * 3);
    StandardJpegDecompressor jpeg;
    jpeg.Decompress(data + 4, int(size - 4), width, height, out.data());
    return 0;
}
