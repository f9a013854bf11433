// A receiving terminal for the camera path's end-to-end test and benchmark: a transport
// instance's video call-back that hands every packet to a stream decoder's thread, and
// the camera stream both terminals allocate.
#pragma once

#include "Ferrylink.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/VideoPacket.h"

#include <atomic>

namespace videotest {

class ToDecoder : public DLL::FLKVideoCallback {
  public:
    explicit ToDecoder(KVideoDecoderH264& d) : m_decoder(d) {}
    void OnRecvData(unsigned short, const unsigned char* data, unsigned len) override
    {
        // As the video module's receiver: packets of 7 bytes or fewer are dropped here.
        VideoPacketHeader h;
        ++received;
        if (len > 7 && videopacket::read(data, len, h))
            m_decoder.receive(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(len)), h.key);
    }
    void OnPauseSend() override {}
    void OnResumeSend() override {}
    void OnKeyFrameRequest() override {}
    void OnLinkDown() override {}
    void OnLinkUp() override {}
    void OnSendDrained() override {}

    std::atomic<int> received{0};

  private:
    KVideoDecoderH264& m_decoder;
};

// The camera stream of terminal 1, as its sender (FLK_IO_SEND) or a receiver (FLK_IO_RECV).
inline DLL::VideoStreamParam cameraStream(int ioMode)
{
    DLL::VideoStreamParam p;
    p.contentType = DLL::FLK_VIDEO_CAMERA;
    p.srcTermID = 1;
    p.ioMode = ioMode;
    return p;
}

} // namespace videotest
