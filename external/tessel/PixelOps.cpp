// Pixel-format conversion, scaling, cropping, padding and deinterlacing.
#include "PixelOps.h"
#include "Tessel.h"

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSEL_X86 1
#endif
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace tessel {

namespace {

struct SwsDeleter {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;

bool knownFormat(int format)
{
    return format >= 0 && format < AV_PIX_FMT_NB && av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format)) &&
           !(av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format))->flags & AV_PIX_FMT_FLAG_HWACCEL);
}

struct AvFree {
    void operator()(uint8_t* p) const { av_free(p); }
};

// A picture with lines aligned for vector code and a margin after its end.
struct PaddedPicture {
    static constexpr int kAlign = 64;
    static constexpr int kMargin = 256;
    Planes planes;
    std::unique_ptr<uint8_t, AvFree> buffer;

    bool alloc(AVPixelFormat format, int width, int height)
    {
        int n = av_image_get_buffer_size(format, width, height, kAlign);
        if (n <= 0)
            return false;
        buffer.reset(static_cast<uint8_t*>(av_mallocz(static_cast<size_t>(n) + kMargin)));
        return buffer && av_image_fill_arrays(planes.data, planes.linesize, buffer.get(), format, width,
                                              height, kAlign) >= 0;
    }
};

// Source planes read bottom-up: each plane starts at its last line with a negative step.
Planes flipped(const Planes& p, AVPixelFormat format, int height)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    Planes out = p;
    for (int i = 0; i < 4 && p.data[i]; ++i) {
        bool chroma = (i == 1 || i == 2) && !(desc->flags & AV_PIX_FMT_FLAG_PAL);
        int h = chroma ? AV_CEIL_RSHIFT(height, desc->log2_chroma_h) : height;
        if (desc->flags & AV_PIX_FMT_FLAG_PAL && i == 1)
            continue; // the palette is no picture plane
        out.data[i] = p.data[i] + static_cast<ptrdiff_t>(h - 1) * p.linesize[i];
        out.linesize[i] = -p.linesize[i];
    }
    return out;
}

// libyuv's names count bytes from the least significant end of a 32-bit word, so its
// "ARGB" is libavutil's BGRA byte order and its "RGB24" is BGR24.
bool yuvConvert(AVPixelFormat sf, const Planes& s, AVPixelFormat df, const Planes& d, int w, int h, bool flip)
{
    int hh = flip ? -h : h; // libyuv flips when the height is negative
    if (df == AV_PIX_FMT_YUV420P) {
        uint8_t* const* o = d.data;
        const int* ol = d.linesize;
        switch (sf) {
        case AV_PIX_FMT_YUV420P:
            return libyuv::I420Copy(s.data[0], s.linesize[0], s.data[1], s.linesize[1], s.data[2],
                                    s.linesize[2], o[0], ol[0], o[1], ol[1], o[2], ol[2], w, hh) == 0;
        case AV_PIX_FMT_BGRA:
            return libyuv::ARGBToI420(s.data[0], s.linesize[0], o[0], ol[0], o[1], ol[1], o[2], ol[2], w,
                                      hh) == 0;
        case AV_PIX_FMT_YUYV422:
            return libyuv::YUY2ToI420(s.data[0], s.linesize[0], o[0], ol[0], o[1], ol[1], o[2], ol[2], w,
                                      hh) == 0;
        case AV_PIX_FMT_UYVY422:
            return libyuv::UYVYToI420(s.data[0], s.linesize[0], o[0], ol[0], o[1], ol[1], o[2], ol[2], w,
                                      hh) == 0;
        case AV_PIX_FMT_NV12:
            return libyuv::NV12ToI420(s.data[0], s.linesize[0], s.data[1], s.linesize[1], o[0], ol[0], o[1],
                                      ol[1], o[2], ol[2], w, hh) == 0;
        case AV_PIX_FMT_BGR24:
            return libyuv::RGB24ToI420(s.data[0], s.linesize[0], o[0], ol[0], o[1], ol[1], o[2], ol[2], w,
                                       hh) == 0;
        case AV_PIX_FMT_RGB565LE:
            return libyuv::RGB565ToI420(s.data[0], s.linesize[0], o[0], ol[0], o[1], ol[1], o[2], ol[2], w,
                                        hh) == 0;
        default:
            return false;
        }
    }
    if (df == AV_PIX_FMT_BGRA) {
        uint8_t* o = d.data[0];
        int ol = d.linesize[0];
        switch (sf) {
        case AV_PIX_FMT_YUV420P:
            return libyuv::I420ToARGB(s.data[0], s.linesize[0], s.data[1], s.linesize[1], s.data[2],
                                      s.linesize[2], o, ol, w, hh) == 0;
        case AV_PIX_FMT_YUVJ420P:
            return libyuv::J420ToARGB(s.data[0], s.linesize[0], s.data[1], s.linesize[1], s.data[2],
                                      s.linesize[2], o, ol, w, hh) == 0;
        case AV_PIX_FMT_YUVJ422P:
            return libyuv::J422ToARGB(s.data[0], s.linesize[0], s.data[1], s.linesize[1], s.data[2],
                                      s.linesize[2], o, ol, w, hh) == 0;
        case AV_PIX_FMT_BGRA:
            return libyuv::ARGBCopy(s.data[0], s.linesize[0], o, ol, w, hh) == 0;
        case AV_PIX_FMT_YUYV422:
            return libyuv::YUY2ToARGB(s.data[0], s.linesize[0], o, ol, w, hh) == 0;
        case AV_PIX_FMT_UYVY422:
            return libyuv::UYVYToARGB(s.data[0], s.linesize[0], o, ol, w, hh) == 0;
        case AV_PIX_FMT_NV12:
            return libyuv::NV12ToARGB(s.data[0], s.linesize[0], s.data[1], s.linesize[1], o, ol, w, hh) == 0;
        case AV_PIX_FMT_BGR24:
            return libyuv::RGB24ToARGB(s.data[0], s.linesize[0], o, ol, w, hh) == 0;
        case AV_PIX_FMT_RGB565LE:
            return libyuv::RGB565ToARGB(s.data[0], s.linesize[0], o, ol, w, hh) == 0;
        default:
            return false;
        }
    }
    return false;
}

