// What the engine's files share: the reopening pace of a failed device and the mixing
// of scaled sound.
#pragma once

#include <stdint.h>

namespace hushwell {

// A device that failed is tried again after this long, while it is wanted.
constexpr int kReopenDelayMs = 2000;

// Volumes run from 0 to 255 (as recorded): they never raise a sound.
inline void addScaled(int32_t* to, const int16_t* from, int count, int volume)
{
    for (int i = 0; i < count; ++i)
        to[i] += from[i] * volume / 255;
}

} // namespace hushwell
