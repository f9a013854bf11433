/*
 * Forwards each call of the send port to the matching function of the transport facade, without
 * any state of its own.
 */
#include "meeting/video/VideoSendPort.h"

#include "meeting/core/transport/FlkFacade.h"

namespace {

class FlkVideoSendPort : public VideoSendPort {
  public:
    bool sendVideo(unsigned char* data, unsigned size, bool isKey, bool isFocus) override
    {
        return ::FLKSendVideo(data, size, isKey, isFocus);
    }
    void setMaxSendRate(unsigned rate) override { ::FLKSetVideoMaxSendRate(rate); }
    unsigned sendingSize() override { return ::FLKGetVideoSendingSize(); }
    unsigned sendDelayMs() override { return ::FLKGetVideoSendDelayTimeMs(); }
    unsigned confirmLatencyMs() override { return ::FLKGetVideoConfirmLatencyMs(); }
};

} // namespace

VideoSendPort& flkVideoSendPort()
{
    // Made on the first call and shared by all callers, who must not delete it.
    static FlkVideoSendPort port;
    return port;
}