#ifdef TESSEL_X86
// libyuv's bilinear scaling down of one plane by less than half (its
// ScalePlaneBilinearDown: each line blended from two source lines, then each pixel from
// two neighbours with 7-bit weights, rounded), with the horizontal part taken eight
// pixels at a time from one 16-byte load, shuffled into pairs and weighted in one
// multiply-add, where libyuv computes every pixel's place and weight as it goes: the
// same bytes for a fifth of the time. False when the sizes take another libyuv path
// (its 3/4 scaler, half or less, a side kept) or the processor lacks SSSE3.
class BilinearDown {
  public:
    // Plans for these sizes (kept while they stay the same); false: not this path.
    bool plan(int sw, int sh, int dw, int dh)
    {
        if (sw == m_sw && sh == m_sh && dw == m_dw && dh == m_dh)
            return m_ready;
        m_sw = sw;
        m_sh = sh;
        m_dw = dw;
        m_dh = dh;
        m_ready = makePlan();
        return m_ready;
    }

    void run(const uint8_t* src, int srcStride, uint8_t* dst, int dstStride)
    {
        for (int j = 0; j < m_dh; ++j) {
            const uint8_t* line = src + static_cast<ptrdiff_t>(sourceLine(j)) * srcStride;
            row(j, line, line + srcStride, dst + static_cast<ptrdiff_t>(j) * dstStride);
        }
    }

    // The first of the two source lines that line j is blended from; the second is the
    // next one, read only when the blend takes some of it.
    int sourceLine(int j) const { return place(j) >> 16; }
    // The last source line that line j reads.
    int lastLine(int j) const { return std::min(sourceLine(j) + 1, m_sh - 1); }

    // Line j from its two source lines, wherever they are.
    void row(int j, const uint8_t* first, const uint8_t* second, uint8_t* dst)
    {
        const int y = place(j);
        libyuv::InterpolatePlane(first, static_cast<int>(second - first), second, 0, m_line.data(), m_sw,
                                 m_sw, 1, (y >> 8) & 255);
        columns(dst);
    }

  private:
    // Line j's place in the source, 16.16, no further down than the last line.
    int place(int j) const
    {
        return static_cast<int>(std::min<int64_t>(m_y + int64_t(j) * m_dy, int64_t(m_sh - 1) << 16));
    }

