// The receiving side: frames held before reception starts, and what reaches the module.
#include "ScreenTestSupport.h"
#include "meeting/screenshare/ScreenShareMsCallBack.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

void deliver(ScreenShareMsCallBack& rx, const QByteArray& frame, short sharer)
{
    // The receiver gets a bare pointer into a frame that the callers build as a temporary, so
    // whatever it holds for later must be its own copy.
    rx.OnRecvScreenData(sharer, reinterpret_cast<const unsigned char*>(frame.constData()), int(frame.size()));
}

// Reads the serial numbers back from the headers of the emitted frames, in the order of the
// signals.
QList<uint32_t> serials(const QSignalSpy& spy)
{
    QList<uint32_t> out;
    for (const QList<QVariant>& args : spy) {
        screenframe::FrameHeader h;
        const QByteArray f = args[0].toByteArray();
        screenframe::readHeader(reinterpret_cast<const uint8_t*>(f.constData()), uint32_t(f.size()), h);
        out << h.sn;
    }
    return out;
}

} // namespace

TEST(Receiver, HeldFramesReplayFromTheSharersFirstIFrame)
{
    ScriptedTransport net;
    ScreenShareMsCallBack rx(net.ports());
    QSignalSpy frames(&rx, &ScreenShareMsCallBack::s_RecivedFrameData);
    deliver(rx, screenFrame(1, false, 10, 3), 3);
    deliver(rx, screenFrame(7, true, 10, 4), 4);
    deliver(rx, screenFrame(2, true, 10, 3), 3);
    deliver(rx, screenFrame(8, false, 10, 4), 4);
    deliver(rx, screenFrame(3, false, 10, 3), 3);
    deliver(rx, QByteArray(17, '\1'), 3);
    EXPECT_EQ(rx.heldCount(), 5) << "a frame shorter than its header is not held";
    EXPECT_EQ(frames.count(), 0);
    // Of sharer 3's frames, 1 is a delta before any I-frame and is dropped; 2 and 3 are replayed.
    // Frames 7 and 8 belong to terminal 4 and are discarded, so nothing stays held.
    rx.Start(3);
    // A live frame must come out behind the held ones, or its delta would precede the frames it
    // builds on.
    deliver(rx, screenFrame(4, false, 10, 3), 3);
    EXPECT_EQ(serials(frames), (QList<uint32_t>{2, 3, 4}));
    EXPECT_EQ(rx.heldCount(), 0);
    deliver(rx, QByteArray(17, '\1'), 3);
    EXPECT_EQ(frames.count(), 3);
}

TEST(Receiver, HeldFramesAreCappedByCountAndBytes)
{
    ScriptedTransport net;
    ScreenShareMsCallBack rx(net.ports());
    // Both 1 and 2 are I-frames, so the replay can begin at either: starting at 2 shows that the
    // oldest was dropped and not the newest refused. The 100 held frames and the live 102 make 101
    // signals.
    for (uint32_t sn = 1; sn <= 101; ++sn)
        deliver(rx, screenFrame(sn, sn == 1 || sn == 2, 10), 3);
    EXPECT_EQ(rx.heldCount(), 100);
    QSignalSpy frames(&rx, &ScreenShareMsCallBack::s_RecivedFrameData);
    rx.Start(3);
    deliver(rx, screenFrame(102, false, 10), 3);
    ASSERT_EQ(frames.count(), 101);
    EXPECT_EQ(serials(frames).first(), 2u) << "the oldest frame went";

    // After Stop() frames are held again.
    rx.Stop();
    // Two frames take 24 MiB; a third would make 36 and pass the limit.
    const int big = 12 * 1024 * 1024;
    for (uint32_t sn = 1; sn <= 4; ++sn)
        deliver(rx, screenFrame(sn, true, big), 3);
    EXPECT_EQ(rx.heldCount(), 2) << "held frames stay within 32 MiB";
}

TEST(Receiver, PauseAndResumeOfTheTransportReachTheModule)
{
    ScriptedTransport net;
    ScreenShareMsCallBack rx(net.ports());
    QSignalSpy pause(&rx, &ScreenShareMsCallBack::s_PauseTransFor);
    // Both calls arrive as the same signal; its argument is true for pause and false for resume.
    rx.OnPauseSend();
    rx.OnResumeSend();
    ASSERT_EQ(pause.count(), 2);
    EXPECT_TRUE(pause[0][0].toBool());
    EXPECT_FALSE(pause[1][0].toBool());
}
