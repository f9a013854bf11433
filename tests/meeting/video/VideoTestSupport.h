// Fakes for the camera engine's tests: a scripted tick clock, a scripted transport, a
// frame source, and H.264 packets made with the codec library.
#pragma once

#include "Tessel.h"
#include "external/tessel/TestPictures.h"
#include "meeting/core/base/KSpeedStatic.h"
#include "meeting/video/NetFrameSource.h"
#include "meeting/video/VideoPacket.h"
#include "meeting/video/VideoSendPort.h"

#include <QByteArray>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace videotest {

// Time stands still until advance() is called. The source refers to this object, which must
// outlive whatever holds it; the counter is atomic so that other threads may read it meanwhile.
struct FakeClock {
    std::atomic<uint32_t> now{100000};
    KSpeedStatic::TickSource source()
    {
        return [this] { return now.load(); };
    }
    void advance(uint32_t ms) { now += ms; }
};

struct SentPacket {
    QByteArray data;
    bool key = false;
    bool focus = false;
};

// Records what the sender hands over, from whichever thread it calls, and lets the test script the
// link's state.
class FakeSendPort : public VideoSendPort {
  public:
    bool sendVideo(unsigned char* data, unsigned size, bool isKey, bool isFocus) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        sent.push_back(
            {QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)), isKey, isFocus});
        // The packet is recorded before this answer, so refused packets are in `sent` too.
        return accept;
    }
    void setMaxSendRate(unsigned rate) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        rates.push_back(rate);
    }
    unsigned sendingSize() override { return size; }
    unsigned sendDelayMs() override { return delay; }
    unsigned confirmLatencyMs() override { return confirm; }

    // Empties the list in the same locked step, so no packet is lost or returned twice, and the
    // next call gives only newer ones.
    std::vector<SentPacket> takeSent()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<SentPacket> out;
        out.swap(sent);
        return out;
    }

    // Guards `sent` and `rates`; a test reading them directly while a sender runs has to hold it.
    // The atomics below need no lock.
    std::mutex mutex;
    std::vector<SentPacket> sent;
    std::vector<unsigned> rates;
    std::atomic<bool> accept{true};
    std::atomic<unsigned> size{0}, delay{0}, confirm{0};
};

// Always has a picture (a new one each time), unless emptied.
class FakeFrameSource : public NetFrameSource {
  public:
    FakeFrameSource(int w, int h, int definition = 0) : width(w), height(h), definition(definition) {}
    bool takeNetFrame(VideoFrameData& out) override
    {
        if (!available)
            return false;
        // Counted before drawing, so the first picture is number 1. A refused call neither counts
        // nor touches `out`.
        ++taken;
        std::vector<uint8_t> bgra = pictest::bgraPicture(width, height, taken);
        // Left unfilled because the conversion below writes the picture into it.
        QByteArray i420(getPicSize(AV_PIX_FMT_YUV420P, width, height), Qt::Uninitialized);
        fmtCov(AV_PIX_FMT_BGRA, bgra.data(), AV_PIX_FMT_YUV420P, reinterpret_cast<uint8_t*>(i420.data()),
               width, height, false);
        out.format = AV_PIX_FMT_YUV420P;
        out.data = i420;
        out.width = width;
        out.height = height;
        out.definition = definition;
        return true;
    }
    void setNetPictureSize(QSize size) override { netSize = size; }
    int width, height, definition;
    QSize netSize;
    bool available = true;
    int taken = 0;
};

// H.264 frames of a small moving picture, frame i a key frame when keys[i].
inline std::vector<QByteArray> h264Frames(int count, const std::vector<int>& keyAt, int w = 160, int h = 96)
{
    std::vector<QByteArray> out;
    void* enc = openEncH264(w, h, 1, 26, 0, 15, 16000, "superfast", "zerolatency", "high444");
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> bgra = pictest::bgraPicture(w, h, i);
        std::vector<uint8_t> buf(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, w, h)) + 4096);
        // Set afresh for each frame, since the encoder gets its address and may change it. 1 asks
        // for a key frame and 3 for an ordinary one: keyAt {0, 30} makes frames 0 and 30 key
        // frames.
        int type = 3;
        for (int k : keyAt)
            if (k == i)
                type = 1;
        int n = encodeH264(enc, AV_PIX_FMT_BGRA, bgra.data(), w, h, &type, buf.data(),
                           static_cast<int>(buf.size()));
        // A frame that gave no bytes is still added, as an empty array, so that out[i] stays frame
        // i.
        out.emplace_back(reinterpret_cast<const char*>(buf.data()), n > 0 ? n : 0);
    }
    closeEncH264(enc);
    return out;
}

// Puts the header in front of the frame in a new array, giving kHeaderBytes plus the frame's size;
// the frame itself is not altered.
inline QByteArray packet(const VideoPacketHeader& h, const QByteArray& frame)
{
    QByteArray p(static_cast<int>(videopacket::kHeaderBytes), '\0');
    videopacket::write(reinterpret_cast<uint8_t*>(p.data()), h);
    return p + frame;
}

} // namespace videotest
