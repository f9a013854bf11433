// Reading Qt's stream forms from outside bytes without trusting them: each read checks
// the lengths and counts it would allocate for against the bytes left on the stream's
// device, and fails (status set, false) instead of letting the stream operator try.
// The stream's device must know its size (a buffer or a file).
#pragma once

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QString>

namespace wbstream {

// The stream form every whiteboard record and board file uses.
constexpr QDataStream::Version kVersion = QDataStream::Qt_4_8;

qint64 bytesLeft(const QDataStream& s);
// Marks the stream failed and returns false.
bool fail(QDataStream& s);

// A fixed-size value (integers, doubles, points, rectangles, lines, colours).
template <class T> bool readValue(QDataStream& s, T& value)
{
    if (s.status() != QDataStream::Ok)
        return false;
    s >> value;
    return s.status() == QDataStream::Ok;
}

bool readString(QDataStream& s, QString& out);
bool readBytes(QDataStream& s, QByteArray& out);
// Plain fills only: gradients and textures are refused.
bool readBrush(QDataStream& s, QBrush& out);
bool readPen(QDataStream& s, QPen& out);
bool readFont(QDataStream& s, QFont& out);
// A path whose elements begin with a move and whose curves carry their two control points.
bool readPath(QDataStream& s, QPainterPath& out);
// A null picture, or one of at most maxSide on each side and maxPixels in all.
bool readImage(QDataStream& s, QImage& out, int maxSide, qint64 maxPixels);

} // namespace wbstream
