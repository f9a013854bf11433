// The engine's clock: milliseconds on the steady clock.
#pragma once

#include <chrono>
#include <stdint.h>

namespace hushwell {

inline int64_t steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace hushwell