    bool makePlan()
    {
        static const bool ssse3 = [] {
            __builtin_cpu_init();
            return __builtin_cpu_supports("ssse3") != 0;
        }();
        const int sw = m_sw, sh = m_sh, dw = m_dw, dh = m_dh;
        if (!ssse3 || dw >= sw || dh >= sh || sw >= 2 * dw || sh >= 2 * dh || sw >= 32768 ||
            (4 * dw == 3 * sw && 4 * dh == 3 * sh))
            return false;
        m_dx = static_cast<int>((int64_t(sw) << 16) / dw);
        m_dy = static_cast<int>((int64_t(sh) << 16) / dh);
        // Centred: half a step in, less half a pixel.
        m_x = (m_dx >> 1) - 32768;
        m_y = (m_dy >> 1) - 32768;
        const int blocks = dw / 8;
        m_shuffle.resize(static_cast<size_t>(blocks));
        m_start.resize(static_cast<size_t>(blocks));
        for (int b = 0; b < blocks; ++b) {
            Block& block = m_shuffle[static_cast<size_t>(b)];
            const int start = (m_x + b * 8 * m_dx) >> 16;
            for (int k = 0; k < 8; ++k) {
                const int x = m_x + (b * 8 + k) * m_dx;
                const int at = (x >> 16) - start, f = (x & 0xffff) >> 9;
                if (at + 1 > 15)
                    return false;
                block.pairs[2 * k] = static_cast<uint8_t>(at);
                block.pairs[2 * k + 1] = static_cast<uint8_t>(at + 1);
                block.weights[2 * k] = static_cast<uint8_t>(128 - f);
                block.weights[2 * k + 1] = static_cast<uint8_t>(f);
            }
            m_start[static_cast<size_t>(b)] = start;
        }
        // Room for the last load's 16 bytes past any start.
        m_line.assign(static_cast<size_t>(sw) + 32, 0);
        return true;
    }

    __attribute__((target("ssse3"))) void columns(uint8_t* dst) const
    {
        const uint8_t* line = m_line.data();
        // Pixels made signed for the multiply-add, the weights staying unsigned (128 fits).
        const __m128i bias = _mm_set1_epi16(128 * 128 + 64);
        const __m128i signFlip = _mm_set1_epi8(static_cast<char>(0x80));
        int j = 0;
        for (size_t b = 0; b < m_start.size(); ++b, j += 8) {
            const Block& block = m_shuffle[b];
            __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + m_start[b]));
            p = _mm_sub_epi8(
                _mm_shuffle_epi8(p, _mm_load_si128(reinterpret_cast<const __m128i*>(block.pairs))), signFlip);
            __m128i sum =
                _mm_maddubs_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(block.weights)), p);
            sum = _mm_srli_epi16(_mm_add_epi16(sum, bias), 7);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + j), _mm_packus_epi16(sum, sum));
        }
        for (; j < m_dw; ++j) {
            const int x = m_x + j * m_dx, at = x >> 16, f = (x & 0xffff) >> 9;
            dst[j] = static_cast<uint8_t>((line[at] * (128 - f) + line[at + 1] * f + 64) >> 7);
        }
    }

    bool m_ready = false;
    int m_sw = 0, m_sh = 0, m_dw = 0, m_dh = 0;
    int m_x = 0, m_y = 0, m_dx = 0, m_dy = 0;
    // Per eight pixels: the places of their pairs from the block's start, and their weights.
    struct alignas(16) Block {
        uint8_t pairs[16];
        uint8_t weights[16];
    };
    std::vector<Block> m_shuffle;
    std::vector<int> m_start;
    std::vector<uint8_t> m_line;
};

bool i420BilinearDown(const Planes& s, int sw, int sh, const Planes& d, int dw, int dh)
{
    // Each thread keeps its plans: a camera's pictures come at one size.
    thread_local BilinearDown luma, chroma;
    const int csw = (sw + 1) / 2, csh = (sh + 1) / 2, cdw = (dw + 1) / 2, cdh = (dh + 1) / 2;
    if (!luma.plan(sw, sh, dw, dh) || !chroma.plan(csw, csh, cdw, cdh))
        return false;
    luma.run(s.data[0], s.linesize[0], d.data[0], d.linesize[0]);
    chroma.run(s.data[1], s.linesize[1], d.data[1], d.linesize[1]);
    chroma.run(s.data[2], s.linesize[2], d.data[2], d.linesize[2]);
    return true;
}

