/*
 * Turns received screen frames into an up-to-date picture, mouse position and changed area.
 * DecodeAFrame checks length, version, sharer and sequence number, then decode makes the picture
 * fit and walks the payload record by record. DealOneFrame picks a handler by the record's first
 * byte; the handler draws into the picture and returns how many bytes to advance, and a Zlib
 * record feeds its inflated contents back through the same function. A damaged record whose length
 * is known is skipped, one that claims more than is left ends the payload quietly, and a negative
 * result fails the frame. prepare has to run before the records of each frame, since it sets the
 * picture and pixel depth they are read with.
 */
#include "meeting/screenshare/codec/VDecode_imp.h"

#include <string.h>

#include <vector>

#include <zlib.h>

#include <mutex>

#include <libavutil/pixfmt.h>

#include "external/tessel/Tessel.h"
#include "meeting/screenshare/codec/StandardJpeg.h"

using namespace screenframe;

namespace {
// The codec library writes its own console log unless told once not to.
void quietCoder()
{
    static std::once_flag once;
    std::call_once(once, [] { initCoder(); });
}
// A frame-level Zlib record may hold per-rectangle Zlib records, and no deeper.
constexpr int kMaxZlibDepth = 2;
// Tessel's layout of the picture's 32-bit pixels (blue, green, red, fourth byte).
constexpr int kTesselBgra = AV_PIX_FMT_BGRA;

// True when a record needs more bytes than are left, for example 12 with 10 remaining. Callers
// then return remaining, which uses up the payload and ends the walk without failing the frame.
bool overrun(const char* name, int remaining, int needed)
{
    if (needed <= remaining)
        return false;
    logScreenShrError("%s, mem overflow! (buf:%d,deal:%d)", name, remaining, needed);
    return true;
}

// The palette indices of one record that lie past its colours: the first is logged where
// it lies, the others only counted into one line, so that a record cannot write a line
// for each of its pixels.
class BadIndexLog {
  public:
    BadIndexLog(const char* record, int colors, const ScreenRect& rect)
        : m_record(record), m_colors(colors), m_rect(rect)
    {
    }
    // The count goes up for each bad index, but only the first is logged with its position.
    void note(int index, int x, int y)
    {
        if (m_count++ == 0)
            logScreenShrError("%s, index out! (index:%d,max:%d,rect:%d,%d,%d,%d,pos:%d,%d)", m_record, index,
                              m_colors, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, x, y);
    }
    // Meant for the end of a record: after five bad indices it logs one line saying 4 more, and
    // after one or none it logs nothing.
    void logRest() const
    {
        if (m_count > 1)
            logScreenShrError("%s, %d more indices out! (max:%d,rect:%d,%d,%d,%d)", m_record, m_count - 1,
                              m_colors, m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    }

  private:
    const char* m_record;
    int m_colors;
    ScreenRect m_rect;
    int m_count = 0;
};
} // namespace

RecordDecoder::RecordDecoder() = default;

RecordDecoder::~RecordDecoder()
{
    closeH264();
}

// Clearing the pointer makes a second call harmless and lets the next H264 record open a fresh
// decoder.
void RecordDecoder::closeH264()
{
    if (m_h264)
        closeDecH264(m_h264);
    m_h264 = nullptr;
}

// Starts a frame with an empty touched area and the mouse at -1,-1, which decode reads as no mouse
// record. The H.264 decoder is left open, as its later pictures may build on earlier ones.
void RecordDecoder::prepare(RGBData* picture, int bpp)
{
    m_picture = picture;
    m_bpp = bpp;
    m_bytesPerPixel = BytesPerPixel(bpp);
    m_touched = ScreenRect();
    m_mouse.Set(-1, -1);
}

// Right and bottom are exclusive, so a rectangle with left 1900 and width 20 just fits a picture
// 1920 wide. Handlers check this before they write; on false they return the record's length, so
// that only this record is lost.
bool RecordDecoder::insidePicture(const ScreenRect& r, const char* record) const
{
    if (r.left >= 0 && r.top >= 0 && r.right <= m_picture->width() && r.bottom <= m_picture->height())
        return true;
    logScreenShrError("%s, rect out of picture! (rect:%d,%d,%d,%d, picture:%dx%d)", record, r.left, r.top,
                      r.right, r.bottom, m_picture->width(), m_picture->height());
    return false;
}

// Blue 0x56, green 0x34 and red 0x12 become 0xFF123456, with the fourth byte always 0xFF.
uint32_t RecordDecoder::toPicture(const uint8_t* pixel) const
{
    uint8_t b, g, r;
    UnpackPixel(pixel, m_bpp, b, g, r);
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// p[0] is read without a check, so remaining must be at least 1; both loops that call this ensure
// it.
int RecordDecoder::DealOneFrame(const uint8_t* p, int remaining, int zlibDepth)
{
    if (m_picture->width() == 0) {
        logScreenShrError("Decode is not Inited!");
        return remaining;
    }
    switch (p[0]) {
    case MousePos:
        return DealMousePos(p, remaining);
    case OneColor:
        return DealOneColor(p, remaining);
    case BitColor:
        return DealBitColor(p, remaining);
    case Index:
        return DealColorIndex(p, remaining);
    case Raw:
        return DealFullColor(p, remaining);
    case Jpg:
        return DealFullColorJpg(p, remaining);
    case Copy:
        return DealRectCopy(p, remaining);
    case Thumbnail:
        return -1;
    case Zlib:
        return DealZlibPacket(p, remaining, zlibDepth);
    case H264:
        return DealH264(p, remaining);
    default:
        logScreenShrWarn("DealOneFrame(unknow type=%d)", p[0]);
        // The length of an unknown record cannot be told, so there is no way to find the next one
        // and the frame fails.
        return -1;
    }
}

int RecordDecoder::DealMousePos(const uint8_t* p, int remaining)
{
    if (overrun("DealMousePos", remaining, 4))
        return remaining;
    // The low byte is the type, the next 11 bits are x and the 11 after them y, so neither exceeds
    // 2047. Type bits aside, 0x01906400 gives x 100 and y 50.
    uint32_t v = readLe32(p);
    m_mouse.Set(int((v >> 8) & 0x7FF), int((v >> 19) & 0x7FF));
    return 4;
}

static ScreenRect rectOf(const RectRecordHeader& h)
{
    return ScreenRect(h.left, h.top, h.left + h.width, h.top + h.height);
}

// Eight header bytes and one pixel in the frame's depth, so 12 bytes when a pixel takes 4.
int RecordDecoder::DealOneColor(const uint8_t* p, int remaining)
{
    int length = 8 + m_bytesPerPixel;
    if (overrun("DealOneColor", remaining, length))
        return remaining;
    ScreenRect r = rectOf(readRectHeader(p));
    if (!insidePicture(r, "DealOneColor"))
        return length;
    touch(r);
    PixelView v = m_picture->view();
    FillRect(v, r, toPicture(p + 8));
    return length;
}

// A small palette followed by packed indices of 1, 2 or 4 bits.
int RecordDecoder::DealBitColor(const uint8_t* p, int remaining)
{
    if (overrun("DealBitColor", remaining, 8))
        return remaining;
    RectRecordHeader h = readRectHeader(p);
    int n = h.colors;
    // Sixteen is what palette below holds and what a 4-bit index can reach. Without a usable
    // length the frame fails.
    if (n > 16) {
        logScreenShrError("Decode_BitColorData, nColors>16! (nColors:%d)", n);
        return -1;
    }
    // Up to 2 colours take 1 bit, 3 or 4 take 2 bits, and 5 to 16 take 4 bits.
    int k = n <= 2 ? 1 : n <= 4 ? 2 : 4;
    // The indices run on from row to row without padding, and only the end is rounded up to a
    // byte: 5 x 3 pixels at 2 bits are 30 bits, so 4 bytes. The product is formed in 64 bits
    // because it can exceed an int.
    int dataBytes = int((int64_t(h.width) * h.height * k + 7) / 8);
    int length = 8 + n * m_bytesPerPixel + dataBytes;
    if (length > remaining) {
        logScreenShrError("Decode_BitColorData, mem overflow! (buf:%d,deal:%d)", remaining, length);
        logScreenShrError("DealBitColor, mem overflow! (buf:%d,deal:%d)", remaining, length);
        return remaining;
    }
    ScreenRect r = rectOf(h);
    if (!insidePicture(r, "DealBitColor"))
        return length;
    touch(r);
    uint32_t palette[16];
    for (int i = 0; i < n; ++i)
        palette[i] = toPicture(p + 8 + i * m_bytesPerPixel);
    const uint8_t* bits = p + 8 + n * m_bytesPerPixel;
    PixelView v = m_picture->view();
    BadIndexLog bad("Decode_BitColorData", n, r);
    size_t bit = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = v.row(y);
        for (int x = r.left; x < r.right; ++x, bit += size_t(k)) {
            // Indices are packed from the high bit down. With k 2 and bit 10 this reads byte 1,
            // shifts it right by 4 and keeps two bits. As k divides 8, an index never crosses a
            // byte boundary.
            int index = (bits[bit / 8] >> (8 - k - int(bit % 8))) & ((1 << k) - 1);
            // Three colours use 2-bit indices, so an index of 3 is possible without a colour
            // behind it; that pixel keeps what it had.
            if (index < n)
                row[x] = palette[index];
            else
                bad.note(index, x, y);
        }
    }
    bad.logRest();
    return length;
}

// A palette followed by one whole byte per pixel.
int RecordDecoder::DealColorIndex(const uint8_t* p, int remaining)
{
    if (overrun("DealColorIndex", remaining, 8))
        return remaining;
    RectRecordHeader h = readRectHeader(p);
    int n = h.colors;
    int pixels = h.width * h.height;
    if (n == 0) {
        logScreenShrError("DealColorIndex, but colorCount==0");
        // With no palette there is nothing to draw, so the header and index bytes are stepped
        // over, up to the end of the payload.
        return 8 + pixels <= remaining ? 8 + pixels : remaining;
    }
    int length = 8 + n * m_bytesPerPixel + pixels;
    if (length > remaining) {
        logScreenShrError("Decode_indexColorData, mem overflow! (buf:%d,deal:%d)", remaining, length);
        logScreenShrError("DealColorIndex, mem overflow! (buf:%d,deal:%d)", remaining, length);
        return remaining;
    }
    ScreenRect r = rectOf(h);
    if (!insidePicture(r, "DealColorIndex"))
        return length;
    touch(r);
    uint32_t palette[256];
    for (int i = 0; i < n; ++i)
        palette[i] = toPicture(p + 8 + i * m_bytesPerPixel);
    const uint8_t* idx = p + 8 + n * m_bytesPerPixel;
    PixelView v = m_picture->view();
    BadIndexLog bad("Decode_indexColorData", n, r);
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = v.row(y);
        // idx moves on for bad indices too, which keeps the following pixels in step.
        for (int x = r.left; x < r.right; ++x, ++idx) {
            if (*idx < n)
                row[x] = palette[*idx];
            else
                bad.note(*idx, x, y);
        }
    }
    bad.logRest();
    return length;
}

