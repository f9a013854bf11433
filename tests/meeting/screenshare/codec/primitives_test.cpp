/*
 * Checks the building blocks of the screen codec one at a time: rectangles, colour sets, depth
 * masks, pixel conversion, line comparison, buffers and JPEG. The tests share no objects, so they
 * may run in any order. Several walk a table of cases and print the case on failure. Where an
 * object can refuse input, the tests also check what it holds afterwards and whether it can still
 * be used.
 */
#include <gtest/gtest.h>

#include <vector>

#include "meeting/screenshare/codec/CBuffer.h"
#include "meeting/screenshare/codec/ScreenPrimitives.h"
#include "meeting/screenshare/codec/StandardJpeg.h"

TEST(ScreenRectTest, UnionWithEmptySides)
{
    ScreenRect empty, a(1, 2, 5, 6), b(4, 0, 9, 3);
    ScreenRect r = empty;
    // An empty side adds nothing: the result is the other rectangle as it is, not one stretched to
    // the empty one's corners.
    r.Union(a);
    EXPECT_EQ(r, a);
    r.Union(empty);
    EXPECT_EQ(r, a);
    r.Union(b);
    // The smaller left and top and the larger right and bottom: 1 of 1 and 4, 0 of 2 and 0, 9 of 5
    // and 9, 6 of 6 and 3.
    EXPECT_EQ(r, ScreenRect(1, 0, 9, 6));
    EXPECT_FALSE(ScreenRect(-1, 0, 3, 3).IsValied());
    EXPECT_TRUE(ScreenRect(0, 0, 3, 3).IsValied());
}

