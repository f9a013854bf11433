// Received voice frames: the input is cut into frames by its own length bytes and each
// is pushed into the jitter buffers, with playout ticks in between, as the transport
// and the playout thread would.
#include "FrameHeader.h"
#include "ReceiveMixer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    hushwell::ReceiveMixer mixer;
    std::vector<int16_t> out(hushwell::kFrameSamples);
    size_t pos = 0;
    while (pos + 2 <= size) {
        const size_t length = data[pos] | (static_cast<size_t>(data[pos + 1]) << 8);
        pos += 2;
        const size_t take = length < size - pos ? length : size - pos;
        mixer.push(data + pos, take);
        pos += take;
        mixer.mix(out.data());
    }
    for (int tick = 0; tick < 8; ++tick)
        mixer.mix(out.data());
    return 0;
}
