/*
 * Maps V4L2 sample formats to libavutil ones, orders what a camera offers and picks the format to
 * capture. A fourcc is looked up in the table, and the index found is kept in
 * FrameInfo::tableIndex, where it serves for sorting and for later handling of the samples.
 * Capabilities::finish must run after the format list is filled or changed, because
 * chooseCaptureFormat finds formats only through the size index it builds.
 */
#include "meeting/video/CameraFormats.h"

#include "meeting/core/base/ModuleLog.h"

#include <algorithm>
#include <cstdlib>
#include <linux/videodev2.h>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

constexpr uint32_t fourcc(char a, char b, char c, char d)
{
    return v4l2_fourcc(a, b, c, d);
}

} // namespace

const std::array<CameraPixelFormat, 16>& cameraPixelFormats()
{
    // Row positions matter: CapturePipeline::process knows YV12 by table index 2, and
    // frameInfoLess sorts by the index. The YUVJ420P of the MJPG row is what sends a picture
    // through the MJPEG decoder there.
    static const std::array<CameraPixelFormat, 16> table = {{
        {"I420", V4L2_PIX_FMT_YUV420, AV_PIX_FMT_YUV420P},
        {"IYUV", fourcc('I', 'Y', 'U', 'V'), AV_PIX_FMT_YUV420P},
        {"YV12", V4L2_PIX_FMT_YVU420, AV_PIX_FMT_YUV420P}, // chroma planes swapped on reading
        {"NV12", V4L2_PIX_FMT_NV12, AV_PIX_FMT_NV12},
        {"YUY2", fourcc('Y', 'U', 'Y', '2'), AV_PIX_FMT_YUYV422},
        {"YUYV", V4L2_PIX_FMT_YUYV, AV_PIX_FMT_YUYV422},
        {"UYVY", V4L2_PIX_FMT_UYVY, AV_PIX_FMT_UYVY422},
        {"Y411", fourcc('Y', '4', '1', '1'), AV_PIX_FMT_UYYVYY411},
        {"Y41P", V4L2_PIX_FMT_Y41P, AV_PIX_FMT_UYYVYY411},
        {"YVU9", V4L2_PIX_FMT_YVU410, AV_PIX_FMT_YUV410P},
        {"RGB24", V4L2_PIX_FMT_BGR24, AV_PIX_FMT_BGR24},
        {"RGB565", V4L2_PIX_FMT_RGB565, AV_PIX_FMT_RGB565LE},
        {"RGB555", V4L2_PIX_FMT_RGB555, AV_PIX_FMT_RGB555LE},
        {"RGB32", V4L2_PIX_FMT_BGR32, AV_PIX_FMT_BGRA},
        {"RGB8", V4L2_PIX_FMT_RGB332, AV_PIX_FMT_RGB8},
        {"MJPG", V4L2_PIX_FMT_MJPEG, AV_PIX_FMT_YUVJ420P}, // decoded as MJPEG
    }};
    return table;
}

int cameraPixelFormatIndex(uint32_t code)
{
    const auto& table = cameraPixelFormats();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].fourcc == code)
            return static_cast<int>(i);
    return -1;
}

QString fourccText(uint32_t code)
{
    QString out;
    for (int i = 0; i < 4; ++i) {
        // The first character sits in the lowest byte: 0x56595559 reads 0x59, 0x55, 0x59, 0x56,
        // which is "YUYV".
        char c = static_cast<char>((code >> (8 * i)) & 0xFF);
        out += (c >= 0x20 && c < 0x7F) ? QChar(c) : QChar('?');
    }
    return out;
}

int fpsOfInterval(uint32_t num, uint32_t den)
{
    if (num == 0 || den == 0)
        return 10;
    // An interval of 1001/30000 gives 29, not 30, so such a format does not reach a wanted rate of
    // 30.
    return static_cast<int>(den / num);
}

QString FrameInfo::text() const
{
    // Each arg() fills the lowest-numbered marker left, so the calls must stay in the order of the
    // numbers.
    return QStringLiteral("vinfo:%1; size:%2x%3; fps:%4; fmt:%5(%6); interlaced:%7;")
        .arg(capIndex)
        .arg(width)
        .arg(height)
        .arg(fps)
        .arg(name)
        .arg(pixelFormat)
        .arg(interlaced ? 1 : 0);
}

bool frameInfoLess(const FrameInfo& a, const FrameInfo& b)
{
    if (a.width != b.width)
        return a.width < b.width;
    if (a.height != b.height)
        return a.height < b.height;
    if (a.tableIndex != b.tableIndex)
        return a.tableIndex < b.tableIndex;
    return a.fps < b.fps;
}

void Capabilities::finish()
{
    // Sorting comes first because the size index stores positions in the sorted list. Formats that
    // compare equal keep the order they were added in.
    std::stable_sort(formats.begin(), formats.end(), frameInfoLess);
    maxHeight = 0;
    sizeIndex.clear();
    for (int i = 0; i < formats.size(); ++i) {
        maxHeight = std::max(maxHeight, formats[i].height);
        sizeIndex[{formats[i].width, formats[i].height}].append(i);
    }
}

// 1. Candidates: the sizes at least as large as wanted, in index order; none: the
//    largest size alone.
// 2. Keep the candidates within 2 of the wanted aspect (width * 100 / height); if none
//    is, keep all.
// 3. The first format of the kept sizes (in order) that reaches the frame rate, else
//    the first one with the highest rate seen.
std::optional<FrameInfo> chooseCaptureFormat(const Capabilities& caps, int width, int height, int fps)
{
    zlog::Video.info("getVideoFrameByDstSize %dx%d, fps:%d", width, height, fps);
    // The size check also keeps the aspect division below from dividing by zero.
    if (caps.sizeIndex.empty() || width <= 0 || height <= 0)
        return std::nullopt;
    std::vector<std::pair<int, int>> candidates;
    for (const auto& entry : caps.sizeIndex)
        if (entry.first.first >= width && entry.first.second >= height)
            candidates.push_back(entry.first);
    // The last key of the map is the greatest width, with height deciding between equal widths. If
    // 1920x1080 is wanted and the camera ends at 1280x720, that size is taken.
    if (candidates.empty())
        candidates.push_back(caps.sizeIndex.rbegin()->first);
    // Whole-number arithmetic: 1280x720 gives 177 and so does 1366x768, while 640x480 gives 133
    // and is dropped when 177 is wanted.
    int ratio = width * 100 / height;
    std::vector<std::pair<int, int>> kept;
    for (const auto& s : candidates)
        if (s.second > 0 && std::abs(s.first * 100 / s.second - ratio) <= 2)
            kept.push_back(s);
    if (kept.empty())
        kept = candidates;
    const FrameInfo* best = nullptr;
    for (const auto& s : kept)
        for (int i : caps.sizeIndex.at(s)) {
            const FrameInfo& f = caps.formats[i];
            // The rate goes before the closest size. With 640x480 at 30 wanted, and 640x480 at 15
            // and 800x600 at 30 on offer, the first is only remembered and the second is returned.
            if (f.fps >= fps)
                return f;
            // The strict comparison leaves the earlier, smaller size in place when two rates are
            // equal.
            if (!best || f.fps > best->fps)
                best = &f;
        }
    if (!best)
        return std::nullopt;
    return *best;
}
