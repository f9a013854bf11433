// A millisecond tick counter that wraps at 32 bits: the pause rules of the status-bar
// widgets compare two ticks by unsigned difference, so the wrap is harmless. Widgets take
// the clock as a value so that tests can step it without waiting real time.
#pragma once

#include "platform/SteadyClock.h"

#include <cstdint>
#include <functional>

using TickClock = std::function<uint32_t()>;

inline TickClock systemTickClock()
{
    return [] { return static_cast<uint32_t>(platform::steadyClockMs()); };
}
