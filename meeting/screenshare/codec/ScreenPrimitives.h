// Small value types and pixel routines shared by the screen encoder, the decoder and the
// rectangle analysis. Pixels are 32-bit little-endian values: blue in bits 0-7, green in
// 8-15, red in 16-23.
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <memory>
#include <new>
#include <type_traits>

#include "meeting/core/base/ModuleLog.h"

#define logScreenShrDebug(...) zlog::ScreenShr.write(0, __VA_ARGS__)
#define logScreenShrInfo(...) zlog::ScreenShr.write(1, __VA_ARGS__)
#define logScreenShrWarn(...) zlog::ScreenShr.write(2, __VA_ARGS__)
#define logScreenShrError(...) zlog::ScreenShr.write(3, __VA_ARGS__)

// Millisecond stopwatch of the codec's step timing.
class CodecStopwatch {
  public:
    CodecStopwatch() { restart(); }
    void restart() { m_start = std::chrono::steady_clock::now(); }
    int elapsedMs() const
    {
        return int(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
                .count());
    }

  private:
    std::chrono::steady_clock::time_point m_start;
};

void logStepTime(const char* name, CodecStopwatch& watch, bool enabled);

struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    ScreenRect() = default;
    ScreenRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
    bool IsEmpty() const { return !(left < right && top < bottom); }
    bool IsValied() const { return left >= 0; }
    void Invalidate() { left = -1; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    void Set(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void Union(const ScreenRect& other);
    bool operator==(const ScreenRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    void Set(int32_t nx, int32_t ny)
    {
        x = nx;
        y = ny;
    }
    bool operator!=(const ScreenPoint& o) const { return x != o.x || y != o.y; }
    bool operator==(const ScreenPoint& o) const { return !(*this != o); }
};

struct LineDiff {
    int32_t first = 0;
    int32_t last = 0;
    int32_t y = 0;
};

// Memory for a whole picture or a whole frame's analysis, freed with free(). Such blocks
// are megabytes written soon after they are made: in huge pages their first touch costs a
// handful of page faults instead of one per 4 KiB, which on a busy or virtual machine was
// most of a first key frame's time.
void* AllocLarge(size_t bytes);

// A reusable array that keeps its storage from frame to frame and only grows.
template <typename T> class BufArray {
    static_assert(std::is_trivially_destructible<T>::value, "freed without destructors");

  public:
    BufArray() = default;
    BufArray(const BufArray&) = delete;
    BufArray& operator=(const BufArray&) = delete;
    ~BufArray() { Free(); }

    bool InitBuf(size_t n)
    {
        if (m_data && m_max < n)
            Free();
        if (!m_data && n > 0) {
            if (n > SIZE_MAX / sizeof(T))
                return false;
            m_data = static_cast<T*>(AllocLarge(n * sizeof(T)));
            if (!m_data)
                return false;
            std::uninitialized_value_construct_n(m_data, n);
            m_max = n;
        }
        m_end = m_data;
        return true;
    }
    void Free()
    {
        free(m_data);
        m_data = m_end = nullptr;
        m_max = 0;
    }
    size_t Count() const { return size_t(m_end - m_data); }
    size_t Capacity() const { return m_max; }
    T* Data() { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    // The next free element, or null when the array is full.
    T* Append()
    {
        if (!m_data || Count() >= m_max)
            return nullptr;
        return m_end++;
    }
    void Swap(BufArray& o)
    {
        std::swap(m_data, o.m_data);
        std::swap(m_end, o.m_end);
        std::swap(m_max, o.m_max);
    }

  private:
    T* m_data = nullptr;
    T* m_end = nullptr;
    size_t m_max = 0;
};

struct ColorNode {
    ColorNode* prev = nullptr;
    ColorNode* next = nullptr;
    uint32_t color = 0;
};

// The distinct colours of one rectangle with a fixed capacity. The nodes and bucket
// heads either come from per-frame pools or are owned (OwnedColorSet). count greater than
// capacity marks an overflowed set.
class ColorSet {
  public:
    static uint32_t BucketsFor(uint32_t capacity);

    // nodes must hold capacity entries and heads BucketsFor(capacity) entries.
    void Init(uint32_t capacity, ColorNode* nodes, ColorNode** heads);
    void Clear();

    uint32_t count() const { return m_count; }
    uint32_t capacity() const { return m_capacity; }
    uint32_t buckets() const { return m_buckets; }
    bool overflowed() const { return m_count > m_capacity; }

    ColorNode* Find(uint32_t color) const;
    // True when the colour is in the set afterwards (added or already present).
    bool Add(uint32_t color);
    void Remove(uint32_t color);
    // Adds every colour of other; nothing when this set is overflowed already.
    void UnionWith(const ColorSet& other);
    bool Equals(const ColorSet& other) const;
    // Colours bucket by bucket, each chain from its head: the palette order.
    int Enumerate(uint32_t* out, int max) const;

  private:
    uint32_t bucketOf(uint32_t c) const { return (c ^ (c >> 12)) & m_mask; }

    ColorNode** m_heads = nullptr;
    ColorNode* m_nodes = nullptr;
    ColorNode* m_free = nullptr;
    uint32_t m_buckets = 0;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_mask = 0;
    uint32_t m_nodesUsed = 0;
};

class OwnedColorSet : public ColorSet {
  public:
    explicit OwnedColorSet(uint32_t capacity);
    OwnedColorSet(const OwnedColorSet&) = delete;
    OwnedColorSet& operator=(const OwnedColorSet&) = delete;
    ~OwnedColorSet();

  private:
    ColorNode* m_ownNodes;
    ColorNode** m_ownHeads;
};

// 32-bit pictures whose rows are width * 4 bytes; A is the previous picture, B the new one.
struct PixelView {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    const uint32_t* row(int32_t y) const
    {
        return reinterpret_cast<const uint32_t*>(bits + size_t(y) * stride);
    }
    uint32_t* row(int32_t y) { return reinterpret_cast<uint32_t*>(bits + size_t(y) * stride); }
};

bool IntArrayEqual(const uint32_t* p, const uint32_t* q, int n);
bool RowsEqual(const PixelView& a, const PixelView& b, int x, int n, int y);
bool ColumnsEqual(const PixelView& a, const PixelView& b, int y, int n, int x);
int FirstDiffRow(const PixelView& a, const PixelView& b, const ScreenRect& rect);
void CompareLine(const uint32_t* rowA, const uint32_t* rowB, LineDiff& diff);
int FindInt(uint32_t key, const uint32_t* values, int n);
// Stops at the first colour the set refuses.
void CountRectColors(const PixelView& b, const ScreenRect& rect, ColorSet& set);
void RemoveStripColors(const PixelView& b, ColorSet& set, const ScreenRect& strip);

inline int BytesPerPixel(int depth)
{
    return (depth + 7) / 8;
}
unsigned RoundBitDepth(unsigned depth);
void UnpackPixel(const uint8_t* src, int depth, uint8_t& blue, uint8_t& green, uint8_t& red);
void PackPixel(uint8_t blue, uint8_t green, uint8_t red, int depth, uint8_t* dst);
void ConvertPixel(const uint8_t* src, int srcDepth, int dstDepth, uint8_t* dst);
void ConvertPixelRun(const uint8_t* src, int srcDepth, int dstDepth, uint8_t* dst, int n);

struct PixelBlock {
    uint8_t* data;
    int stride;
    int depth;
};
// Returns lines * target stride, or -1 for a pair of depths outside 8/16/24/32.
int ConvertPixelBlock(const PixelBlock& src, const PixelBlock& dst, int width, int lines);

uint32_t ColorDepthMask(int bits);
// ANDs `n` pixels with `mask`, in place, several at a time.
void MaskPixels(uint32_t* pixels, int n, uint32_t mask);
void FillRect(PixelView& image, const ScreenRect& rect, uint32_t value);

// Little-endian access at any alignment.
inline uint16_t readLe16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t readLe64(const uint8_t* p)
{
    return uint64_t(readLe32(p)) | uint64_t(readLe32(p + 4)) << 32;
}
inline void writeLe16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void writeLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline void writeLe64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
