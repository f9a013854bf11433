// Conversions, flips, crops, pads, deinterlacing and chroma swaps on real pictures.
#include "Tessel.h"
#include "external/tessel/TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <libyuv/convert.h>
#include <libyuv/scale.h>
#include <random>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

using Bytes = std::vector<uint8_t>;

Bytes buffer(int fmt, int w, int h)
{
    return Bytes(static_cast<size_t>(getPicSize(fmt, w, h)), 0xCD);
}

Bytes toBgra(int fmt, const Bytes& src, int w, int h, bool flip = false)
{
    Bytes out = buffer(AV_PIX_FMT_BGRA, w, h);
    EXPECT_TRUE(fmtCov(fmt, src.data(), AV_PIX_FMT_BGRA, out.data(), w, h, flip)) << fmt;
    return out;
}

Bytes fromBgra(int fmt, const Bytes& src, int w, int h)
{
    Bytes out = buffer(fmt, w, h);
    EXPECT_TRUE(fmtCov(AV_PIX_FMT_BGRA, src.data(), fmt, out.data(), w, h, false)) << fmt;
    return out;
}

TEST(TesselPicture, SizesOfKnownAndUnknownFormats)
{
    struct Case {
        int fmt, w, h, bytes;
    } cases[] = {
        {AV_PIX_FMT_YUV420P, 640, 480, 460800}, {AV_PIX_FMT_BGRA, 640, 480, 1228800},
        {AV_PIX_FMT_YUYV422, 640, 480, 614400}, {AV_PIX_FMT_YUV420P, 853, 480, 853 * 480 + 2 * 427 * 240},
        {AV_PIX_FMT_NONE, 640, 480, 0},         {AV_PIX_FMT_BGRA, 0, 480, 0},
        {AV_PIX_FMT_BGRA, 100000, 100000, 0},   {9999, 16, 16, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getPicSize(c.fmt, c.w, c.h), c.bytes) << c.fmt << " " << c.w << "x" << c.h;
}

// Every camera format the engine meets goes to BGRA through I420 or directly; the
// picture must survive within a PSNR bound (chroma subsampling costs a little).
TEST(TesselPicture, ConversionsKeepThePicture)
{
    const int w = 320, h = 240;
    Bytes src = pictest::bgraPicture(w, h);
    struct Case {
        int fmt;
        double minPsnr;
    } cases[] = {
        {AV_PIX_FMT_YUV420P, 30},  {AV_PIX_FMT_YUYV422, 32},  {AV_PIX_FMT_UYVY422, 32},
        {AV_PIX_FMT_NV12, 30},     {AV_PIX_FMT_BGR24, 45},    {AV_PIX_FMT_RGB565LE, 30},
        {AV_PIX_FMT_RGB555LE, 28}, {AV_PIX_FMT_YUVJ420P, 30}, {AV_PIX_FMT_YUV410P, 22},
    };
    for (const Case& c : cases) {
        Bytes mid = fromBgra(c.fmt, src, w, h);
        Bytes back = toBgra(c.fmt, mid, w, h);
        EXPECT_GE(pictest::psnrBgra(src.data(), back.data(), w, h), c.minPsnr) << c.fmt;
        // The same picture through I420 (the device's output format) also holds.
        Bytes i420 = buffer(AV_PIX_FMT_YUV420P, w, h);
        ASSERT_TRUE(fmtCov(c.fmt, mid.data(), AV_PIX_FMT_YUV420P, i420.data(), w, h, false)) << c.fmt;
        Bytes viaI420 = toBgra(AV_PIX_FMT_YUV420P, i420, w, h);
        EXPECT_GE(pictest::psnrBgra(src.data(), viaI420.data(), w, h), c.minPsnr - 3) << c.fmt;
    }
}

// A flip turns the picture upside down on the libyuv paths and on the swscale paths.
TEST(TesselPicture, FlipTurnsThePictureUpsideDown)
{
    const int w = 64, h = 48;
    Bytes src = pictest::bgraPicture(w, h);
    Bytes upside(src.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&upside[static_cast<size_t>(y) * w * 4], &src[static_cast<size_t>(h - 1 - y) * w * 4],
                    static_cast<size_t>(w) * 4);
    for (int fmt :
         {AV_PIX_FMT_BGRA, AV_PIX_FMT_BGR24, AV_PIX_FMT_YUV420P, AV_PIX_FMT_RGB555LE, AV_PIX_FMT_NV12}) {
        Bytes mid = fromBgra(fmt, src, w, h);
        Bytes flipped = toBgra(fmt, mid, w, h, true);
        Bytes straight = toBgra(fmt, mid, w, h, false);
        EXPECT_GE(pictest::psnrBgra(upside.data(), flipped.data(), w, h), 28) << fmt;
        EXPECT_LT(pictest::psnrBgra(upside.data(), straight.data(), w, h), 20) << fmt;
    }
}

TEST(TesselPicture, ScaleKeepsThePictureAtTheNewSize)
{
    Bytes src = pictest::bgraPicture(640, 480);
    Bytes expected = pictest::bgraPicture(320, 240);
    for (int fmt : {AV_PIX_FMT_BGRA, AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUYV422}) {
        Bytes mid = fromBgra(fmt, src, 640, 480);
        Bytes small = buffer(fmt, 320, 240);
        ASSERT_TRUE(scaleCov(fmt, mid.data(), 640, 480, fmt, small.data(), 320, 240)) << fmt;
        EXPECT_GE(pictest::psnrBgra(expected.data(), toBgra(fmt, small, 320, 240).data(), 320, 240), 20)
            << fmt;
    }
    // Scaling and converting in one step.
    Bytes i420 = buffer(AV_PIX_FMT_YUV420P, 320, 240);
    ASSERT_TRUE(scaleCov(AV_PIX_FMT_BGRA, src.data(), 640, 480, AV_PIX_FMT_YUV420P, i420.data(), 320, 240));
    EXPECT_GE(pictest::psnrBgra(expected.data(), toBgra(AV_PIX_FMT_YUV420P, i420, 320, 240).data(), 320, 240),
              20);
}

// An I420 picture scaled down comes out exactly as libyuv's bilinear scaling makes it,
// whichever way it is taken: by less than half (1280x720 to 1024x576, odd sides, widths
// that are no multiple of 8, a plan kept from the last picture or made anew), by 3/4 or
// half or more, with a side kept, or up.
TEST(TesselPicture, ScalingI420IsLibyuvsBilinear)
{
    const int cases[][4] = {{1280, 720, 1024, 576},  {1280, 720, 1024, 576}, {640, 360, 512, 288},
                            {1920, 1080, 1280, 720}, {101, 57, 77, 31},      {1279, 719, 640, 360},
                            {33, 21, 17, 11},        {1280, 720, 960, 540},  {1280, 720, 640, 360},
                            {1280, 720, 1280, 540},  {640, 360, 1280, 720},  {18, 10, 9, 6}};
    std::mt19937 rng(5);
    for (const auto& c : cases) {
        const int sw = c[0], sh = c[1], dw = c[2], dh = c[3];
        SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh) + " -> " + std::to_string(dw) + "x" +
                     std::to_string(dh));
        // Smooth slopes with some pixels far off them.
        Bytes src = buffer(AV_PIX_FMT_YUV420P, sw, sh);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<uint8_t>(rng() % 5 == 0 ? rng() : i * 3 + i / static_cast<size_t>(sw));
        Bytes ours = buffer(AV_PIX_FMT_YUV420P, dw, dh), theirs = buffer(AV_PIX_FMT_YUV420P, dw, dh);
        ASSERT_TRUE(
            scaleCov(AV_PIX_FMT_YUV420P, src.data(), sw, sh, AV_PIX_FMT_YUV420P, ours.data(), dw, dh));
        const int csw = (sw + 1) / 2, csh = (sh + 1) / 2, cdw = (dw + 1) / 2, cdh = (dh + 1) / 2;
        const uint8_t* s = src.data();
        uint8_t* d = theirs.data();
        ASSERT_EQ(libyuv::I420Scale(s, sw, s + sw * sh, csw, s + sw * sh + csw * csh, csw, sw, sh, d, dw,
                                    d + dw * dh, cdw, d + dw * dh + cdw * cdh, cdw, dw, dh,
                                    libyuv::kFilterBilinear),
                  0);
        EXPECT_EQ(ours, theirs);
    }
}