// A camera's YUYV picture made I420 and scaled down by less than half in one pass, to the
// same bytes as libyuv's conversion followed by the scaling above: two lines at a time
// are converted into a few lines kept for the scaler, which takes its lines from them as
// soon as they are there, so the whole-size I420 picture is never written and read back.
bool yuyvToI420BilinearDown(const uint8_t* src, int sw, int sh, const Planes& d, int dw, int dh)
{
    thread_local BilinearDown luma, chroma;
    const int csw = sw / 2, csh = sh / 2, cdw = (dw + 1) / 2, cdh = (dh + 1) / 2;
    if ((sw | sh) & 1 || !luma.plan(sw, sh, dw, dh) || !chroma.plan(csw, csh, cdw, cdh))
        return false;
    // Lines 2k and 2k+1 and chroma line k of pair k; the scaler's two lines never lag more
    // than a pair behind the last converted one.
    constexpr int kLumaLines = 8, kChromaLines = 4;
    thread_local std::vector<uint8_t> lines;
    const size_t lumaBytes = static_cast<size_t>(sw) * kLumaLines,
                 chromaBytes = static_cast<size_t>(csw) * kChromaLines;
    lines.resize(lumaBytes + 2 * chromaBytes);
    uint8_t* y = lines.data();
    uint8_t* u = y + lumaBytes;
    uint8_t* v = u + chromaBytes;
    auto lumaAt = [&](int i) { return y + static_cast<size_t>(i % kLumaLines) * sw; };
    auto chromaAt = [&](uint8_t* plane, int i) {
        return plane + static_cast<size_t>(i % kChromaLines) * csw;
    };
    int j = 0, jc = 0;
    for (int k = 0; k < csh; ++k) {
        if (libyuv::YUY2ToI420(src + static_cast<size_t>(2 * k) * sw * 2, sw * 2, lumaAt(2 * k), sw,
                               chromaAt(u, k), csw, chromaAt(v, k), csw, sw, 2) != 0)
            return false;
        for (; j < dh && luma.lastLine(j) <= 2 * k + 1; ++j) {
            const int first = luma.sourceLine(j);
            luma.row(j, lumaAt(first), lumaAt(luma.lastLine(j)),
                     d.data[0] + static_cast<ptrdiff_t>(j) * d.linesize[0]);
        }
        for (; jc < cdh && chroma.lastLine(jc) <= k; ++jc) {
            const int first = chroma.sourceLine(jc), last = chroma.lastLine(jc);
            chroma.row(jc, chromaAt(u, first), chromaAt(u, last),
                       d.data[1] + static_cast<ptrdiff_t>(jc) * d.linesize[1]);
            chroma.row(jc, chromaAt(v, first), chromaAt(v, last),
                       d.data[2] + static_cast<ptrdiff_t>(jc) * d.linesize[2]);
        }
    }
    return j == dh && jc == cdh;
}
#endif

bool yuvScale(AVPixelFormat f, const Planes& s, int sw, int sh, const Planes& d, int dw, int dh)
{
#ifdef TESSEL_X86
    if (f == AV_PIX_FMT_YUV420P && i420BilinearDown(s, sw, sh, d, dw, dh))
        return true;
#endif
    if (f == AV_PIX_FMT_YUV420P)
        return libyuv::I420Scale(s.data[0], s.linesize[0], s.data[1], s.linesize[1], s.data[2], s.linesize[2],
                                 sw, sh, d.data[0], d.linesize[0], d.data[1], d.linesize[1], d.data[2],
                                 d.linesize[2], dw, dh, libyuv::kFilterBilinear) == 0;
    if (f == AV_PIX_FMT_BGRA)
        return libyuv::ARGBScale(s.data[0], s.linesize[0], sw, sh, d.data[0], d.linesize[0], dw, dh,
                                 libyuv::kFilterBilinear) == 0;
    return false;
}

} // namespace

bool validSize(int width, int height)
{
    return width > 0 && height > 0 && int64_t(width) * height <= kMaxPixels;
}

bool fillPlanes(Planes& p, int format, const uint8_t* buffer, int width, int height)
{
    if (!knownFormat(format) || !validSize(width, height) || !buffer)
        return false;
    return av_image_fill_arrays(p.data, p.linesize, buffer, static_cast<AVPixelFormat>(format), width, height,
                                1) >= 0;
}

