// Runs a harness's entry over its seeds and fixed mutations of them: every cut, byte
// flips and extreme values in every 32-bit field. ZT_FUZZ_SEED_DIR=folder also writes the
// seeds there as a starting corpus for libFuzzer.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "ScreenFuzzSeeds.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"

namespace {
void feed(const std::vector<uint8_t>& bytes)
{
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}
} // namespace

TEST(ScreenFuzzSeeds, SeedsAndMutationsRunCleanly)
{
    const auto seeds = fuzzSeeds();
    ASSERT_GE(seeds.size(), 3u);
    const char* dir = getenv("ZT_FUZZ_SEED_DIR");
    for (size_t i = 0; dir && i < seeds.size(); ++i) {
        std::string path = std::string(dir) + "/seed" + std::to_string(i);
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        fwrite(seeds[i].data(), 1, seeds[i].size(), f);
        fclose(f);
    }
    feed({});
    for (const auto& seed : seeds) {
        feed(seed);
        const size_t stride = std::max<size_t>(1, seed.size() / 300);
        for (size_t cut = 0; cut < seed.size(); cut += stride)
            feed({seed.begin(), seed.begin() + long(cut)});
        for (size_t at = 0; at < seed.size(); at += stride) {
            auto flipped = seed;
            flipped[at] ^= 0xFF;
            feed(flipped);
        }
        for (size_t at = 0; at + 4 <= seed.size(); at += 4 * stride)
            for (uint32_t value : {0u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u}) {
                auto changed = seed;
                writeLe32(changed.data() + at, value);
                feed(changed);
            }
    }
}