// Uncompressed pixels in the frame's depth, with rows packed without padding.
int RecordDecoder::DealFullColor(const uint8_t* p, int remaining)
{
    if (overrun("DealFullColor", remaining, 8))
        return remaining;
    RectRecordHeader h = readRectHeader(p);
    int length = 8 + h.width * h.height * m_bytesPerPixel;
    if (overrun("DealFullColor", remaining, length))
        return remaining;
    ScreenRect r = rectOf(h);
    if (!insidePicture(r, "DealFullColor"))
        return length;
    touch(r);
    PixelBlock src{const_cast<uint8_t*>(p + 8), h.width * m_bytesPerPixel, m_bpp};
    // left is added while the row pointer still counts 32-bit pixels; after the cast to bytes it
    // would step by a quarter of that.
    PixelBlock dst{reinterpret_cast<uint8_t*>(m_picture->view().row(r.top) + r.left), m_picture->stride, 32};
    ConvertPixelBlock(src, dst, h.width, h.height);
    return length;
}

int RecordDecoder::DealFullColorJpg(const uint8_t* p, int remaining)
{
    if (overrun("DealFullColorJpg", remaining, 9))
        return remaining;
    // After the type byte come 64 bits, from the lowest: left, top, height and width with 11 bits
    // each, then the JPEG length with 20. Height comes before width, and the JPEG can be at most
    // 1048575 bytes.
    uint64_t j = readLe64(p + 1);
    int left = int(j & 0x7FF), top = int((j >> 11) & 0x7FF), h = int((j >> 22) & 0x7FF),
        w = int((j >> 33) & 0x7FF);
    int jpegBytes = int((j >> 44) & 0xFFFFF);
    int length = 9 + jpegBytes;
    if (overrun("DealFullColorJpg", remaining, length))
        return remaining;
    ScreenRect r(left, top, left + w, top + h);
    if (!insidePicture(r, "DealFullColorJpg"))
        return length;
    touch(r);
    // An empty rectangle has no pixels to decode or convert, but its bytes are still consumed.
    if (r.IsEmpty())
        return length;
    // Decoding goes to a buffer of its own, so a JPEG that breaks off half-way leaves the picture
    // as it was.
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    StandardJpegDecompressor jpeg;
    if (!jpeg.Decompress(p + 9, jpegBytes, w, h, rgb.data()))
        return length;
    PixelBlock src{rgb.data(), w * 3, 24};
    PixelBlock dst{reinterpret_cast<uint8_t*>(m_picture->view().row(r.top) + r.left), m_picture->stride, 32};
    ConvertPixelBlock(src, dst, w, h);
    return length;
}

