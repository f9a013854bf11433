/*
 * Holds the shared groundwork for screen coding: large memory blocks, rectangles, sets of distinct
 * colours, picture comparison and pixel depth conversion. A ColorSet is a hash table over node and
 * bucket arrays handed to Init and allocates nothing itself; CountRectColors fills it until a
 * colour is refused, which leaves its count at capacity + 1. Conversions between depths pass
 * through 8-bit blue, green and red, with UnpackPixel and PackPixel as the two halves.
 */
#include "meeting/screenshare/codec/ScreenPrimitives.h"

#include <string.h>
#include <sys/mman.h>

void* AllocLarge(size_t bytes)
{
    constexpr size_t kHugePage = size_t(2) << 20;
    // Asking for at least 1 byte keeps null a sign of failure only, even for size 0.
    if (bytes < kHugePage)
        return malloc(bytes ? bytes : 1);
    // Rounds up to a multiple of 2 MiB, so 3 MiB becomes 4 MiB: aligned_alloc expects a multiple
    // of the alignment, and whole huge pages can then back the block.
    const size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* mem = aligned_alloc(kHugePage, rounded);
    if (!mem)
        return nullptr;
    madvise(mem, rounded, MADV_HUGEPAGE);
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
    // Where huge pages are short, the pages are put in place in one call rather than by
    // a fault each (older kernels refuse the advice; the faults then come as before).
    madvise(mem, rounded, MADV_POPULATE_WRITE);
    return mem;
}

void logStepTime(const char* name, CodecStopwatch& watch, bool enabled)
{
    if (!enabled)
        return;
    logScreenShrDebug("Step:%s, Used Time:%d", name, watch.elapsedMs());
    watch.restart();
}

void ScreenRect::Union(const ScreenRect& other)
{
    // Empty rectangles must not take part: joining (10,10,20,20) with the default (0,0,0,0) by
    // plain minimum and maximum would give (0,0,20,20).
    if (IsEmpty()) {
        *this = other;
        return;
    }
    if (other.IsEmpty())
        return;
    if (other.left < left)
        left = other.left;
    if (other.top < top)
        top = other.top;
    if (other.right > right)
        right = other.right;
    if (other.bottom > bottom)
        bottom = other.bottom;
}

// The result is a power of two, which the mask in bucketOf relies on: 20 gives 32, and anything
// above 128 gives 256.
uint32_t ColorSet::BucketsFor(uint32_t n)
{
    if (n > 128)
        return 256;
    if (n > 64)
        return 128;
    if (n > 32)
        return 64;
    if (n > 16)
        return 32;
    if (n > 8)
        return 16;
    if (n > 4)
        return 8;
    if (n > 2)
        return 4;
    return 2;
}

void ColorSet::Init(uint32_t capacity, ColorNode* nodes, ColorNode** heads)
{
    m_capacity = capacity;
    m_buckets = BucketsFor(capacity);
    m_mask = m_buckets - 1;
    m_nodes = nodes;
    m_heads = heads;
    Clear();
}

void ColorSet::Clear()
{
    m_count = 0;
    m_nodesUsed = 0;
    m_free = nullptr;
    if (m_heads)
        memset(m_heads, 0, sizeof(ColorNode*) * m_buckets);
}

ColorNode* ColorSet::Find(uint32_t color) const
{
    if (!m_heads)
        return nullptr;
    for (ColorNode* n = m_heads[bucketOf(color)]; n; n = n->next)
        if (n->color == color)
            return n;
    return nullptr;
}

bool ColorSet::Add(uint32_t color)
{
    if (m_count > m_capacity)
        return false;
    if (Find(color))
        return true;
    // The colour past the limit is not stored; it only raises the count. With capacity 16, the
    // 17th colour sets 17, and until a Remove or Clear each further Add is refused, even of a
    // colour the set holds.
    if (m_count == m_capacity) {
        m_count = m_capacity + 1;
        return false;
    }
    // Removed nodes are used first. If there are none, all nodes handed out are in chains and
    // number fewer than capacity, so m_nodesUsed is a valid index.
    ColorNode* node = m_free;
    if (node) {
        m_free = node->next;
    } else {
        node = &m_nodes[m_nodesUsed++];
    }
    ++m_count;
    node->color = color;
    ColorNode*& head = m_heads[bucketOf(color)];
    node->prev = nullptr;
    node->next = head;
    if (head)
        head->prev = node;
    head = node;
    return true;
}

// Removing a stored colour ends the overflow: with capacity 16 the count goes from 17 to 15, and
// Add accepts colours again.
void ColorSet::Remove(uint32_t color)
{
    ColorNode* node = Find(color);
    if (!node)
        return;
    // An overflowed set records capacity colours but counts capacity + 1.
    m_count -= overflowed() ? 2 : 1;
    if (node->next)
        node->next->prev = node->prev;
    if (node->prev)
        node->prev->next = node->next;
    else
        m_heads[bucketOf(color)] = node->next;
    // next becomes the free list link, so this must follow the unlinking, which still needs its
    // old value.
    node->next = m_free;
    m_free = node;
}

