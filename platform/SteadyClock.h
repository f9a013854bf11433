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

} // namespace platform