// A camera's YUYV picture scaled down to I420 comes out exactly as libyuv's conversion
// followed by its bilinear scaling makes it: by less than half in one pass (the camera's
// 1280x720 sent at 1024x576, widths that are no multiple of 8, a plan kept or made anew),
// and by half or more, by 3/4 or with a side kept through the whole-size picture.
TEST(TesselPicture, ScalingYuyvIsLibyuvsConversionThenBilinear)
{
    const int cases[][4] = {{1280, 720, 1024, 576}, {1280, 720, 1024, 576}, {1920, 1080, 1280, 720},
                            {102, 58, 78, 32},      {640, 480, 640, 360},   {1280, 720, 640, 360},
                            {1280, 720, 960, 540},  {34, 22, 18, 12},       {1920, 1080, 1024, 576}};
    std::mt19937 rng(7);
    for (const auto& c : cases) {
        const int sw = c[0], sh = c[1], dw = c[2], dh = c[3];
        SCOPED_TRACE(std::to_string(sw) + "x" + std::to_string(sh) + " -> " + std::to_string(dw) + "x" +
                     std::to_string(dh));
        Bytes src = buffer(AV_PIX_FMT_YUYV422, sw, sh);
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = static_cast<uint8_t>(rng() % 5 == 0 ? rng() : i * 3 + i / static_cast<size_t>(2 * sw));
        Bytes ours = buffer(AV_PIX_FMT_YUV420P, dw, dh), theirs = buffer(AV_PIX_FMT_YUV420P, dw, dh);
        ASSERT_TRUE(
            scaleCov(AV_PIX_FMT_YUYV422, src.data(), sw, sh, AV_PIX_FMT_YUV420P, ours.data(), dw, dh));
        const int csw = sw / 2, csh = sh / 2, cdw = (dw + 1) / 2, cdh = (dh + 1) / 2;
        Bytes mid = buffer(AV_PIX_FMT_YUV420P, sw, sh);
        uint8_t* m = mid.data();
        ASSERT_EQ(libyuv::YUY2ToI420(src.data(), 2 * sw, m, sw, m + sw * sh, csw, m + sw * sh + csw * csh,
                                     csw, sw, sh),
                  0);
        uint8_t* d = theirs.data();
        ASSERT_EQ(libyuv::I420Scale(m, sw, m + sw * sh, csw, m + sw * sh + csw * csh, csw, sw, sh, d, dw,
                                    d + dw * dh, cdw, d + dw * dh + cdw * cdh, cdw, dw, dh,
                                    libyuv::kFilterBilinear),
                  0);
        EXPECT_EQ(ours, theirs);
    }
}

