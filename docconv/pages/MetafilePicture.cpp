/*
 * Checks metafile bytes, works out the page's size in pixels and paints the page or a part of it.
 * createEmfFromData sorts the data into one of three kinds and copies it; setData then derives
 * resolution and natural size, and every later scaling starts from these. renderRect converts an
 * EMF page to SVG once and replays it for each rectangle, while a WMF page is drawn whole into a
 * cached picture from which rectangles are cut. The caches belong to the loaded page and go with
 * release. Calls into each drawing library are serialised by a static lock, but the object's own
 * members are not locked.
 */
#include "docconv/pages/MetafilePicture.h"

#include "meeting/core/base/ModuleLog.h"

#include <QMutex>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeaderBytes = 22;
constexpr quint32 kEmrEof = 14;
// 88 bytes reach to the end of the millimetre fields at offsets 80 and 84, and 108 to the end of
// the micrometre fields at 100 and 104. These limits cover the fixed offsets that readEmfHeader
// reads.
constexpr quint32 kMinEmfHeaderBytes = 88;
constexpr quint32 kEmfHeaderWithMicrometers = 108;
// Plain WMF carries no page size; it is measured as A4 at 96 dpi.
const QSize kPlainWmfSize(794, 1123);
const QSize kWmfResolution(96, 96);

// These readers work at any alignment but check no bounds; the caller must know that the bytes are
// there.
quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

qint32 leI32(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}

// Every record lies inside [0, end), is at least 8 bytes and a multiple of 4; the walk
// ends at EMR_EOF or exactly at end.
bool emfRecordsFit(const char* data, quint32 end)
{
    quint32 offset = 0;
    while (offset < end) {
        // offset never passes end, so the subtraction cannot wrap, whereas offset + 8 could near
        // the top of the range.
        if (end - offset < 8)
            return false;
        const quint32 type = le32(data + offset);
        const quint32 size = le32(data + offset + 4);
        // The minimum of 8 also makes the walk advance; a record of size 0 would hold it in place
        // for ever.
        if (size < 8 || size % 4 != 0 || size > end - offset)
            return false;
        if (offset == 0 && type != kEmrHeader)
            return false;
        offset += size;
        if (type == kEmrEof)
            return true;
    }
    return offset == end;
}

// A plain WMF header: type 1 or 2, header of 9 words, version 1 or 3, a size that the data
// hold and a largest record inside that size (the drawing sets a buffer of that many words
// aside before it reads a record). After the header the records follow, each at least 3
// words and inside the size; the walk ends at the end record (function 0) or exactly at
// the size.
bool isPlainWmf(const char* data, unsigned len)
{
    if (len < 18)
        return false;
    const quint16 type = u16(data);
    const quint16 headerWords = u16(data + 2);
    const quint16 version = u16(data + 4);
    // The size is counted in 16-bit words and put together from two halves, low half first. It is
    // doubled in 64 bits below because 0x80000000 words would wrap to 0 bytes in 32 bits and pass.
    const quint32 sizeWords = quint32(u16(data + 6)) | (quint32(u16(data + 8)) << 16);
    const quint32 largestRecordWords = le32(data + 12);
    if (!((type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300) &&
          sizeWords >= 9 && quint64(sizeWords) * 2 <= len && largestRecordWords <= sizeWords))
        return false;
    // Offsets count words, so they are doubled to reach bytes. With a size of 12 words, one 3-word
    // record fits after the header: the walk reads it at byte 18 and ends at word 12.
    quint64 offset = 9;
    while (offset < sizeWords) {
        if (sizeWords - offset < 3)
            return false;
        const quint64 recordWords = le32(data + offset * 2);
        const quint16 function = u16(data + offset * 2 + 4);
        if (recordWords < 3 || recordWords > sizeWords - offset)
            return false;
        offset += recordWords;
        if (function == 0)
            return true;
    }
    return offset == sizeWords;
}

