// ZF7Z containers from the network: decoding must stay within the limits and never
// read past the input, in memory and when unpacked into a file piece by piece.
#include "launcher/Zf7z.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string container(reinterpret_cast<const char*>(data), size);
    std::string out;
    zf7zUnpack(container, out, -1, 1024 * 1024);
    if (size >= 12) {
        const int64_t expected = data[8] | (data[9] << 8) | (data[10] << 16);
        zf7zUnpack(container, out, expected, 1024 * 1024);
        if (expected <= 1024 * 1024) {
            static const std::string path = [] {
                const char* tmp = std::getenv("TMPDIR");
                return std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_zf7z_" + std::to_string(::getpid());
            }();
            zf7zUnpackToFile(container, path, expected);
            ::unlink(path.c_str());
        }
    }
    return 0;
}
