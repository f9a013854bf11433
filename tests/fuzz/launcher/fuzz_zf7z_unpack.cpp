// ZF7Z containers from the network: decoding must stay within the limits and never
// read past the input.
#include "launcher/Zf7z.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string container(reinterpret_cast<const char*>(data), size);
    std::string out;
    zf7zUnpack(container, out, -1, 1024 * 1024);
    if (size >= 12) {
        const int64_t expected = data[8] | (data[9] << 8) | (data[10] << 16);
        zf7zUnpack(container, out, expected, 1024 * 1024);
    }
    return 0;
}
