// Capture formats of a camera, the pixel-format table they are read through, and the
// choice of the format to capture for a wanted size and frame rate.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

// One entry of the pixel-format table: the camera's sample format as a V4L2 fourcc and
// the libavutil pixel format its samples are read as.
struct CameraPixelFormat {
    const char* name;
    uint32_t fourcc;
    int pixelFormat;
};

// The 16 entries, in table order (the order breaks ties between formats of one size).
const std::array<CameraPixelFormat, 16>& cameraPixelFormats();
// Index of the first entry with that fourcc, or -1.
int cameraPixelFormatIndex(uint32_t fourcc);
// "YUYV" for the fourcc 'Y','U','Y','V'; unprintable bytes become '?'.
QString fourccText(uint32_t fourcc);
// Frames per second of a frame interval num/den seconds: truncated; 10 when the
// interval is unknown (num or den 0).
int fpsOfInterval(uint32_t num, uint32_t den);

struct FrameInfo {
    int capIndex = 0;   // the device's own index of this format
    int tableIndex = 0; // entry of the pixel-format table
    bool interlaced = false;
    int width = 0;
    int height = 0;
    int fps = 0;
    int pixelFormat = 12;
    QString name; // table name followed by the fourcc in braces

    int GetFrameIndex() const { return capIndex; }
    bool operator==(const FrameInfo& o) const
    {
        return capIndex == o.capIndex && tableIndex == o.tableIndex && width == o.width &&
               height == o.height && fps == o.fps && pixelFormat == o.pixelFormat;
    }
    // "vinfo:<capIndex>; size:<w>x<h>; fps:<fps>; fmt:<name>(<pixel format>); interlaced:<0|1>;"
    QString text() const;
};

// Ascending by width, height, table index, frame rate.
bool frameInfoLess(const FrameInfo& a, const FrameInfo& b);

struct Capabilities {
    QList<FrameInfo> formats; // ascending
    int maxHeight = 0;
    // (width, height) -> indexes into formats, in list order.
    std::map<std::pair<int, int>, QList<int>> sizeIndex;

    // Sorts the formats and rebuilds maxHeight and the size index.
    void finish();
    bool supportsHd() const { return maxHeight >= 720; }
    bool supportsFullHd() const { return maxHeight >= 1080; }
};

Q_DECLARE_METATYPE(Capabilities)

// The format to capture for (width, height, fps), or none. See the .cpp for the rule.
std::optional<FrameInfo> chooseCaptureFormat(const Capabilities& caps, int width, int height, int fps);
