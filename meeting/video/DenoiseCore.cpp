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
    t.values.assign(512 << kLutBits, 0);
    const double gamma = std::log(0.25) / std::log(1.0 - std::min(dist25, 252.0) / 255.0 - 0.00001);
    for (int i = -kHalf; i < kHalf; ++i) {
        const double f = ((i * (1 << (9 - kLutBits))) + (1 << (8 - kLutBits)) - 1) / 512.0;
        const double simil = std::max(0.0, 1.0 - std::fabs(f) / 255.0);
        const double c = std::pow(simil, gamma) * 256.0 * f;
        t.values[static_cast<size_t>(kHalf + i)] = static_cast<int16_t>(std::lrint(c));
    }
    t.values[0] = dist25 != 0;
    t.wide.assign(t.values.begin(), t.values.end());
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
// The same, eight pixels at a time, from the tables' 32-bit values. A difference of two
// 16-bit values, shifted, always lies within the table, as in the plain code: no clamp
// (two instructions a look-up, a twentieth of the denoiser's time), and the gathers still
// touch only the few cache lines around the middle that small differences reach.
//
// The sixteen entries around the middle (shifted differences -8 to 7, less than half a
// level of the picture's values apart) are also held in two registers. Flat parts of a
// picture have nearly all their differences there, and eight of them are looked up with
// two permutes instead of a gather, a fraction of its time. Where a part of the picture
// has differences farther out (a noisy camera, texture), trying the registers first
// would cost a mispredicted branch every few steps, so each part of a line or band
// chooses by how the same part above it went (see kNearRun below).
struct NearTable {
    __m256i low, high;
};

__attribute__((target("avx2"), always_inline)) inline NearTable nearTable(const int* middle)
{
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(middle - 8)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(middle))};
}

// The differences plus 8: each within 0-15 where it is near.
__attribute__((target("avx2"), always_inline)) inline __m256i nearIndex(__m256i d)
{
    return _mm256_add_epi32(d, _mm256_set1_epi32(8));
}

__attribute__((target("avx2"), always_inline)) inline int allNear(__m256i index)
{
    return _mm256_testz_si256(index, _mm256_set1_epi32(~15));
}

// The coefficients of eight near differences, from their indexes.
__attribute__((target("avx2"), always_inline)) inline __m256i nearLookup(const NearTable& t, __m256i index)
{
    const __m256i lo = _mm256_permutevar8x32_epi32(t.low, index);
    const __m256i hi = _mm256_permutevar8x32_epi32(t.high, index);
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(lo), _mm256_castsi256_ps(hi),
                                                _mm256_castsi256_ps(_mm256_slli_epi32(index, 28))));
}

struct VectorTables {
    const int* spatial;
    const int* temporal;
    NearTable nearSpatial, nearTemporal;
};

// The parts the vector passes judge: runs of kNearRun pixels of a line in the vertical
// and temporal passes (16 look-ups of eight), blocks of 16 columns of a band of 32 lines
// in the horizontal one (15 or 16 steps). A part that tried the near registers and
// mostly found its differences near (an edge or two crossing it cost a mispredicted
// branch each, less than the permutes save) tries them again in the line or band below;
// one that had more farther out gathers for the next kNearRest lines or kNearRestBands
// bands without looking, then looks once while it gathers, and tries them again where
// all of that part's differences were near (looking all the time would cost about a
// twentieth more on a noisy picture).
constexpr int kNearRun = 64;
constexpr int kNearMisses = 4;
constexpr int kNearRest = 8;
constexpr int kNearMissesBand = 2;
constexpr int kNearRestBands = 2;

// How a part of the picture looks its differences up.
enum NearMode {
    Gather,  // from the table in memory
    Look,    // from the table, telling whether all were near
    TryNear, // from the registers where all eight are near, counting the look-ups that were not
};

// What a part's look-ups told: their near indexes put together (Look), the look-ups
// whose eight differences were not all near (TryNear).
struct NearCount {
    __m256i seen;
    int misses;
};

