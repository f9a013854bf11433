// libFuzzer entry for the screen frame decoder: every input is one received frame, given
// to a decoder that has just been reset, then once more as the next frame.
#include "ScreenFuzzSeeds.h"
#include "meeting/screenshare/codec/VDecode_imp.h"

std::vector<std::vector<uint8_t>> fuzzSeeds()
{
    return screenFrameSeeds();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static VDecode_imp decoder;
    decoder.reset();
    decoder.DecodeAFrame(data, uint32_t(size));
    decoder.DecodeAFrame(data, uint32_t(size));
    return 0;
}
