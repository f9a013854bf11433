#include "meeting/files/FileTimings.h"

#include "platform/SteadyClock.h"

FileTimings& fileTimings()
{
    static FileTimings timings;
    return timings;
}

uint32_t fileTick()
{
    return static_cast<uint32_t>(platform::steadyClockMs());
}
