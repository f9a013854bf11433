/*
 * Turns rectangles of one picture, or the whole picture, into binary records. setup has to come
 * first, as it supplies the picture and the target depth. EncodeRect then picks by colour count:
 * rectangles of few colours are written straight to the caller's buffer, while the others are
 * built as Index, Jpg or Raw records in scratch buffers and the shortest is copied out. EncodeH264
 * handles the whole picture instead, through an encoder kept open between calls. A result of -1
 * means there is no record to use.
 */
#include "meeting/screenshare/codec/RectEncoder.h"

#include <string.h>

#include <zlib.h>

#include <mutex>

#include <libavutil/pixfmt.h>

#include "external/tessel/Tessel.h"
#include "meeting/screenshare/codec/ScreenFrame.h"
#include "meeting/screenshare/codec/StandardJpeg.h"

using namespace screenframe;

namespace {
// The codec library writes its own console log unless told once not to.
void quietCoder()
{
    static std::once_flag once;
    std::call_once(once, [] { initCoder(); });
}
constexpr int kTesselBgra = AV_PIX_FMT_BGRA;
constexpr int kTesselYuv420 = AV_PIX_FMT_YUV420P;
constexpr int kJpegQuality = 70;

// Colour to palette position, for at most 256 colours.
class PaletteLookup {
  public:
    explicit PaletteLookup(const uint32_t* palette, int n)
    {
        memset(m_used, 0, sizeof m_used);
        for (int i = 0; i < n; ++i) {
            unsigned slot = hash(palette[i]);
            // Open addressing: a taken slot sends the entry on to the next, with 511 wrapping to
            // 0. At most 256 of the 512 slots fill, so this search and the one in find reach a
            // free slot.
            while (m_used[slot])
                slot = (slot + 1) & 511;
            m_used[slot] = true;
            m_keys[slot] = palette[i];
            m_values[slot] = uint8_t(i);
        }
    }
    uint8_t find(uint32_t c) const
    {
        for (unsigned slot = hash(c); m_used[slot]; slot = (slot + 1) & 511)
            if (m_keys[slot] == c)
                return m_values[slot];
        return 0;
    }

  private:
    // The product wraps at 32 bits and its top 9 bits become the slot, 0 to 511.
    static unsigned hash(uint32_t c) { return (c * 2654435761u) >> 23; }
    bool m_used[512];
    uint32_t m_keys[512];
    uint8_t m_values[512];
};
} // namespace

void RectEncoder::setup(const RGBData* picture, int bpp, bool logRects)
{
    m_rectId = 0;
    m_picture = picture;
    m_bpp = bpp;
    m_bytesPerPixel = BytesPerPixel(bpp);
    m_logRects = logRects;
}

void RectEncoder::closeH264()
{
    if (m_h264)
        closeEncH264(m_h264);
    // The null makes a second call harmless, as from the destructor after an explicit close, and
    // lets EncodeH264 open anew.
    m_h264 = nullptr;
}

void RectEncoder::writePixel(uint32_t c, uint8_t* out) const
{
    PackPixel(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), m_bpp, out);
}

int RectEncoder::Encode_Data2Zip(const uint8_t* data, int length, uint8_t* out, int room, int level)
{
    if (room < 4) {
        logScreenShrError("Encode_Data2Zip buf too samll!");
        return -1;
    }
    // compress2 takes the space in packed and returns the compressed size there. The size must fit
    // the 24 bits above the type byte: 1000 bytes give the word 0x0003E809 and a return of 1004.
    uLongf packed = uLongf(room - 4);
    if (compress2(out + 4, &packed, data, uLong(length), level) != Z_OK || packed > 0xFFFFFF)
        return -1;
    writeLe32(out, uint32_t(Zlib) | uint32_t(packed) << 8);
    return 4 + int(packed);
}

// The room is not checked here; EncodeRect does that before the call.
int RectEncoder::oneColor(const RectInfo& r, uint32_t color, uint8_t* out)
{
    writeRectHeader(out, {OneColor, r.left, r.top, r.Width(), r.Height(), 0});
    writePixel(color, out + 8);
    return 8 + m_bytesPerPixel;
}