// Draws a whole WMF (a placeable header first or not) into an image of size, through
// libwmf's picture layer. framePt is the page in libwmf's device units (points from the
// window's origin): the placeable header's box at its units per inch; empty for a plain
// WMF, whose drawing then fills the page. libwmf draws on white paper and hands the
// page over as PNG bytes (its picture layer would keep a page it hands over directly).
// A null image when libwmf refuses the data.
QImage renderWmf(const QByteArray& bytes, const QSize& size, const QSizeF& framePt)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        // A failed create can still leave an api behind, and the closer that would free it does
        // not exist yet.
        if (api)
            wmf_api_destroy(api);
        return QImage();
    }
    // Cleans up on every return below. The memory stream is closed only if it was opened, and
    // before the api that owns it is destroyed.
    struct ApiCloser {
        wmfAPI* api;
        bool opened = false;
        ~ApiCloser()
        {
            if (opened)
                wmf_mem_close(api);
            wmf_api_destroy(api);
        }
    } closer{api};
    wmf_gd_t* device = WMF_GD_GetData(api);
    if (!(device->flags & WMF_GD_SUPPORTS_PNG))
        return QImage();
    QByteArray png;
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &png;
    // Returning the full length tells the library that the chunk was taken; the PNG may arrive in
    // several chunks.
    device->sink.function = [](void* context, char* buffer, int length) {
        if (length > 0)
            static_cast<QByteArray*>(context)->append(buffer, length);
        return length;
    };
    // libwmf reads the buffer and never writes it.
    QByteArray copy = bytes;
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), long(copy.size())) != wmf_E_None)
        return QImage();
    closer.opened = true;
    wmfD_Rect bbox;
    std::memset(&bbox, 0, sizeof bbox);
    // The scan has to come before the play: it measures the drawing's extent, which stays in use
    // as the page when no frame is given.
    if (wmf_scan(api, 0, &bbox) != wmf_E_None)
        return QImage();
    if (!framePt.isEmpty()) {
        bbox.TL.x = 0;
        bbox.TL.y = 0;
        bbox.BR.x = float(framePt.width());
        bbox.BR.y = float(framePt.height());
    }
    // Box and pixel size must be set before wmf_play, which creates its canvas from them.
    device->bbox = bbox;
    device->width = unsigned(size.width());
    device->height = unsigned(size.height());
    if (wmf_play(api, 0, &bbox) != wmf_E_None)
        return QImage();
    QImage image = QImage::fromData(png, "PNG");
    // The caller paints this image unscaled at the corner, so a picture of another size counts as
    // a failure.
    return image.size() == size ? image : QImage();
}

} // namespace

// Sides are rounded down but never below 1: at a factor of 0.5, 3 x 1 becomes 1 x 1. Empty sizes
// come back unchanged, so callers must test for them. renderRect also uses this as a test, since a
// size that changes here is too large.
QSize capPageSize(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return size;
    const double factor = pagelimits::capFactor(size.width(), size.height());
    if (factor >= 1.0)
        return size;
    return QSize(std::max(1, int(size.width() * factor)), std::max(1, int(size.height() * factor)));
}

bool isPlaceableWmf(const void* data)
{
    const char* p = static_cast<const char*>(data);
    if (le32(p) != kPlaceableKey)
        return false;
    // The stored checksum is the XOR of the ten words before it, bytes 0 to 19.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= u16(p + 2 * i);
    // Later code divides by the units per inch without a test of its own and relies on this range
    // to keep out zero and negative values.
    const qint16 unitsPerInch = qint16(u16(p + 14));
    return checksum == u16(p + 20) && unitsPerInch >= 1 && unitsPerInch <= 2540;
}

// On false, header may already be partly filled and must not be used.
bool readEmfHeader(const char* data, int len, EmfHeader& header)
{
    if (!data || len < int(kMinEmfHeaderBytes))
        return false;
    header.nSize = le32(data + 4);
    header.nBytes = le32(data + 48);
    if (le32(data) != kEmrHeader || le32(data + 40) != kEmfSignature)
        return false;
    if (header.nSize < kMinEmfHeaderBytes || header.nSize > quint32(len) || header.nBytes < header.nSize ||
        header.nBytes > quint32(len))
        return false;
    // The description has two bytes per character and must end inside the header record: offset
    // 100 with 4 characters needs an nSize of at least 108. The sum is made in 64 bits so that
    // large values cannot wrap.
    const quint32 descriptionChars = le32(data + 60);
    const quint32 descriptionOffset = le32(data + 64);
    if (descriptionChars != 0 && (descriptionOffset < kMinEmfHeaderBytes ||
                                  quint64(descriptionOffset) + quint64(descriptionChars) * 2 > header.nSize))
        return false;
    header.bounds =
        QRect(QPoint(leI32(data + 8), leI32(data + 12)), QPoint(leI32(data + 16), leI32(data + 20)));
    for (int i = 0; i < 4; ++i)
        header.frame[i] = leI32(data + 24 + 4 * i);
    header.device = QSize(leI32(data + 72), leI32(data + 76));
    if (header.nSize >= kEmfHeaderWithMicrometers) {
        header.micrometers = QSize(leI32(data + 100), leI32(data + 104));
    } else {
        // Older headers give millimetres only: 320 becomes 320000 micrometres. Negative values
        // become 0, which emfHeaderResolution refuses.
        const qint64 w = qint64(leI32(data + 80)) * 1000;
        const qint64 h = qint64(leI32(data + 84)) * 1000;
        header.micrometers =
            QSize(int(std::clamp<qint64>(w, 0, INT_MAX)), int(std::clamp<qint64>(h, 0, INT_MAX)));
    }
    return true;
}