// Moves an area within the picture itself. The record is the type byte and six 16-bit values, 13
// bytes in all, and both rectangles must lie inside the picture.
int RecordDecoder::DealRectCopy(const uint8_t* p, int remaining)
{
    if (overrun("DealRectCopy", remaining, 13))
        return remaining;
    int sx = readLe16(p + 1), sy = readLe16(p + 3), w = readLe16(p + 5), h = readLe16(p + 7);
    int dx = readLe16(p + 9), dy = readLe16(p + 11);
    ScreenRect src(sx, sy, sx + w, sy + h), dst(dx, dy, dx + w, dy + h);
    if (!insidePicture(src, "DealRectCopy") || !insidePicture(dst, "DealRectCopy"))
        return 13;
    touch(dst);
    PixelView v = m_picture->view();
    // Overlapping areas: walk the rows away from the side being written.
    bool upward = dy > sy;
    for (int i = 0; i < h; ++i) {
        // Copying three rows from 10 to 11 goes 12 to 13, 11 to 12, then 10 to 11; the other order
        // would overwrite row 11 before it was read.
        int row = upward ? h - 1 - i : i;
        // With dy equal to sy, source and target can overlap within a row, which memcpy does not
        // allow.
        memmove(v.row(dy + row) + dx, v.row(sy + row) + sx, size_t(w) * 4);
    }
    return 13;
}