int RectEncoder::bitColor(const RectInfo& r, const uint32_t* palette, int n, uint8_t* out, int room)
{
    // Indices of 1, 2 or 4 bits divide 8 evenly, so none straddles two bytes. With 3 colours on 5
    // x 3 pixels, k is 2 and 30 bits take 4 bytes; at 16 bpp the record is 8 + 6 + 4 = 18 bytes.
    int k = n <= 2 ? 1 : n <= 4 ? 2 : 4;
    int dataBytes = int((int64_t(r.Width()) * r.Height() * k + 7) / 8);
    int length = 8 + n * m_bytesPerPixel + dataBytes;
    if (length > room)
        return -1;
    writeRectHeader(out, {BitColor, r.left, r.top, r.Width(), r.Height(), n});
    for (int i = 0; i < n; ++i)
        writePixel(palette[i], out + 8 + i * m_bytesPerPixel);
    uint8_t* bits = out + 8 + n * m_bytesPerPixel;
    PaletteLookup lookup(palette, n);
    PixelView v = m_picture->view();
    // Text and flat areas come in runs of one colour: a run looks its index up once. The
    // indices fill each byte from its high bits, row after row without padding.
    uint32_t last = palette[0];
    unsigned index = lookup.find(last);
    unsigned byte = 0;
    int filled = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* row = v.row(y);
        for (int x = r.left; x < r.right; ++x) {
            if (row[x] != last) {
                last = row[x];
                index = lookup.find(last);
            }
            byte = byte << k | index;
            filled += k;
            // With k = 2, indices 1, 0, 3, 2 fill the byte as 0x4E.
            if (filled == 8) {
                *bits++ = uint8_t(byte);
                byte = 0;
                filled = 0;
            }
        }
    }
    // A part-filled last byte is moved up to the high bits: after 30 bits, 6 remain and shift left
    // by 2.
    if (filled)
        *bits = uint8_t(byte << (8 - filled));
    return length;
}

int RectEncoder::indexRecord(const RectInfo& r, const uint32_t* palette, int n, uint8_t* out, int room)
{
    int length = 8 + n * m_bytesPerPixel + r.Width() * r.Height();
    if (length > room)
        return -1;
    writeRectHeader(out, {Index, r.left, r.top, r.Width(), r.Height(), n});
    for (int i = 0; i < n; ++i)
        writePixel(palette[i], out + 8 + i * m_bytesPerPixel);
    uint8_t* idx = out + 8 + n * m_bytesPerPixel;
    PaletteLookup lookup(palette, n);
    PixelView v = m_picture->view();
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* row = v.row(y);
        for (int x = r.left; x < r.right; ++x)
            *idx++ = lookup.find(row[x]);
    }
    return length;
}

int RectEncoder::jpgRecord(const RectInfo& r, uint8_t* out, int room)
{
    if (room <= 9)
        return -1;
    PixelView v = m_picture->view();
    StandardJpegCompressor jpeg;
    // Compresses straight from the 32-bit picture, so m_bpp plays no part in this record; the
    // picture's stride leads from one row of the rectangle to the next.
    int n = jpeg.Compress(reinterpret_cast<const uint8_t*>(v.row(r.top) + r.left), v.stride, 32, r.Width(),
                          r.Height(), kJpegQuality, out + 9, room - 9);
    // The length gets 20 bits in the word below: four fields of 11 bits and this one make 64.
    if (n < 0 || n > 0xFFFFF)
        return -1;
    out[0] = Jpg;
    uint64_t j = uint64_t(r.left & 0x7FF) | uint64_t(r.top & 0x7FF) << 11 |
                 uint64_t(r.Height() & 0x7FF) << 22 | uint64_t(r.Width() & 0x7FF) << 33 | uint64_t(n) << 44;
    writeLe64(out + 1, j);
    return 9 + n;
}

int RectEncoder::rawRecord(const RectInfo& r, uint8_t* out, int room)
{
    int length = 8 + r.Width() * r.Height() * m_bytesPerPixel;
    if (length > room)
        return -1;
    writeRectHeader(out, {Raw, r.left, r.top, r.Width(), r.Height(), 0});
    PixelView v = m_picture->view();
    PixelBlock src{reinterpret_cast<uint8_t*>(v.row(r.top) + r.left), v.stride, 32};
    PixelBlock dst{out + 8, r.Width() * m_bytesPerPixel, m_bpp};
    ConvertPixelBlock(src, dst, r.Width(), r.Height());
    return length;
}

void RectEncoder::logRect(const RectInfo& r, int length, const uint8_t* record)
{
    if (!m_logRects)
        return;
    int colors = r.colors ? int(r.colors->count()) : 0;
    if (length < 0) {
        logScreenShrError("Encode Rect Err(l=%-5d,t=%-5d, w=%-5d, h=%-5d)\n", r.left, r.top, r.Width(),
                          r.Height());
        return;
    }
    logScreenShrDebug(
        "Encode Rect(id:%d, l=%-5d,t=%-5d, w=%-5d, h=%-5d), Colors=%-5d, Len=%-5d, encodeType=%s\n", m_rectId,
        r.left, r.top, r.Width(), r.Height(), colors, length, recordTypeName(record[0]));
}

