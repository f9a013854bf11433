// The media transport's screen functions as the pacing object and the stream receiver
// use them, and the clock they read: the program's are the transport library's; tests
// script them.
#pragma once

#include <functional>
#include <list>
#include <stdint.h>

namespace DLL {
class MSScreenCallback;
}

struct ScreenTransport {
    std::function<bool()> sendIsReady;
    std::function<unsigned()> sendingSize;
    std::function<bool()> iFrameRequestCheck;
    std::function<bool(const uint8_t* data, unsigned size, bool iFrame)> send;
    std::function<unsigned(std::list<unsigned>& ids)> lanIFrameRequests;
    std::function<void(std::list<unsigned>& ids, const uint8_t* data, unsigned size)> sendToLan;
    std::function<void()> requestIFrame;
    std::function<void(DLL::MSScreenCallback* callback)> setCallback;
    std::function<int64_t()> tickMs;

    static ScreenTransport mediaTransport();
};
