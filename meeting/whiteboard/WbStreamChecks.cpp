#include "meeting/whiteboard/WbStreamChecks.h"

#include <QIODevice>
#include <QImageReader>
#include <QtEndian>

namespace wbstream {

namespace {

// Stream sizes of the fixed parts, in the 4.8 form.
constexpr qint64 kColorBytes = 1 + 5 * 2;
constexpr qint64 kTransformBytes = 9 * 8;
constexpr qint64 kPlainBrushBytes = 1 + kColorBytes + kTransformBytes;
// Pen: style (16 bits), cosmetic flag, width, brush, miter limit, dash count.
constexpr qint64 kPenBrushOffset = 2 + 1 + 8;
constexpr qint64 kPenDashCountOffset = kPenBrushOffset + kPlainBrushBytes + 8;
// Font after its family: point size, pixel size, hint, strategy, charset, weight, bits,
// stretch, extended bits, letter and word spacing.
constexpr qint64 kFontTailBytes = 8 + 4 + 1 + 1 + 1 + 1 + 1 + 2 + 1 + 4 + 4;
// Path element: type and two coordinates; after them the start index and fill rule.
constexpr qint64 kPathElementBytes = 4 + 8 + 8;
constexpr qint64 kPathTailBytes = 4 + 4;

bool peek(const QDataStream& s, qint64 offset, qint64 size, QByteArray& out)
{
    if (!s.device() || s.status() != QDataStream::Ok)
        return false;
    out = s.device()->peek(offset + size);
    return out.size() == offset + size;
}

bool peekU32(const QDataStream& s, qint64 offset, quint32& value)
{
    QByteArray bytes;
    if (!peek(s, offset, 4, bytes))
        return false;
    value = qFromBigEndian<quint32>(bytes.constData() + offset);
    return true;
}

bool peekU8(const QDataStream& s, qint64 offset, quint8& value)
{
    QByteArray bytes;
    if (!peek(s, offset, 1, bytes))
        return false;
    value = static_cast<quint8>(bytes.at(offset));
    return true;
}

bool plainBrushStyle(quint8 style)
{
    return style <= Qt::DiagCrossPattern;
}

// A length-prefixed block (string or byte array) that fits into what is left.
bool blockFits(const QDataStream& s, bool evenOnly)
{
    quint32 length = 0;
    if (!peekU32(s, 0, length))
        return false;
    if (length == 0xFFFFFFFFu)
        return true;
    if (evenOnly && (length & 1u))
        return false;
    return qint64(length) <= bytesLeft(s) - 4;
}

// The element types as stored, before the stream operator makes enumerators of them:
// a move first, and every curve followed by its two control points.
bool validPathTypes(const QByteArray& raw, qint32 count)
{
    const auto typeAt = [&raw](qint32 i) {
        return qFromBigEndian<qint32>(raw.constData() + 4 + i * kPathElementBytes);
    };
    for (qint32 i = 0; i < count; ++i) {
        const qint32 type = typeAt(i);
        if (i == 0 && type != QPainterPath::MoveToElement)
            return false;
        if (type == QPainterPath::MoveToElement || type == QPainterPath::LineToElement)
            continue;
        if (type != QPainterPath::CurveToElement || i + 2 >= count ||
            typeAt(i + 1) != QPainterPath::CurveToDataElement ||
            typeAt(i + 2) != QPainterPath::CurveToDataElement)
            return false;
        i += 2;
    }
    return true;
}

} // namespace

qint64 bytesLeft(const QDataStream& s)
{
    return s.device() ? s.device()->bytesAvailable() : 0;
}

bool fail(QDataStream& s)
{
    if (s.status() == QDataStream::Ok)
        s.setStatus(QDataStream::ReadCorruptData);
    return false;
}

bool readString(QDataStream& s, QString& out)
{
    if (!blockFits(s, true))
        return fail(s);
    s >> out;
    return s.status() == QDataStream::Ok;
}

bool readBytes(QDataStream& s, QByteArray& out)
{
    if (!blockFits(s, false))
        return fail(s);
    s >> out;
    return s.status() == QDataStream::Ok;
}

bool readBrush(QDataStream& s, QBrush& out)
{
    quint8 style = 0;
    if (!peekU8(s, 0, style) || !plainBrushStyle(style) || bytesLeft(s) < kPlainBrushBytes)
        return fail(s);
    return readValue(s, out);
}

bool readPen(QDataStream& s, QPen& out)
{
    quint8 brushStyle = 0;
    quint32 dashes = 0;
    if (!peekU8(s, kPenBrushOffset, brushStyle) || !plainBrushStyle(brushStyle) ||
        !peekU32(s, kPenDashCountOffset, dashes))
        return fail(s);
    // The dashes, then the dash offset.
    if (qint64(dashes) > (bytesLeft(s) - kPenDashCountOffset - 4 - 8) / 8)
        return fail(s);
    return readValue(s, out);
}

bool readFont(QDataStream& s, QFont& out)
{
    if (!blockFits(s, true))
        return fail(s);
    quint32 familyBytes = 0;
    peekU32(s, 0, familyBytes);
    const qint64 family = familyBytes == 0xFFFFFFFFu ? 4 : 4 + qint64(familyBytes);
    if (bytesLeft(s) < family + kFontTailBytes)
        return fail(s);
    return readValue(s, out);
}

bool readPath(QDataStream& s, QPainterPath& out)
{
    quint32 raw = 0;
    if (!peekU32(s, 0, raw))
        return fail(s);
    // An empty path is its count alone; any other ends with its start index and fill rule.
    const qint32 count = static_cast<qint32>(raw);
    if (count < 0 || (count > 0 && qint64(count) > (bytesLeft(s) - 4 - kPathTailBytes) / kPathElementBytes))
        return fail(s);
    if (count > 0) {
        QByteArray raw;
        if (!peek(s, 0, 4 + qint64(count) * kPathElementBytes, raw) || !validPathTypes(raw, count))
            return fail(s);
    }
    return readValue(s, out);
}

bool readImage(QDataStream& s, QImage& out, int maxSide, qint64 maxPixels)
{
    qint32 marker = 0;
    if (!readValue(s, marker))
        return false;
    if (marker == 0) {
        out = QImage();
        return true;
    }
    QImageReader reader(s.device(), "png");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || size.width() > maxSide ||
        size.height() > maxSide || qint64(size.width()) * size.height() > maxPixels)
        return fail(s);
    out = reader.read();
    if (out.isNull())
        return fail(s);
    return true;
}

} // namespace wbstream