// Tries placeable WMF, EMF and plain WMF in that order. The last two cannot be confused: an EMF
// starts with the 32-bit value 1, while a plain WMF of type 1 has its header length 9 in the upper
// half, giving 0x00090001. The bytes are copied, so the result does not depend on the caller's
// buffer.
std::unique_ptr<MetafileData> createEmfFromData(const char* data, unsigned len)
{
    if (!data || len <= unsigned(kPlaceableHeaderBytes) || len > unsigned(INT_MAX))
        return nullptr;
    auto page = std::make_unique<MetafileData>();
    if (isPlaceableWmf(data)) {
        // Once the placeable header is recognised, bad records behind it refuse the data outright;
        // the other kinds are not tried.
        if (!isPlainWmf(data + kPlaceableHeaderBytes, len - kPlaceableHeaderBytes))
            return nullptr;
        page->kind = MetafileData::Kind::PlaceableWmf;
        // Corners are signed 16-bit values and may be stored in either order: -100 and 500 give
        // 600, as do 500 and -100. The subtraction is done in int, where it cannot overflow.
        page->wmfWidth = std::abs(int(qint16(u16(data + 10))) - int(qint16(u16(data + 6))));
        page->wmfHeight = std::abs(int(qint16(u16(data + 12))) - int(qint16(u16(data + 8))));
        page->wmfUnitsPerInch = qint16(u16(data + 14));
        page->bytes = QByteArray(data + kPlaceableHeaderBytes, int(len) - kPlaceableHeaderBytes);
        page->placeableBytes = QByteArray(data, int(len));
        return page;
    }
    if (readEmfHeader(data, int(len), page->header) && emfRecordsFit(data, page->header.nBytes)) {
        page->kind = MetafileData::Kind::Emf;
        // Anything after the length stated in the header is dropped; only the part whose records
        // were walked is kept.
        page->bytes = QByteArray(data, int(page->header.nBytes));
        return page;
    }
    if (isPlainWmf(data, len)) {
        page->kind = MetafileData::Kind::Wmf;
        page->bytes = QByteArray(data, int(len));
        return page;
    }
    return nullptr;
}

// Runs the full check, copy included, and discards the page. setData can still refuse data
// accepted here when its size in pixels comes out as zero.
bool isMetafileData(const char* data, int len)
{
    return len > 0 && createEmfFromData(data, unsigned(len)) != nullptr;
}

QSize emfHeaderResolution(const EmfHeader& header)
{
    // A zero or negative physical size gives no resolution: the page is refused.
    if (header.micrometers.width() <= 0 || header.micrometers.height() <= 0 || header.device.width() <= 0 ||
        header.device.height() <= 0)
        return QSize(0, 0);
    // There are 25400 micrometres to the inch, and adding half the divisor rounds to nearest. 1920
    // pixels over 508000 micrometres give 96. The products need 64 bits.
    const qint64 x =
        (qint64(header.device.width()) * 25400 + header.micrometers.width() / 2) / header.micrometers.width();
    const qint64 y = (qint64(header.device.height()) * 25400 + header.micrometers.height() / 2) /
                     header.micrometers.height();
    if (x <= 0 || y <= 0 || x > 100000 || y > 100000)
        return QSize(0, 0);
    return QSize(int(x), int(y));
}

QSize emfFrameSize(const EmfHeader& header, const QSize& dpi)
{
    const qint64 dx = qint64(header.frame[2]) - header.frame[0];
    const qint64 dy = qint64(header.frame[3]) - header.frame[1];
    if (dx < 0 || dy < 0 || dpi.width() <= 0 || dpi.height() <= 0)
        return QSize(0, 0);
    // The frame is in 0.01 mm, 2540 to the inch. A width of 2540 at 96 dpi gives 96, plus 1 makes
    // 97 pixels. Equal edges therefore give 1 pixel, and reversed edges were refused above.
    const qint64 w = (dx * dpi.width() + 1270) / 2540 + 1;
    const qint64 h = (dy * dpi.height() + 1270) / 2540 + 1;
    if (w > INT_MAX / 4 || h > INT_MAX / 4)
        return QSize(0, 0);
    return QSize(int(w), int(h));
}

