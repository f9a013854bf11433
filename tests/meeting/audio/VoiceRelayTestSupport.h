// Two terminals' media transports in one meeting of the media relay, each with an
// audio stream for sending and receiving, as the meeting server allocates them.
#pragma once

#include "tests/external/ferrylink/TransportTestSupport.h"

#include <string>

inline bool joinWithAudio(flktest::RelayProcess& relay, int meet, DLL::FLKInstance& a, DLL::FLKInstance& b)
{
    if (!flktest::join(a, relay.port(), meet, 1) || !flktest::join(b, relay.port(), meet, 2))
        return false;
    DLL::AudioStreamParam stream;
    stream.ioMode = DLL::FLK_IO_SENDRECV;
    if (a.GetStreamService()->AudioAllocRaw(stream, true) <= 0 ||
        b.GetStreamService()->AudioAllocRaw(stream, true) <= 0)
        return false;
    const std::string query = "STREAMS " + std::to_string(meet) + " 2";
    return flktest::waitUntil([&] { return relay.command(query) == "OK 1"; });
}
