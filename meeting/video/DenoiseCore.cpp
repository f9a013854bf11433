#include "meeting/video/DenoiseCore.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DENOISE_X86 1
#endif

namespace {

// Each table entry covers 16 steps of the difference of two 16-bit values.
constexpr int kLutBits = 4;
constexpr int kHalf = 256 << kLutBits;
constexpr int kShift = 8 - kLutBits;

// The filter's coefficient for each difference, taken at the middle of its 16 steps.
DenoiseCore::Table makeTable(double dist25)
{
    DenoiseCore::Table t;
    // Two entries past the end: the vector pass reads 32 bits around an entry.
    t.values.assign((512 << kLutBits) + 2, 0);
    const double gamma = std::log(0.25) / std::log(1.0 - std::min(dist25, 252.0) / 255.0 - 0.00001);
    for (int i = -kHalf; i < kHalf; ++i) {
        const double f = ((i * (1 << (9 - kLutBits))) + (1 << (8 - kLutBits)) - 1) / 512.0;
        const double simil = std::max(0.0, 1.0 - std::fabs(f) / 255.0);
        const double c = std::pow(simil, gamma) * 256.0 * f;
        t.values[static_cast<size_t>(kHalf + i)] = static_cast<int16_t>(std::lrint(c));
    }
    t.values[0] = dist25 != 0;
    int reach = kHalf - 1;
    while (reach > 0 && t.values[static_cast<size_t>(kHalf + reach)] == 0 &&
           t.values[static_cast<size_t>(kHalf - reach)] == 0)
        --reach;
    t.reach = std::min(reach + 1, kHalf - 1);
    return t;
}

// The filter's step: the current value moved towards the previous one.
inline unsigned lowpass(unsigned prev, unsigned cur, const int16_t* c)
{
    return cur + static_cast<unsigned>(c[(static_cast<int>(prev) - static_cast<int>(cur)) >> kShift]);
}

inline unsigned load(uint8_t v)
{
    return (static_cast<unsigned>(v) << 8) + 127;
}

// Above and previous picture for one line whose horizontal pass is done: the line
// above's state `above`, this line's left-filtered values `left`, the previous
// picture's state `previous`; writes the picture's line `out`. `first`: the top line,
// which has nothing above.
void verticalAndTemporal(uint8_t* out, const uint16_t* left, uint16_t* above, uint16_t* previous, int w,
                         const int16_t* spatial, const int16_t* temporal, bool first)
{
    for (int x = 0; x < w; ++x) {
        const unsigned v = first ? left[x] : lowpass(above[x], left[x], spatial);
        above[x] = static_cast<uint16_t>(v);
        const unsigned t = lowpass(previous[x], v, temporal);
        previous[x] = static_cast<uint16_t>(t);
        out[x] = static_cast<uint8_t>(t >> 8);
    }
}

#ifdef DENOISE_X86
// The same, eight pixels at a time. Differences are clamped to the tables' reach (the
// values beyond are 0), which keeps the gathers within a few cache lines.
struct VectorTables {
    const int16_t* spatial;
    const int16_t* temporal;
    __m256i spatialReach, spatialLow, temporalReach, temporalLow;
};

// The vertical step of eight pixels at x: the line above moved towards this line.
__attribute__((target("avx2"), always_inline)) inline __m256i
verticalStep(const VectorTables& t, const uint16_t* left, const uint16_t* above, bool first)
{
    const __m256i h = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left)));
    if (first)
        return h;
    const __m256i a = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(above)));
    __m256i d = _mm256_srai_epi32(_mm256_sub_epi32(a, h), kShift);
    d = _mm256_max_epi32(_mm256_min_epi32(d, t.spatialReach), t.spatialLow);
    const __m256i c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.spatial), d, 2);
    return _mm256_add_epi32(h, _mm256_srai_epi32(_mm256_slli_epi32(c, 16), 16));
}