// The coefficients of eight differences d.
template <int Mode>
__attribute__((target("avx2"), always_inline)) inline __m256i lookup(const int* table, const NearTable& t,
                                                                     __m256i d, NearCount& count)
{
    if (Mode == Look) {
        count.seen = _mm256_or_si256(count.seen, nearIndex(d));
    } else if (Mode == TryNear) {
        const __m256i index = nearIndex(d);
        if (allNear(index))
            return nearLookup(t, index);
        ++count.misses;
    }
    return _mm256_i32gather_epi32(table, d, 4);
}

// The vertical step of eight pixels at x: the line above moved towards this line.
template <int Mode>
__attribute__((target("avx2"), always_inline)) inline __m256i
verticalStep(const VectorTables& t, const uint16_t* left, const uint16_t* above, bool first, NearCount& count)
{
    const __m256i h = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left)));
    if (first)
        return h;
    const __m256i a = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(above)));
    const __m256i d = _mm256_srai_epi32(_mm256_sub_epi32(a, h), kShift);
    return _mm256_add_epi32(h, lookup<Mode>(t.spatial, t.nearSpatial, d, count));
}

// The temporal step of those eight pixels, and the stores of both states and the picture.
template <int Mode>
__attribute__((target("avx2"), always_inline)) inline void temporalStep(const VectorTables& t, __m256i v,
                                                                        uint8_t* out, uint16_t* above,
                                                                        uint16_t* previous, NearCount& count)
{
    const __m256i p = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(previous)));
    const __m256i d = _mm256_srai_epi32(_mm256_sub_epi32(p, v), kShift);
    const __m256i r = _mm256_add_epi32(v, lookup<Mode>(t.temporal, t.nearTemporal, d, count));
    // Both fit 16 bits unsigned: v's eight then r's eight.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(v, r), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(above), _mm256_castsi256_si128(packed));
    const __m128i r16 = _mm256_extracti128_si256(packed, 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(previous), r16);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi16(_mm_srli_epi16(r16, 8), _mm_setzero_si128()));
}

// Sixteen pixels at x, their two vertical look-ups in flight together.
template <int Mode>
__attribute__((target("avx2"), always_inline)) inline void
verticalAndTemporal16(uint8_t* out, const uint16_t* left, uint16_t* above, uint16_t* previous, int x,
                      const VectorTables& t, bool first, NearCount& count)
{
    const __m256i v0 = verticalStep<Mode>(t, left + x, above + x, first, count);
    const __m256i v1 = verticalStep<Mode>(t, left + x + 8, above + x + 8, first, count);
    temporalStep<Mode>(t, v0, out + x, above + x, previous + x, count);
    temporalStep<Mode>(t, v1, out + x + 8, above + x + 8, previous + x + 8, count);
}

// The vertical and temporal passes of pixels x to end (a multiple of 16 apart), sixteen
// a turn. Returns whether the run should try the near registers in the line below: Look,
// all its differences were near; TryNear, at most kNearMisses of its look-ups were not.
template <int Mode>
__attribute__((target("avx2"), always_inline)) inline bool
verticalAndTemporalRun(uint8_t* out, const uint16_t* left, uint16_t* above, uint16_t* previous, int x,
                       int end, const VectorTables& t, bool first)
{
    NearCount count{_mm256_setzero_si256(), 0};
    for (; x < end; x += 16)
        verticalAndTemporal16<Mode>(out, left, above, previous, x, t, first, count);
    return Mode == TryNear ? count.misses <= kNearMisses : allNear(count.seen);
}

// One line's vertical and temporal passes. rest: for each run of kNearRun pixels, the
// lines left before it tries the near registers again (0: this line); updated.
__attribute__((target("avx2"))) void verticalAndTemporalAvx2(uint8_t* out, const uint16_t* left,
                                                             uint16_t* above, uint16_t* previous, int w,
                                                             const DenoiseCore::Table& spatial,
                                                             const DenoiseCore::Table& temporal, bool first,
                                                             uint8_t* rest)
{
    const VectorTables t{spatial.wideMiddle(), temporal.wideMiddle(), nearTable(spatial.wideMiddle()),
                         nearTable(temporal.wideMiddle())};
    const int whole = w & ~15;
    for (int x = 0, run = 0; x < whole; x += kNearRun, ++run) {
        const int end = std::min(whole, x + kNearRun);
        uint8_t& r = rest[run];
        if (r > 1) {
            --r;
            verticalAndTemporalRun<Gather>(out, left, above, previous, x, end, t, first);
        } else if (r == 1) {
            r = verticalAndTemporalRun<Look>(out, left, above, previous, x, end, t, first) ? 0 : kNearRest;
        } else if (!verticalAndTemporalRun<TryNear>(out, left, above, previous, x, end, t, first)) {
            r = kNearRest;
        }
    }
    int x = whole;
    if (x + 8 <= w) {
        NearCount count{_mm256_setzero_si256(), 0};
        temporalStep<Gather>(t, verticalStep<Gather>(t, left + x, above + x, first, count), out + x,
                             above + x, previous + x, count);
        x += 8;
    }
    verticalAndTemporal(out + x, left + x, above + x, previous + x, w - x, spatial.middle(),
                        temporal.middle(), first);
}

