// A sender faster than its decoder: packets on their way to a stalled decoder thread are
// bounded, the rest are dropped until a key frame, and the log says so once.
#include "VideoModuleTestSupport.h"
#include "VideoTestSupport.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoDecoders.h"
#include "support/ResidentMemory.h"
#include "support/ThreadStall.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Resident memory is measured: freed packets must not wait in a sanitizer's quarantine.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

using namespace videotest;

namespace {

constexpr short kTerm = 5;
constexpr int kCam = 0;
constexpr int kFlood = 2000;
constexpr int kPacketBytes = 64 * 1024;

QByteArray streamPacket(uint16_t sn, bool key, const QByteArray& frame)
{
    VideoPacketHeader h;
    h.devID = kCam;
    h.camID = 1;
    h.sn = sn;
    h.key = key;
    return packet(h, frame);
}

TEST(DecoderBacklog, AFloodToAStalledDecoderKeepsMemoryFlatAndResumesAtTheNextKeyFrame)
{
    LogCapture log(videomodtest::programDir());
    VideoDecodersEnv env;
    env.setReceiver = [](FLKVideoCallback*) {};
    env.acceptAnySender = true;
    // The idle sweep is another test's matter: a stall longer than its limit on a slow
    // machine must not retire the decoder this test holds.
    env.nowMs = [] { return qint64(0); };
    KVideoDecoders decoders(env);
    QSignalSpy decoded(&decoders, &KVideoDecoders::s_decoded);
    const std::vector<QByteArray> frames = h264Frames(2, {0, 1});
    auto deliver = [&](const QByteArray& p) {
        // As the transport hands packets over: its buffer, copied by the receiver.
        decoders.OnRecvData(kTerm, reinterpret_cast<const unsigned char*>(p.constData()),
                            static_cast<unsigned>(p.size()));
    };
    deliver(streamPacket(0, true, frames[0]));
    ASSERT_TRUE(waitUntil([&] { return decoded.count() == 1; }));
    KVideoDecoderH264* decoder = decoders.decoderOf(kTerm, kCam);
    ASSERT_NE(decoder, nullptr);

    const QByteArray noise(kPacketBytes, '\x5a');
    {
        zttest::ThreadStall stall(decoder);
        const size_t before = zttest::residentBytes();
        for (int i = 1; i <= kFlood; ++i)
            deliver(streamPacket(static_cast<uint16_t>(i), false, noise));
        const size_t after = zttest::residentBytes();
        // Unbounded, the flood would hold kFlood * 64 KiB = 125 MiB.
        EXPECT_LT(after, before + (16u << 20)) << "grew by " << (after - before) << " bytes";
        EXPECT_EQ(decoder->backlog().pending(), FrameBacklog::kDefaultLimit);
        EXPECT_EQ(decoder->backlog().dropped(), uint64_t(kFlood - FrameBacklog::kDefaultLimit));
    }
    ASSERT_TRUE(waitUntil([&] { return decoder->backlog().pending() == 0; }));

    struct Step {
        const char* what;
        bool key;
        int decodedAfter;
    };
    const Step steps[] = {
        {"a delta frame after the drops is dropped too", false, 1},
        {"the next key frame passes and decodes", true, 2},
    };
    uint16_t sn = kFlood + 1;
    for (const Step& s : steps) {
        const uint64_t droppedBefore = decoder->backlog().dropped();
        deliver(streamPacket(sn++, s.key, frames[1]));
        if (s.key)
            EXPECT_TRUE(waitUntil([&] { return decoded.count() == s.decodedAfter; })) << s.what;
        else
            EXPECT_EQ(decoder->backlog().dropped(), droppedBefore + 1) << s.what;
        EXPECT_EQ(decoded.count(), s.decodedAfter) << s.what;
    }
    EXPECT_EQ(log.count("dropping until the next key frame"), 1) << "once per episode";
    EXPECT_EQ(log.count("caught up at a key frame"), 1);
    decoders.DeleteAllDecoder();
}

} // namespace
