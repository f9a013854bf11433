// Conversions and scaling read and write only the pictures' own bytes: each picture is packed
// tight against a page that may not be touched, so a step past its end faults the test.
#include "Tessel.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

// n bytes that end where a page without access begins.
class FencedBytes {
  public:
    // Maps enough whole pages for n bytes plus one fence page, then places the data so that its
    // last byte touches the fence. With 4096 byte pages and n = 5000 there are 3 pages, the fence
    // starts at 8192 and the data at 3192. The start therefore follows from n and can be any
    // address, odd ones included.
    explicit FencedBytes(size_t n)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t pages = (n + page - 1) / page + 1;
        m_length = pages * page;
        void* base = mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // After a failed mapping data() returns null and the destructor has nothing to unmap.
        if (base == MAP_FAILED)
            return;
        m_base = static_cast<uint8_t*>(base);
        mprotect(m_base + (pages - 1) * page, page, PROT_NONE);
        m_data = m_base + (pages - 1) * page - n;
        std::memset(m_data, 0x80, n);
    }
    ~FencedBytes()
    {
        if (m_base)
            munmap(m_base, m_length);
    }
    // A copy would unmap the same pages a second time.
    FencedBytes(const FencedBytes&) = delete;
    FencedBytes& operator=(const FencedBytes&) = delete;
    uint8_t* data() const { return m_data; }

  private:
    uint8_t* m_base = nullptr;
    uint8_t* m_data = nullptr;
    size_t m_length = 0;
};

const int kSources[] = {AV_PIX_FMT_YUV420P,     AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV422P,
                        AV_PIX_FMT_YUVJ422P,    AV_PIX_FMT_YUV444P,  AV_PIX_FMT_YUVJ444P,
                        AV_PIX_FMT_YUVJ440P,    AV_PIX_FMT_GRAY8,    AV_PIX_FMT_RGB24,
                        AV_PIX_FMT_BGR24,       AV_PIX_FMT_BGRA,     AV_PIX_FMT_NV12,
                        AV_PIX_FMT_YUYV422,     AV_PIX_FMT_UYVY422,  AV_PIX_FMT_YUV420P10LE,
                        AV_PIX_FMT_YUV444P10LE, AV_PIX_FMT_RGB565LE, AV_PIX_FMT_PAL8};
const int kTargets[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_BGRA, AV_PIX_FMT_RGB24, AV_PIX_FMT_YUYV422};
// Values on both sides of 8, 32 and 64 leave remainders after loops that take many pixels at once.
// Odd widths round subsampled chroma up: 5 luma columns have 3 chroma columns in 4:2:0.
const int kWidths[] = {1, 2, 3, 5, 7, 8, 13, 17, 31, 33, 63, 65, 127};
const int kHeights[] = {1, 2, 3, 5};

TEST(TesselTightBuffers, ConversionsStayInsideThePictures)
{
    initCoder();
    for (int from : kSources)
        for (int to : kTargets)
            for (int w : kWidths)
                for (int h : kHeights) {
                    // getPicSize gives 0 for what it cannot size, and an empty FencedBytes would
                    // point at the fence itself.
                    const int in = getPicSize(from, w, h), out = getPicSize(to, w, h);
                    ASSERT_GT(in, 0) << from;
                    ASSERT_GT(out, 0) << to;
                    FencedBytes src(static_cast<size_t>(in)), dst(static_cast<size_t>(out));
                    // The contents don't matter here, so both directions share the buffers; an
                    // overrun ends the process instead of failing an expectation.
                    for (bool flip : {false, true})
                        EXPECT_TRUE(fmtCov(from, src.data(), to, dst.data(), w, h, flip))
                            << from << " -> " << to << " " << w << "x" << h;
                }
}

TEST(TesselTightBuffers, ScalingStaysInsideThePictures)
{
    initCoder();
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {3, 5}, {17, 3}, {33, 9}, {65, 2}, {127, 7}};
    // All 36 ordered pairs run for each format, including equal sizes and mixed directions such as
    // 3x5 to 17x3, which grows in width and shrinks in height.
    for (int from : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_BGRA, AV_PIX_FMT_YUYV422, AV_PIX_FMT_RGB24})
        for (const Size& a : sizes)
            for (const Size& b : sizes) {
                const int in = getPicSize(from, a.w, a.h), out = getPicSize(from, b.w, b.h);
                FencedBytes src(static_cast<size_t>(in)), dst(static_cast<size_t>(out));
                EXPECT_TRUE(scaleCov(from, src.data(), a.w, a.h, from, dst.data(), b.w, b.h))
                    << from << " " << a.w << "x" << a.h << " -> " << b.w << "x" << b.h;
            }
}

} // namespace
