#include "meeting/screenshare/ScreenTransport.h"

#include "meeting/core/transport/FlkFacade.h"
#include "platform/SteadyClock.h"

ScreenTransport ScreenTransport::mediaTransport()
{
    ScreenTransport t;
    t.sendIsReady = [] { return ::FLKScreenSendIsReady(); };
    t.sendingSize = [] { return ::FLKGetScreenSendingSize(); };
    t.iFrameRequestCheck = [] { return ::FLKScreenIFrameRequestCheck(); };
    t.send = [](const uint8_t* data, unsigned size, bool iFrame) {
        return ::FLKSendScreen(const_cast<unsigned char*>(data), size, iFrame);
    };
    t.lanIFrameRequests = [](std::list<unsigned>& ids) {
        return ::FLKGetScreenIFrameRequestFromLanTerm(ids);
    };
    t.sendToLan = [](std::list<unsigned>& ids, const uint8_t* data, unsigned size) {
        ::FLKSendScreenIFrameToLanTerm(ids, const_cast<unsigned char*>(data), size);
    };
    t.requestIFrame = [] { ::FLKScreenRequestIFrame(); };
    t.setCallback = [](MSScreenCallback* callback) { ::FLKSetScreenCallback(callback); };
    t.tickMs = [] { return platform::steadyClockMs(); };
    return t;
}
