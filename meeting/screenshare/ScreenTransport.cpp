#include "meeting/screenshare/ScreenTransport.h"

#include "Ferrylink.h"
#include "platform/SteadyClock.h"

ScreenTransport ScreenTransport::mediaTransport()
{
    ScreenTransport t;
    t.sendIsReady = [] { return DLL::FLKScreenSendIsReady(); };
    t.sendingSize = [] { return DLL::FLKGetScreenSendingSize(); };
    t.iFrameRequestCheck = [] { return DLL::FLKScreenIFrameRequestCheck(); };
    t.send = [](const uint8_t* data, unsigned size, bool iFrame) {
        return DLL::FLKSendScreen(const_cast<unsigned char*>(data), size, iFrame);
    };
    t.lanIFrameRequests = [](std::list<unsigned>& ids) {
        return DLL::FLKGetScreenIFrameRequestFromLanTerm(ids);
    };
    t.sendToLan = [](std::list<unsigned>& ids, const uint8_t* data, unsigned size) {
        DLL::FLKSendScreenIFrameToLanTerm(ids, const_cast<unsigned char*>(data), size);
    };
    t.requestIFrame = [] { DLL::FLKScreenRequestIFrame(); };
    t.setCallback = [](DLL::MSScreenCallback* callback) { DLL::FLKSetScreenCallback(callback); };
    t.tickMs = [] { return platform::steadyClockMs(); };
    return t;
}