bool convertPlanes(AVPixelFormat sf, const Planes& s, int sw, int sh, AVPixelFormat df, const Planes& d,
                   int dw, int dh, bool flip)
{
    if (sw == dw && sh == dh) {
        if (yuvConvert(sf, s, df, d, sw, sh, flip))
            return true;
    } else if (sf == df && !flip) {
        if (yuvScale(sf, s, sw, sh, d, dw, dh))
            return true;
    } else if (sf == AV_PIX_FMT_YUYV422 && df == AV_PIX_FMT_YUV420P && !flip) {
        // A camera's samples: the same bytes as converting and then scaling the I420 picture.
#ifdef TESSEL_X86
        if (s.linesize[0] == 2 * sw && yuyvToI420BilinearDown(s.data[0], sw, sh, d, dw, dh))
            return true;
#endif
        thread_local std::vector<uint8_t> converted;
        converted.resize(static_cast<size_t>(av_image_get_buffer_size(AV_PIX_FMT_YUV420P, sw, sh, 1)));
        Planes mid;
        if (av_image_fill_arrays(mid.data, mid.linesize, converted.data(), AV_PIX_FMT_YUV420P, sw, sh, 1) >=
                0 &&
            yuvConvert(sf, s, AV_PIX_FMT_YUV420P, mid, sw, sh, false) && yuvScale(df, mid, sw, sh, d, dw, dh))
            return true;
    }
    SwsPtr ctx(sws_getContext(sw, sh, sf, dw, dh, df, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!ctx)
        return false;
    // swscale reads and writes whole vector widths, past the end of a line and so past the end
    // of a picture whose lines are packed tight, as callers' buffers are: it works on copies
    // with aligned lines and a margin.
    PaddedPicture in, out;
    if (!in.alloc(sf, sw, sh) || !out.alloc(df, dw, dh))
        return false;
    Planes src = flip ? flipped(s, sf, sh) : s;
    av_image_copy(in.planes.data, in.planes.linesize, const_cast<const uint8_t**>(src.data), src.linesize, sf,
                  sw, sh);
    if (sws_scale(ctx.get(), in.planes.data, in.planes.linesize, 0, sh, out.planes.data,
                  out.planes.linesize) != dh)
        return false;
    Planes dst = d;
    av_image_copy(dst.data, dst.linesize, const_cast<const uint8_t**>(out.planes.data), out.planes.linesize,
                  df, dw, dh);
    return true;
}

} // namespace tessel

using namespace tessel;

extern "C" {

void initCoder()
{
    av_log_set_level(AV_LOG_ERROR);
}

int getPicSize(int format, int width, int height)
{
    if (!knownFormat(format) || !validSize(width, height))
        return 0;
    int n = av_image_get_buffer_size(static_cast<AVPixelFormat>(format), width, height, 1);
    return n > 0 ? n : 0;
}

bool fmtCov(int srcFormat, const uint8_t* src, int dstFormat, uint8_t* dst, int width, int height, bool flip)
{
    Planes s, d;
    if (!fillPlanes(s, srcFormat, src, width, height) || !fillPlanes(d, dstFormat, dst, width, height))
        return false;
    return convertPlanes(static_cast<AVPixelFormat>(srcFormat), s, width, height,
                         static_cast<AVPixelFormat>(dstFormat), d, width, height, flip);
}

bool scaleCov(int srcFormat, const uint8_t* src, int srcWidth, int srcHeight, int dstFormat, uint8_t* dst,
              int dstWidth, int dstHeight)
{
    Planes s, d;
    if (!fillPlanes(s, srcFormat, src, srcWidth, srcHeight) ||
        !fillPlanes(d, dstFormat, dst, dstWidth, dstHeight))
        return false;
    return convertPlanes(static_cast<AVPixelFormat>(srcFormat), s, srcWidth, srcHeight,
                         static_cast<AVPixelFormat>(dstFormat), d, dstWidth, dstHeight, false);
}

namespace {

// Offsets of the picture's part that starts at (x, y), kept on the chroma grid.
bool offsetPlanes(Planes& p, AVPixelFormat format, int x, int y)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    int lines[4] = {0, 0, 0, 0};
    if (av_image_fill_linesizes(lines, format, x) < 0)
        return false;
    for (int i = 0; i < 4 && p.data[i]; ++i) {
        if ((desc->flags & AV_PIX_FMT_FLAG_PAL) && i == 1)
            continue;
        bool chroma = (i == 1 || i == 2);
        int row = chroma ? (y >> desc->log2_chroma_h) : y;
        p.data[i] += static_cast<ptrdiff_t>(row) * p.linesize[i] + lines[i];
    }
    return true;
}

// Start of a centred part, rounded down so that it begins on a chroma sample (and on a
// pixel pair of packed 4:2:2 formats).
int centred(int outer, int inner, int shift)
{
    int align = std::max(2, 1 << shift);
    return ((outer - inner) / 2) / align * align;
}

} // namespace

