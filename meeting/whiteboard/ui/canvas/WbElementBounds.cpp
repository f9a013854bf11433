/*
 * Returns bounded copies of geometry, pens, fonts and paths, and shortens an overlong text
 * document in place. Points, rectangles, lines and path elements all go through clampCoord, so one
 * rule decides what becomes of a coordinate.
 */
#include "meeting/whiteboard/ui/canvas/WbElementBounds.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace wbbounds {

double clampCoord(double v)
{
    // NaN has no order, so comparing it with the bounds settles nothing; it and both infinities
    // become 0, while 25000 becomes 20000.
    if (!std::isfinite(v))
        return 0;
    return qBound(-kMaxCoord, v, kMaxCoord);
}

QPointF clampPoint(const QPointF& p)
{
    return QPointF(clampCoord(p.x()), clampCoord(p.y()));
}

QRectF clampRect(const QRectF& r)
{
    // Corners are clamped, not the size: a rectangle from x 19000 with width 5000 ends up 1000
    // wide.
    return QRectF(clampPoint(r.topLeft()), clampPoint(r.bottomRight()));
}

QLineF clampLine(const QLineF& l)
{
    return QLineF(clampPoint(l.p1()), clampPoint(l.p2()));
}

QPen clampPen(const QPen& pen)
{
    QPen out = pen;
    const double w = pen.widthF();
    out.setWidthF(std::isfinite(w) ? qBound(0.0, w, kMaxPenWidth) : 1.0);
    const double miter = pen.miterLimit();
    out.setMiterLimit(std::isfinite(miter) ? qBound(0.0, miter, 10.0) : 2.0);
    // A custom pattern has dash lengths of its own that nothing here bounds, so the built-in
    // dashes replace it.
    if (pen.style() == Qt::CustomDashLine)
        out.setStyle(Qt::DashLine);
    return out;
}

QFont clampFont(const QFont& font)
{
    QFont out = font;
    if (font.pixelSize() > 0)
        out.setPixelSize(qBound(1, font.pixelSize(), kMaxFontPixelSize));
    else if (font.pointSizeF() > 0)
        out.setPointSizeF(qBound(1.0, font.pointSizeF(), double(kMaxFontPixelSize)));
    // Spacing and stretch would widen text regardless of the bounded size, so they are reset.
    out.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    out.setWordSpacing(0);
    out.setStretch(QFont::AnyStretch);
    return out;
}

double clampTextWidth(double width)
{
    if (width == -1 || !std::isfinite(width) || width < 0)
        return -1;
    return qMin(width, kMaxTextWidth);
}

void clampTextHeight(QTextDocument* document)
{
    // The size depends on font and wrapping, so both must be set before this call.
    if (document->size().height() <= kMaxTextHeight)
        return;
    // The line at the bound and all after it go; the line before ends within it.
    const double bottom = kMaxTextHeight - document->documentMargin();
    const int cut = document->documentLayout()->hitTest(QPointF(0, bottom), Qt::FuzzyHit);
    const bool undo = document->isUndoRedoEnabled();
    // Turning undo off also empties the document's undo history, so the cut text cannot be brought
    // back.
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.setPosition(qMax(0, cut));
    cursor.movePosition(QTextCursor::StartOfLine);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    document->setUndoRedoEnabled(undo);
}

QPainterPath clampPath(const QPainterPath& path)
{
    QPainterPath out;
    const int count = qMin(path.elementCount(), kMaxPathElements);
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = clampPoint(QPointF(e.x, e.y));
        if (e.isMoveTo()) {
            out.moveTo(p);
        } else if (e.isLineTo()) {
            out.lineTo(p);
        } else if (e.type == QPainterPath::CurveToElement) {
            // A curve takes three elements, its end point last; one that would cross the count is
            // dropped whole, such as a curve starting at 4094 of 4096.
            if (i + 2 >= count)
                break;
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out.cubicTo(p, clampPoint(QPointF(c2.x, c2.y)), clampPoint(QPointF(end.x, end.y)));
            i += 2;
        }
    }
    return out;
}

} // namespace wbbounds
