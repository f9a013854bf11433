// WAV files given to the speaker test.
#include "WavFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int16_t> samples;
    hushwell::parseWav(data, size, samples);
    return 0;
}
