/*
 * Sends pictures through an encoder and a decoder and compares the result with the source. A
 * helper struct keeps both ends in step: each round trip takes the next sequence number, so the
 * encoder's last picture and the decoder's picture advance together. Encoding reduces the source
 * in place to the chosen colour depth, and the comparisons are made with that reduced source. The
 * analysis steps belong to the tests, which reset the encoder before deleting them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/VDecode_imp.h"
#include "meeting/screenshare/codec/VEncode_imp.h"

namespace {
// A desktop-like picture: flat background, a text-like window, a gradient, noise.
std::vector<uint8_t> desktop(int w, int h, int seed)
{
    std::vector<uint8_t> px(size_t(w) * h * 4);
    // The seed changes only the noise and the window's pattern; the background and the gradient
    // stay as they are, so two seeds give pictures that differ in part.
    uint32_t rnd = uint32_t(seed) + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = 0xFF3A6EA5;
            // The window needs rows above 20 and below h - 20, so a picture 40 pixels high has
            // none. The pattern repeats every five seeds: 0 and 5 give the same window.
            if (x > 20 && x < w / 2 && y > 20 && y < h - 20)
                c = ((x / 3 + y / 7 + seed) % 5 == 0) ? 0xFF000000 : 0xFFFFFFFF;
            if (x >= w / 2 + 10 && y < h / 2)
                c = 0xFF000000 | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h);
            if (x >= w / 2 + 10 && y >= h / 2) {
                // Unsigned overflow wraps, so the same seed gives the same noise on every run.
                rnd = rnd * 1103515245 + 12345;
                c = 0xFF000000 | (rnd >> 8);
            }
            memcpy(&px[(size_t(y) * w + x) * 4], &c, 4);
        }
    return px;
}

// An encoder and a decoder joined by one sequence counter, together with the analysis steps the
// encoder works with.
struct Codec {
    std::vector<AnalyzeStepDef*> steps = makeScreenAnalysisPipeline();
    VEncode_imp enc;
    VDecode_imp dec;
    RGBData source;
    uint32_t sn = 0;
    Codec(bool h264 = false, int bits = 16)
    {
        EncodeCfg cfg;
        cfg.analyzeCfg = steps;
        cfg.h264 = h264;
        enc.InitEncode(cfg);
        enc.setImgQuality(uint8_t(bits));
        dec.init();
    }
    ~Codec()
    {
        // The encoder was given these pointers and, as a member, is still alive during the loop,
        // so it is reset before the steps go.
        enc.reset();
        for (auto* s : steps)
            delete s;
    }
    // Encodes px (masked in place) and decodes the frame; returns the frame.
    std::vector<uint8_t> roundTrip(std::vector<uint8_t>& px, int w, int h, ScreenPoint mouse = {})
    {
        enc.setSourceImage(source, px.data(), w, h);
        FrameData fd;
        // Counts from 1, the first number a new decoder takes without a gap.
        fd.sn = ++sn;
        fd.sharer = 3;
        fd.picture = &source;
        fd.mouse = mouse;
        CBuffer out;
        EXPECT_TRUE(enc.EncodeAFrame(out, fd));
        // The encoder's last picture, which the next frame is compared with, is the source
        // throughout, though a frame updates only what changed in it.
        const RGBData* last = enc.lastFrameData().picture;
        // A single memcmp covers the picture only because the rows have no padding. Stride and
        // height are tested first, so that it compares equal amounts.
        EXPECT_TRUE(last && last->stride == w * 4 && last->height() == h &&
                    memcmp(last->pixels.data(), px.data(), px.size()) == 0)
            << "frame " << sn;
        std::vector<uint8_t> frame(out.data(), out.data() + out.length());
        EXPECT_EQ(dec.DecodeAFrame(frame.data(), uint32_t(frame.size())), VDecode::Decoded);
        return frame;
    }
};

screenframe::FrameHeader header(const std::vector<uint8_t>& f)
{
    screenframe::FrameHeader h;
    screenframe::readHeader(f.data(), uint32_t(f.size()), h);
    return h;
}

// Compares the decoded picture with the masked source outside the noise quarter (which
// may travel as JPEG); the fourth byte is not colour.
int mismatches(const VDecode& dec, const std::vector<uint8_t>& px, int w, int h)
{
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            uint32_t want;
            memcpy(&want, &px[(size_t(y) * w + x) * 4], 4);
            uint32_t got = dec.image().view().row(y)[x];
            uint8_t b, g, r;
            uint8_t packed[2];
            // Takes the wanted colour down to 16 bits and back, as the wire does: 0x3A6EA5 becomes
            // 0x386CA0. The result is exact only for frames sent at 16 bits.
            ConvertPixel(reinterpret_cast<uint8_t*>(&want), 32, 16, packed);
            UnpackPixel(packed, 16, b, g, r);
            uint32_t expect = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
            if ((got & 0xFFFFFF) != expect)
                ++bad;
        }
    return bad;
}
} // namespace

TEST(ScreenEncoderTest, NewEncoderDefaults)
{
    VEncode_imp enc;
    // These values hold before InitEncode is called.
    EXPECT_EQ(enc.mouseCatchCfg().catchPos, 1);
    EXPECT_EQ(enc.mouseCatchCfg().catchShape, 1);
    EXPECT_EQ(enc.imgQuality().bitsPerPixel, 16);
    EXPECT_EQ(enc.lastFrameData().sn, 0u);
    // No frame has been encoded yet, which shows as number 0 and sharer -1.
    EXPECT_EQ(enc.lastFrameData().sharer, -1);
    EXPECT_EQ(enc.lastFrameData().mouse, (ScreenPoint{0, 0}));
}

TEST(ScreenEncoderTest, EditedPicturesDecodeToTheMaskedSource)
{
    const int w = 320, h = 200;
    Codec c;
    auto px = desktop(w, h, 0);
    auto f1 = c.roundTrip(px, w, h);
    EXPECT_TRUE(header(f1).iFrame);
    EXPECT_EQ(header(f1).bpp, 16);
    EXPECT_EQ(mismatches(c.dec, px, w, h), 0);
    // Each picture is encoded against the one before, so a pixel left wrong by one frame would
    // stay wrong in the next unless it changed again.
    for (int seed : {1, 2, 5}) {
        auto next = desktop(w, h, seed);
        auto f = c.roundTrip(next, w, h);
        EXPECT_FALSE(header(f).iFrame);
        EXPECT_EQ(mismatches(c.dec, next, w, h), 0) << seed;
    }
}

TEST(ScreenEncoderTest, IFrameRulesAndEmptyFrames)
{
    const int w = 64, h = 48;
    Codec c;
    auto px = desktop(w, h, 0);
    EXPECT_TRUE(header(c.roundTrip(px, w, h)).iFrame);
    // Built afresh, because the first round trip altered px; once reduced in the same way the two
    // are equal.
    auto same = desktop(w, h, 0);
    auto f = c.roundTrip(same, w, h);
    EXPECT_FALSE(header(f).iFrame);
    EXPECT_EQ(header(f).payloadBytes, 0u) << "unchanged picture, cursor at (0, 0)";
    auto moved = c.roundTrip(same, w, h, {5, 6});
    // Only the mouse record is sent, and it takes 4 bytes.
    EXPECT_EQ(header(moved).payloadBytes, 4u);
    EXPECT_EQ(c.dec.mouseInfo(), (ScreenPoint{5, 6}));
    c.enc.requestIFrame();
    EXPECT_TRUE(header(c.roundTrip(same, w, h, {5, 6})).iFrame);
    EXPECT_FALSE(header(c.roundTrip(same, w, h, {5, 6})).iFrame) << "the request is cleared";
    // Pixels kept from the old depth would not match, so a new depth brings a full frame although
    // the picture and the cursor stand still.
    c.enc.setImgQuality(8);
    auto eight = c.roundTrip(same, w, h, {5, 6});
    EXPECT_TRUE(header(eight).iFrame);
    EXPECT_EQ(header(eight).bpp, 8);
    EXPECT_EQ(c.enc.lastFrameData().sn, c.sn);
}

TEST(ScreenEncoderTest, SizeChangeGivesAFullFrame)
{
    Codec c;
    auto a = desktop(64, 48, 0);
    c.roundTrip(a, 64, 48);
    auto b = desktop(80, 40, 0);
    auto f = c.roundTrip(b, 80, 40);
    // The new picture is wider and lower than the last one, so the two cannot be compared pixel by
    // pixel.
    EXPECT_TRUE(header(f).iFrame);
    EXPECT_EQ(mismatches(c.dec, b, 80, 40), 0);
}

TEST(ScreenEncoderTest, H264ModeReopensOnANewSize)
{
    Codec c(true, 32);
    auto a = desktop(160, 96, 0);
    auto f1 = c.roundTrip(a, 160, 96);
    EXPECT_TRUE(header(f1).iFrame);
    EXPECT_EQ(header(f1).bpp, 32);
    auto a2 = desktop(160, 96, 1);
    EXPECT_FALSE(header(c.roundTrip(a2, 160, 96)).iFrame);
    auto b = desktop(128, 64, 0);
    auto f3 = c.roundTrip(b, 128, 64);
    EXPECT_TRUE(header(f3).iFrame);
    EXPECT_EQ(c.dec.image().width(), 128);
    // The flat background survives H.264 closely.
    uint32_t p = c.dec.image().view().row(5)[5];
    // Column 5, row 5 lies outside the window, whose pixels start at 21. H.264 is lossy, so blue
    // may lie between 153 and 177, and the exact comparison of the other tests is not used here.
    EXPECT_NEAR(int(p & 0xFF), 0xA5, 12);
}

TEST(ScreenEncoderTest, PictureWiderThanTheFormatFails)
{
    std::vector<AnalyzeStepDef*> steps = makeScreenAnalysisPipeline();
    VEncode_imp enc;
    EncodeCfg cfg;
    cfg.analyzeCfg = steps;
    enc.InitEncode(cfg);
    // Widths travel in 11 bits, which end at 2047; 2048 is the first that does not fit.
    std::vector<uint8_t> px(size_t(2048) * 8 * 4, 0x40);
    RGBData source;
    enc.setSourceImage(source, px.data(), 2048, 8);
    FrameData fd;
    fd.sn = 1;
    fd.picture = &source;
    CBuffer out;
    EXPECT_FALSE(enc.EncodeAFrame(out, fd));
    std::vector<uint8_t> fits(size_t(2047) * 8 * 4, 0x40);
    enc.setSourceImage(source, fits.data(), 2047, 8);
    // The same encoder and the same number 1 succeed at once, so the failed attempt leaves nothing
    // behind that blocks the next.
    EXPECT_TRUE(enc.EncodeAFrame(out, fd));
    enc.reset();
    for (auto* s : steps)
        delete s;
}
