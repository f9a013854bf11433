// The video packet header, its continuity rule and the quality table.
#include "meeting/video/VideoPacket.h"
#include "meeting/video/VideoQualityTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The expected bytes fix the layout of the first word, lowest byte first: sn in bits 0 to 15, two
// three-bit numbers in 16 to 18 and 19 to 21, crf in 23 to 28, the key flag in 29. In the first
// case crf 28 is 4 + 8 + 16, which sets bits 25 to 27 (0x0E), and the key flag adds 0x20, giving
// 0x2E. Definition 1 sets bit 22, the 0x40 in 0x51.
TEST(VideoPacket, HeaderBytes)
{
    struct Case {
        VideoPacketHeader h;
        uint8_t word0[4];
    } cases[] = {
        {{5, 1, 2, 1, 28, true, 0}, {0x05, 0x00, 0x51, 0x2E}},
        {{0xFFFF, 7, 7, 0, 0, false, 0}, {0xFF, 0xFF, 0x3F, 0x00}},
        // Full HD sets bit 30 only; a crf above 63 is written modulo 64.
        {{0, 0, 0, 2, 64 + 3, false, 0}, {0x00, 0x00, 0x80, 0x41}},
        // Device and camera numbers keep their low three bits.
        {{1, 9, 10, 0, 0, false, 0}, {0x01, 0x00, 0x11, 0x00}},
    };
    for (const Case& c : cases) {
        uint8_t out[8];
        VideoPacketHeader h = c.h;
        // Four different bytes make the byte order visible: the lowest, 0x04, must come first at
        // out[4] and the highest, 0x01, last at out[7].
        h.timeMs = 0x01020304;
        videopacket::write(out, h);
        EXPECT_EQ(0, std::memcmp(out, c.word0, 4)) << c.h.sn;
        EXPECT_EQ(out[4], 0x04);
        EXPECT_EQ(out[7], 0x01);
        VideoPacketHeader back;
        // Reading back checks the reader against the same bytes, so values too wide for their
        // field return masked: 9 comes back as 1, 10 as 2, crf 67 as 3.
        ASSERT_TRUE(videopacket::read(out, 8, back));
        EXPECT_EQ(back.sn, c.h.sn);
        EXPECT_EQ(back.devID, c.h.devID & 7);
        EXPECT_EQ(back.camID, c.h.camID & 7);
        EXPECT_EQ(back.definition, c.h.definition);
        EXPECT_EQ(back.crf, c.h.crf % 64);
        EXPECT_EQ(back.key, c.h.key);
        EXPECT_EQ(back.timeMs, 0x01020304u);
    }
    // A header takes eight bytes, so a buffer one byte short is refused.
    VideoPacketHeader h;
    uint8_t seven[7] = {};
    EXPECT_FALSE(videopacket::read(seven, 7, h));
}

TEST(VideoPacket, ReaderIgnoresBit22WhenBit30IsSet)
{
    // The 0x40 in the third byte is bit 22 and the 0x40 in the fourth is bit 30, a pair that no
    // definition in the cases above produces. Bit 30 has to win.
    const uint8_t both[8] = {0, 0, 0x40, 0x40, 0, 0, 0, 0};
    VideoPacketHeader h;
    ASSERT_TRUE(videopacket::read(both, 8, h));
    EXPECT_EQ(h.definition, 2);
}

// Number 0 after anything but 65535 is a gap unless it is a key frame: a P-frame that
// happens to carry 0 after a loss must not reach the decoder.
TEST(VideoPacket, ContinuityRule)
{
    // A packet passes when it is a key frame or its number is last + 1 in 16-bit arithmetic, so
    // 65535 to 0 passes. A repeated number (5 to 5) fails like a gap does, unless the packet is a
    // key frame, as in 0 to 0.
    struct Case {
        uint16_t last, sn;
        bool key, passes;
    } cases[] = {
        {4, 5, false, true},      {4, 6, false, false},  {4, 6, true, true},   {65535, 0, false, true},
        {65534, 0, false, false}, {17, 0, false, false}, {17, 0, true, true},  {0, 1, false, true},
        {0, 0, false, false},     {0, 0, true, true},    {5, 5, false, false},
    };
    for (const Case& c : cases) {
        VideoPacketHeader h;
        h.sn = c.sn;
        h.key = c.key;
        EXPECT_EQ(videopacket::continues(c.last, h), c.passes) << c.last << "->" << c.sn << " key " << c.key;
    }
}

TEST(VideoQualityTable, RowsAndPresets)
{
    struct Case {
        int table, level, w, h, crfMax, bitrate;
        const char *preset, *preset2;
    } cases[] = {
        {0, 0, 144, 80, 30, 40000, "veryslow", "veryslow"},
        {0, 2, 256, 144, 30, 90000, "slow", "slower"},
        {0, 6, 640, 360, 32, 500000, "veryfast", "fast"},
        {1, 4, 640, 360, 31, 400000, "fast", "fast"},
        {1, 6, 1024, 576, 31, 1000000, "superfast", "superfast"},
        {2, 1, 284, 160, 30, 120000, "placebo", "placebo"},
        {2, 3, 356, 200, 30, 300000, "veryslow", "veryslow"},
        {2, 6, 1280, 720, 31, 2000000, "fast", "fast"},
    };
    for (const Case& c : cases) {
        const VideoQualityDef& q = videoQualityRow(c.table, c.level);
        EXPECT_EQ(q.level, c.level);
        EXPECT_EQ(q.width, c.w);
        EXPECT_EQ(q.height, c.h);
        EXPECT_EQ(q.crfMin, 25);
        EXPECT_EQ(q.crfMax, c.crfMax);
        EXPECT_EQ(q.crf, 28);
        EXPECT_EQ(q.bitrate, c.bitrate);
        EXPECT_EQ(q.preset, QString::fromLatin1(c.preset));
        EXPECT_EQ(q.preset2, QString::fromLatin1(c.preset2));
    }
    EXPECT_EQ(&videoQualityRow(2, 2).width, &videoQualityRow(2, 2).width); // built once
    // Table 3 and level 7 lie past the rows tested above. The lookup still answers with a row, 144
    // wide like table 0, level 0, so callers get a usable reference for such numbers.
    EXPECT_EQ(videoQualityRow(3, 0).width, 144);
    EXPECT_EQ(videoQualityRow(0, 7).width, 144);
}

} // namespace