// The temporal step of those eight pixels, and the stores of both states and the picture.
__attribute__((target("avx2"), always_inline)) inline void
temporalStep(const VectorTables& t, __m256i v, uint8_t* out, uint16_t* above, uint16_t* previous)
{
    const __m256i p = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(previous)));
    __m256i d = _mm256_srai_epi32(_mm256_sub_epi32(p, v), kShift);
    d = _mm256_max_epi32(_mm256_min_epi32(d, t.temporalReach), t.temporalLow);
    const __m256i c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.temporal), d, 2);
    const __m256i r = _mm256_add_epi32(v, _mm256_srai_epi32(_mm256_slli_epi32(c, 16), 16));
    // Both fit 16 bits unsigned: v's eight then r's eight.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, r), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(above), _mm256_castsi256_si128(packed));
    const __m128i r16 = _mm256_extracti128_si256(packed, 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(previous), r16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi16(_mm_srli_epi16(r16, 8), _mm_setzero_si128()));
}

// Sixteen pixels a turn, their two vertical gathers in flight together.
__attribute__((target("avx2"))) void verticalAndTemporalAvx2(uint8_t* out, const uint16_t* left,
                                                             uint16_t* above, uint16_t* previous, int w,
                                                             const DenoiseCore::Table& spatial,
                                                             const DenoiseCore::Table& temporal, bool first)
{
    const VectorTables t{spatial.middle(),
                         temporal.middle(),
                         _mm256_set1_epi32(spatial.reach),
                         _mm256_set1_epi32(-spatial.reach),
                         _mm256_set1_epi32(temporal.reach),
                         _mm256_set1_epi32(-temporal.reach)};
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        const __m256i v0 = verticalStep(t, left + x, above + x, first);
        const __m256i v1 = verticalStep(t, left + x + 8, above + x + 8, first);
        temporalStep(t, v0, out + x, above + x, previous + x);
        temporalStep(t, v1, out + x + 8, above + x + 8, previous + x + 8);
    }
    for (; x + 8 <= w; x += 8)
        temporalStep(t, verticalStep(t, left + x, above + x, first), out + x, above + x, previous + x);
    verticalAndTemporal(out + x, left + x, above + x, previous + x, w - x, t.spatial, t.temporal, first);
}

bool haveAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

} // namespace

const int16_t* DenoiseCore::Table::middle() const
{
    return values.data() + kHalf;
}

DenoiseCore::DenoiseCore(bool allowVector)
{
#ifdef DENOISE_X86
    static const bool avx2 = haveAvx2();
    m_vector = allowVector && avx2;
#else
    (void)allowVector;
    m_vector = false;
#endif
}

void DenoiseCore::setup(double lumaSpatial, double chromaSpatial, double lumaTemporal, double chromaTemporal)
{
    m_tables[0] = makeTable(lumaSpatial);
    m_tables[1] = makeTable(lumaTemporal);
    m_tables[2] = makeTable(chromaSpatial);
    m_tables[3] = makeTable(chromaTemporal);
    for (auto& p : m_previous)
        p.clear();
    m_width = m_height = 0;
    m_setUp = true;
}

void DenoiseCore::reset()
{
    m_setUp = false;
    for (auto& p : m_previous)
        p.clear();
    m_width = m_height = 0;
}

bool DenoiseCore::filterI420(uint8_t* data, int width, int height)
{
    if (!m_setUp || !data || width <= 0 || height <= 0)
        return false;
    if (width != m_width || height != m_height) {
        for (auto& p : m_previous)
            p.clear();
        m_width = width;
        m_height = height;
    }
    const int cw = (width + 1) / 2, ch = (height + 1) / 2;
    const size_t luma = static_cast<size_t>(width) * height, chroma = static_cast<size_t>(cw) * ch;
    plane(data, width, height, m_tables[0], m_tables[1], m_previous[0]);
    plane(data + luma, cw, ch, m_tables[2], m_tables[3], m_previous[1]);
    plane(data + luma + chroma, cw, ch, m_tables[2], m_tables[3], m_previous[2]);
    return true;
}