// The horizontal pass of 32 lines at once: four vectors of eight lines' chains, each
// step a gather from the table, with the lines turned to column order on the way in and
// back on the way out.
constexpr int kVectorLines = 32;

constexpr int reverse4(int i)
{
    return ((i & 1) << 3) | ((i & 2) << 1) | ((i & 4) >> 1) | ((i & 8) >> 3);
}

constexpr int reverse3(int i)
{
    return ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2);
}

// Sixteen lines of sixteen bytes from `in` (lines `stride` apart) to sixteen columns at
// `out` (columns `outStride` apart). Interleaving the rows taken in bit-reversed order
// four times leaves each register one column.
__attribute__((target("avx2"), always_inline)) inline void transposeBytes(const uint8_t* in, size_t stride,
                                                                          uint8_t* out, size_t outStride)
{
    __m128i v[16], u[16];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + reverse4(i) * stride));
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        u[2 * i] = _mm_unpacklo_epi8(v[i], v[i + 8]);
        u[2 * i + 1] = _mm_unpackhi_epi8(v[i], v[i + 8]);
    }
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        v[2 * i] = _mm_unpacklo_epi16(u[i], u[i + 8]);
        v[2 * i + 1] = _mm_unpackhi_epi16(u[i], u[i + 8]);
    }
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        u[2 * i] = _mm_unpacklo_epi32(v[i], v[i + 8]);
        u[2 * i + 1] = _mm_unpackhi_epi32(v[i], v[i + 8]);
    }
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        v[2 * i] = _mm_unpacklo_epi64(u[i], u[i + 8]);
        v[2 * i + 1] = _mm_unpackhi_epi64(u[i], u[i + 8]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * outStride), v[i]);
}

// The same for eight by eight 16-bit values.
__attribute__((target("avx2"), always_inline)) inline void transposeWords(const uint16_t* in, size_t stride,
                                                                          uint16_t* out, size_t outStride)
{
    __m128i v[8], u[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + reverse3(i) * stride));
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        u[2 * i] = _mm_unpacklo_epi16(v[i], v[i + 4]);
        u[2 * i + 1] = _mm_unpackhi_epi16(v[i], v[i + 4]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        v[2 * i] = _mm_unpacklo_epi32(u[i], u[i + 4]);
        v[2 * i + 1] = _mm_unpackhi_epi32(u[i], u[i + 4]);
    }
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        u[2 * i] = _mm_unpacklo_epi64(v[i], v[i + 4]);
        u[2 * i + 1] = _mm_unpackhi_epi64(v[i], v[i + 4]);
    }
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * outStride), u[i]);
}

// Eight lines' pixels of one column, as the filter's 16-bit values.
__attribute__((target("avx2"), always_inline)) inline __m256i loadColumn(const uint8_t* c, __m256i half)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
    return _mm256_or_si256(_mm256_slli_epi32(_mm256_cvtepu8_epi32(bytes), 8), half);
}

// The 32 lines' states of one column, 16 bits each.
__attribute__((target("avx2"), always_inline)) inline void storeColumn(uint16_t* out, __m256i a0, __m256i a1,
                                                                       __m256i a2, __m256i a3)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(a0, a1), 0xD8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(a2, a3), 0xD8));
}