TEST(ColorSetTest, BucketCountFollowsCapacity)
{
    // The bucket count is the smallest power of two that is not below the capacity, and at least
    // 2: 1 gives 2, 32 stays 32, 33 gives 64.
    struct Case {
        uint32_t capacity, buckets;
    } cases[] = {{1, 2}, {2, 2}, {3, 4}, {4, 4}, {16, 16}, {32, 32}, {33, 64}, {200, 256}, {256, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(ColorSet::BucketsFor(c.capacity), c.buckets) << c.capacity;
}

TEST(ColorSetTest, OverflowRefusesFurtherColoursAndRemoveRestoresCount)
{
    OwnedColorSet set(32);
    for (uint32_t c = 0; c < 32; ++c)
        EXPECT_TRUE(set.Add(c * 0x010101));
    EXPECT_TRUE(set.Add(0)); // present already
    // A colour already in the set is accepted even when the set is full, and does not count twice.
    EXPECT_EQ(set.count(), 32u);
    EXPECT_FALSE(set.Add(0xABCDEF));
    // The refused colour is not stored but is counted, so a count of capacity plus one marks the
    // overflow. Further refusals leave it there.
    EXPECT_EQ(set.count(), 33u);
    EXPECT_TRUE(set.overflowed());
    EXPECT_FALSE(set.Add(0x123456));
    EXPECT_EQ(set.count(), 33u);
    set.Remove(5 * 0x010101);
    // Down from 33 to 31: the overflow mark goes along with the removed colour, leaving the
    // colours really stored.
    EXPECT_EQ(set.count(), 31u);
    EXPECT_FALSE(set.Find(5 * 0x010101));
    // Room again: a new colour goes in and reuses the freed node.
    EXPECT_TRUE(set.Add(0x777777));
    EXPECT_EQ(set.count(), 32u);
    uint32_t colours[64];
    EXPECT_EQ(set.Enumerate(colours, 64), 32);
}

// Counting a rectangle's colours skips pixels equal to a neighbour inside it; the set it
// leaves must be the one a look-up of every pixel in order leaves: the same colours in the
// same order (the palette's order), overflowed at the same colour.
TEST(ColorSetTest, CountingARectangleMatchesAddingEveryPixel)
{
    const int w = 24, h = 20;
    // With 24 columns, "overflows mid-row" meets values 0 to 23 in row 0, up to 28 in row 1, and
    // reaches 32, the 33rd colour, at column 22 of row 2. That tests stopping inside a row.
    struct Case {
        const char* name;
        uint32_t (*pixel)(int x, int y);
        uint32_t capacity;
    } cases[] = {
        {"flat", [](int, int) { return 0xFF102030u; }, 4},
        {"vertical stripes", [](int x, int) { return 0xFF000000u | uint32_t(x / 3) * 0x0B0705u; }, 32},
        {"horizontal bands", [](int, int y) { return 0xFF000000u | uint32_t(y / 2) * 0x0B0705u; }, 32},
        {"text-like", [](int x, int y) { return (x * 7 + y * 3) % 11 < 3 ? 0xFF000000u : 0xFFFFFFFFu; }, 2},
        {"columns outside repeat",
         [](int x, int y) { return x < 5 ? 0xFF0000FFu : 0xFF000000u | uint32_t(x * y); }, 64},
        {"overflows mid-row",
         [](int x, int y) { return 0xFF000000u | uint32_t((x + y * 5) % 40) * 0x030201u; }, 32},
        {"every pixel new", [](int x, int y) { return 0xFF000000u | uint32_t(y * 100 + x); }, 64},
    };
    std::vector<uint32_t> pixels(size_t(w) * h);
    PixelView v{reinterpret_cast<uint8_t*>(pixels.data()), w, h, w * 4};
    // Whole picture, and a rectangle whose left and upper neighbours lie outside it.
    const ScreenRect rects[] = {ScreenRect(0, 0, w, h), ScreenRect(4, 3, 19, 17)};
    for (const Case& c : cases) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[size_t(y) * w + x] = c.pixel(x, y);
        // The smaller rectangle starts at column 4. In "columns outside repeat" that column equals
        // column 3 outside, so skipping it as a repeat would lose the colour blue.
        for (const ScreenRect& r : rects) {
            OwnedColorSet counted(c.capacity), reference(c.capacity);
            CountRectColors(v, r, counted);
            bool refused = false;
            // The reference looks up each pixel row by row and stops at the first refusal, which
            // fixes the colour at which the set overflows.
            for (int y = r.top; y < r.bottom && !refused; ++y)
                for (int x = r.left; x < r.right && !refused; ++x)
                    refused = !reference.Add(v.row(y)[x]);
            EXPECT_EQ(counted.count(), reference.count()) << c.name << " " << r.left;
            EXPECT_EQ(counted.overflowed(), refused) << c.name << " " << r.left;
            uint32_t a[64], b[64];
            const int n = counted.Enumerate(a, 64);
            // The sizes must agree before the contents are compared, as both vectors are built
            // with the same n.
            ASSERT_EQ(n, reference.Enumerate(b, 64)) << c.name << " " << r.left;
            EXPECT_EQ(std::vector<uint32_t>(a, a + n), std::vector<uint32_t>(b, b + n))
                << c.name << " " << r.left;
        }
    }
}

TEST(ColorSetTest, EqualityAndUnion)
{
    OwnedColorSet a(8), b(8), u(4);
    for (uint32_t c : {1u, 2u, 3u})
        a.Add(c);
    for (uint32_t c : {3u, 2u, 1u})
        b.Add(c);
    // The colours went in in opposite orders, so equality depends on the contents alone.
    EXPECT_TRUE(a.Equals(b));
    b.Add(4);
    EXPECT_FALSE(a.Equals(b));
    u.UnionWith(a);
    u.UnionWith(b);
    // The union holds 1 to 4 and exactly fills its capacity of 4; the fifth colour tips it over.
    EXPECT_EQ(u.count(), 4u);
    b.Add(5);
    u.UnionWith(b);
    EXPECT_TRUE(u.overflowed());
}

TEST(ColorDepthMaskTest, BitsGoToGreenRedBlueInTurn)
{
    // Bits are dealt out from each channel's top bit down. Eight bits give green 3, red 3 and blue
    // 2, hence 0xE0E0C0; with 16, green gets the sixth bit, hence 0xF8FCF8. From 24 on the mask is
    // full.
    struct Case {
        int bits;
        uint32_t mask;
    } cases[] = {{0, 0},         {1, 0x008000},  {3, 0x808080},  {8, 0xE0E0C0},  {15, 0xF8F8F8},
                 {16, 0xF8FCF8}, {21, 0xFEFEFE}, {23, 0xFFFFFE}, {24, 0xFFFFFF}, {32, 0xFFFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(ColorDepthMask(c.bits), c.mask) << c.bits;
}

TEST(PixelFormatTest, ConversionsOfTelltaleValues)
{
    uint8_t out[4];
    uint8_t px8 = 0xFF;
    ConvertPixel(&px8, 8, 32, out);
    EXPECT_EQ(readLe32(out), 0xFFFFFFFFu);
    uint8_t px16[2] = {0xFF, 0xFF};
    uint8_t b, g, r;
    UnpackPixel(px16, 16, b, g, r);
    // Five bits of ones fill only the top of the byte, giving 0xF8. At 16 bits the low bits stay
    // zero, unlike the 8-bit format, whose white above came out as 0xFF.
    EXPECT_EQ(b, 0xF8);
    EXPECT_EQ(g, 0xFC);
    EXPECT_EQ(r, 0xF8);
    // Eight-bit levels: green and red in eight steps, blue in four.
    uint8_t green36 = 1 << 2;
    UnpackPixel(&green36, 8, b, g, r);
    // Level 1 of 7 is 255 / 7, rounded down to 36.
    EXPECT_EQ(g, 36);
    uint8_t blue1 = 1;
    UnpackPixel(&blue1, 8, b, g, r);
    // Level 1 of 3 is 255 / 3.
    EXPECT_EQ(b, 85);
    // 32 -> 16 -> 32 keeps the top bits of each channel.
    uint8_t src[4] = {0x12, 0x34, 0x56, 0x00}, mid[2], back[4];
    // 0x12 becomes 0x10, 0x34 stays and 0x56 becomes 0x50. Sixteen bits have no room for the
    // fourth byte, which comes back as 0xFF although it was 0.
    ConvertPixel(src, 32, 16, mid);
    ConvertPixel(mid, 16, 32, back);
    EXPECT_EQ(readLe32(back), 0xFF503410u);
}

TEST(PixelFormatTest, BlockCopiesEqualDepthsAndRefusesUnknownOnes)
{
    std::vector<uint8_t> src(2 * 8, 0xAB), dst(2 * 12, 0);
    PixelBlock s{src.data(), 8, 32}, d{dst.data(), 12, 32};
    // The result counts whole destination rows with their padding: two rows of 12 bytes, though
    // only 8 bytes of each are written.
    EXPECT_EQ(ConvertPixelBlock(s, d, 2, 2), 24);
    EXPECT_EQ(dst[0], 0xAB);
    EXPECT_EQ(dst[8], 0x00); // beyond the row's pixels
    PixelBlock odd{dst.data(), 12, 12};
    std::vector<uint8_t> before = dst;
    EXPECT_EQ(ConvertPixelBlock(s, odd, 2, 2), -1);
    // An unknown depth is refused before anything is written.
    EXPECT_EQ(dst, before);
}

TEST(CompareLineTest, NarrowsToTheChangedSpan)
{
    struct Case {
        std::vector<int> changed;
        int first, last;
    } cases[] = {{{}, 10, 9}, {{9}, 9, 9}, {{3, 7}, 3, 7}, {{0}, 0, 0}, {{0, 9}, 0, 9}};
    for (const Case& c : cases) {
        std::vector<uint32_t> a(10, 5), b(10, 5);
        for (int x : c.changed)
            b[size_t(x)] = 6;
        LineDiff d;
        // First and last go in as the inclusive range to search and come out narrowed. For equal
        // lines first runs past last, giving 10 and 9.
        d.first = 0;
        d.last = 9;
        CompareLine(a.data(), b.data(), d);
        EXPECT_EQ(d.first, c.first);
        // Once first has reached the final column, at most one pixel can differ and last tells
        // nothing more, so it is not checked.
        if (c.first < 9) {
            EXPECT_EQ(d.last, c.last);
        }
    }
}

TEST(CBufferTest, AttachAndCopy)
{
    CBuffer buf;
    buf.Attach(nullptr, 100, 50, true);
    // Without memory the stated size, length and ownership are all ignored.
    EXPECT_EQ(buf.capacity(), 0u);
    EXPECT_FALSE(buf.owns());
    uint8_t mem[100];
    buf.Attach(mem, 100, 200, false);
    // The length asked for, 200, is cut to the capacity.
    EXPECT_EQ(buf.length(), 100u);
    const uint8_t bytes[3] = {1, 2, 3};
    ASSERT_TRUE(buf.CopyFrom(bytes, 3));
    // The buffer had only borrowed mem; copying moves it to memory of its own.
    EXPECT_TRUE(buf.owns());
    EXPECT_EQ(buf.data()[2], 3);
    ASSERT_TRUE(buf.Reserve(1000));
    // Growing keeps the length and the bytes.
    EXPECT_EQ(buf.length(), 3u);
    EXPECT_EQ(buf.data()[1], 2);
}

namespace {
std::vector<uint8_t> noisyPicture(int w, int h)
{
    std::vector<uint8_t> px(size_t(w) * h * 4);
    uint32_t seed = 1;
    for (auto& b : px) {
        seed = seed * 1103515245 + 12345;
        // Takes the middle bits, because the lowest bits of such a generator repeat after short
        // cycles. Noise compresses badly, so the JPEG outgrows a small buffer.
        b = uint8_t(seed >> 16);
    }
    return px;
}
} // namespace

TEST(StandardJpegTest, FullBufferFailsWithoutWritingPastIt)
{
    const int w = 64, h = 64;
    auto px = noisyPicture(w, h);
    // The last 64 bytes are a guard: the compressor is told of 600, and any write beyond them
    // changes the 0xCD.
    std::vector<uint8_t> out(600 + 64, 0xCD);
    StandardJpegCompressor jpeg;
    EXPECT_EQ(jpeg.Compress(px.data(), w * 4, 32, w, h, 70, out.data(), 600), -1);
    for (size_t i = 600; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0xCD) << i;
    // The same object compresses again once there is room.
    std::vector<uint8_t> big(64 * 1024);
    int n = jpeg.Compress(px.data(), w * 4, 32, w, h, 70, big.data(), int(big.size()));
    // The full result is larger than 600 bytes, which shows that the first call failed for lack of
    // room.
    EXPECT_GT(n, 600);
}

TEST(StandardJpegTest, ChannelsKeepTheirOrderThroughARoundTrip)
{
    const int w = 16, h = 16;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = 200; // blue
        px[i + 1] = 40;
        px[i + 2] = 10; // red
    }
    std::vector<uint8_t> jpegBytes(16 * 1024);
    StandardJpegCompressor c;
    int n = c.Compress(px.data(), w * 4, 32, w, h, 90, jpegBytes.data(), int(jpegBytes.size()));
    ASSERT_GT(n, 0);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    StandardJpegDecompressor d;
    ASSERT_TRUE(d.Decompress(jpegBytes.data(), n, w, h, rgb.data()));
    // Blue comes first in the output too, so the bytes keep the order of the source. The tolerance
    // allows for JPEG's losses.
    EXPECT_NEAR(rgb[0], 200, 6);
    EXPECT_NEAR(rgb[1], 40, 6);
    EXPECT_NEAR(rgb[2], 10, 6);
    // Wrong size, truncated and garbage streams are refused without ending the process.
    EXPECT_FALSE(d.Decompress(jpegBytes.data(), n, w + 1, h, rgb.data()));
    EXPECT_FALSE(d.Decompress(jpegBytes.data(), n / 2, w, h, rgb.data()));
    std::vector<uint8_t> junk(200, 0x5A);
    EXPECT_FALSE(d.Decompress(junk.data(), int(junk.size()), w, h, rgb.data()));
    // After three refusals the same object still decodes a good stream, so an error leaves no
    // state behind.
    EXPECT_TRUE(d.Decompress(jpegBytes.data(), n, w, h, rgb.data()));
}
