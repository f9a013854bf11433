// One screen mark as it travels inside Conference::MarkData: the author's terminal, the
// colour as 0x00BBGGRR and a payload of the kind (1 byte), the point count (2 bytes) and
// the points (x, y, 2 bytes each), big-endian. Coordinates travel as their low 16 bits.
#pragma once

#include <QColor>
#include <QPoint>
#include <QVector>

namespace Conference {
struct MarkData;
}

struct MarkStroke {
    // Kinds as the mark tool bar names them; others are kept but draw nothing.
    enum Type { Hand = 0, Pencil = 1, Highlighter = 2, Line = 3, ArrowLine = 4, Rectangle = 5 };

    QColor color;
    int type = Hand;
    QVector<QPoint> points;
};

namespace markpayload {
constexpr int kHeaderBytes = 3;

Conference::MarkData encodeMark(const MarkStroke& stroke, short termId);
// The stroke the payload holds: only the points that are wholly there. False for a
// payload too short for its header; both cases are logged.
bool decodeMark(const Conference::MarkData& data, MarkStroke& out);
} // namespace markpayload
