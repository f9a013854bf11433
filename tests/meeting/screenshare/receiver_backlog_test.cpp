// A sharer faster than the module's thread: frames queued toward it are bounded, the rest
// are dropped until an I-frame (which is asked for), and the log says so once.
#include "ScreenTestSupport.h"
#include "meeting/screenshare/ScreenShareMsCallBack.h"
#include "support/LogCapture.h"
#include "support/ResidentMemory.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

// Resident memory is measured: freed frames must not wait in a sanitizer's quarantine.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

namespace {

constexpr short kSharer = 3;
constexpr int kFlood = 2000;
constexpr int kPayloadBytes = 64 * 1024;

void deliver(ScreenShareMsCallBack& rx, const QByteArray& frame)
{
    rx.OnRecvScreenData(kSharer, reinterpret_cast<const unsigned char*>(frame.constData()),
                        int(frame.size()));
}

TEST(ReceiverBacklog, AFloodWhileTheModuleIsBusyKeepsMemoryFlatAndResumesAtTheNextIFrame)
{
    QTemporaryDir dir;
    LogCapture log(dir.path() + "/");
    ScriptedTransport net;
    ScreenShareMsCallBack rx(net.ports());
    int taken = 0;
    // The module's slot, on this thread like the receiver.
    QObject::connect(&rx, &ScreenShareMsCallBack::s_RecivedFrameData, &rx, [&] { ++taken; });
    rx.Start(kSharer);

    // The transport's thread floods while this thread, the module's, is busy elsewhere.
    const size_t before = zttest::residentBytes();
    size_t peak = before;
    std::thread transport([&] {
        for (uint32_t sn = 1; sn <= kFlood; ++sn) {
            deliver(rx, screenFrame(sn, sn == 1, kPayloadBytes, kSharer));
            if (sn % 100 == 0)
                peak = std::max(peak, zttest::residentBytes());
        }
    });
    transport.join();
    // Unbounded, the flood would hold kFlood * 64 KiB = 125 MiB in this thread's queue.
    EXPECT_LT(peak, before + (16u << 20)) << "grew by " << (peak - before) << " bytes";
    EXPECT_EQ(rx.backlog().pending(), FrameBacklog::kDefaultLimit);
    EXPECT_EQ(rx.backlog().dropped(), uint64_t(kFlood - FrameBacklog::kDefaultLimit));
    EXPECT_EQ(net.keyFrameRequests, 1) << "an I-frame is asked for when the drops begin";

    ASSERT_TRUE(waitUntil([&] { return rx.backlog().pending() == 0; }));
    EXPECT_EQ(taken, FrameBacklog::kDefaultLimit);
    deliver(rx, screenFrame(kFlood + 1, false, 10, kSharer));
    EXPECT_EQ(taken, FrameBacklog::kDefaultLimit) << "a delta frame after the drops is dropped too";
    deliver(rx, screenFrame(kFlood + 2, true, 10, kSharer));
    EXPECT_EQ(taken, FrameBacklog::kDefaultLimit + 1) << "the I-frame goes on";
    deliver(rx, screenFrame(kFlood + 3, false, 10, kSharer));
    EXPECT_EQ(taken, FrameBacklog::kDefaultLimit + 2);
    EXPECT_EQ(log.count("dropping until the next I-frame"), 1) << "once per episode";
    EXPECT_EQ(log.count("caught up at an I-frame"), 1);
}

} // namespace
