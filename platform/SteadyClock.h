// Milliseconds of the monotonic clock, for deadlines that must not jump with the wall clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

inline int64_t steadyClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The system's millisecond tick count: the monotonic clock since the machine started, cut to
// 32 bits, so that it wraps as a tick count does and differences are taken unsigned.
inline uint32_t tickCountMs()
{
    return static_cast<uint32_t>(steadyClockMs());
}

} // namespace platform