// The camera's 4:3 pictures become 16:9 by cutting lines (640x480 -> 640x360) or by
// adding side borders (640x480 -> 853x480, an odd width).
TEST(TesselPicture, CropAndPadTo16By9)
{
    const int w = 640, h = 480;
    Bytes src = pictest::bgraPicture(w, h);
    for (int fmt : {AV_PIX_FMT_BGRA, AV_PIX_FMT_YUV420P}) {
        Bytes mid = fromBgra(fmt, src, w, h);
        Bytes midBgra = toBgra(fmt, mid, w, h);

        Bytes cropped = buffer(fmt, 640, 360);
        ASSERT_TRUE(cropCov(fmt, mid.data(), w, h, cropped.data(), 640, 360, 0)) << fmt;
        Bytes croppedBgra = toBgra(fmt, cropped, 640, 360);
        EXPECT_GE(pictest::psnrBgra(&midBgra[60 * w * 4], croppedBgra.data(), 640, 360), 40) << fmt;

        Bytes padded = buffer(fmt, 853, 480);
        ASSERT_TRUE(padCov(fmt, mid.data(), w, h, padded.data(), 853, 480)) << fmt;
        Bytes paddedBgra = toBgra(fmt, padded, 853, 480);
        // Borders are black, the centre (from column 106) is the picture.
        for (int y : {0, 239, 479}) {
            const uint8_t* left = &paddedBgra[(static_cast<size_t>(y) * 853 + 10) * 4];
            const uint8_t* right = &paddedBgra[(static_cast<size_t>(y) * 853 + 850) * 4];
            EXPECT_LE(left[0] + left[1] + left[2], 6) << fmt;
            EXPECT_LE(right[0] + right[1] + right[2], 6) << fmt;
        }
        Bytes centre(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(&centre[static_cast<size_t>(y) * w * 4],
                        &paddedBgra[(static_cast<size_t>(y) * 853 + 106) * 4], static_cast<size_t>(w) * 4);
        EXPECT_GE(pictest::psnrBgra(midBgra.data(), centre.data(), w, h), 40) << fmt;

        // A crop never grows and a pad never shrinks.
        Bytes big = buffer(fmt, 853, 480);
        EXPECT_FALSE(cropCov(fmt, mid.data(), w, h, big.data(), 853, 480, 0)) << fmt;
        Bytes smaller = buffer(fmt, 640, 360);
        EXPECT_FALSE(padCov(fmt, mid.data(), w, h, smaller.data(), 640, 360)) << fmt;
    }
}

TEST(TesselPicture, DeinterlaceBlendsAlternateLines)
{
    const int w = 16, h = 8;
    Bytes src(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)), 128);
    for (int y = 0; y < h; ++y)
        std::memset(&src[static_cast<size_t>(y) * w], (y & 1) ? 200 : 40, w);
    Bytes dst(src.size());
    ASSERT_TRUE(deinterlaceFrame(AV_PIX_FMT_YUV420P, src.data(), dst.data(), w, h));
    // Combing disappears: every inner line is the blend of one light and two dark lines
    // or the other way round, which is the same grey.
    for (int y = 1; y < h - 1; ++y)
        EXPECT_EQ(dst[static_cast<size_t>(y) * w + 3], 120) << y;
    EXPECT_EQ(dst[static_cast<size_t>(w) * h + 1], 128); // flat chroma stays
}