// Inflates a run of records and draws them in order. The value returned counts the packed bytes in
// the enclosing data, not the inflated ones.
int RecordDecoder::DealZlibPacket(const uint8_t* p, int remaining, int zlibDepth)
{
    if (overrun("DealZlibPacket", remaining, 4))
        return remaining;
    // The low byte is the type and the upper 24 bits the packed length: 0x012C in those bits means
    // 300 bytes after the 4-byte header.
    int packed = int(readLe32(p) >> 8);
    int length = 4 + packed;
    if (overrun("DealZlibPacket", remaining, length))
        return remaining;
    // Depths 0 and 1 each have an inflate buffer; a third level would index past m_inflate.
    if (zlibDepth >= kMaxZlibDepth) {
        logScreenShrError("DealZlibPacket, nested too deep! (depth:%d)", zlibDepth + 1);
        return -1;
    }
    // Room for the picture at 4 bytes per pixel plus 16: 8294416 bytes for 1920 x 1080. Contents
    // that inflate to more make uncompress fail, and the record is skipped.
    uLongf room = uLongf(m_picture->width()) * m_picture->height() * 4 + 16;
    // Each level needs its own buffer, because the outer records are still being read while an
    // inner one is inflated.
    std::vector<uint8_t>& inflated = m_inflate[zlibDepth];
    if (inflated.size() < room)
        inflated.resize(room);
    // On success room is changed from the space available to the bytes produced, which bounds the
    // loop below; the buffer may be larger and hold old data behind them.
    int rc = uncompress(inflated.data(), &room, p + 4, uLong(packed));
    if (rc != Z_OK) {
        logScreenShrError("UnzipData failed! (%d)", rc);
        return length;
    }
    int pos = 0, size = int(room);
    while (pos < size) {
        int n = DealOneFrame(inflated.data() + pos, size - pos, zlibDepth + 1);
        // A failure inside is passed up, so it fails the whole frame and not just this record.
        if (n < 0)
            return -1;
        pos += n;
    }
    return length;
}