int RectEncoder::EncodeRect(const RectInfo& r, uint8_t* out, int room)
{
    // Rejected rectangles use up a number too, so ids in the log count calls since setup.
    ++m_rectId;
    if (r.IsEmpty() || !r.IsValied() || !m_picture)
        return -1;
    uint32_t palette[64];
    const ColorSet* set = r.colors;
    // A missing colour set counts as too many colours; set->count() further down is reached only
    // when the set exists.
    bool overflowed = !set || set->overflowed();
    int n = overflowed ? 0 : set->Enumerate(palette, 64);
    if (!overflowed && n == 1 && room >= 8 + m_bytesPerPixel) {
        int len = oneColor(r, palette[0], out);
        logRect(r, len, out);
        return len;
    }
    if (!overflowed && n >= 1 && n <= 16) {
        int len = bitColor(r, palette, n, out, room);
        if (len < 0)
            logScreenShrError("Encode buffer over!");
        logRect(r, len, out);
        return len;
    }
    // The extra 4096 bytes hold the header and palette, so the plain Index and Raw records fit.
    // The buffers only grow and are reused by later rectangles.
    size_t bufBytes = size_t(r.Width()) * r.Height() * m_bytesPerPixel + 4096;
    int lengths[3] = {-1, -1, -1}; // Index, Raw, Jpg
    uint8_t* bufs[3];
    for (int i = 0; i < 4; ++i)
        if (m_candidates[i].size() < bufBytes)
            m_candidates[i].resize(bufBytes);
    for (int i = 0; i < 3; ++i)
        bufs[i] = m_candidates[i].data();
    int pixels = r.Width() * r.Height();
    // At 8 bpp an index is as big as a pixel and saves nothing. The palette also has to pay off:
    // 40 colours need at least 120 pixels.
    if (m_bpp > 8 && !overflowed && n <= 64 && n > 0 && pixels / n > 2) {
        uint8_t* plain = m_candidates[3].data();
        int len = indexRecord(r, palette, n, plain, int(bufBytes));
        if (len > 0) {
            int zipped = Encode_Data2Zip(plain, len, bufs[0], int(bufBytes), 6);
            if (zipped > 0 && zipped < len) {
                lengths[0] = zipped;
            } else {
                memcpy(bufs[0], plain, size_t(len));
                lengths[0] = len;
            }
            logRect(r, lengths[0], bufs[0]);
        }
    }
    // Above 32 colours JPEG competes, unless Index already came out at 1000 bytes or less.
    if (m_bpp > 8 && (overflowed || set->count() > 32) && (lengths[0] < 0 || lengths[0] > 1000)) {
        lengths[2] = jpgRecord(r, bufs[2], int(bufBytes));
        if (lengths[2] > 0)
            logRect(r, lengths[2], bufs[2]);
    }
    // Raw is the fallback when neither other record exists, as at 8 bpp with more than 16 colours.
    if (lengths[0] < 0 && lengths[2] < 0) {
        uint8_t* plain = m_candidates[3].data();
        int len = rawRecord(r, plain, int(bufBytes));
        if (len > 0) {
            int zipped = Encode_Data2Zip(plain, len, bufs[1], int(bufBytes), 6);
            if (zipped > 0) {
                lengths[1] = zipped;
            } else {
                memcpy(bufs[1], plain, size_t(len));
                lengths[1] = len;
            }
            logRect(r, lengths[1], bufs[1]);
        }
    }
    int best = -1;
    // On equal lengths the lower position wins, so Index goes before Jpg.
    for (int i : {0, 1, 2})
        if (lengths[i] > 0 && (best < 0 || lengths[i] < lengths[best]))
            best = i;
    // Candidates were built without regard to room, so this check must precede the copy.
    if (best < 0 || lengths[best] > room) {
        logScreenShrError("Encode buffer over!");
        return -1;
    }
    memcpy(out, bufs[best], size_t(lengths[best]));
    return lengths[best];
}

int RectEncoder::EncodeH264(uint8_t* out, int room, bool& iFrame)
{
    int w = m_picture->width(), h = m_picture->height();
    // The open encoder is used for one picture size only; a new size means opening another, which
    // starts with a key picture.
    if (m_h264 && (getEncWidth(m_h264) != w || getEncHeight(m_h264) != h))
        closeH264();
    if (!m_h264) {
        logScreenShrDebug("openEncH264(%d,%d)", w, h);
        quietCoder();
        m_h264 = openEncH264(w, h, 1, 38.0f, 640000, 8, 3600, "superfast", "zerolatency", "high444");
        iFrame = true;
        if (!m_h264) {
            logScreenShrError("openEncH264 failed!");
            return -1;
        }
    }
    int yuvBytes = getPicSize(kTesselYuv420, w, h);
    if (yuvBytes <= 0) {
        logScreenShrWarn("not enough memery for yuv: %d", yuvBytes);
        return -1;
    }
    if (m_yuv.size() < size_t(yuvBytes))
        m_yuv.resize(size_t(yuvBytes));
    if (!fmtCov(kTesselBgra, m_picture->pixels.data(), kTesselYuv420, m_yuv.data(), w, h, false))
        return -1;
    if (room <= 4)
        return -1;
    int key = iFrame ? 1 : 0;
    int n = encodeH264(m_h264, kTesselYuv420, m_yuv.data(), w, h, &key, out + 4, room - 4);
    if (n < 0) {
        logScreenShrWarn("encode video failed, rslt:%d", n);
        return -1;
    }
    iFrame = key == 1;
    writeLe32(out, uint32_t(H264) | uint32_t(n) << 8);
    return 4 + n;
}