void DenoiseCore::plane(uint8_t* p, int w, int h, const Table& spatialTable, const Table& temporalTable,
                        std::vector<uint16_t>& previous)
{
    const size_t n = static_cast<size_t>(w) * h;
    if (previous.size() != n) {
        // The first picture is its own past.
        previous.resize(n);
        for (size_t i = 0; i < n; ++i)
            previous[i] = static_cast<uint16_t>(load(p[i]));
    }
    const int16_t* spatial = spatialTable.middle();
    const int16_t* temporal = temporalTable.middle();
    uint16_t* past = previous.data();
    if (!spatialTable.values[0]) {
        // No spatial strength: the temporal pass alone.
        for (size_t i = 0; i < n; ++i) {
            const unsigned t = lowpass(past[i], load(p[i]), temporal);
            past[i] = static_cast<uint16_t>(t);
            p[i] = static_cast<uint8_t>(t >> 8);
        }
        return;
    }
    constexpr int kLines = 8;
    m_line.resize(static_cast<size_t>(w));
    m_rows.resize(static_cast<size_t>(w) * kLines);
    uint16_t* above = m_line.data();
    for (int y0 = 0; y0 < h; y0 += kLines) {
        const int lines = std::min(kLines, h - y0);
        uint16_t* left = m_rows.data();
        // The horizontal pass: each line's chain from its left edge. The top line starts
        // from its first pixel filtered with itself, the others from the pixel as it is.
        if (lines == kLines) {
            const uint8_t* r = p + static_cast<size_t>(y0) * w;
            unsigned a[kLines];
            for (int k = 0; k < kLines; ++k) {
                a[k] = load(r[static_cast<size_t>(k) * w]);
                left[static_cast<size_t>(k) * w] = static_cast<uint16_t>(a[k]);
            }
            if (y0 == 0)
                left[0] = static_cast<uint16_t>(a[0] = lowpass(a[0], a[0], spatial));
            // The eight lines' state from the picture before, 16 bytes of it for each
            // step: asked for now, while the chains keep the processor busy, it is at hand
            // for the vertical and temporal passes instead of coming from memory then
            // (30 pictures a second leave little of it in the caches).
            const char* pastLines = reinterpret_cast<const char*>(past + static_cast<size_t>(y0) * w);
            for (int x = 1; x < w; ++x) {
                if ((x & 3) == 0)
                    __builtin_prefetch(pastLines + static_cast<size_t>(x >> 2) * 64, 1, 3);
#pragma GCC unroll 8
                for (int k = 0; k < kLines; ++k) {
                    a[k] = lowpass(a[k], load(r[static_cast<size_t>(k) * w + x]), spatial);
                    left[static_cast<size_t>(k) * w + x] = static_cast<uint16_t>(a[k]);
                }
            }
        } else {
            for (int k = 0; k < lines; ++k) {
                const uint8_t* r = p + static_cast<size_t>(y0 + k) * w;
                uint16_t* hk = left + static_cast<size_t>(k) * w;
                unsigned a = load(r[0]);
                if (y0 + k == 0)
                    a = lowpass(a, a, spatial);
                hk[0] = static_cast<uint16_t>(a);
                for (int x = 1; x < w; ++x)
                    hk[x] = static_cast<uint16_t>(a = lowpass(a, load(r[x]), spatial));
            }
        }
        for (int k = 0; k < lines; ++k) {
            const int y = y0 + k;
            uint8_t* out = p + static_cast<size_t>(y) * w;
            const uint16_t* hk = left + static_cast<size_t>(k) * w;
            uint16_t* pastLine = past + static_cast<size_t>(y) * w;
#ifdef DENOISE_X86
            if (m_vector) {
                verticalAndTemporalAvx2(out, hk, above, pastLine, w, spatialTable, temporalTable, y == 0);
                continue;
            }
#endif
            verticalAndTemporal(out, hk, above, pastLine, w, spatial, temporal, y == 0);
        }
    }
}
