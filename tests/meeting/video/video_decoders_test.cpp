// Receiving remote video: which packets make decoders, which senders may, when silent
// decoders go, how two cameras of one sender share out the UI ids, and that two threads
// racing with a stream's first packets still make one decoder.
#include "VideoModuleTestSupport.h"
#include "VideoTestSupport.h"
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/KVideoDecoders.h"
#include "support/ThreadStall.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <thread>

using namespace videotest;

namespace {

VideoDecodersEnv quietEnv(std::atomic<qint64>* offsetMs = nullptr)
{
    VideoDecodersEnv env;
    env.setReceiver = [](FLKVideoCallback*) {};
    if (offsetMs)
        env.nowMs = [offsetMs] { return QDateTime::currentMSecsSinceEpoch() + offsetMs->load(); };
    return env;
}

QByteArray header(int camNumber, int uiId, uint16_t sn = 0, bool key = true, int extra = 8)
{
    VideoPacketHeader h;
    h.devID = camNumber;
    h.camID = uiId;
    h.sn = sn;
    h.key = key;
    return packet(h, QByteArray(extra, '\x01'));
}

} // namespace

TEST(VideoDecoders, PacketsMakeOneDecoderPerSenderAndCameraNumber)
{
    LogCapture log(videomodtest::programDir());
    KVideoDecoders decoders(quietEnv());
    decoders.setSender(5, "Eve");
    decoders.setSender(6, "Fay");
    struct Case {
        const char* what;
        short term;
        QByteArray packet;
        int decoders; // in all, afterwards
    };
    const Case cases[] = {
        {"7 bytes", 5, QByteArray(7, '\0'), 0},
        {"8 bytes: a header alone makes the decoder", 5, header(0, 1, 0, true, 0), 1},
        {"same stream", 5, header(0, 1, 1, false), 1},
        {"second camera number", 5, header(1, 2), 2},
        {"same number, other sender", 6, header(1, 1), 3},
        {"unknown sender", 9, header(0, 1), 3},
        {"unknown sender again", 9, header(2, 1), 3},
    };
    for (const Case& c : cases) {
        decoders.recvData(c.term, c.packet);
        EXPECT_EQ(decoders.decoderCount(), c.decoders) << c.what;
    }
    EXPECT_EQ(decoders.decoderNumbers(5), (QList<int>{0, 1}));
    EXPECT_EQ(log.count("create decoder: 5(Eve), camid:2-1"), 1);
    EXPECT_EQ(log.count("video of unknown terminal 9 dropped"), 1) << "logged once per terminal";
    decoders.DeleteDecoder(5);
    EXPECT_EQ(decoders.decoderCount(), 1);
    decoders.DeleteDecoder(42);
    EXPECT_EQ(log.count("DeleteDecoder: 42()"), 1);
    decoders.DeleteAllDecoder();
    EXPECT_EQ(decoders.decoderCount(), 0);
}

TEST(VideoDecoders, SilentDecodersGoAfterFiveSecondsAndComeBackWithTheNextPacket)
{
    LogCapture log(videomodtest::programDir());
    std::atomic<qint64> offset{0};
    KVideoDecoders decoders(quietEnv(&offset));
    decoders.setSender(5, "Eve");
    decoders.recvData(5, header(3, 1));
    ASSERT_EQ(decoders.decoderCount(), 1);
    KVideoDecoderH264* first = decoders.decoderOf(5, 3);
    const qint64 last = first->lastReceiveTime();
    offset = last - QDateTime::currentMSecsSinceEpoch() + KVideoDecoders::kIdleLimitMs - 100;
    decoders.ss_rmUnusedDecoder();
    EXPECT_EQ(decoders.decoderCount(), 1) << "4.9 s of silence";
    offset = last - QDateTime::currentMSecsSinceEpoch() + KVideoDecoders::kIdleLimitMs;
    decoders.ss_rmUnusedDecoder();
    EXPECT_EQ(decoders.decoderCount(), 0) << "5 s of silence";
    const int before = log.count("create decoder: 5(Eve), camid:1-3");
    decoders.recvData(5, header(3, 1));
    EXPECT_EQ(decoders.decoderCount(), 1);
    EXPECT_EQ(log.count("create decoder: 5(Eve), camid:1-3"), before + 1);
    decoders.DeleteAllDecoder();
}

