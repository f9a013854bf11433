/*
 * Holds one shared timing table and gives the tick, and lets an owner wait, polling each
 * millisecond, until a callback object's references are gone or limitMs passes.
 */
#include "meeting/files/FileTimings.h"

#include "meeting/files/FileCookies.h"
#include "platform/SteadyClock.h"

#include <thread>

FileTimings& fileTimings()
{
    static FileTimings timings;
    return timings;
}

uint32_t fileTick()
{
    return static_cast<uint32_t>(platform::steadyClockMs());
}

void waitForPendingCalls(const IceUtil::Shared& response, int limitMs)
{
    const int64_t deadline = platform::steadyClockMs() + limitMs;
    while (response.__getRef() > 0 && platform::steadyClockMs() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
