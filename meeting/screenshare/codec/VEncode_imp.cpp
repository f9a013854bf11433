/*
 * Turns each captured picture into one frame: a header, then records for the rectangles that
 * differ from the kept copy of the last picture. EncodeAFrame checks the picture, lets the
 * analyzer run the configured steps, and hands over to assemble, which encodes the rectangles,
 * updates the kept copy and compresses the payload. In H.264 mode the analysis is skipped and the
 * record encoder gets the whole picture. The key frame request is shared state: reset, a caller or
 * a new size raises it, and it is cleared once a frame has succeeded, so a failed frame leaves it
 * standing.
 */
#include "meeting/screenshare/codec/VEncode_imp.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "meeting/screenshare/codec/ScreenFrame.h"

using namespace screenframe;

namespace {
constexpr uint32_t kOutputSlackBytes = 102400;
constexpr int kFrameZlibLevel = 8;
// Compared with the frame length including its header, not with the payload alone.
constexpr uint32_t kFrameZlibMinBytes = 100;
} // namespace

VEncode_imp::VEncode_imp()
{
    // lastFrameData() exposes the kept copy through this pointer, so its pixels change with each
    // encoded frame.
    m_last.picture = &m_previous;
}

VEncode_imp::~VEncode_imp()
{
    reset();
    m_previous.pixels.Reset();
}

bool VEncode_imp::InitEncode(const EncodeCfg& cfg)
{
    reset();
    if (cfg.h264)
        logScreenShrDebug("InitEncode: %s!", "h264");
    // Copies the step pointers, not the steps: the caller must keep the steps alive while frames
    // are encoded, because runPipeline dereferences them.
    m_cfg = cfg;
    logScreenShrDebug("AnalyzeCfg: %d", int(m_cfg.analyzeCfg.size()));
    for (const AnalyzeStepDef* step : m_cfg.analyzeCfg) {
        std::string text;
        step->describe(text);
        logScreenShrDebug("    %s:%s", analyzeStepName(step->id()), text.c_str());
    }
    return true;
}

// Configuration, mouse settings and quality survive a reset. With the mouse back at (0, 0), the
// next frame carries a mouse record unless the pointer is exactly there.
void VEncode_imp::reset()
{
    m_iFrameRequest = true;
    m_last.sn = 0;
    m_last.sharer = -1;
    m_last.iFrame = false;
    m_last.payloadBytes = 0;
    m_previous.Release();
    m_last.mouse.Set(0, 0);
    m_analyzer.Release();
    m_records.closeH264();
}

void VEncode_imp::setMouseCatchCfg(uint8_t catchPos, uint8_t catchShape)
{
    MouseCatchCfg next{catchPos, catchShape};
    if (next == m_mouseCfg)
        return;
    m_mouseCfg = next;
    logScreenShrInfo("MouseCatchCfg: catchPos:%d, catchShape:%d", catchPos, catchShape);
}

void VEncode_imp::setImgQuality(uint8_t bitsPerPixel)
{
    if (bitsPerPixel == m_quality.bitsPerPixel)
        return;
    m_quality.bitsPerPixel = bitsPerPixel;
    // The old copy holds pixels of the former colour depth. Without it EncodeAFrame finds no last
    // picture and asks for a key frame.
    m_previous.Release();
    logScreenShrInfo("ImgQuality: bitsPerPixel:%d", bitsPerPixel);
}

// Rounds the quality up to a whole pixel size: 15 gives 16, 17 gives 24 and 25 gives 32.
int VEncode_imp::frameBpp() const
{
    int q = m_quality.bitsPerPixel;
    if (q <= 8)
        return 8;
    if (q <= 16)
        return 16;
    if (q > 24)
        return 32;
    return 24;
}

bool VEncode_imp::setSourceImage(RGBData& picture, uint8_t* bits, int width, int height)
{
    picture.AttachTo(bits, width, height, 32);
    // The mask is applied before EncodeAFrame sees the picture, so the comparison and the kept
    // copy both work on the reduced colours.
    if (m_quality.bitsPerPixel < 24) {
        const uint32_t mask = ColorDepthMask(m_quality.bitsPerPixel);
        PixelView v = picture.view();
        for (int y = 0; y < height; ++y)
            MaskPixels(v.row(y), width, mask);
    }
    return true;
}

