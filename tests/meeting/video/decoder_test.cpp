// The stream decoder: header checks, the gap and key-frame rule, camera-id changes,
// refused pictures and its thread.
#include "meeting/video/KVideoDecoderH264.h"
#include "meeting/video/VideoTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "support/LogCapture.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

using namespace videotest;

namespace {

class DecoderTest : public ProgramDirTest {
  protected:
    static void SetUpTestSuite()
    {
        initCoder();
        frames = new std::vector<QByteArray>(h264Frames(12, {0, 8}));
    }
    static void TearDownTestSuite() { delete frames; }

    QByteArray pkt(uint16_t sn, int frameIndex, int devID = 1, int camID = 0)
    {
        VideoPacketHeader h;
        h.sn = sn;
        h.devID = devID;
        h.camID = camID;
        h.key = frameIndex == 0 || frameIndex == 8;
        h.crf = 27;
        return packet(h, (*frames)[static_cast<size_t>(frameIndex)]);
    }

    static std::vector<QByteArray>* frames;
    CAppDataSaveFileI settings{programDir.path()};
};

std::vector<QByteArray>* DecoderTest::frames = nullptr;

// Each step: (sequence number, frame index) sent, and whether a picture comes out.
TEST_F(DecoderTest, GapsWaitForTheNextKeyFrame)
{
    struct Step {
        uint16_t sn;
        int frame;
        bool decoded;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"in order", {{0, 0, true}, {1, 1, true}, {2, 2, true}, {3, 3, true}}},
        {"loss, then P-frames dropped until the key frame",
         {{0, 0, true}, {1, 1, true}, {3, 3, false}, {4, 4, false}, {20, 8, true}, {21, 9, true}}},
        {"a P-frame numbered 0 after a loss is dropped",
         {{0, 0, true}, {1, 1, true}, {3, 3, false}, {0, 4, false}, {1, 5, false}, {9, 8, true}}},
        {"a sender's restart (0 with a key frame) is taken at once",
         {{0, 0, true}, {1, 1, true}, {2, 2, true}, {0, 0, true}, {1, 1, true}}},
        {"0 follows 65535", {{65533, 8, true}, {65534, 9, true}, {65535, 10, true}, {0, 11, true}}},
        {"a joiner starting with a P-frame decodes nothing before a key frame",
         {{7, 5, false}, {8, 6, false}, {30, 8, true}, {31, 9, true}}},
    };
    for (const Case& c : cases) {
        KVideoDecoderH264 dec(5, 1, &settings);
        ASSERT_TRUE(dec.openCodec());
        QSignalSpy decoded(&dec, &KVideoDecoderH264::s_decoded);
        for (const Step& s : c.steps) {
            int before = decoded.count();
            dec.slot_recvData(pkt(s.sn, s.frame));
            EXPECT_EQ(decoded.count() > before, s.decoded) << c.name << ", sn " << s.sn;
        }
        VideoFrameData f;
        ASSERT_TRUE(dec.takeDecodedFrame(f)) << c.name;
        EXPECT_EQ(f.format, AV_PIX_FMT_BGRA);
        EXPECT_EQ(f.width, 160);
        EXPECT_EQ(f.height, 96);
        EXPECT_EQ(f.data.size(), 160 * 96 * 4);
        EXPECT_FALSE(dec.takeDecodedFrame(f)) << "each picture is handed out once";
    }
}

// A loss is logged once a packet shows it, also when that packet is the key frame the
// stream resumes at; a sender's restart and the wrap after 65535 are no loss.
TEST_F(DecoderTest, EveryGapIsLogged)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, int>> steps; // (sequence number, frame index)
        int gapLines;
    } cases[] = {
        {"in order", {{0, 0}, {1, 1}, {2, 2}}, 0},
        {"a loss right before a key frame", {{0, 0}, {1, 1}, {5, 8}, {6, 9}}, 1},
        {"a loss, a P-frame, then the key frame", {{0, 0}, {1, 1}, {3, 3}, {9, 8}}, 2},
        {"a sender's restart", {{0, 0}, {1, 1}, {0, 0}, {1, 1}}, 0},
        {"a joiner at a key frame, then 0 after 65535", {{65534, 8}, {65535, 9}, {0, 10}}, 1},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        LogCapture log(dir.path() + QLatin1Char('/'));
        ASSERT_TRUE(log.isOpen());
        KVideoDecoderH264 dec(5, 1, &settings);
        ASSERT_TRUE(dec.openCodec());
        for (const auto& [sn, frame] : c.steps)
            dec.slot_recvData(pkt(sn, frame));
        EXPECT_EQ(log.count(QStringLiteral("video pkg sn err!")), c.gapLines) << c.name;
    }
}