int RecordDecoder::DealH264(const uint8_t* p, int remaining)
{
    if (overrun("DealH264", remaining, 4))
        return remaining;
    int packed = int(readLe32(p) >> 8);
    int length = 4 + packed;
    if (overrun("DealH264", remaining, length))
        return remaining;
    // The whole picture counts as changed before decoding starts, and it stays so when the
    // decoding fails.
    touch(ScreenRect(0, 0, m_picture->width(), m_picture->height()));
    quietCoder();
    // Opened by the first H264 record and kept across frames; closeH264 ends it on reset or
    // destruction. A failed open is tried again with the next record.
    if (!m_h264)
        m_h264 = openDecH264();
    int w = 0, h = 0;
    if (m_h264 && decodeH264(m_h264, p + 4, packed, &w, &h)) {
        // Checked before the pixels are fetched: the decoded picture must match this one in size
        // and fit its storage, since getDecodeDat writes straight into it.
        if (w != m_picture->width() || h != m_picture->height() ||
            uint32_t(getPicSize(kTesselBgra, w, h)) > m_picture->pixels.capacity()) {
            logScreenShrError("decodeH264 size err! (%dx%d > %dx%d)", w, h, m_picture->width(),
                              m_picture->height());
        } else if (!getDecodeDat(m_h264, kTesselBgra, m_picture->pixels.data())) {
            logScreenShrWarn("getRGB dat failed!");
        }
    } else {
        logScreenShrWarn("decodeH264 failed!");
    }
    return length;
}

// Created on the first call; the language guarantees a single construction even when threads race
// here.
VDecode_imp* VDecode_imp::instance()
{
    static VDecode_imp decoder;
    return &decoder;
}

VDecode* getScreenDecoder()
{
    return VDecode_imp::instance();
}

VDecode_imp::VDecode_imp()
{
    init();
}

VDecode_imp::~VDecode_imp()
{
    m_picture.pixels.Reset();
}

// reset releases the picture first; the 32-bit format is set afterwards for the empty picture.
void VDecode_imp::init()
{
    reset();
    m_picture.bitsPerPixel = 32;
    m_picture.bytesPerPixel = 4;
}

// With the sharer at -1 the next frame decides whose frames are accepted, and with the number at 0
// frame 1 follows on directly. The H.264 decoder is closed so that a new share does not build on
// the old one's pictures.
void VDecode_imp::reset()
{
    m_lastSN = 0;
    m_sharer = -1;
    m_changedRect = ScreenRect();
    m_mouse.Set(0, 0);
    m_changed = 0;
    // Between shares the picture's memory goes back: a share is minutes apart from the next.
    m_picture.Release();
    m_picture.pixels.Reset();
    m_records.closeH264();
}

