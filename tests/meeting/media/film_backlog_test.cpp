// A sharer faster than the film decoder: packets on their way to a stalled decoder thread
// are bounded, the rest are dropped until a key frame, and the log says so once.
#include "MediaTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KFLKMediaCallbackImpl.h"
#include "meeting/media/KMediaDecoderH264.h"
#include "support/LogCapture.h"
#include "support/ResidentMemory.h"
#include "support/TempProgramDir.h"
#include "support/ThreadStall.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

// Resident memory is measured: freed packets must not wait in a sanitizer's quarantine.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}

using namespace mediatest;

namespace {

constexpr short kSharer = 5;
constexpr int kFlood = 2000;
constexpr int kPacketBytes = 64 * 1024;

class FilmBacklogTest : public ProgramDirTest {
  protected:
    CAppDataSaveFileI settings{programDir.path()};
};

TEST_F(FilmBacklogTest, AFloodToAStalledDecoderKeepsMemoryFlatAndResumesAtTheNextKeyFrame)
{
    initCoder();
    LogCapture log(programDir.path());
    const std::vector<QByteArray> frames = h264Frames(2, {0, 1});
    KMediaDecoderH264 decoder(&settings);
    decoder.setSharer(kSharer);
    decoder.start();
    // The transport's film receiver, wired as the module wires it.
    KFLKMediaCallbackImpl receiver(false);
    decoder.listenTo(&receiver);
    auto deliver = [&](const QByteArray& p) {
        receiver.OnRecvData(kSharer, reinterpret_cast<const unsigned char*>(p.constData()),
                            unsigned(p.size()));
    };
    deliver(filmPacket(0, true, frames[0]));
    ASSERT_TRUE(waitUntil([&] { return decoder.decodedCount() == 1; }));

    const QByteArray noise(kPacketBytes, '\x5a');
    {
        zttest::ThreadStall stall(&decoder);
        const size_t before = zttest::residentBytes();
        for (int i = 1; i <= kFlood; ++i)
            deliver(filmPacket(uint16_t(i), false, noise));
        const size_t after = zttest::residentBytes();
        // Unbounded, the flood would hold kFlood * 64 KiB = 125 MiB.
        EXPECT_LT(after, before + (16u << 20)) << "grew by " << (after - before) << " bytes";
        EXPECT_EQ(decoder.backlog().pending(), FrameBacklog::kDefaultLimit);
        EXPECT_EQ(decoder.backlog().dropped(), uint64_t(kFlood - FrameBacklog::kDefaultLimit));
    }
    ASSERT_TRUE(waitUntil([&] { return decoder.backlog().pending() == 0; }));

    uint16_t sn = kFlood + 1;
    const uint64_t dropped = decoder.backlog().dropped();
    deliver(filmPacket(sn++, false, frames[1]));
    EXPECT_EQ(decoder.backlog().dropped(), dropped + 1) << "a delta frame after the drops is dropped too";
    deliver(filmPacket(sn++, true, frames[1]));
    EXPECT_TRUE(waitUntil([&] { return decoder.decodedCount() == 2; })) << "the next key frame decodes";
    EXPECT_EQ(log.count("dropping until the next key frame"), 1) << "once per episode";
    EXPECT_EQ(log.count("caught up at a key frame"), 1);
    decoder.quitAndWait();
}

} // namespace
