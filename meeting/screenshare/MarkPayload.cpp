/*
 * Converts a drawn mark to and from its network form. Both directions fix the stream version and
 * byte order, so the two ends agree whatever their Qt or processor; the colour travels beside the
 * payload.
 */
#include "meeting/screenshare/MarkPayload.h"

#include "meeting/core/base/ModuleLog.h"

#include <ice/Control/ScreenShare.h>

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

namespace markpayload {

Conference::MarkData encodeMark(const MarkStroke& stroke, short termId)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out.setByteOrder(QDataStream::BigEndian);
    out << quint8(stroke.type) << quint16(stroke.points.size());
    for (const QPoint& p : stroke.points)
        out << quint16(p.x() & 0xFFFF) << quint16(p.y() & 0xFFFF);
    Conference::MarkData data;
    data.termID = termId;
    // Red 0x12, green 0x34 and blue 0x56 give 0x563412.
    data.color = stroke.color.red() | stroke.color.green() << 8 | stroke.color.blue() << 16;
    data.data.assign(bytes.begin(), bytes.end());
    return data;
}

bool decodeMark(const Conference::MarkData& data, MarkStroke& out)
{
    const int size = int(data.data.size());
    if (size < kHeaderBytes) {
        zlog::ScreenShr.warning("mark of terminal %d dropped: %d payload bytes", int(data.termID), size);
        return false;
    }
    // Wraps the bytes without copying them, so data must stay alive while the stream reads.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data.data()), size);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    in.setByteOrder(QDataStream::BigEndian);
    quint8 type = 0;
    quint16 count = 0;
    in >> type >> count;
    // A payload of 13 bytes has room for (13 - 3) / 4 = 2 points; if it announces 3, two are read
    // and the remaining bytes ignored.
    const int held = (size - kHeaderBytes) / 4;
    if (held < count)
        zlog::ScreenShr.warning("mark of terminal %d holds %d of its %d points", int(data.termID), held,
                                int(count));
    const int n = qMin(int(count), held);
    out.type = type;
    out.color = QColor(data.color & 0xFF, (data.color >> 8) & 0xFF, (data.color >> 16) & 0xFF);
    out.points.clear();
    out.points.reserve(n);
    for (int i = 0; i < n; ++i) {
        quint16 x = 0, y = 0;
        in >> x >> y;
        // Coordinates come back unsigned: an x of -1 was sent as 0xFFFF and is read as 65535.
        out.points.append(QPoint(x, y));
    }
    return true;
}

} // namespace markpayload