void ColorSet::UnionWith(const ColorSet& other)
{
    if (overflowed())
        return;
    // An overflowed set does not hold all its colours, so only the overflow is passed on.
    if (other.overflowed()) {
        m_count = m_capacity + 1;
        return;
    }
    for (uint32_t b = 0; b < other.m_buckets; ++b)
        for (ColorNode* n = other.m_heads[b]; n; n = n->next)
            if (!Add(n->color))
                return;
}

// Colours within a set are distinct, so for sets that have not overflowed an equal count and a
// one-way lookup suffice.
bool ColorSet::Equals(const ColorSet& other) const
{
    if (m_count != other.m_count)
        return false;
    for (uint32_t b = 0; b < m_buckets; ++b)
        for (ColorNode* n = m_heads[b]; n; n = n->next)
            if (!other.Find(n->color))
                return false;
    return true;
}

int ColorSet::Enumerate(uint32_t* out, int max) const
{
    int n = 0;
    for (uint32_t b = 0; b < m_buckets; ++b)
        for (ColorNode* node = m_heads[b]; node && n < max; node = node->next)
            out[n++] = node->color;
    return n;
}

OwnedColorSet::OwnedColorSet(uint32_t capacity)
    : m_ownNodes(new ColorNode[capacity ? capacity : 1]), m_ownHeads(new ColorNode*[BucketsFor(capacity)])
{
    Init(capacity, m_ownNodes, m_ownHeads);
}

OwnedColorSet::~OwnedColorSet()
{
    delete[] m_ownNodes;
    delete[] m_ownHeads;
}

bool IntArrayEqual(const uint32_t* p, const uint32_t* q, int n)
{
    return memcmp(p, q, size_t(n) * 4) == 0;
}

bool RowsEqual(const PixelView& a, const PixelView& b, int x, int n, int y)
{
    return IntArrayEqual(a.row(y) + x, b.row(y) + x, n);
}

bool ColumnsEqual(const PixelView& a, const PixelView& b, int y, int n, int x)
{
    for (int i = 0; i < n; ++i)
        if (a.row(y + i)[x] != b.row(y + i)[x])
            return false;
    return true;
}

int FirstDiffRow(const PixelView& a, const PixelView& b, const ScreenRect& rect)
{
    for (int y = rect.top; y < rect.bottom; ++y)
        if (!RowsEqual(a, b, rect.left, rect.Width(), y))
            return y;
    return -1;
}

// Narrows first..last, both inclusive, to the outermost differing pixels: 0..9 with changes at 3
// and 6 becomes 3..6. An unchanged line ends with first one past last.
void CompareLine(const uint32_t* rowA, const uint32_t* rowB, LineDiff& diff)
{
    int32_t x = diff.first;
    while (x <= diff.last && rowA[x] == rowB[x])
        ++x;
    diff.first = x;
    // Here the line is unchanged or differs only at last. Otherwise first is known to differ,
    // which stops the backward loop below.
    if (uint32_t(diff.first) >= uint32_t(diff.last))
        return;
    x = diff.last;
    while (x >= diff.first && rowA[x] == rowB[x])
        --x;
    diff.last = x;
}

int FindInt(uint32_t key, const uint32_t* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (values[i] == key)
            return i;
    return -1;
}

void CountRectColors(const PixelView& b, const ScreenRect& rect, ColorSet& set)
{
    // A pixel equal to its left or upper neighbour in the rectangle has a colour the set
    // holds already (the set refuses nothing before the end): only the others are looked
    // up. Runs and flat areas are common on screens, along rows and down columns.
    // The two colours looked up last are in the set too: antialiased text alternates
    // between a few shades.
    const uint32_t* above = nullptr;
    uint32_t recent[2] = {0, 0};
    // Without this flag the initial zeros would pass for colours seen, and a pixel of value 0
    // would be left out.
    bool haveRecent = false;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uint32_t* row = b.row(y);
        if (above && IntArrayEqual(row + rect.left, above + rect.left, rect.right - rect.left)) {
            above = row;
            continue;
        }
        for (int x = rect.left; x < rect.right; ++x) {
            const uint32_t color = row[x];
            if ((x > rect.left && color == row[x - 1]) || (above && color == above[x]) ||
                (haveRecent && (color == recent[0] || color == recent[1])))
                continue;
            if (!set.Add(color))
                return;
            recent[1] = haveRecent ? recent[0] : color;
            recent[0] = color;
            haveRecent = true;
        }
        above = row;
    }
}

// The set has no tally per colour, so a colour is dropped at its first pixel in the strip, and
// repeats find nothing.
void RemoveStripColors(const PixelView& b, ColorSet& set, const ScreenRect& strip)
{
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            set.Remove(b.row(y)[x]);
}

unsigned RoundBitDepth(unsigned depth)
{
    if (depth <= 8)
        return 8;
    if (depth <= 16)
        return 16;
    if (depth <= 24)
        return 24;
    return 32;
}

