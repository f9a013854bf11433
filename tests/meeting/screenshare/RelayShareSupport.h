// Two terminals' media transports in one meeting of the media relay, with the screen
// stream of terminal 1 allocated for sending and for terminal 2 to receive, and the screen
// functions of one transport instance as the module takes them.
#pragma once

#include "meeting/screenshare/ScreenTransport.h"
#include "platform/SteadyClock.h"
#include "tests/external/ferrylink/RelayProcess.h"
#include "tests/external/ferrylink/TransportTestSupport.h"

#include <string>

// Binds the screen functions of one transport instance into a ScreenTransport, and brings two
// instances into one relay meeting with a screen stream between them. A test joins first, then
// hands the sender's or the receiver's bound functions to the code it checks. The functions hold a
// plain pointer, so the instance must outlive each copy of the ScreenTransport.
inline ScreenTransport instanceTransport(DLL::FLKInstance& link)
{
    ScreenTransport t;
    DLL::FLKInstance* i = &link;
    t.sendIsReady = [i] { return i->ScreenSendIsReady(); };
    t.sendingSize = [i] { return i->GetScreenSendingSize(); };
    t.iFrameRequestCheck = [i] { return i->ScreenIFrameRequestCheck(); };
    t.send = [i](const uint8_t* data, unsigned size, bool iFrame) {
        // The instance takes a non-const pointer, while the port promises its callers const data.
        return i->SendScreen(const_cast<unsigned char*>(data), size, iFrame);
    };
    t.lanIFrameRequests = [i](std::list<unsigned>& ids) { return i->GetScreenIFrameRequestFromLanTerm(ids); };
    t.sendToLan = [i](std::list<unsigned>& ids, const uint8_t* data, unsigned size) {
        i->SendScreenIFrameToLanTerm(ids, const_cast<unsigned char*>(data), size);
    };
    t.requestIFrame = [i] { i->ScreenRequestIFrame(); };
    t.setCallback = [i](DLL::MSScreenCallback* cb) { i->SetScreenCallback(cb); };
    t.tickMs = [] { return platform::steadyClockMs(); };
    return t;
}

inline bool joinWithScreen(flktest::RelayProcess& relay, int meet, DLL::FLKInstance& a, DLL::FLKInstance& b)
{
    if (!flktest::join(a, relay.port(), meet, 1) || !flktest::join(b, relay.port(), meet, 2))
        return false;
    DLL::VideoStreamParam send;
    send.contentType = DLL::FLK_VIDEO_SCREEN;
    send.srcTermID = 1;
    send.ioMode = DLL::FLK_IO_SEND;
    // Copied from the sender's parameters, so srcTermID stays 1: terminal 2 asks for terminal 1's
    // stream, not for one of its own.
    DLL::VideoStreamParam recv = send;
    recv.ioMode = DLL::FLK_IO_RECV;
    if (a.GetStreamService()->VideoAllocRaw(send, true) <= 0 ||
        b.GetStreamService()->VideoAllocRaw(recv, false) <= 0)
        return false;
    // The relay is asked about terminal 2 until it answers "OK 1", so a true result means the
    // relay itself knows the stream, not just the two instances.
    const std::string query = "STREAMS " + std::to_string(meet) + " 2";
    return flktest::waitUntil([&] { return relay.command(query) == "OK 1"; });
}
