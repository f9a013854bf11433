// Builders of conversion fixtures: EMF pages record by record, animation page files,
// PDFs of given page sizes, JPEG bytes and result files.
#pragma once

#include "docconv/pptanim/PPT_fileDat.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QtEndian>
#include <vector>

namespace fixtures {

inline void putU32(QByteArray& bytes, int at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
}

inline void appendU32(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian<quint32>(value, raw);
    bytes.append(raw, 4);
}

inline void appendU16(QByteArray& bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian<quint16>(value, raw);
    bytes.append(raw, 2);
}

inline QByteArray record(quint32 type, const QByteArray& body)
{
    QByteArray out;
    appendU32(out, type);
    appendU32(out, quint32(8 + body.size()));
    return out + body;
}

inline QByteArray u32s(std::initializer_list<qint64> values)
{
    QByteArray out;
    for (qint64 value : values)
        appendU32(out, quint32(value));
    return out;
}

inline QByteArray pictureBytes(const QImage& image, const char* format, int quality = -1)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return out;
}

inline QImage filledImage(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// An EMF page in device pixels of a reference device of deviceW x deviceH pixels over
// micronsW x micronsH micrometres, with its frame from (0, 0) to frameW x frameH (0.01 mm).
struct EmfBuilder {
    int deviceW = 1000;
    int deviceH = 1000;
    int micronsW = 211667; // 1000 px at 120 dpi
    int micronsH = 211667;
    int frameW = 21167;
    int frameH = 21167;
    QRect bounds{0, 0, 1000, 1000};
    std::vector<QByteArray> records;

    // A filled rectangle in colour (0x00BBGGRR) from (l, t) to (r, b).
    void rectangle(int l, int t, int r, int b, quint32 colorRef)
    {
        const quint32 handle = quint32(records.size()) + 1;
        records.push_back(record(39, u32s({handle, 0, colorRef, 0}))); // EMR_CREATEBRUSHINDIRECT
        records.push_back(record(37, u32s({handle})));                 // EMR_SELECTOBJECT
        records.push_back(record(37, u32s({0x80000008})));             // the stock NULL_PEN
        records.push_back(record(43, u32s({l, t, r, b})));             // EMR_RECTANGLE
    }

    // An EMR_STRETCHDIBITS drawing bitmap bits at (x, y) with size w x h; bitCount 100
    // marks JPEG data in the bits area.
    void stretchDiBits(int x, int y, int w, int h, const QByteArray& bits, quint16 bitCount, int srcW,
                       int srcH)
    {
        QByteArray bmi;
        appendU32(bmi, 40);
        appendU32(bmi, quint32(srcW));
        appendU32(bmi, quint32(srcH));
        appendU16(bmi, 1);
        appendU16(bmi, bitCount);
        bmi.append(QByteArray(24, '\0'));
        QByteArray padded = bits;
        while (padded.size() % 4)
            padded.append('\0');
        const quint32 fixed = 80;
        QByteArray body = u32s({x, y, x + w, y + h, x, y, 0, 0, srcW, srcH, fixed, bmi.size(),
                                fixed + bmi.size(), padded.size(), 0, 0x00CC0020, w, h});
        records.push_back(record(81, body + bmi + padded));
    }

    QByteArray build() const
    {
        QByteArray body;
        for (const QByteArray& r : records)
            body += r;
        body += record(14, u32s({0, 16, 20}));
        QByteArray header = u32s({1, 108, bounds.left(), bounds.top(), bounds.right(), bounds.bottom(), 0, 0,
                                  frameW, frameH, 0x464D4520, 0x10000, 0, quint32(records.size()) + 2,
                                  // nHandles 16 and sReserved 0 in one word
                                  16, 0, 0, 0, deviceW, deviceH, micronsW / 1000, micronsH / 1000, 0, 0, 0,
                                  micronsW, micronsH});
        QByteArray out = header + body;
        putU32(out, 48, quint32(out.size()));
        return out;
    }
};

// An animation page file with one page.
struct PtaBuilder {
    PPT_fileDat data;
    PPT_Page* page = nullptr;

    explicit PtaBuilder(float width = 800, float height = 600, quint16 index = 0)
    {
        data.head.width = width;
        data.head.height = height;
        auto owned = std::make_unique<PPT_Page>();
        owned->index = index;
        page = owned.get();
        data.pages[index] = std::move(owned);
    }

    PPT_Shape* shape(quint16 id, QRectF rect, const QByteArray& picture)
    {
        auto* shape = new PPT_Shape;
        shape->id = id;
        shape->left = float(rect.left());
        shape->top = float(rect.top());
        shape->width = float(rect.width());
        shape->height = float(rect.height());
        shape->picture = picture;
        page->shapes.append(shape);
        return shape;
    }

    PPT_Effect* effect(quint16 shape, qint8 trigger, float seconds, bool exit = false)
    {
        auto* effect = new PPT_Effect;
        effect->index = quint16(page->effects.size());
        effect->shape = shape;
        effect->exit = exit ? -1 : 0;
        effect->timing.triggerType = trigger;
        effect->timing.duration = seconds;
        page->effects.append(effect);
        return effect;
    }

    QByteArray bytes()
    {
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        preparePtaStream(stream);
        data.write(stream);
        return out;
    }
};

// A PDF whose pages have the given sizes in points, each with a filled square.
inline bool writePdf(const QString& path, const std::vector<QSizeF>& pagesPt)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(pagesPt.front(), QPageSize::Point));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (size_t i = 0; i < pagesPt.size(); ++i) {
        if (i > 0) {
            writer.setPageSize(QPageSize(pagesPt[i], QPageSize::Point));
            writer.newPage();
        }
        painter.fillRect(QRectF(10, 10, 20, 20), Qt::black);
    }
    return painter.end();
}

