#include <gtest/gtest.h>

#include <vector>

#include <zlib.h>

#include "meeting/screenshare/codec/RectEncoder.h"
#include "meeting/screenshare/codec/ScreenFrame.h"

namespace {
// The record type, looking inside a Zlib record.
unsigned innerType(const std::vector<uint8_t>& rec)
{
    if (rec[0] != screenframe::Zlib)
        return rec[0];
    uLongf size = 1 << 20;
    std::vector<uint8_t> out(size);
    uint32_t packed = readLe32(rec.data()) >> 8;
    EXPECT_EQ(uncompress(out.data(), &size, rec.data() + 4, packed), Z_OK);
    return out[0];
}
} // namespace

TEST(RectEncoderTest, RecordTypeFollowsColoursAndSize)
{
    struct Case {
        const char* name;
        int w, h, colours, bpp;
        unsigned type;  // outer record
        unsigned inner; // inside a Zlib record, or the type again
        int length;     // -1: not checked
    } cases[] = {
        {"one colour", 10, 10, 1, 16, screenframe::OneColor, screenframe::OneColor, 8 + 2},
        {"two colours", 3, 3, 2, 32, screenframe::BitColor, screenframe::BitColor, 8 + 2 * 4 + 2},
        {"sixteen colours", 10, 10, 16, 16, screenframe::BitColor, screenframe::BitColor, 8 + 16 * 2 + 50},
        {"20 colours over 100 pixels", 10, 10, 20, 16, 0, screenframe::Index, -1},
        {"40 colours over 80 pixels", 10, 8, 40, 16, screenframe::Jpg, screenframe::Jpg, -1},
        {"20 colours over 40 pixels", 5, 8, 20, 16, screenframe::Zlib, screenframe::Raw, -1},
        {"40 colours at 8 bits", 10, 8, 40, 8, screenframe::Zlib, screenframe::Raw, -1},
        {"many colours", 40, 40, 1600, 16, screenframe::Jpg, screenframe::Jpg, -1},
    };
    for (const Case& c : cases) {
        RGBData picture;
        ASSERT_TRUE(picture.Make(64, 64, 32));
        picture.Fill(0xFF000000);
        PixelView v = picture.view();
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                v.row(y + 4)[x + 4] = 0xFF000000u | uint32_t(((y * c.w + x) % c.colours) * 0x0A0B07);
        RectInfo rect;
        rect.Set(4, 4, 4 + c.w, 4 + c.h);
        OwnedColorSet set(64);
        CountRectColors(v, rect, set);
        rect.colors = &set;
        RectEncoder enc;
        enc.setup(&picture, c.bpp, false);
        std::vector<uint8_t> out(64 * 1024);
        int n = enc.EncodeRect(rect, out.data(), int(out.size()));
        ASSERT_GT(n, 0) << c.name;
        out.resize(size_t(n));
        if (c.type) {
            EXPECT_EQ(out[0], c.type) << c.name;
        }
        EXPECT_EQ(innerType(out), c.inner) << c.name;
        if (c.length >= 0) {
            EXPECT_EQ(n, c.length) << c.name;
        }
        // No room: nothing is written and the rectangle adds nothing.
        std::vector<uint8_t> tiny(4, 0xEE);
        EXPECT_EQ(enc.EncodeRect(rect, tiny.data(), 4), -1) << c.name;
        EXPECT_EQ(tiny, std::vector<uint8_t>(4, 0xEE)) << c.name;
    }
}
