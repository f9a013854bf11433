// The file's 16 kHz sound spread to the voice engine's 48 kHz: three samples for each,
// stepping from the previous sample to the new one, across pulls too.
#include "meeting/media/VoiceMediaSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VoiceMediaSource, UpsamplingStepsFromThePreviousSample)
{
    struct Case {
        const char* name;
        short prev;
        std::vector<short> in;
        std::vector<short> out;
    } cases[] = {
        {"from silence", 0, {300}, {100, 200, 300}},
        {"steady", 90, {90, 90}, {90, 90, 90, 90, 90, 90}},
        {"down and up", 0, {-300, 0}, {-100, -200, -300, -200, -100, 0}},
        {"the full range", -32768, {32767}, {-10923, 10922, 32767}},
        {"nothing", 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        short prev = c.prev;
        std::vector<short> out(c.in.size() * 3);
        EXPECT_EQ(upsample16kTo48k(c.in.data(), int(c.in.size()), out.data(), prev), int(c.out.size()));
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(prev, c.in.empty() ? c.prev : c.in.back());
    }
}

} // namespace