TEST_F(DecoderTest, HeaderFieldsAndRefusals)
{
    KVideoDecoderH264 dec(5, 1, &settings);
    ASSERT_TRUE(dec.openCodec());
    QSignalSpy decoded(&dec, &KVideoDecoderH264::s_decoded);
    QSignalSpy changed(&dec, &KVideoDecoderH264::s_camIDChanged);

    // Another device number is refused; an 8-byte packet carries nothing.
    dec.slot_recvData(pkt(0, 0, 2, 3));
    dec.slot_recvData(pkt(0, 0).left(8));
    EXPECT_EQ(decoded.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    VideoPacketHeader h;
    h.sn = 0;
    h.devID = 1;
    h.camID = 3;
    h.key = true;
    h.definition = 2;
    dec.slot_recvData(packet(h, (*frames)[0]));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<short>(), 5);
    EXPECT_EQ(changed.at(0).at(1).value<qint8>(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<qint8>(), 0);
    EXPECT_EQ(changed.at(0).at(3).value<qint8>(), 3);
    ASSERT_EQ(decoded.count(), 1);
    EXPECT_EQ(decoded.at(0).at(1).value<qint8>(), 3);
    VideoFrameData f;
    ASSERT_TRUE(dec.takeDecodedFrame(f));
    EXPECT_EQ(f.definition, 2);

    // A cleared camera id is announced again by the next packet.
    dec.slot_clearCamID();
    dec.slot_recvData(pkt(1, 1, 1, 3));
    EXPECT_EQ(changed.count(), 2);

    // Bytes that are no H.264 give no picture; the stream goes on.
    h.sn = 2;
    h.key = false;
    dec.slot_recvData(packet(h, QByteArray(500, '\x17')));
    EXPECT_EQ(decoded.count(), 2);
    dec.slot_recvData(pkt(3, 8, 1, 3));
    EXPECT_EQ(decoded.count(), 3);
}

// Pictures larger than full HD are no camera's: refused, and the stream recovers at the
// next key frame of a normal size.
TEST_F(DecoderTest, PicturesLargerThanFullHdAreRefused)
{
    std::vector<QByteArray> big = h264Frames(1, {0}, 1922, 1080);
    KVideoDecoderH264 dec(5, 1, &settings);
    ASSERT_TRUE(dec.openCodec());
    QSignalSpy decoded(&dec, &KVideoDecoderH264::s_decoded);
    VideoPacketHeader h;
    h.devID = 1;
    h.key = true;
    dec.slot_recvData(packet(h, big[0]));
    EXPECT_EQ(decoded.count(), 0);
    VideoFrameData f;
    EXPECT_FALSE(dec.takeDecodedFrame(f));
    dec.slot_recvData(pkt(1, 0));
    EXPECT_EQ(decoded.count(), 1);
}

// A picture handed out keeps its bytes for as long as its taker holds it, even when the
// decoder goes on; the memory of one the taker let go carries the next picture.
TEST_F(DecoderTest, APictureStillHeldIsNeverWrittenOver)
{
    KVideoDecoderH264 dec(5, 1, &settings);
    ASSERT_TRUE(dec.openCodec());
    VideoFrameData first, second, third;
    dec.slot_recvData(pkt(0, 0));
    ASSERT_TRUE(dec.takeDecodedFrame(first));
    const QByteArray firstBytes(first.data.constData(), first.data.size()); // a deep copy
    // Held: the next pictures go elsewhere and leave the first one's bytes alone.
    dec.slot_recvData(pkt(1, 1));
    dec.slot_recvData(pkt(2, 2)); // the second picture is never taken
    dec.slot_recvData(pkt(3, 3));
    ASSERT_TRUE(dec.takeDecodedFrame(second));
    EXPECT_NE(second.data.constData(), first.data.constData());
    EXPECT_EQ(first.data, firstBytes);
    EXPECT_NE(second.data, firstBytes);
    // Let go: the next picture of the same size is converted into the same memory.
    const char* secondAt = second.data.constData();
    second = VideoFrameData();
    dec.slot_recvData(pkt(4, 4));
    ASSERT_TRUE(dec.takeDecodedFrame(third));
    EXPECT_EQ(third.data.constData(), secondAt);
    EXPECT_EQ(third.data.size(), 160 * 96 * 4);
    EXPECT_EQ(first.data, firstBytes);
}

// A window holds the picture it shows until it takes the next one. The decoder still
// converts into memory it had before (two buffers take turns), every picture is the
// stream's as a decoder of its own converts it, and no picture is written over while it
// is shown. Memory of the same size taken after each picture is let go keeps the
// allocator from handing a freed picture's memory back to the decoder.
TEST_F(DecoderTest, PicturesShownUntilTheNextComeTakeTurnsInTwoBuffers)
{
    KVideoDecoderH264 dec(5, 1, &settings);
    ASSERT_TRUE(dec.openCodec());
    std::unique_ptr<void, void (*)(void*)> whole(openDecH264(), closeDecH264);
    ASSERT_TRUE(whole);
    const int bytes = 160 * 96 * 4;
    VideoFrameData shown;
    QByteArray shownBytes;
    std::set<const char*> places;
    std::vector<QByteArray> others;
    for (int i = 0; i < 8; ++i) {
        dec.slot_recvData(pkt(static_cast<uint16_t>(i), i));
        EXPECT_EQ(shown.data, shownBytes) << "picture " << i;
        VideoFrameData next;
        ASSERT_TRUE(dec.takeDecodedFrame(next)) << "picture " << i;
        ASSERT_EQ(next.data.size(), bytes);
        const QByteArray& coded = (*frames)[static_cast<size_t>(i)];
        int w = 0, h = 0;
        ASSERT_TRUE(decodeH264(whole.get(), reinterpret_cast<const uint8_t*>(coded.constData()),
                               static_cast<int>(coded.size()), &w, &h));
        QByteArray expected(bytes, Qt::Uninitialized);
        ASSERT_TRUE(getDecodeDat(whole.get(), AV_PIX_FMT_BGRA, reinterpret_cast<uint8_t*>(expected.data())));
        EXPECT_TRUE(next.data == expected) << "picture " << i;
        EXPECT_NE(next.data, shownBytes) << "picture " << i;
        EXPECT_NE(next.data.constData(), shown.data.constData()) << "picture " << i;
        places.insert(next.data.constData());
        shown = next; // the window lets go of the picture before
        shownBytes = QByteArray(shown.data.constData(), shown.data.size());
        others.emplace_back(bytes, Qt::Uninitialized);
    }
    EXPECT_EQ(places.size(), 2u);
}

TEST_F(DecoderTest, ReceiveStatisticCountsEveryPacket)
{
    {
        KVideoDecoderH264 dec(5, 1, &settings);
        ASSERT_TRUE(dec.openCodec());
        QSignalSpy stats(&dec, &KVideoDecoderH264::s_speedStatic);
        dec.slot_recvData(pkt(0, 0));
        dec.slot_reportSpeed();
        ASSERT_EQ(stats.count(), 1);
        EXPECT_EQ(stats.at(0).at(0).value<VideoStreamStatic>().pps, 0.f); // window unset: 0
    }
    settings.setInt(AppData::VStaticDruation, 10000);
    KVideoDecoderH264 dec(5, 1, &settings);
    ASSERT_TRUE(dec.openCodec());
    QSignalSpy stats(&dec, &KVideoDecoderH264::s_speedStatic);
    dec.slot_recvData(pkt(0, 0));
    dec.slot_recvData(pkt(0, 0).left(8)); // counted, then ignored
    dec.slot_recvData(pkt(0, 0, 4));      // counted, then refused
    dec.slot_reportSpeed();
    ASSERT_EQ(stats.count(), 1);
    auto s = stats.at(0).at(0).value<VideoStreamStatic>();
    EXPECT_FLOAT_EQ(s.pps, 0.3f);
    EXPECT_EQ(s.crf, 27);
    EXPECT_EQ(s.termID, 5);
}

// While packets come, they carry the reports: about once a second, never a timer's report
// right after a packet's; once they stop, the timer goes on reporting.
TEST_F(DecoderTest, PacketsCarryTheReportsAndTheTimerTakesOverWhenTheyStop)
{
    KVideoDecoderH264 dec(9, 1, &settings);
    std::mutex lock;
    std::vector<qint64> reportsMs;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(
        &dec, &KVideoDecoderH264::s_speedStatic, &dec,
        [&](VideoStreamStatic) {
            std::lock_guard<std::mutex> hold(lock);
            reportsMs.push_back(clock.elapsed());
        },
        Qt::DirectConnection);
    auto reports = [&] {
        std::lock_guard<std::mutex> hold(lock);
        return reportsMs.size();
    };
    dec.start();
    uint16_t sn = 0;
    // A packet every 30 ms until three reports have come while they flowed.
    ASSERT_TRUE(waitUntil(
        [&] {
            emit dec.s_recvData(pkt(sn, sn % 12));
            ++sn;
            QThread::msleep(30);
            return reports() >= 3;
        },
        60000, 0));
    const size_t whileFlowing = reports();
    ASSERT_TRUE(waitUntil([&] { return reports() >= whileFlowing + 2; }));
    dec.quitAndWait();
    std::lock_guard<std::mutex> hold(lock);
    for (size_t i = 1; i < reportsMs.size(); ++i)
        EXPECT_GE(reportsMs[i] - reportsMs[i - 1], 850) << "report " << i;
}

TEST_F(DecoderTest, DecodesOnItsOwnThread)
{
    KVideoDecoderH264 dec(9, 0, &settings);
    QSignalSpy decoded(&dec, &KVideoDecoderH264::s_decoded);
    QSignalSpy stats(&dec, &KVideoDecoderH264::s_speedStatic);
    dec.start();
    for (int i = 0; i < 6; ++i)
        emit dec.s_recvData(pkt(static_cast<uint16_t>(i), i, 0));
    ASSERT_TRUE(waitUntil([&] { return decoded.count() == 6; }));
    VideoFrameData f;
    EXPECT_TRUE(dec.takeDecodedFrame(f));
    EXPECT_GT(dec.lastReceiveTime(), 0);
    // The thread's own timer reports the statistics every second, and a quit wakes the
    // thread asleep between packets.
    ASSERT_TRUE(waitUntil([&] { return stats.count() >= 2; }));
    QElapsedTimer took;
    took.start();
    dec.quitAndWait();
    EXPECT_LT(took.elapsed(), 10000);
}

} // namespace