TEST(VideoDecoders, ANewClaimOfAUiIdClearsTheOtherCameraOfTheSameSenderOnly)
{
    KVideoDecoders decoders(quietEnv());
    decoders.setSender(5, "Eve");
    decoders.setSender(6, "Fay");
    decoders.recvData(5, header(0, 2));
    decoders.recvData(6, header(0, 2));
    ASSERT_TRUE(waitUntil(
        [&] { return decoders.decoderOf(5, 0)->camId() == 2 && decoders.decoderOf(6, 0)->camId() == 2; }));
    decoders.recvData(5, header(1, 2));
    EXPECT_TRUE(waitUntil([&] { return decoders.decoderOf(5, 0)->camId() == 0; }));
    EXPECT_EQ(decoders.decoderOf(5, 1)->camId(), 2);
    EXPECT_EQ(decoders.decoderOf(6, 0)->camId(), 2);
    decoders.DeleteAllDecoder();
}

TEST(VideoDecoders, FirstPacketsFromTwoThreadsMakeOneDecoder)
{
    for (int round = 0; round < 20; ++round) {
        KVideoDecoders decoders(quietEnv());
        decoders.setSender(5, "Eve");
        std::atomic<bool> go{false};
        auto feed = [&] {
            while (!go.load()) {
            }
            for (int i = 0; i < 5; ++i)
                decoders.recvData(5, header(4, 1, static_cast<uint16_t>(i)));
        };
        std::thread a(feed), b(feed);
        go = true;
        a.join();
        b.join();
        EXPECT_EQ(decoders.decoderCount(), 1) << round;
        decoders.DeleteAllDecoder();
    }
}

TEST(VideoDecoders, DecodedPicturesAreFetchedByUiIdOnce)
{
    initCoder();
    KVideoDecoders decoders(quietEnv());
    decoders.setSender(5, "Eve");
    QSignalSpy decoded(&decoders, &KVideoDecoders::s_decoded);
    const std::vector<QByteArray> frames = h264Frames(3, {0});
    for (int i = 0; i < 3; ++i) {
        VideoPacketHeader h;
        h.devID = 2;
        h.camID = 1;
        h.sn = static_cast<uint16_t>(i);
        h.key = i == 0;
        decoders.recvData(5, packet(h, frames[static_cast<size_t>(i)]));
    }
    ASSERT_TRUE(waitUntil([&] { return decoded.count() >= 3; }));
    EXPECT_EQ(decoded[0][0].toInt(), 5);
    EXPECT_EQ(decoded[0][1].toInt(), 1);
    VideoFrameData frame;
    EXPECT_FALSE(decoders.getVideoFrame(5, 2, frame)) << "asked by the camera number, not the UI id";
    EXPECT_TRUE(decoders.getVideoFrame(5, 1, frame));
    EXPECT_EQ(frame.width, 160);
    EXPECT_FALSE(decoders.getVideoFrame(5, 1, frame)) << "no new picture";
    decoders.DeleteAllDecoder();
}

TEST(VideoDecoders, PicturesOfManyStreamsAreEachAnnouncedOnTheDecodersThread)
{
    initCoder();
    KVideoDecoders decoders(quietEnv());
    constexpr int kStreams = 4;
    constexpr int kPictures = 6;
    for (int s = 0; s < kStreams; ++s)
        decoders.setSender(static_cast<short>(s + 1), "cam");
    std::map<int, int> perStream;
    int offThread = 0;
    QObject::connect(&decoders, &KVideoDecoders::s_decoded, &decoders, [&](short termId, qint8) {
        ++perStream[termId];
        if (QThread::currentThread() != decoders.thread())
            ++offThread;
    });
    const std::vector<QByteArray> frames = h264Frames(kPictures, {0});
    // Every stream's pictures at once, as the transport brings them, so that the decoder
    // threads announce theirs at the same moments.
    for (int i = 0; i < kPictures; ++i) {
        for (int s = 0; s < kStreams; ++s) {
            VideoPacketHeader h;
            h.devID = 0;
            h.camID = 1;
            h.sn = static_cast<uint16_t>(i);
            h.key = i == 0;
            decoders.recvData(static_cast<short>(s + 1), packet(h, frames[static_cast<size_t>(i)]));
        }
    }
    ASSERT_TRUE(waitUntil([&] {
        int total = 0;
        for (const auto& [term, count] : perStream)
            total += count;
        return total >= kStreams * kPictures;
    }));
    EXPECT_EQ(offThread, 0);
    for (int s = 1; s <= kStreams; ++s)
        EXPECT_EQ(perStream[s], kPictures) << "stream " << s;
    decoders.DeleteAllDecoder();
}