void UnpackPixel(const uint8_t* src, int depth, uint8_t& blue, uint8_t& green, uint8_t& red)
{
    switch (depth) {
    // Three bits red, three green, two blue, each stretched to reach 255: blue 1 becomes 64 * 255
    // / 192 = 85.
    case 8: {
        unsigned v = src[0];
        blue = uint8_t(((v & 3) << 6) * 255 / 192);
        green = uint8_t(((v & 0x1C) << 3) * 255 / 224);
        red = uint8_t((v & 0xE0) * 255 / 224);
        break;
    }
    // Five, six and five bits, only shifted, so white comes back as 248, 252, 248.
    case 16: {
        unsigned v = readLe16(src);
        blue = uint8_t((v & 0x1F) << 3);
        green = uint8_t((v & 0x7E0) >> 3);
        red = uint8_t((v & 0xF800) >> 8);
        break;
    }
    case 24:
    case 32:
        blue = src[0];
        green = src[1];
        red = src[2];
        break;
    default:
        blue = green = red = 0;
    }
}

void PackPixel(uint8_t blue, uint8_t green, uint8_t red, int depth, uint8_t* dst)
{
    switch (depth) {
    case 8:
        dst[0] = uint8_t((blue >> 6) | ((green >> 3) & 0x1C) | (red & 0xE0));
        break;
    case 16:
        // Keeps the top bits of each channel: blue 255, green 128, red 0 give 0x041F.
        writeLe16(dst, uint16_t((blue >> 3) | ((green << 3) & 0x7E0) | ((red << 8) & 0xF800)));
        break;
    case 24:
        dst[0] = blue;
        dst[1] = green;
        dst[2] = red;
        break;
    case 32:
        writeLe32(dst, 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
        break;
    default:
        break;
    }
}

void ConvertPixel(const uint8_t* src, int srcDepth, int dstDepth, uint8_t* dst)
{
    uint8_t b, g, r;
    UnpackPixel(src, srcDepth, b, g, r);
    PackPixel(b, g, r, dstDepth, dst);
}

void ConvertPixelRun(const uint8_t* src, int srcDepth, int dstDepth, uint8_t* dst, int n)
{
    int sp = BytesPerPixel(srcDepth), dp = BytesPerPixel(dstDepth);
    for (int i = 0; i < n; ++i, src += sp, dst += dp)
        ConvertPixel(src, srcDepth, dstDepth, dst);
}

static bool knownDepth(int d)
{
    return d == 8 || d == 16 || d == 24 || d == 32;
}

int ConvertPixelBlock(const PixelBlock& src, const PixelBlock& dst, int width, int lines)
{
    if (!knownDepth(src.depth) || !knownDepth(dst.depth))
        return -1;
    for (int y = 0; y < lines; ++y) {
        const uint8_t* s = src.data + size_t(y) * src.stride;
        uint8_t* d = dst.data + size_t(y) * dst.stride;
        // A plain copy also keeps the top byte of 32-bit pixels, which PackPixel would set to
        // 0xFF.
        if (src.depth == dst.depth)
            memcpy(d, s, size_t(width) * BytesPerPixel(src.depth));
        else
            ConvertPixelRun(s, src.depth, dst.depth, d, width);
    }
    return lines * dst.stride;
}

void MaskPixels(uint32_t* pixels, int n, uint32_t mask)
{
    // Eight pixels a step through the compiler's vector type: a whole screen at every grab,
    // where a pixel a step cost a tenth of the capture thread.
    typedef uint32_t Block __attribute__((vector_size(32)));
    const Block masks = {mask, mask, mask, mask, mask, mask, mask, mask};
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        Block b;
        // memcpy lets pixels start at an address that is no multiple of 32. For n = 19, two steps
        // leave 3 pixels to the loop below.
        memcpy(&b, pixels + x, sizeof b);
        b &= masks;
        memcpy(pixels + x, &b, sizeof b);
    }
    for (; x < n; ++x)
        pixels[x] &= mask;
}

uint32_t ColorDepthMask(int bits)
{
    if (bits >= 24)
        return 0xFFFFFF;
    // Bits go to green, red, blue in turn, each channel from its top bit down.
    static const int shifts[3] = {8, 16, 0};
    int taken[3] = {0, 0, 0};
    uint32_t mask = 0;
    for (int i = 0; i < bits; ++i) {
        int c = i % 3;
        // 16 bits share out as green 6, red 5, blue 5, giving 0xF8FCF8; the top byte is clear in
        // the result.
        mask |= 0x80u >> taken[c] << shifts[c];
        ++taken[c];
    }
    return mask;
}

// Nothing is clipped: rect must lie within the image.
void FillRect(PixelView& image, const ScreenRect& rect, uint32_t value)
{
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint32_t* row = image.row(y);
        for (int x = rect.left; x < rect.right; ++x)
            row[x] = value;
    }
}