bool cropCov(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
             int dstHeight, int mode)
{
    (void)mode;
    Planes s, d;
    if (dstWidth > srcWidth || dstHeight > srcHeight || !fillPlanes(s, format, src, srcWidth, srcHeight) ||
        !fillPlanes(d, format, dst, dstWidth, dstHeight))
        return false;
    auto f = static_cast<AVPixelFormat>(format);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(f);
    if (!offsetPlanes(s, f, centred(srcWidth, dstWidth, desc->log2_chroma_w),
                      centred(srcHeight, dstHeight, desc->log2_chroma_h)))
        return false;
    av_image_copy(d.data, d.linesize, const_cast<const uint8_t**>(s.data), s.linesize, f, dstWidth,
                  dstHeight);
    return true;
}

bool padCov(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
            int dstHeight)
{
    Planes s, d;
    if (dstWidth < srcWidth || dstHeight < srcHeight || !fillPlanes(s, format, src, srcWidth, srcHeight) ||
        !fillPlanes(d, format, dst, dstWidth, dstHeight))
        return false;
    auto f = static_cast<AVPixelFormat>(format);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(f);
    ptrdiff_t lines[4];
    for (int i = 0; i < 4; ++i)
        lines[i] = d.linesize[i];
    AVColorRange range = (f == AV_PIX_FMT_YUVJ420P || f == AV_PIX_FMT_YUVJ422P || f == AV_PIX_FMT_YUVJ444P)
                             ? AVCOL_RANGE_JPEG
                             : AVCOL_RANGE_MPEG;
    if (av_image_fill_black(d.data, lines, f, range, dstWidth, dstHeight) < 0)
        std::memset(dst, 0, static_cast<size_t>(getPicSize(format, dstWidth, dstHeight)));
    if (!offsetPlanes(d, f, centred(dstWidth, srcWidth, desc->log2_chroma_w),
                      centred(dstHeight, srcHeight, desc->log2_chroma_h)))
        return false;
    av_image_copy(d.data, d.linesize, const_cast<const uint8_t**>(s.data), s.linesize, f, srcWidth,
                  srcHeight);
    return true;
}

bool deinterlaceFrame(int format, const uint8_t* src, uint8_t* dst, int width, int height)
{
    Planes s, d;
    if (!fillPlanes(s, format, src, width, height) || !fillPlanes(d, format, dst, width, height))
        return false;
    auto f = static_cast<AVPixelFormat>(format);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(f);
    if (desc->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM))
        return false;
    int lineBytes[4] = {0, 0, 0, 0};
    av_image_fill_linesizes(lineBytes, f, width);
    for (int i = 0; i < 4 && s.data[i]; ++i) {
        bool chroma = (i == 1 || i == 2);
        int h = chroma ? AV_CEIL_RSHIFT(height, desc->log2_chroma_h) : height;
        int n = lineBytes[i];
        for (int y = 0; y < h; ++y) {
            const uint8_t* above = s.data[i] + static_cast<ptrdiff_t>(std::max(y - 1, 0)) * s.linesize[i];
            const uint8_t* line = s.data[i] + static_cast<ptrdiff_t>(y) * s.linesize[i];
            const uint8_t* below = s.data[i] + static_cast<ptrdiff_t>(std::min(y + 1, h - 1)) * s.linesize[i];
            uint8_t* out = d.data[i] + static_cast<ptrdiff_t>(y) * d.linesize[i];
            for (int x = 0; x < n; ++x)
                out[x] = static_cast<uint8_t>((above[x] + 2 * line[x] + below[x] + 2) >> 2);
        }
    }
    return true;
}

bool exchange420UV(uint8_t* data, int width, int height)
{
    if (!data || !validSize(width, height))
        return false;
    size_t luma = static_cast<size_t>(width) * height;
    size_t chroma = static_cast<size_t>((width + 1) / 2) * ((height + 1) / 2);
    std::vector<uint8_t> tmp(data + luma, data + luma + chroma);
    std::memmove(data + luma, data + luma + chroma, chroma);
    std::memcpy(data + luma + chroma, tmp.data(), chroma);
    return true;
}

} // extern "C"