namespace {

// Makes the decoder of (termId, camera 0) with a packet too short to decode and counts its
// pictures on its own thread, as they are decoded, before this thread hears of them.
std::atomic<int>* countDecoded(KVideoDecoders& decoders, short termId)
{
    decoders.recvData(termId, header(0, 1, 0, true, 0));
    KVideoDecoderH264* decoder = decoders.decoderOf(termId, 0);
    if (!decoder)
        return nullptr;
    auto* count = new std::atomic<int>(0);
    QObject::connect(
        decoder, &KVideoDecoderH264::s_decoded, decoder, [count](short, qint8) { ++*count; },
        Qt::DirectConnection);
    QObject::connect(decoder, &QObject::destroyed, [count] { delete count; });
    return count;
}

// Waits without running this thread's events, as a busy window thread does.
bool busyUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(30000);
    while (!condition())
        if (deadline.hasExpired())
            return false;
        else
            QThread::msleep(1);
    return true;
}

QByteArray picturePacket(const std::vector<QByteArray>& frames, int i)
{
    VideoPacketHeader h;
    h.devID = 0;
    h.camID = 1;
    h.sn = static_cast<uint16_t>(i);
    h.key = i == 0;
    return packet(h, frames[static_cast<size_t>(i)]);
}

} // namespace

TEST(VideoDecoders, PicturesDecodedWhileTheWindowThreadIsBusyWaitInABoundedListThatForgetsNoStream)
{
    initCoder();
    KVideoDecoders decoders(quietEnv());
    decoders.setSender(1, "busy");
    decoders.setSender(2, "late");
    std::atomic<int>* first = countDecoded(decoders, 1);
    std::atomic<int>* second = countDecoded(decoders, 2);
    ASSERT_TRUE(first && second);
    QSignalSpy decoded(&decoders, &KVideoDecoders::s_decoded);
    // More pictures of one stream than the list holds, each decoded before the next comes,
    // while this thread runs no events; then one picture of another stream.
    const int pictures = static_cast<int>(KVideoDecoders::kMaxNotices) + 40;
    const std::vector<QByteArray> frames = h264Frames(pictures, {0});
    for (int i = 0; i < pictures; ++i) {
        decoders.recvData(1, picturePacket(frames, i));
        ASSERT_TRUE(busyUntil([&] { return *first == i + 1; })) << i;
    }
    decoders.recvData(2, picturePacket(frames, 0));
    ASSERT_TRUE(busyUntil([&] { return *second == 1; }));
    EXPECT_EQ(decoded.count(), 0) << "announced on this thread only";

    // The call is posted once the last packet is done with, just after its picture.
    ASSERT_TRUE(
        waitUntil([&] { return decoded.count() >= static_cast<int>(KVideoDecoders::kMaxNotices) + 1; }));
    QCoreApplication::processEvents();
    std::map<int, int> perStream;
    for (const QList<QVariant>& args : decoded)
        ++perStream[args[0].toInt()];
    EXPECT_EQ(perStream[1], static_cast<int>(KVideoDecoders::kMaxNotices));
    EXPECT_EQ(perStream[2], 1) << "a stream not yet waiting is announced past the bound";
    VideoFrameData frame;
    EXPECT_TRUE(decoders.getVideoFrame(1, 1, frame));
    EXPECT_FALSE(decoders.getVideoFrame(1, 1, frame)) << "one newest picture";
    decoders.DeleteAllDecoder();
}

