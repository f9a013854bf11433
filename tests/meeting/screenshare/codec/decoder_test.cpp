/*
 * Feeds hand-built frames to a decoder and checks the result code, the pixels, the changed
 * rectangle and the change flags. The fixture gives each of its tests a freshly initialised
 * decoder, and within a test the decoder carries its last sequence number, its sharer and its
 * picture from frame to frame. The order of frames therefore matters: a later frame must continue
 * the numbering, be an I-frame, or follow a reset. Damage is expected to stop at different levels:
 * some frames are refused whole, while in others only the bad record is left out and the result is
 * still Decoded.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "FrameBuilder.h"
#include "meeting/screenshare/codec/StandardJpeg.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "support/LogCapture.h"

namespace {
// Value read from pixels that no record has drawn since the picture got its size. Tests compare
// with it to prove that a record left a place alone, so drawn colours must differ from it.
constexpr uint32_t kFill = 0xFEFEFEFE;

uint32_t pixelAt(const VDecode& d, int x, int y)
{
    // The coordinates are passed on unchecked, so they must lie inside the current picture.
    return d.image().view().row(y)[x];
}

int decode(VDecode& d, const std::vector<uint8_t>& f)
{
    return d.DecodeAFrame(f.data(), uint32_t(f.size()));
}

class DecoderTest : public ::testing::Test {
  protected:
    void SetUp() override { dec.init(); }
    VDecode_imp dec;
};
} // namespace

TEST_F(DecoderTest, SequenceNumberAndSharerRules)
{
    // A fresh decoder stands at number 0, so an ordinary frame 5 leaves a gap and is refused.
    EXPECT_EQ(decode(dec, FrameBuilder(5, 8, 8).build()), VDecode::MissingFrames);
    EXPECT_EQ(decode(dec, FrameBuilder(1, 8, 8).build()), VDecode::Decoded);
    EXPECT_EQ(dec.lastSN(), 1u);
    EXPECT_EQ(dec.sharerID(), 7);
    // Number 1 has been used, so the frame is passed over. The result is still Decoded, and only
    // the untouched pixel shows that nothing was drawn.
    EXPECT_EQ(decode(dec, FrameBuilder(1, 8, 8).oneColor(0, 0, 2, 2, 0xFF112233).build()), VDecode::Decoded);
    EXPECT_EQ(pixelAt(dec, 0, 0), kFill) << "an old frame must not touch the picture";
    // The number 2 would be the right one here; the frame is refused because the first frame tied
    // the decoder to sharer 7 and this one comes from 9.
    EXPECT_EQ(decode(dec, FrameBuilder(2, 8, 8, 32, false, 9).build()), VDecode::OtherSharer);
    EXPECT_EQ(decode(dec, FrameBuilder(5, 8, 8).build()), VDecode::MissingFrames);
    // The same number 5 that was just refused is accepted in an I-frame, which may jump over a
    // gap.
    EXPECT_EQ(decode(dec, FrameBuilder(5, 8, 8, 32, true).build()), VDecode::Decoded);
    EXPECT_EQ(dec.lastSN(), 5u);
    // Reset forgets both the number and the sharer, so sharer 9 may now start at 1.
    dec.reset();
    EXPECT_EQ(decode(dec, FrameBuilder(1, 8, 8, 32, false, 9).build()), VDecode::Decoded);
    EXPECT_EQ(decode(dec, FrameBuilder(7, 8, 8, 32, true, 9).build()), VDecode::Decoded);
}

TEST_F(DecoderTest, UnreadableFrames)
{
    auto good = FrameBuilder(1, 8, 8).oneColor(0, 0, 1, 1, 1).build();
    auto badVersion = good;
    badVersion[0] = 0x02;
    auto shortFrame = good;
    // One byte is gone from the end, so the payload is shorter than the frame was built with.
    shortFrame.pop_back();
    // Ten bytes cannot hold even the 18-byte frame header.
    std::vector<uint8_t> tiny(good.begin(), good.begin() + 10);
    auto mouseShape = FrameBuilder(1, 8, 8).raw({1, 0, 0, 0}).build();
    auto thumbnail = FrameBuilder(1, 8, 8).raw({8, 0, 0, 0}).build();
    auto unknown = FrameBuilder(1, 8, 8).raw({11, 0, 0, 0}).build();
    auto bit17 = FrameBuilder::rectHeader(screenframe::BitColor, 0, 0, 1, 1, 17);
    // Supplies all 17 colours of 4 bytes and spare bytes for the single index, so the refusal
    // comes from the colour count and not from a lack of data.
    bit17.resize(bit17.size() + 17 * 4 + 8);
    auto seventeen = FrameBuilder(1, 8, 8).raw(bit17).build();
    auto zero = FrameBuilder(1, 0, 8).build();
    for (const auto* f :
         {&badVersion, &shortFrame, &tiny, &mouseShape, &thumbnail, &unknown, &seventeen, &zero}) {
        // Every frame but the cut ones is otherwise a proper first frame. The reset puts the
        // decoder back to number 0, so each is judged by its content and not by its number.
        dec.reset();
        EXPECT_EQ(decode(dec, *f), VDecode::Unreadable);
        // A refused frame must not advance the number, or the sender's next proper frame would
        // look old.
        EXPECT_EQ(dec.lastSN(), 0u);
    }
    dec.reset();
    EXPECT_EQ(decode(dec, good), VDecode::Decoded);
}

TEST_F(DecoderTest, BitColorThreeByThreeWithTwoColours)
{
    auto rec = FrameBuilder::rectHeader(screenframe::BitColor, 1, 1, 3, 3, 2);
    FrameBuilder::pixel32(rec, 0xFF000000);
    FrameBuilder::pixel32(rec, 0xFFFFFFFF);
    // Indices row by row: 1 0 1 / 0 1 0 / 1 0 1; the ninth in the top bit of byte two.
    rec.push_back(0xAA);
    // Two colours need one bit per index, packed from the top bit with no padding between rows.
    // 0xAA gives 1 0 1, 0 1 0 and 1 0, so the third row starts in bit 1 of the first byte and ends
    // in the second.
    rec.push_back(0x80);
    auto frame = FrameBuilder(1, 6, 6).raw(rec).build();
    // An 18-byte frame header, an 8-byte record header, two colours of 4 bytes and two bytes of
    // indices.
    EXPECT_EQ(frame.size(), 18u + 8 + 8 + 2);
    ASSERT_EQ(decode(dec, frame), VDecode::Decoded);
    const uint32_t w = 0xFFFFFFFF, b = 0xFF000000;
    uint32_t expected[3][3] = {{w, b, w}, {b, w, b}, {w, b, w}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(pixelAt(dec, 1 + x, 1 + y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(pixelAt(dec, 0, 0), kFill);
    // Right and bottom are exclusive: a start of 1 and a size of 3 give 4.
    EXPECT_EQ(dec.changedRect(), ScreenRect(1, 1, 4, 4));
    EXPECT_EQ(dec.frameChanged(), VDecode::ImageChanged);
}

TEST_F(DecoderTest, SixteenBitRecordsAndIndexWithBadIndex)
{
    // The arguments after the type are x, y, width, height and the number of colours.
    auto one = FrameBuilder::rectHeader(screenframe::OneColor, 0, 0, 2, 1, 0);
    one.push_back(0x1F); // pure blue at 16 bits
    one.push_back(0x00);
    auto index = FrameBuilder::rectHeader(screenframe::Index, 0, 1, 3, 1, 2);
    // Colours are little-endian, so these are 0xF800 and 0x07E0.
    index.insert(index.end(), {0x00, 0xF8, 0xE0, 0x07}); // red, green
    index.insert(index.end(), {1, 0, 9});                // 9 is out of range: no pixel
    auto raw = FrameBuilder::rectHeader(screenframe::Raw, 0, 2, 1, 1, 0);
    raw.insert(raw.end(), {0xFF, 0xFF});
    ASSERT_EQ(decode(dec, FrameBuilder(1, 4, 4, 16).raw(one).raw(index).raw(raw).build()), VDecode::Decoded);
    // The five blue bits 0x1F move to the top of the byte, giving 0xF8, and the fourth byte is set
    // to 0xFF.
    EXPECT_EQ(pixelAt(dec, 1, 0), 0xFF0000F8u);
    // Index 1 picks the second colour: six green bits, 0x3F, become 0xFC.
    EXPECT_EQ(pixelAt(dec, 0, 1), 0xFF00FC00u);
    EXPECT_EQ(pixelAt(dec, 1, 1), 0xFFF80000u);
    EXPECT_EQ(pixelAt(dec, 2, 1), kFill);
    EXPECT_EQ(pixelAt(dec, 0, 2), 0xFFF8FCF8u);
}

// Indices past a record's colours write no pixel. The log gets the first one of each
// record, with its place, and one line that counts the others: a record of a few bytes
// on the wire must not write a line for each of its million pixels.
TEST_F(DecoderTest, BadPaletteIndicesAreLoggedOncePerRecordAndCounted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LogCapture log(dir.path() + "/");
    ASSERT_TRUE(log.isOpen());
    const int w = 1000, h = 1000;
    auto index = FrameBuilder::rectHeader(screenframe::Index, 0, 0, w, h, 1);
    FrameBuilder::pixel32(index, 0xFF102030);
    index.resize(index.size() + size_t(w) * h, 0xFF);
    // Skips the 8-byte record header and the one 4-byte colour; after that each pixel has one
    // byte.
    index[8 + 4 + 5] = 0; // (5, 0) is in range
    auto bits = FrameBuilder::rectHeader(screenframe::BitColor, 0, 0, w, 2, 3);
    for (uint32_t c : {0xFF000001u, 0xFF000002u, 0xFF000003u})
        FrameBuilder::pixel32(bits, c);
    // Three colours need two bits per index, so 2000 pixels take 500 bytes, and bytes of all ones
    // make every index 3.
    bits.resize(bits.size() + size_t(w) * 2 * 2 / 8, 0xFF); // index 3 of three colours
    auto single = FrameBuilder::rectHeader(screenframe::Index, 0, h - 1, 2, 1, 1);
    FrameBuilder::pixel32(single, 0xFF405060);
    single.insert(single.end(), {0, 7});
    // Lines written before the decode are left out of the count below.
    const int before = log.lines().size();
    ASSERT_EQ(decode(dec, FrameBuilder(1, w, h).raw(FrameBuilder::zlib(index)).raw(bits).raw(single).build()),
              VDecode::Decoded);
    // The second record covers this pixel too, but its indices are all bad, so the first record's
    // colour stays.
    EXPECT_EQ(pixelAt(dec, 5, 0), 0xFF102030u);
    EXPECT_EQ(pixelAt(dec, 5, 500), kFill);
    EXPECT_EQ(pixelAt(dec, 0, h - 1), 0xFF405060u);
    EXPECT_EQ(pixelAt(dec, 1, h - 1), kFill);
    const QStringList lines = log.lines().mid(before);
    // Two lines for each of the two large records and one for the small one.
    EXPECT_EQ(lines.size(), 5) << lines.join("\n").toStdString();
    EXPECT_EQ(
        lines.filter("Decode_indexColorData, index out! (index:255,max:1,rect:0,0,1000,1000,pos:0,0)").size(),
        1);
    // Of 1,000,000 indices one is good and the first bad one has its own line, which leaves
    // 999,998.
    EXPECT_EQ(
        lines.filter("Decode_indexColorData, 999998 more indices out! (max:1,rect:0,0,1000,1000)").size(), 1);
    EXPECT_EQ(lines.filter("Decode_BitColorData, index out! (index:3,max:3,rect:0,0,1000,2,pos:0,0)").size(),
              1);
    EXPECT_EQ(lines.filter("Decode_BitColorData, 1999 more indices out!").size(), 1);
    EXPECT_EQ(
        lines.filter("Decode_indexColorData, index out! (index:7,max:1,rect:0,999,2,1000,pos:1,999)").size(),
        1)
        << "a record with one bad index has no count";
}

TEST_F(DecoderTest, PictureSizeAndMouseChanges)
{
    ASSERT_EQ(decode(dec, FrameBuilder(1, 4, 4).oneColor(0, 0, 4, 4, 0xFF0000FF).mouse(2, 3).build()),
              VDecode::Decoded);
    EXPECT_EQ(dec.frameChanged(), VDecode::ImageChanged | VDecode::MouseMoved);
    EXPECT_EQ(dec.mouseInfo(), (ScreenPoint{2, 3}));
    // The mouse record repeats the known position, so it does not count as a move.
    ASSERT_EQ(decode(dec, FrameBuilder(2, 4, 4, 32, true).mouse(2, 3).build()), VDecode::Decoded);
    EXPECT_EQ(dec.frameChanged(), 0);
    EXPECT_EQ(pixelAt(dec, 3, 3), 0xFF0000FFu) << "an I-frame of the same size keeps the pixels";
    // An ordinary frame may change the size as well; it need not be an I-frame.
    ASSERT_EQ(decode(dec, FrameBuilder(3, 5, 4).build()), VDecode::Decoded);
    EXPECT_EQ(dec.image().width(), 5);
    EXPECT_EQ(pixelAt(dec, 3, 3), kFill) << "a new size refills the picture";
    // Refilling the picture for a new size is not reported as an image change by itself.
    EXPECT_EQ(dec.frameChanged(), 0);
}

TEST_F(DecoderTest, CopyIsOverlapSafeInBothDirections)
{
    FrameBuilder f(1, 8, 8);
    for (int y = 0; y < 8; ++y)
        f.oneColor(0, y, 8, 1, 0xFF000000u + uint32_t(y));
    // Each row now has its own number as colour, so a row copied from the wrong place shows up.
    ASSERT_EQ(decode(dec, f.build()), VDecode::Decoded);
    // Scroll down by two rows within the picture, then up by three.
    ASSERT_EQ(decode(dec, FrameBuilder(2, 8, 8).copy(0, 0, 8, 6, 0, 2).build()), VDecode::Decoded);
    // Rows 2 to 5 are both source and target. Copying from the top down would overwrite row 2
    // before it was read and repeat rows 0 and 1 down the picture.
    for (int y = 2; y < 8; ++y)
        EXPECT_EQ(pixelAt(dec, 4, y), 0xFF000000u + uint32_t(y - 2)) << y;
    ASSERT_EQ(decode(dec, FrameBuilder(3, 8, 8).copy(0, 3, 8, 5, 0, 0).build()), VDecode::Decoded);
    // The rows now hold 0 1 0 1 2 3 4 5. Row y takes row y + 3, which holds y + 1.
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(pixelAt(dec, 4, y), 0xFF000000u + uint32_t(y + 1)) << y;
}

TEST_F(DecoderTest, RecordsOutsideThePictureDrawNothing)
{
    // The first record would end at 10 in a picture of 8, the second has its target outside, and
    // the third its source.
    ASSERT_EQ(decode(dec, FrameBuilder(1, 8, 8)
                              .oneColor(6, 6, 4, 4, 0xFF00FF00)
                              .copy(0, 0, 4, 4, 6, 6)
                              .copy(6, 6, 4, 4, 0, 0)
                              .oneColor(0, 0, 1, 1, 0xFF123456)
                              .build()),
              VDecode::Decoded);
    // This pixel lies in the part of the first rectangle that is inside the picture, so records
    // are refused whole and not clipped.
    EXPECT_EQ(pixelAt(dec, 7, 7), kFill);
    EXPECT_EQ(pixelAt(dec, 1, 1), kFill);
    EXPECT_EQ(pixelAt(dec, 0, 0), 0xFF123456u) << "records after a refused one still draw";
    EXPECT_EQ(dec.changedRect(), ScreenRect(0, 0, 1, 1));
}

TEST_F(DecoderTest, OverrunningRecordEndsThePayloadButTheFrameDecodes)
{
    auto rec = FrameBuilder::rectHeader(screenframe::Raw, 0, 0, 4, 4, 0);
    // Sixteen raw pixels of 4 bytes need 64 bytes, but only 10 follow the header.
    rec.resize(rec.size() + 10);
    EXPECT_EQ(decode(dec, FrameBuilder(1, 8, 8).oneColor(0, 0, 1, 1, 0xFF010203).raw(rec).build()),
              VDecode::Decoded);
    EXPECT_EQ(pixelAt(dec, 0, 0), 0xFF010203u);
    EXPECT_EQ(pixelAt(dec, 1, 1), kFill);
}

TEST_F(DecoderTest, ZlibNestsTwoLevelsDeepAndNoMore)
{
    // Serves only to build a list of records; its own number and size are not used.
    FrameBuilder inner(0, 0, 0);
    inner.oneColor(1, 1, 2, 2, 0xFF445566);
    auto level1 = FrameBuilder::zlib(inner.payload());
    auto level2 = FrameBuilder::zlib(level1);
    auto level3 = FrameBuilder::zlib(level2);
    ASSERT_EQ(decode(dec, FrameBuilder(1, 4, 4).raw(level2).build()), VDecode::Decoded);
    EXPECT_EQ(pixelAt(dec, 2, 2), 0xFF445566u);
    // Without the reset, number 1 would count as old and give Decoded without the nesting being
    // looked at.
    dec.reset();
    EXPECT_EQ(decode(dec, FrameBuilder(1, 4, 4).raw(level3).build()), VDecode::Unreadable);
}

TEST_F(DecoderTest, ZlibLargerThanThePictureIsSkipped)
{
    // The picture takes 64 bytes and this unpacks to 81.
    std::vector<uint8_t> big(4 * 4 * 4 + 17, 0);
    ASSERT_EQ(
        decode(dec,
               FrameBuilder(1, 4, 4).raw(FrameBuilder::zlib(big)).oneColor(0, 0, 1, 1, 0xFF000001).build()),
        VDecode::Decoded);
    EXPECT_EQ(pixelAt(dec, 0, 0), 0xFF000001u);
    // The record's length of 3 matches the bytes that follow, but they are no zlib stream. The
    // record is dropped and the frame still counts as decoded.
    std::vector<uint8_t> garbage = {screenframe::Zlib, 3, 0, 0, 1, 2, 3};
    EXPECT_EQ(decode(dec, FrameBuilder(2, 4, 4).raw(garbage).build()), VDecode::Decoded);
}

TEST_F(DecoderTest, JpegRecordsDrawOrAreLeftOut)
{
    const int w = 8, h = 8;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 250;
        px[i + 1] = 128;
        px[i + 2] = 5;
    }
    std::vector<uint8_t> jpeg(8192);
    StandardJpegCompressor c;
    int n = c.Compress(px.data(), w * 4, 32, w, h, 90, jpeg.data(), int(jpeg.size()));
    ASSERT_GT(n, 0);
    // Builds a type byte, a 64-bit word and the first len bytes of the stream. The word holds x
    // from bit 0, y from 11, height from 22, width from 33 and the byte count from 44. The length
    // always agrees with the bytes supplied, so a short len gives a well-formed record around a
    // broken JPEG.
    auto record = [&](int len) {
        std::vector<uint8_t> rec(9);
        rec[0] = screenframe::Jpg;
        writeLe64(&rec[1], uint64_t(0) | uint64_t(0) << 11 | uint64_t(h) << 22 | uint64_t(w) << 33 |
                               uint64_t(len) << 44);
        rec.insert(rec.end(), jpeg.begin(), jpeg.begin() + len);
        return rec;
    };
    ASSERT_EQ(decode(dec, FrameBuilder(1, 8, 8).raw(record(n)).build()), VDecode::Decoded);
    uint32_t p = pixelAt(dec, 3, 3);
    // JPEG is lossy, so the channels are compared with a tolerance. Blue is the lowest byte and
    // red the third, so swapped channels would fail clearly.
    EXPECT_NEAR(int(p & 0xFF), 250, 6);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 5, 6);
    dec.reset();
    ASSERT_EQ(decode(dec, FrameBuilder(1, 8, 8).raw(record(n / 3)).build()), VDecode::Decoded);
    EXPECT_EQ(pixelAt(dec, 3, 3), kFill);
}

TEST(ScreenDecoderAccessTest, OneDecoderPerProcess)
{
    // Repeated calls and both ways of access must give the same object, because decoder state has
    // to last between frames.
    EXPECT_EQ(getScreenDecoder(), getScreenDecoder());
    EXPECT_EQ(getScreenDecoder(), VDecode_imp::instance());
}