// Steps j to count - 1 of a block of columns: each of the 32 lines' states a0-a3 moved
// towards the column's pixels, and stored. Returns whether the block should try the near
// registers in the band below: Look, all its differences were near; TryNear, at most
// kNearMissesBand of its steps had some that were not.
template <int Mode>
__attribute__((target("avx2"), always_inline)) inline bool
horizontalSteps(__m256i& a0, __m256i& a1, __m256i& a2, __m256i& a3, const uint8_t* columns, uint16_t* states,
                int j, int count, const int* table, const NearTable& t, const char* past)
{
    constexpr int n = kVectorLines;
    const __m256i half = _mm256_set1_epi32(127);
    [[maybe_unused]] __m256i seen = _mm256_setzero_si256();
    [[maybe_unused]] int misses = 0;
    for (; j < count; ++j) {
        // The band's past state is 64 bytes a step.
        __builtin_prefetch(past + static_cast<size_t>(j) * 64, 1, 3);
        const uint8_t* c = columns + j * n;
        const __m256i v0 = loadColumn(c, half), v1 = loadColumn(c + 8, half);
        const __m256i v2 = loadColumn(c + 16, half), v3 = loadColumn(c + 24, half);
        const __m256i d0 = _mm256_srai_epi32(_mm256_sub_epi32(a0, v0), kShift);
        const __m256i d1 = _mm256_srai_epi32(_mm256_sub_epi32(a1, v1), kShift);
        const __m256i d2 = _mm256_srai_epi32(_mm256_sub_epi32(a2, v2), kShift);
        const __m256i d3 = _mm256_srai_epi32(_mm256_sub_epi32(a3, v3), kShift);
        const __m256i i0 = nearIndex(d0), i1 = nearIndex(d1), i2 = nearIndex(d2), i3 = nearIndex(d3);
        const __m256i step = _mm256_or_si256(_mm256_or_si256(i0, i1), _mm256_or_si256(i2, i3));
        if (Mode == Look)
            seen = _mm256_or_si256(seen, step);
        const bool near = Mode == TryNear && allNear(step);
        if (Mode == TryNear && !near)
            ++misses;
        if (near) {
            a0 = _mm256_add_epi32(v0, nearLookup(t, i0));
            a1 = _mm256_add_epi32(v1, nearLookup(t, i1));
            a2 = _mm256_add_epi32(v2, nearLookup(t, i2));
            a3 = _mm256_add_epi32(v3, nearLookup(t, i3));
        } else {
            a0 = _mm256_add_epi32(v0, _mm256_i32gather_epi32(table, d0, 4));
            a1 = _mm256_add_epi32(v1, _mm256_i32gather_epi32(table, d1, 4));
            a2 = _mm256_add_epi32(v2, _mm256_i32gather_epi32(table, d2, 4));
            a3 = _mm256_add_epi32(v3, _mm256_i32gather_epi32(table, d3, 4));
        }
        storeColumn(states + j * n, a0, a1, a2, a3);
    }
    return Mode == TryNear ? misses <= kNearMissesBand : allNear(seen);
}

