// Bounds on every value from a peer or a file that becomes pixels: positions, rectangles,
// lines, path points, pen widths, font sizes, text widths, text lengths and heights are
// clamped into them before an item is built, so that a hostile element cannot make a huge
// pixmap, glyph cache or stroke. The bounds lie far beyond anything the local tools draw.
#pragma once

#include <QFont>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

class QTextDocument;

namespace wbbounds {

constexpr double kMaxCoord = 20000;      // scene units, either sign
constexpr double kMaxPenWidth = 64;      // the tool bar offers 1 to 6, the highlighter 8
constexpr int kMaxFontPixelSize = 200;   // the size list ends at 72
constexpr double kMaxTextWidth = 10000;  // wider than any page's 8/9
constexpr int kMaxPathElements = 4096;   // a local stroke ends at 1000
constexpr int kMaxTextChars = 10000;     // a page full of the smallest letters holds some 10000
constexpr double kMaxTextHeight = 50000; // some 2500 lines at 12 points

double clampCoord(double v);
QPointF clampPoint(const QPointF& p);
QRectF clampRect(const QRectF& r);
QLineF clampLine(const QLineF& l);
QPen clampPen(const QPen& pen);
QFont clampFont(const QFont& font);
// -1 (no wrapping) stays; anything else lands in 0 .. kMaxTextWidth.
double clampTextWidth(double width);
// A text laid out taller than kMaxTextHeight (thousands of lines, or letters that each wrap
// at a narrow width) keeps the lines that fit; the undo history of the document is cleared.
void clampTextHeight(QTextDocument* document);
// At most kMaxPathElements elements, every point clamped; curves keep their control points.
QPainterPath clampPath(const QPainterPath& path);

} // namespace wbbounds
