// Metafile pages held in memory: recognising EMF and (Aldus placeable or plain) WMF
// bytes, the page's reference resolution and size in pixels, and drawing the page or a
// rectangle of it. EMF pages are drawn through libemf2svg and Qt SVG, WMF pages through
// libwmf. Every check runs before any size or offset from the data is used.
#pragma once

#include "platform/pagelayout/PageLimits.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>

// The EMF header record's type and the " EMF" signature at its offset 40.
constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmfSignature = 0x464D4520;

// The fields of an EMF header record that sizes and drawing use.
struct EmfHeader {
    quint32 nSize = 0;
    quint32 nBytes = 0;
    QRect bounds;      // device units, inclusive corners as stored (left, top, right, bottom)
    qint32 frame[4]{}; // left, top, right, bottom in 0.01 mm
    QSize device;      // szlDevice: the reference device in pixels
    QSize micrometers; // szlMicrometers (or szlMillimeters x 1000 in older headers)
};

// A validated page: its kind, its bytes (EMF cut to nBytes; WMF after a placeable
// header) and, for EMF, its header.
struct MetafileData {
    enum class Kind { Emf, PlaceableWmf, Wmf };
    Kind kind = Kind::Emf;
    QByteArray bytes;
    // Placeable WMF: the whole data, header included, as the drawing reads it.
    QByteArray placeableBytes;
    EmfHeader header;
    // Placeable WMF: bounding box extents and units per inch.
    int wmfWidth = 0;
    int wmfHeight = 0;
    int wmfUnitsPerInch = 0;
};

// Pages larger than this are drawn smaller, keeping their aspect ratio.
constexpr int kMaxPageSidePx = pagelimits::kMaxPageSidePx;
constexpr qint64 kMaxPagePixels = pagelimits::kMaxPagePixels;
QSize capPageSize(const QSize& size);

// data holds at least 22 bytes.
bool isPlaceableWmf(const void* data);
// Parses and checks an EMF header; false when any field lies outside the header or data.
bool readEmfHeader(const char* data, int len, EmfHeader& header);
// Null unless data is a whole EMF, a placeable WMF or a plain WMF; 22 bytes or fewer never are.
std::unique_ptr<MetafileData> createEmfFromData(const char* data, unsigned len);
bool isMetafileData(const char* data, int len);
// Pixels per inch of the reference device, rounded; 0 x 0 when the header gives no size.
QSize emfHeaderResolution(const EmfHeader& header);
// The frame in pixels at dpi, one more than the rounded extent; 0 x 0 for an empty frame.
QSize emfFrameSize(const EmfHeader& header, const QSize& dpi);
QSize scaleSizeByResolution(const QSize& size, const QSize& fromDpi, const QSize& toDpi);

class MetafilePicture {
  public:
    MetafilePicture() = default;
    MetafilePicture(const MetafilePicture&) = delete;
    MetafilePicture& operator=(const MetafilePicture&) = delete;
    ~MetafilePicture() { release(); }

    bool setData(const char* data, int len);
    void release();
    bool isNull() const { return !m_data; }
    QSize resolution() const { return m_resolution; }
    QSize naturalSize() const { return m_naturalSize; }
    // Derived from the natural size, never recomputed from the frame.
    QSize sizeAtResolution(const QSize& dpi) const;
    void setRenderSize(const QSize& size) { m_renderSize = size; }
    QSize renderSize() const { return m_renderSize; }
    // Draws the part rect of the page scaled to the render size onto an opaque
    // background; a null image when nothing is loaded or rect is empty or too large.
    void renderRect(QImage& out, const QRect& rect, bool quality, const QColor& background);
    void EmfCover2PixMap(QImage& out, bool quality, const QColor& background);

  private:
    // Draws a WMF page whole at size onto an opaque background into m_wmfPage, once per
    // size.
    void drawWmfPage(const QSize& size, const QColor& background);

    std::unique_ptr<MetafileData> m_data;
    QByteArray m_svg;
    bool m_svgTried = false;
    QImage m_wmfPage;
    QColor m_wmfBackground;
    QSize m_resolution;
    QSize m_naturalSize;
    QSize m_renderSize;
};