TEST(VideoDecoders, AReceiverThatRunsANestedEventLoopHearsEveryPictureOnce)
{
    initCoder();
    KVideoDecoders decoders(quietEnv());
    decoders.setSender(1, "one");
    decoders.setSender(2, "two");
    std::atomic<int>* first = countDecoded(decoders, 1);
    std::atomic<int>* second = countDecoded(decoders, 2);
    ASSERT_TRUE(first && second);
    const std::vector<QByteArray> frames = h264Frames(2, {0});
    // Both first pictures are decoded, in this order, before this thread runs events: one
    // batch.
    decoders.recvData(1, picturePacket(frames, 0));
    ASSERT_TRUE(busyUntil([&] { return *first == 1; }));
    decoders.recvData(2, picturePacket(frames, 0));
    ASSERT_TRUE(busyUntil([&] { return *second == 1; }));

    std::vector<int> heard;
    bool nestedDone = false;
    QObject::connect(&decoders, &KVideoDecoders::s_decoded, &decoders, [&](short termId, qint8) {
        heard.push_back(termId);
        if (heard.size() != 1)
            return;
        // The first notice of the batch waits in an event loop of its own for a picture
        // decoded meanwhile; the batch's other notice still comes after it, once.
        decoders.recvData(1, picturePacket(frames, 1));
        nestedDone = waitUntil([&] { return heard.size() >= 2; });
    });
    ASSERT_TRUE(waitUntil([&] { return heard.size() >= 3; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 2}));
    decoders.DeleteAllDecoder();
}

TEST(VideoDecoders, PicturesOfStreamsInFlightTogetherAreAnnouncedTogetherAndAStalledDecoderHoldsNoneLong)
{
    initCoder();
    VideoDecodersEnv env = quietEnv();
    // Long enough that no slow machine's thread switch passes it by itself.
    env.holdForOthersMs = 500;
    // The idle sweep must not stop the decoder this test holds.
    env.nowMs = [] { return qint64(0); };
    KVideoDecoders decoders(env);
    std::atomic<int>* counts[3] = {};
    for (short s = 1; s <= 3; ++s) {
        decoders.setSender(s, "cam");
        counts[s - 1] = countDecoded(decoders, s);
        ASSERT_TRUE(counts[s - 1]);
    }
    std::vector<int> heard;
    QObject::connect(&decoders, &KVideoDecoders::s_decoded, &decoders,
                     [&](short termId, qint8) { heard.push_back(termId); });
    const std::vector<QByteArray> frames = h264Frames(16, {0});
    for (short s = 1; s <= 3; ++s)
        decoders.recvData(s, picturePacket(frames, 0));
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 3; }));

    {
        // The third decoder's thread is held with a packet in front of it: the first
        // stream's picture waits for it, until a packet of the second is done after the
        // first has waited long enough; then both come, the third still held.
        zttest::ThreadStall stall(decoders.decoderOf(3, 0));
        decoders.recvData(3, picturePacket(frames, 1));
        QElapsedTimer waited;
        decoders.recvData(1, picturePacket(frames, 1));
        ASSERT_TRUE(busyUntil([&] { return *counts[0] == 2; }));
        waited.start();
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(heard.size(), 3u) << "the first stream's picture waits for the third's";
        waitUntil([&] { return waited.elapsed() > env.holdForOthersMs + 50; }, 10 * env.holdForOthersMs, 10);
        decoders.recvData(2, picturePacket(frames, 1));
        ASSERT_TRUE(waitUntil([&] { return heard.size() == 5; }));
        EXPECT_EQ(std::vector<int>(heard.begin() + 3, heard.end()), (std::vector<int>{1, 2}));
        // Packets the held decoder's queue refuses are done with at once.
        for (int i = 2; i < 2 + FrameBacklog::kDefaultLimit + 4; ++i)
            decoders.recvData(3, picturePacket(frames, i));
        EXPECT_EQ(*counts[2], 1);
    }
    ASSERT_TRUE(busyUntil([&] { return *counts[2] == 1 + FrameBacklog::kDefaultLimit; }));
    ASSERT_TRUE(waitUntil([&] { return heard.size() == 5u + FrameBacklog::kDefaultLimit; }));
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 3), 1 + FrameBacklog::kDefaultLimit);

    // Nothing is left counted as on its way: a lone picture afterwards comes at once, with
    // no other packet behind it.
    const size_t before = heard.size();
    decoders.recvData(1, picturePacket(frames, 2));
    EXPECT_TRUE(waitUntil([&] { return heard.size() == before + 1; }, 10 * env.holdForOthersMs));
    decoders.DeleteAllDecoder();
}