// The horizontal pass of the 32 lines from `r` (w pixels each, contiguous) into `left`
// (the same layout, 16-bit), sixteen columns at a time through small buffers in column
// order that stay in the first-level cache. `top`: the band starts the picture. `past`:
// the band's state from the picture before, asked for while the chains run. rest: for
// each block of columns, the bands left before it tries the near registers again (0:
// this band); updated.
__attribute__((target("avx2"))) void horizontalAvx2(const uint8_t* r, int w, uint16_t* left,
                                                    const DenoiseCore::Table& spatial, bool top,
                                                    const uint16_t* past, uint8_t* rest)
{
    constexpr int n = kVectorLines, kColumns = 16;
    alignas(32) uint8_t columns[kColumns * n];
    alignas(32) uint16_t states[kColumns * n];
    const size_t stride = static_cast<size_t>(w);
    const int* table = spatial.wideMiddle();
    const NearTable t = nearTable(table);
    const __m256i half = _mm256_set1_epi32(127);
    const char* pastBytes = reinterpret_cast<const char*>(past);
    __m256i a0 = _mm256_setzero_si256(), a1 = a0, a2 = a0, a3 = a0;
    for (int x0 = 0; x0 < w; x0 += kColumns) {
        const int count = std::min(kColumns, w - x0);
        if (count == kColumns) {
            transposeBytes(r + x0, stride, columns, n);
            transposeBytes(r + 16 * stride + x0, stride, columns + 16, n);
        } else {
            for (int j = 0; j < count; ++j)
                for (int k = 0; k < n; ++k)
                    columns[j * n + k] = r[k * stride + x0 + j];
        }
        int j = 0;
        if (x0 == 0) {
            a0 = loadColumn(columns, half);
            a1 = loadColumn(columns + 8, half);
            a2 = loadColumn(columns + 16, half);
            a3 = loadColumn(columns + 24, half);
            if (top) {
                // The top line starts from its first pixel filtered with itself.
                const int first = _mm256_cvtsi256_si32(a0) + table[0];
                a0 = _mm256_blend_epi32(a0, _mm256_set1_epi32(first), 1);
            }
            storeColumn(states, a0, a1, a2, a3);
            j = 1;
        }
        const char* pastBlock = pastBytes + static_cast<size_t>(x0) * 64;
        uint8_t& blockRest = rest[x0 / kColumns];
        if (blockRest > 1) {
            --blockRest;
            horizontalSteps<Gather>(a0, a1, a2, a3, columns, states, j, count, table, t, pastBlock);
        } else if (blockRest == 1) {
            blockRest = horizontalSteps<Look>(a0, a1, a2, a3, columns, states, j, count, table, t, pastBlock)
                            ? 0
                            : kNearRestBands;
        } else if (!horizontalSteps<TryNear>(a0, a1, a2, a3, columns, states, j, count, table, t,
                                             pastBlock)) {
            blockRest = kNearRestBands;
        }
        if (count == kColumns) {
            for (int k = 0; k < n; k += 8) {
                transposeWords(states + k, n, left + k * stride + x0, stride);
                transposeWords(states + 8 * n + k, n, left + k * stride + x0 + 8, stride);
            }
        } else {
            for (j = 0; j < count; ++j)
                for (int k = 0; k < n; ++k)
                    left[k * stride + x0 + j] = states[j * n + k];
        }
    }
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

const int32_t* DenoiseCore::Table::wideMiddle() const
{
    return wide.data() + kHalf;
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
    // Sized for the widest plane, luma: the chroma planes between take a part of them, and
    // the next picture's luma plane finds them as large as before.
    if (m_line.size() < static_cast<size_t>(w))
        m_line.resize(static_cast<size_t>(w));
    uint16_t* above = m_line.data();
#ifdef DENOISE_X86
    const int band = m_vector ? kVectorLines : kLines;
#else
    const int band = kLines;
#endif
    if (m_rows.size() < static_cast<size_t>(w) * band)
        m_rows.resize(static_cast<size_t>(w) * band);
#ifdef DENOISE_X86
    // Each plane's vector passes start trying the near registers everywhere.
    if (m_vector) {
        m_nearBlocks.assign(static_cast<size_t>(w + 15) / 16, 0);
        m_nearRuns.assign(static_cast<size_t>(w + kNearRun - 1) / kNearRun, 0);
    }
#endif
    for (int y0 = 0, lines = 0; y0 < h; y0 += lines) {
        uint16_t* left = m_rows.data();
#ifdef DENOISE_X86
        const bool wide = m_vector && h - y0 >= kVectorLines;
#else
        const bool wide = false;
#endif
        if (wide) {
#ifdef DENOISE_X86
            lines = kVectorLines;
            horizontalAvx2(p + static_cast<size_t>(y0) * w, w, left, spatialTable, y0 == 0,
                           past + static_cast<size_t>(y0) * w, m_nearBlocks.data());
#endif
        } else if (h - y0 >= kLines) {
            lines = kLines;
            // The horizontal pass: each line's chain from its left edge. The top line starts
            // from its first pixel filtered with itself, the others from the pixel as it is.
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
            lines = h - y0;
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
                verticalAndTemporalAvx2(out, hk, above, pastLine, w, spatialTable, temporalTable, y == 0,
                                        m_nearRuns.data());
                continue;
            }
#endif
            verticalAndTemporal(out, hk, above, pastLine, w, spatial, temporal, y == 0);
        }
    }
}
