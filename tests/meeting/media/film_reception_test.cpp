// The film packet header and the film decoder: sequence and key-frame rule, the sharer
// filter, the picture hand-over, the large flag, the size limit and the expiry.
#include "MediaTestSupport.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/media/KFLKMediaCallbackImpl.h"
#include "meeting/media/KMediaDecoderH264.h"
#include "support/TempProgramDir.h"
#include "support/WaitUntil.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using namespace mediatest;

namespace {

// Checks the nine-byte header by itself, then runs film packets through a live decoder thread. The
// decoder tests share one encoded stream, and the helper that starts a decoder names its sharer
// before the thread runs. Most packets go in through a blocking call into that thread, so the
// decoded count and the waiting picture can be checked as soon as it returns. The last test goes
// through the transport's receiver instead, which does not wait for the decoder, so it has to
// poll.
TEST(FilmHeader, WordLayoutAndRoundTrip)
{
    // The third byte holds the key flag in bit 0 and crf above it: crf 28 with a key frame is 28 *
    // 2 + 1 = 57, or 0x39. Number and time are little-endian, so 0x01020304 is written 04 03 02
    // 01.
    struct Case {
        uint16_t sn;
        bool key;
        int crf;
        uint32_t timeMs;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {7, true, 28, 0, {0x07, 0x00, 0x39, 0x00, 0, 0, 0, 0, 0}},
        {0xffff, false, 30, 0x01020304, {0xff, 0xff, 0x3c, 0x00, 0x04, 0x03, 0x02, 0x01, 0}},
        {0, false, 63, 0xffffffffu, {0x00, 0x00, 0x7e, 0x00, 0xff, 0xff, 0xff, 0xff, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sn);
        FilmHeader h;
        h.sn = c.sn;
        h.key = c.key;
        h.crf = c.crf;
        h.timeMs = c.timeMs;
        uint8_t out[FilmHeader::kBytes];
        // Filled with a non-zero pattern so that a byte write() leaves untouched shows up as 0xaa,
        // the zero bytes included.
        std::memset(out, 0xaa, sizeof out);
        h.write(out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 9), c.bytes);
        FilmHeader back;
        ASSERT_TRUE(back.read(out, sizeof out));
        EXPECT_EQ(back.sn, c.sn);
        EXPECT_EQ(back.key, c.key);
        EXPECT_EQ(back.crf, c.crf);
        EXPECT_EQ(back.timeMs, c.timeMs);
    }
    // Reserved bits are ignored; fewer than nine bytes are no header.
    const uint8_t reserved[9] = {0x05, 0x00, 0x01 | 0x80, 0xff, 0, 0, 0, 0, 0x77};
    FilmHeader r;
    ASSERT_TRUE(r.read(reserved, 9));
    EXPECT_EQ(r.sn, 5);
    EXPECT_TRUE(r.key);
    EXPECT_EQ(r.crf, 0);
    EXPECT_FALSE(r.read(reserved, 8));
}

class FilmDecoderTest : public ProgramDirTest {
  protected:
    static void SetUpTestSuite()
    {
        initCoder();
        // Twelve pictures with key frames at 0 and 8. The steps below set a packet's key flag from
        // these same two indexes, so both places must change together.
        frames = new std::vector<QByteArray>(h264Frames(12, {0, 8}));
    }
    static void TearDownTestSuite() { delete frames; }

    std::unique_ptr<KMediaDecoderH264> started(short sharer)
    {
        auto d = std::make_unique<KMediaDecoderH264>(&settings);
        d->setSharer(sharer);
        d->start();
        return d;
    }

    // Hands a packet to the decoder's thread and returns once it was handled.
    static void deliver(KMediaDecoderH264& d, short termId, const QByteArray& packet)
    {
        // The call blocks until the slot has run, so it must come from a thread other than the
        // decoder's, or it would deadlock, and the decoder must already be started.
        QMetaObject::invokeMethod(&d, "slot_recvData", Qt::BlockingQueuedConnection, Q_ARG(short, termId),
                                  Q_ARG(QByteArray, packet));
    }