// Clears the change information first, so a frame that is refused reports no change.
int VDecode_imp::DecodeAFrame(const uint8_t* frame, uint32_t size)
{
    m_changedRect = ScreenRect();
    m_changed = 0;
    FrameHeader h;
    // The sum is taken in 64 bits, so a very large payload length cannot wrap round and pass as
    // short.
    if (!readHeader(frame, size, h) || uint64_t(size) < uint64_t(kHeaderBytes) + h.payloadBytes) {
        logScreenShrError("Recv frame too short! (len:%u, payload:%u)", size,
                          size >= 18 ? h.payloadBytes : 0);
        return Unreadable;
    }
    if (h.version != kVersion) {
        logScreenShrError("Recv frame ver unsupport: (dataVer=0x%X, curVer=0x%X), give up!", h.version,
                          kVersion);
        return Unreadable;
    }
    // The first frame with a valid header and version binds the decoder to its sharer until the
    // next reset.
    if (m_sharer == -1)
        m_sharer = int32_t(h.sharer);
    if (int32_t(h.sharer) != m_sharer) {
        logScreenShrError("Recv frame from sharer:%d(last sharer:%d), give up!", int32_t(h.sharer),
                          m_sharer.load());
        return OtherSharer;
    }
    uint32_t last = m_lastSN;
    // Repeated or late frames count as decoded but draw nothing. As the number starts at 0, a
    // frame numbered 0 always ends here.
    if (h.sn <= last) {
        logScreenShrWarn("Recv a old frame(SN=%d, lastSN=%d), give up!", h.sn, last);
        return Decoded;
    }
    // After frame 5, frame 6 is taken as it is, while 7 is taken only as an I-frame, since other
    // frames build on the picture before them.
    if (h.sn > last + 1 && !h.iFrame) {
        logScreenShrWarn("Discontinuous frames(SN=%d, bIFrame=%d, lastSN=%d)!", h.sn, int(h.iFrame), last);
        return MissingFrames;
    }
    return decode(h, frame + kHeaderBytes) ? Decoded : Unreadable;
}

// On false m_lastSN stays where it was. If frame 6 fails after 5, frame 7 is then reported as
// missing frames unless it is an I-frame. Records drawn before the failure remain in the picture.
bool VDecode_imp::decode(const FrameHeader& h, const uint8_t* payload)
{
    // No line per frame: the module logs a summary of the decoded frames.
    if (m_picture.width() != h.width || m_picture.height() != h.height || !m_picture.hasPixels()) {
        if (!m_picture.Make(h.width, h.height, 32)) {
            logScreenShrError("InitDecodeRGBData failed!");
            return false;
        }
        // Gives areas that no record has covered yet a defined colour.
        m_picture.Fill(kNewPictureFill);
    }
    // The depth matters only when there are records to read, so an empty payload passes with any
    // value and still advances the sequence number.
    if (h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32 && h.payloadBytes > 0) {
        logScreenShrError("Decode, bpp unsupport! (bpp:%d)", h.bpp);
        return false;
    }
    m_records.prepare(&m_picture, h.bpp);
    // The handlers count in int, so the length is capped at the largest int.
    int remaining = int(h.payloadBytes > 0x7FFFFFFF ? 0x7FFFFFFF : h.payloadBytes);
    const uint8_t* p = payload;
    while (remaining > 0) {
        int n = m_records.DealOneFrame(p, remaining);
        if (n < 0)
            return false;
        p += n;
        remaining -= n;
    }
    m_changedRect.Union(m_records.touched());
    if (!m_changedRect.IsEmpty())
        m_changed |= ImageChanged;
    const ScreenPoint& mouse = m_records.mouse();
    // Negative values mean that the frame brought no mouse record. An unchanged position does not
    // set the bit.
    if (mouse.x >= 0 && mouse.y >= 0 && mouse != m_mouse) {
        m_mouse = mouse;
        m_changed |= MouseMoved;
    }
    // Stored only once all records are applied, so a thread reading lastSN does not see the number
    // of a frame still being drawn.
    m_lastSN = h.sn;
    return true;
}
