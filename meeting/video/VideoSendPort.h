// What a camera encoder needs of the media transport: sending one packet, the maximum
// send rate and the send-queue figures. The program uses the transport facade; tests
// script the figures.
#pragma once

class VideoSendPort {
  public:
    virtual ~VideoSendPort() = default;
    // True when the transport accepted the whole packet.
    virtual bool sendVideo(unsigned char* data, unsigned size, bool isKey, bool isFocus) = 0;
    // Kilobytes per second.
    virtual void setMaxSendRate(unsigned rate) = 0;
    virtual unsigned sendingSize() = 0;
    virtual unsigned sendDelayMs() = 0;
    virtual unsigned confirmLatencyMs() = 0;
};

// The process's media transport through the facade (FLKSendVideo and its companions).
VideoSendPort& flkVideoSendPort();