    static std::vector<QByteArray>* frames;
    CAppDataSaveFileI settings{programDir.path()};
};

std::vector<QByteArray>* FilmDecoderTest::frames = nullptr;

TEST_F(FilmDecoderTest, SequenceGapsWaitForAKeyFrameAndOnlyTheSharerIsTaken)
{
    // The packet number and the picture index are independent, so a case can leave a hole in the
    // numbers while choosing which picture, key or not, comes after it.
    struct Step {
        short termId;
        uint16_t sn;
        int frame; // -1: a packet of eight bytes only
        bool decoded;
    };
    // In the gap case 12 is missing: 13 is dropped, and so is 14 although it follows 13, until key
    // picture 8 arrives as 15. A short packet or another member's key frame must not use up a
    // number, so the sharer's packet 1 still decodes after either.
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"in order from the sharer", {{5, 0, 0, true}, {5, 1, 1, true}, {5, 2, 2, true}}},
        {"a gap drops P-frames until the key frame",
         {{5, 10, 0, true},
          {5, 11, 1, true},
          {5, 13, 2, false},
          {5, 14, 3, false},
          {5, 15, 8, true},
          {5, 16, 9, true}}},
        {"the first packet must be 0 or a key frame", {{5, 4, 1, false}, {5, 9, 0, true}, {5, 10, 1, true}}},
        {"number 0 restarts the sequence",
         {{5, 0, 0, true}, {5, 1, 1, true}, {5, 0, 0, true}, {5, 1, 1, true}}},
        {"eight bytes are counted only", {{5, 0, 0, true}, {5, 1, -1, false}, {5, 1, 1, true}}},
        {"another member's film is dropped, key frames too",
         {{9, 0, 0, false}, {9, 1, 1, false}, {5, 0, 0, true}, {7, 1, 8, false}, {5, 1, 1, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = started(5);
        int expected = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.sn);
            const QByteArray packet =
                s.frame < 0 ? QByteArray(8, '\x01')
                            : filmPacket(s.sn, s.frame == 0 || s.frame == 8, (*frames)[size_t(s.frame)]);
            deliver(*d, s.termId, packet);
            expected += s.decoded ? 1 : 0;
            // Compared after every step, so a packet wrongly taken or dropped is reported at its
            // own number and cannot be offset by a later one.
            EXPECT_EQ(d->decodedCount(), expected);
        }
    }
}

TEST_F(FilmDecoderTest, NobodysFilmIsTakenWhileNothingPlays)
{
    auto d = started(0);
    // Sender 0 equals the sharer value 0 and the packet is a key frame numbered 0, so neither the
    // sequence rule nor a plain comparison of ids would refuse it.
    deliver(*d, 0, filmPacket(0, true, (*frames)[0]));
    deliver(*d, 5, filmPacket(0, true, (*frames)[0]));
    EXPECT_EQ(d->decodedCount(), 0);
}

TEST_F(FilmDecoderTest, EachPictureIsHandedOutOnceAndExpiresAfterThreeSeconds)
{
    auto d = started(5);
    // s_decoded comes from the decoder's thread.
    std::atomic<int> decodedFrom{0};
    // With a direct connection the lambda runs on the emitting thread, hence the atomic that the
    // test thread polls.
    QObject::connect(
        d.get(), &KMediaDecoderH264::s_decoded, d.get(), [&](short termId) { decodedFrom.store(termId); },
        Qt::DirectConnection);
    deliver(*d, 5, filmPacket(0, true, (*frames)[0]));
    ASSERT_TRUE(waitUntil([&] { return decodedFrom.load() == 5; }));
    MediaFrame f;
    ASSERT_TRUE(d->takeFrame(f));
    EXPECT_EQ(f.width, 160u);
    EXPECT_EQ(f.height, 96u);
    // Four bytes a pixel, 61,440 in all; the same picture as YUV420P would take 23,040.
    EXPECT_EQ(f.data.size(), 160 * 96 * 4);
    EXPECT_FALSE(d->takeFrame(f));

    deliver(*d, 5, filmPacket(1, false, (*frames)[1]));
    EXPECT_TRUE(d->hasFrame());
    // This picture is deliberately not taken, so only the expiry can clear it. The 15 s limit is
    // slack for a busy machine, not the expiry time.
    EXPECT_TRUE(waitUntil([&] { return !d->hasFrame(); }, 15000));
    EXPECT_FALSE(d->takeFrame(f));
}

TEST_F(FilmDecoderTest, LargeFlagAndSizeLimit)
{
    // Width alone sets the large flag: 642x360 is large while 640x640, with more pixels, is not.
    // The size limit is 1280 wide and 2560 high, each side checked separately: 1284x720 and
    // 720x2564 are refused though both have fewer pixels than the accepted 1280x2560.
    struct Case {
        int w;
        int h;
        bool decoded;
        bool large;
    } cases[] = {
        {640, 360, true, false},   {642, 360, true, true},   {640, 640, true, false},
        {1280, 720, true, true},   {1280, 2560, true, true}, {1284, 720, false, false},
        {720, 2564, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const std::vector<QByteArray> one = h264Frames(1, {0}, c.w, c.h);
        ASSERT_FALSE(one[0].isEmpty());
        // A new decoder for each size, so a picture left from the previous case cannot be mistaken
        // for this one.
        auto d = started(5);
        deliver(*d, 5, filmPacket(0, true, one[0]));
        MediaFrame f;
        EXPECT_EQ(d->takeFrame(f), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(f.width, uint32_t(c.w));
            EXPECT_EQ(f.height, uint32_t(c.h));
            EXPECT_EQ(f.large != 0, c.large);
        }
    }
}

TEST_F(FilmDecoderTest, ReceiverCopiesPacketsToTheDecoder)
{
    auto d = started(5);
    KFLKMediaCallbackImpl receiver(false);
    d->listenTo(&receiver);
    QByteArray packet = filmPacket(0, true, (*frames)[0]);
    receiver.OnRecvData(5, reinterpret_cast<const unsigned char*>(packet.constData()),
                        unsigned(packet.size()));
    // Had the receiver kept only a pointer, the decoder could find zeros here in place of the
    // picture and the count would not reach 1.
    packet.fill('\0'); // the transport's buffer is gone after the call
    EXPECT_TRUE(waitUntil([&] { return d->decodedCount() == 1; }));
}

} // namespace