void VEncode_imp::dumpBmp(const RGBData& picture, int number, const char* name)
{
    // The outlines are drawn into a copy, because the original is still to be analysed and
    // encoded.
    RGBData copy;
    if (!copy.CopyFrom(picture))
        return;
    PixelView v = copy.view();
    for (RectInfo* r = m_analyzer.firstX(); r; r = r->nextX) {
        if (!r->IsValied() || r->IsEmpty())
            continue;
        FillRect(v, ScreenRect(r->left, r->top, r->right, r->top + 1), 0xFF0000);
        FillRect(v, ScreenRect(r->left, r->bottom - 1, r->right, r->bottom), 0xFF0000);
        FillRect(v, ScreenRect(r->left, r->top, r->left + 1, r->bottom), 0xFF0000);
        FillRect(v, ScreenRect(r->right - 1, r->top, r->right, r->bottom), 0xFF0000);
    }
    char path[1024];
    // The prefix is joined as it is: "/tmp/a_" with number 1 and name "x" gives "/tmp/a_1_x.bmp".
    snprintf(path, sizeof path, "%s%d_%s.bmp", m_cfg.bmpDumpPrefix.c_str(), number, name);
    FILE* f = fopen(path, "wb");
    if (!f)
        return;
    uint32_t pixelBytes = uint32_t(copy.stride) * uint32_t(copy.height());
    // A BMP starts with a 14-byte file header and a 40-byte info header, together the 54 bytes
    // before the pixels. Fields left at zero include the compression, which means uncompressed.
    uint8_t header[54] = {'B', 'M'};
    writeLe32(header + 2, pixelBytes + 54);
    writeLe32(header + 10, 54);
    writeLe32(header + 14, 40);
    writeLe32(header + 18, uint32_t(copy.width()));
    writeLe32(header + 22, uint32_t(copy.height()));
    writeLe16(header + 26, 1);
    writeLe16(header + 28, uint16_t(copy.bitsPerPixel));
    fwrite(header, 1, sizeof header, f);
    // A positive height in the header means that the rows are stored bottom-up.
    for (int y = copy.height() - 1; y >= 0; --y)
        fwrite(v.row(y), 1, size_t(copy.stride), f);
    fclose(f);
}

// Runs the steps in configured order on the analyzer's shared rectangles. A result of 0 ends the
// pipeline early but still yields a frame from the rectangles found so far; the caller takes only
// a negative result as failure. An empty step list returns 0.
int VEncode_imp::runPipeline(const RGBData& picture, CodecStopwatch& watch)
{
    bool dump = !m_cfg.bmpDumpPrefix.empty();
    if (dump)
        dumpBmp(picture, 0, "AfterPixelDeal");
    int result = 0, number = 0;
    for (const AnalyzeStepDef* step : m_cfg.analyzeCfg) {
        watch.restart();
        result = m_analyzer.Run(step->id(), step);
        if (result < 1)
            return result;
        logStepTime(analyzeStepName(step->id()), watch, m_cfg.logStepTime);
        if (dump)
            dumpBmp(picture, ++number, analyzeStepName(step->id()));
    }
    return result;
}

bool VEncode_imp::EncodeAFrame(CBuffer& output, const FrameData& frame)
{
    CodecStopwatch total, watch;
    RGBData* picture = frame.picture;
    if (!picture || !picture->hasPixels()) {
        logScreenShrError("EncodeAFrame: Input rgbData is NULL!");
        return false;
    }
    // The format word carries 11 bits per side: a larger picture would reach the viewers
    // as another size.
    if (picture->width() > kMaxSide || picture->height() > kMaxSide) {
        logScreenShrError("EncodeAFrame: picture too large! (%dx%d)", picture->width(), picture->height());
        return false;
    }
    if (!m_cfg.h264) {
        if (m_previous.width() <= 0)
            m_iFrameRequest = true;
        // The analysis compares pictures of one size; a new size needs a full frame.
        if (m_previous.width() != picture->width() || m_previous.height() != picture->height())
            m_iFrameRequest = true;
        if (m_iFrameRequest) {
            if (!m_previous.Make(picture->width(), picture->height(), 32))
                return false;
            // A key frame goes through the same comparison, against a uniform picture of the new
            // size.
            m_previous.Fill(kNewPictureFill);
        }
        if (!m_analyzer.AnalysStart(&m_previous, picture))
            return false;
        if (runPipeline(*picture, watch) < 0) {
            m_analyzer.Release();
            return false;
        }
    }
    bool ok = assemble(output, frame, watch);
    // Released only now, since assemble walks the rectangles twice: to encode them and to update
    // the kept copy.
    if (!m_cfg.h264)
        m_analyzer.Release();
    if (!ok)
        return false;
    // One line per frame would fill the log: the pacing logs a summary of the frames.
    logStepTime("EncodeAFrame", total, m_cfg.logStepTime);
    m_iFrameRequest = false;
    return true;
}