QSize scaleSizeByResolution(const QSize& size, const QSize& fromDpi, const QSize& toDpi)
{
    if (fromDpi.width() <= 0 || fromDpi.height() <= 0)
        return QSize(0, 0);
    const float rx = float(toDpi.width()) / float(fromDpi.width());
    const float ry = float(toDpi.height()) / float(fromDpi.height());
    // Adding 0.5 before the cut to int rounds to nearest: 794 pixels taken from 96 to 120 dpi are
    // 992.5, which becomes 993.
    const double w = double(size.width()) * rx + 0.5;
    const double h = double(size.height()) * ry + 0.5;
    // Written as a negation so that a NaN is refused too, since it fails every comparison.
    if (!(w < INT_MAX) || !(h < INT_MAX))
        return QSize(0, 0);
    return QSize(int(w), int(h));
}

bool MetafilePicture::setData(const char* data, int len)
{
    // The old page goes first, so a failed load leaves the object empty rather than showing the
    // previous page.
    release();
    if (len <= 0)
        return false;
    std::unique_ptr<MetafileData> page = createEmfFromData(data, unsigned(len));
    if (page) {
        if (page->kind == MetafileData::Kind::Emf) {
            m_resolution = emfHeaderResolution(page->header);
            m_naturalSize = emfFrameSize(page->header, m_resolution);
        } else {
            m_resolution = kWmfResolution;
            m_naturalSize = kPlainWmfSize;
            // Converts the box to pixels at 96 dpi: 600 units at 1440 per inch are 40 pixels. A
            // box too thin for a whole pixel still gets one.
            if (page->kind == MetafileData::Kind::PlaceableWmf)
                m_naturalSize = QSize(std::max(1, page->wmfWidth * 96 / page->wmfUnitsPerInch),
                                      std::max(1, page->wmfHeight * 96 / page->wmfUnitsPerInch));
        }
        // The page is kept only if both sides are positive, so the divisions by the natural size
        // in renderRect rest on this test.
        if (m_naturalSize.width() > 0 && m_naturalSize.height() > 0)
            m_data = std::move(page);
    }
    if (!m_data) {
        m_resolution = QSize(0, 0);
        m_naturalSize = QSize(0, 0);
    }
    // Each load puts the render size back to the natural size; setRenderSize has to be called
    // after setData to take effect.
    m_renderSize = m_naturalSize;
    return m_data != nullptr;
}

// The caches must go together with the page. A leftover m_svgTried would keep the next EMF from
// being converted, and a leftover m_wmfPage of the same size and background would be shown in
// place of the next WMF.
void MetafilePicture::release()
{
    m_data.reset();
    m_svg.clear();
    m_svgTried = false;
    m_wmfPage = QImage();
}

void MetafilePicture::drawWmfPage(const QSize& size, const QColor& background)
{
    if (!m_wmfPage.isNull() && m_wmfPage.size() == size && m_wmfBackground == background)
        return;
    // Cleared before drawing so that a failure leaves a null page, which renderRect tests. Unlike
    // the EMF conversion, a failed drawing is tried again on the next call.
    m_wmfPage = QImage();
    m_wmfBackground = background;
    QImage drawn;
    {
        // libwmf keeps state of its own (fonts); pages are drawn on the post-processing
        // thread and the GUI thread.
        static QMutex drawLock;
        QMutexLocker locker(&drawLock);
        const bool placeable = m_data->kind == MetafileData::Kind::PlaceableWmf;
        // Points are 72 to the inch, so 600 units at 1440 per inch make a frame 30 points wide.
        const QSizeF framePt = placeable ? QSizeF(m_data->wmfWidth * 72.0 / m_data->wmfUnitsPerInch,
                                                  m_data->wmfHeight * 72.0 / m_data->wmfUnitsPerInch)
                                         : QSizeF();
        drawn = renderWmf(placeable ? m_data->placeableBytes : m_data->bytes, size, framePt);
    }
    if (drawn.isNull()) {
        zlog::VPrnt.error("MetafilePicture, WMF page could not be drawn (%dx%d)", size.width(),
                          size.height());
        return;
    }
    QImage page(size, QImage::Format_RGB32);
    if (page.isNull())
        return;
    page.fill(background);
    QPainter painter(&page);
    painter.drawImage(0, 0, drawn);
    painter.end();
    m_wmfPage = page;
}