TEST(TesselPicture, ExchangeSwapsTheChromaPlanes)
{
    const int w = 6, h = 4; // chroma 3x2
    Bytes p(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)));
    std::memset(p.data(), 1, 24);
    std::memset(p.data() + 24, 2, 6);
    std::memset(p.data() + 30, 3, 6);
    ASSERT_TRUE(exchange420UV(p.data(), w, h));
    EXPECT_EQ(p[23], 1);
    EXPECT_EQ(p[24], 3);
    EXPECT_EQ(p[29], 3);
    EXPECT_EQ(p[30], 2);
    EXPECT_EQ(p[35], 2);
    EXPECT_FALSE(exchange420UV(nullptr, w, h));
}

TEST(TesselPicture, BadArgumentsFail)
{
    Bytes a(4096), b(4096);
    EXPECT_FALSE(fmtCov(AV_PIX_FMT_BGRA, a.data(), 9999, b.data(), 8, 8, false));
    EXPECT_FALSE(fmtCov(AV_PIX_FMT_BGRA, nullptr, AV_PIX_FMT_YUV420P, b.data(), 8, 8, false));
    EXPECT_FALSE(scaleCov(AV_PIX_FMT_BGRA, a.data(), 8, 8, AV_PIX_FMT_BGRA, b.data(), 0, 8));
    EXPECT_FALSE(deinterlaceFrame(AV_PIX_FMT_BGRA, a.data(), b.data(), -1, 8));
}

} // namespace