bool VEncode_imp::keepPicture(const RGBData& picture)
{
    // The analysis leaves every pixel that differs from the last picture inside one of its
    // rectangles: outside them the last picture is the new one already, and a still
    // screen copies nothing. A key frame, a new size and the H.264 mode copy it whole.
    if (m_cfg.h264 || m_iFrameRequest || m_previous.width() != picture.width() ||
        m_previous.height() != picture.height() || m_previous.bitsPerPixel != picture.bitsPerPixel)
        return m_previous.CopyFrom(picture);
    const PixelView from = picture.view();
    PixelView to = m_previous.view();
    const ScreenRect bounds(0, 0, picture.width(), picture.height());
    for (RectInfo* r = m_analyzer.firstX(); r; r = r->nextX) {
        if (!r->IsValied())
            continue;
        const int left = std::max(r->left, bounds.left), right = std::min(r->right, bounds.right);
        const int top = std::max(r->top, bounds.top), bottom = std::min(r->bottom, bounds.bottom);
        // The left < right test also keeps a rectangle wholly outside the picture from turning
        // into a huge unsigned byte count.
        for (int y = top; left < right && y < bottom; ++y)
            memcpy(to.row(y) + left, from.row(y) + left, size_t(right - left) * 4);
    }
    return true;
}

bool VEncode_imp::assemble(CBuffer& output, const FrameData& frame, CodecStopwatch& watch)
{
    RGBData& picture = *frame.picture;
    uint32_t start = output.length();
    // Computed in 64 bits, then limited to what an int holds because the room below is an int. A
    // 1920x1080 picture with a stride of 7680 needs 8294400 + 102400 = 8396800 bytes behind the
    // existing output.
    uint64_t need = uint64_t(start) + uint64_t(picture.stride) * picture.height() + kOutputSlackBytes;
    if (need > 0x7FFFFFFF || !output.Reserve(uint32_t(need))) {
        logScreenShrWarn("encode buff not enough!, size:%d", int(need));
        return false;
    }
    uint8_t* out = output.data() + start;
    int room = int(need - start);
    FrameHeader header;
    header.sn = frame.sn;
    header.sharer = uint32_t(frame.sharer);
    header.iFrame = m_iFrameRequest;
    header.width = picture.width();
    header.height = picture.height();
    header.bpp = m_cfg.h264 ? 32 : frameBpp();
    writeHeader(out, header);
    int pos = kHeaderBytes;
    m_records.setup(&picture, header.bpp, m_cfg.logRects);
    watch.restart();
    if (m_cfg.h264) {
        bool key = m_iFrameRequest;
        // Four bytes are held back here and in EncodeRect's room for the mouse record, which is
        // appended without a check of its own.
        int n = m_records.EncodeH264(out + pos, room - pos - 4, key);
        if (n > 0) {
            pos += n;
            m_iFrameRequest = key;
        }
    } else {
        for (RectInfo* r = m_analyzer.firstX(); r; r = r->nextX) {
            if (!r->IsValied())
                continue;
            int n = m_records.EncodeRect(*r, out + pos, room - pos - 4);
            if (n > 0)
                pos += n;
        }
    }
    // The H.264 encoder may have changed the key flag, so the header takes it again before its
    // final write.
    header.iFrame = m_iFrameRequest;
    logStepTime("DoEncode", watch, m_cfg.logStepTime);
    if (!keepPicture(picture))
        return false;
    m_last.sn = frame.sn;
    m_last.sharer = frame.sharer;
    // The last position changes only when a record is written, so a move made while catching is
    // off is sent once it is on again.
    if (m_mouseCfg.catchPos && frame.mouse != m_last.mouse) {
        // The type sits in the low 8 bits, x in bits 8 to 18 and y in bits 19 to 29. For (100, 50)
        // the coordinates give 0x6400 | 0x1900000 = 0x1906400.
        writeLe32(out + pos, uint32_t(MousePos) | uint32_t(frame.mouse.x & 0x7FF) << 8 |
                                 uint32_t(frame.mouse.y & 0x7FF) << 19);
        pos += 4;
        m_last.mouse = frame.mouse;
    }
    header.payloadBytes = uint32_t(pos - kHeaderBytes);
    writeHeader(out, header);
    output.SetLength(start + uint32_t(pos));
    // H.264 data is already compressed, so only the rectangle records get this pass.
    if (!m_cfg.h264 && uint32_t(pos) > kFrameZlibMinBytes) {
        CBuffer packed;
        if (packed.Reserve(start + uint32_t(pos) - 12)) {
            uint8_t* p = packed.data();
            // Takes along whatever the caller had in the buffer before this frame, because the
            // swap replaces the whole buffer.
            memcpy(p, output.data(), start + kHeaderBytes);
            // The target is 12 bytes smaller than the payload, so the packed form is used only
            // when it saves at least that much; otherwise the plain frame stays in the output.
            int n =
                RectEncoder::Encode_Data2Zip(out + kHeaderBytes, pos - kHeaderBytes, p + start + kHeaderBytes,
                                             pos - 12 - kHeaderBytes, kFrameZlibLevel);
            if (n > 0) {
                header.payloadBytes = uint32_t(n);
                writeHeader(p + start, header);
                packed.SetLength(start + uint32_t(kHeaderBytes + n));
                output.Swap(packed);
            }
        }
    }
    m_last.iFrame = header.iFrame;
    m_last.payloadBytes = header.payloadBytes;
    return true;
}