// A WMF picture in logical units: a window of width x height from (0, 0), and filled
// rectangles drawn with a solid brush of their colour. plain() is the metafile alone,
// placeable() the same after an Aldus placeable header of unitsPerInch.
struct WmfBuilder {
    int width = 1000;
    int height = 1000;

    void rectangle(int left, int top, int right, int bottom, QRgb color)
    {
        const quint32 colorRef =
            quint32(qRed(color)) | (quint32(qGreen(color)) << 8) | (quint32(qBlue(color)) << 16);
        record(0x02FC, {0, quint16(colorRef & 0xffff), quint16(colorRef >> 16), 0});    // CREATEBRUSHINDIRECT
        record(0x012D, {quint16(objects)});                                             // SELECTOBJECT
        record(0x041B, {quint16(bottom), quint16(right), quint16(top), quint16(left)}); // RECTANGLE
        record(0x01F0, {quint16(objects)});                                             // DELETEOBJECT
    }

    QByteArray plain() const
    {
        QByteArray body;
        appendRecord(body, 0x020B, {0, 0});                            // SETWINDOWORG y, x
        appendRecord(body, 0x020C, {quint16(height), quint16(width)}); // SETWINDOWEXT y, x
        body += m_records;
        appendRecord(body, 0x0000, {}); // end
        int largest = 5;
        for (int at = 0; at < body.size();) {
            const int words = int(qFromLittleEndian<quint32>(body.constData() + at));
            largest = std::max(largest, words);
            at += words * 2;
        }
        QByteArray out;
        const quint32 totalWords = quint32(9 + body.size() / 2);
        for (quint16 v : {quint16(1), quint16(9), quint16(0x0300), quint16(totalWords & 0xffff),
                          quint16(totalWords >> 16), quint16(1), quint16(largest & 0xffff),
                          quint16(largest >> 16), quint16(0)})
            appendU16(out, v);
        return out + body;
    }

    QByteArray placeable(quint16 unitsPerInch) const
    {
        QByteArray head;
        appendU32(head, 0x9AC6CDD7);
        appendU16(head, 0);
        for (quint16 v : {quint16(0), quint16(0), quint16(width), quint16(height), unitsPerInch})
            appendU16(head, v);
        appendU32(head, 0);
        quint16 checksum = 0;
        for (int i = 0; i < 10; ++i)
            checksum ^= qFromLittleEndian<quint16>(head.constData() + 2 * i);
        appendU16(head, checksum);
        return head + plain();
    }

  private:
    static void appendRecord(QByteArray& out, quint16 function, std::initializer_list<quint16> params)
    {
        appendU32(out, quint32(3 + params.size()));
        appendU16(out, function);
        for (quint16 p : params)
            appendU16(out, p);
    }
    void record(quint16 function, std::initializer_list<quint16> params)
    {
        appendRecord(m_records, function, params);
    }

    QByteArray m_records;
    int objects = 0;
};

} // namespace fixtures