QSize MetafilePicture::sizeAtResolution(const QSize& dpi) const
{
    return scaleSizeByResolution(m_naturalSize, m_resolution, dpi);
}

void MetafilePicture::renderRect(QImage& out, const QRect& rect, bool quality, const QColor& background)
{
    // Refused requests leave out null. Once the image has been filled below, a page that cannot be
    // drawn leaves plain background instead, so a non-null image does not prove that the page was
    // drawn.
    out = QImage();
    if (!m_data || rect.width() <= 0 || rect.height() <= 0 || m_renderSize.width() <= 0 ||
        m_renderSize.height() <= 0 || capPageSize(rect.size()) != rect.size())
        return;
    out = QImage(rect.size(), QImage::Format_RGB32);
    if (out.isNull())
        return;
    QColor opaque = background;
    opaque.setAlpha(255);
    out.fill(opaque);
    if (m_data->kind != MetafileData::Kind::Emf) {
        // Drawn whole at the render size (held to the page limit) and cut to the rectangle.
        const QSize whole = capPageSize(m_renderSize);
        drawWmfPage(whole, opaque);
        if (m_wmfPage.isNull())
            return;
        // Maps the rectangle from render pixels to the possibly smaller cached page. If a render
        // width of 2000 were held to 1000, sx would be 0.5, and a rectangle at x 400 with width
        // 200 would be cut from 200 to 300 and stretched back.
        const double sx = double(whole.width()) / m_renderSize.width();
        const double sy = double(whole.height()) / m_renderSize.height();
        QPainter painter(&out);
        if (quality)
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, rect.width(), rect.height()), m_wmfPage,
                          QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy));
        return;
    }
    if (!m_svgTried) {
        // Set before the attempt, so a page that fails to convert is not converted again for each
        // rectangle.
        m_svgTried = true;
        generatorOptions options;
        std::memset(&options, 0, sizeof(options));
        options.svgDelimiter = true;
        // Calling data() on this second handle detaches it, so the converter gets a writable
        // buffer of its own and the stored page stays unchanged.
        QByteArray input = m_data->bytes;
        char* svg = nullptr;
        size_t svgLength = 0;
        // Pages are converted on the post-processing thread and the GUI thread; the
        // converter is not documented as reentrant.
        static QMutex converterLock;
        QMutexLocker locker(&converterLock);
        const int ok = emf2svg(input.data(), size_t(input.size()), &svg, &svgLength, &options);
        if (ok && svg)
            m_svg = QByteArray(svg, int(std::min<size_t>(svgLength, INT_MAX)));
        // The converter allocates the text with malloc; m_svg holds its own copy by now, and
        // freeing null does nothing.
        free(svg);
        if (m_svg.isEmpty())
            zlog::VPrnt.error("MetafilePicture, EMF page could not be converted for drawing");
    }
    if (m_svg.isEmpty())
        return;
    QSvgRenderer renderer(m_svg);
    if (!renderer.isValid())
        return;
    QPainter painter(&out);
    if (quality)
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
    // The converted drawing is in reference-device pixels with its origin at the
    // header's bounds; the page starts at the frame's corner.
    const EmfHeader& header = m_data->header;
    // Turns the frame's corner from 0.01 mm into device pixels: 1270 at 96 dpi is 48, so bounds
    // starting at 50 place the drawing 2 pixels into the page.
    const double frameLeft = double(header.frame[0]) * m_resolution.width() / 2540.0;
    const double frameTop = double(header.frame[1]) * m_resolution.height() / 2540.0;
    // QPainter applies the later call first: points are scaled to render size and then shifted by
    // the rectangle, whose corner is in render pixels. At double size with rect.x() 100, page
    // pixel 60 goes to 120 and lands at 20. Swapping the calls would scale the shift as well.
    painter.translate(-rect.x(), -rect.y());
    painter.scale(double(m_renderSize.width()) / m_naturalSize.width(),
                  double(m_renderSize.height()) / m_naturalSize.height());
    // Using the drawing's own size as the target keeps it at one unit per device pixel, so the
    // painter's scale is the only scaling.
    const QSizeF drawing = renderer.viewBoxF().size();
    renderer.render(&painter, QRectF(header.bounds.left() - frameLeft, header.bounds.top() - frameTop,
                                     drawing.width(), drawing.height()));
}

// Since the rectangle is the whole page, a render size above the page limit gives a null image;
// such sizes can only be drawn in parts through renderRect.
void MetafilePicture::EmfCover2PixMap(QImage& out, bool quality, const QColor& background)
{
    renderRect(out, QRect(QPoint(0, 0), m_renderSize), quality, background);
}
