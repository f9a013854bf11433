// getDat: a decoded frame (padded rows, separate planes) into a contiguous picture of a
// chosen format and size.
#include "Tessel.h"
#include "external/tessel/TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixfmt.h>
}

namespace {

// Checks getDat by giving it a padded frame and comparing the result with fmtCov or scaleCov
// working from a contiguous copy of the same picture. yuvFrame builds both layouts at once: the
// contiguous bytes go into the caller's vector, the padded ones into the returned frame. The last
// test expects false for a missing, empty or impossible argument. FramePtr owns each frame;
// av_frame_free takes the address of a pointer, so the deleter hands it its own local copy.
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

// A YUV 4:2:0 frame of the test picture with rows padded as decoders leave them.
FramePtr yuvFrame(int w, int h, std::vector<uint8_t>& packed)
{
    const std::vector<uint8_t> bgra = pictest::bgraPicture(w, h, 3);
    packed.assign(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, w, h)), 0);
    EXPECT_TRUE(fmtCov(AV_PIX_FMT_BGRA, bgra.data(), AV_PIX_FMT_YUV420P, packed.data(), w, h, false));
    FramePtr f(av_frame_alloc());
    f->width = w;
    f->height = h;
    f->format = AV_PIX_FMT_YUV420P;
    // Size and format must be set before this call, which derives the planes from them. Alignment
    // to 64 gives a 150 pixel luma row a stride of 192.
    EXPECT_GE(av_frame_get_buffer(f.get(), 64), 0);
    uint8_t* src[4];
    int srcLines[4];
    // Alignment 1 matches the contiguous layout: the pointers lead into packed itself, and nothing
    // is copied yet.
    av_image_fill_arrays(src, srcLines, packed.data(), AV_PIX_FMT_YUV420P, w, h, 1);
    av_image_copy(f->data, f->linesize, const_cast<const uint8_t**>(src), srcLines, AV_PIX_FMT_YUV420P, w, h);
    return f;
}

TEST(FrameCopy, PaddedFramesBecomeContiguousPictures)
{
    std::vector<uint8_t> packed;
    const FramePtr f = yuvFrame(150, 94, packed);
    // Without padding, a getDat that ignored linesize would pass as well.
    ASSERT_GT(f->linesize[0], 150);

    // Same size: exactly what converting the contiguous copy gives.
    std::vector<uint8_t> out(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, 150, 94)), 0xCD);
    ASSERT_TRUE(getDat(f.get(), AV_PIX_FMT_BGRA, out.data(), 150, 94));
    std::vector<uint8_t> ref(out.size());
    ASSERT_TRUE(fmtCov(AV_PIX_FMT_YUV420P, packed.data(), AV_PIX_FMT_BGRA, ref.data(), 150, 94, false));
    EXPECT_EQ(out, ref);

    // Same format, rows rounded up (what the media file decoder asks for): scaled to fit.
    std::vector<uint8_t> yuv(static_cast<size_t>(getPicSize(AV_PIX_FMT_YUV420P, 152, 94)), 0xCD);
    // Two extra columns also widen each chroma row from 75 to 76 bytes, so the planes cannot
    // simply be copied across.
    ASSERT_TRUE(getDat(f.get(), AV_PIX_FMT_YUV420P, yuv.data(), 152, 94));
    std::vector<uint8_t> scaled(yuv.size());
    ASSERT_TRUE(
        scaleCov(AV_PIX_FMT_YUV420P, packed.data(), 150, 94, AV_PIX_FMT_YUV420P, scaled.data(), 152, 94));
    std::vector<uint8_t> a(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, 152, 94)));
    std::vector<uint8_t> b(a.size());
    ASSERT_TRUE(fmtCov(AV_PIX_FMT_YUV420P, yuv.data(), AV_PIX_FMT_BGRA, a.data(), 152, 94, false));
    ASSERT_TRUE(fmtCov(AV_PIX_FMT_YUV420P, scaled.data(), AV_PIX_FMT_BGRA, b.data(), 152, 94, false));
    // A bound instead of equality lets getDat and scaleCov differ slightly in how they scale.
    EXPECT_GT(pictest::psnrBgra(a.data(), b.data(), 152, 94), 35.0);
}

TEST(FrameCopy, RefusesWhatItCannotCopy)
{
    std::vector<uint8_t> packed;
    const FramePtr f = yuvFrame(64, 48, packed);
    std::vector<uint8_t> out(static_cast<size_t>(getPicSize(AV_PIX_FMT_BGRA, 64, 48)));
    // Allocated but never given a size, format or buffers, unlike the null frame, so it tests a
    // different refusal.
    FramePtr empty(av_frame_alloc());
    EXPECT_FALSE(getDat(nullptr, AV_PIX_FMT_BGRA, out.data(), 64, 48));
    EXPECT_FALSE(getDat(empty.get(), AV_PIX_FMT_BGRA, out.data(), 64, 48));
    EXPECT_FALSE(getDat(f.get(), AV_PIX_FMT_BGRA, nullptr, 64, 48));
    EXPECT_FALSE(getDat(f.get(), -5, out.data(), 64, 48));
    EXPECT_FALSE(getDat(f.get(), AV_PIX_FMT_BGRA, out.data(), 0, 48));
}

} // namespace
