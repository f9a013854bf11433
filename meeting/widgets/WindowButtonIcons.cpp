/*
 * Draws each window button's icon with QPainter on a grid of 16 by 16 units, at two pixel ratios
 * and in two strengths of white.
 */
#include "meeting/widgets/WindowButtonIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSide = 16;

QPixmap drawn(WindowButton button, qreal ratio, const QColor& colour)
{
    // Ratio 2 gives 32 by 32 real pixels, while the strokes below keep their 16-unit coordinates.
    QPixmap pixmap(QSize(kSide, kSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.6);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (button) {
    case WindowButton::Minimise:
        p.drawLine(QPointF(3.5, 11.5), QPointF(12.5, 11.5));
        break;
    case WindowButton::Maximise:
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    case WindowButton::Restore:
        p.drawRect(QRectF(3.5, 6.5, 6.5, 6.5));
        // Only the edge of the rear window that the front square leaves visible is drawn.
        p.drawPolyline(QPolygonF({QPointF(6.5, 6.5), QPointF(6.5, 3.5), QPointF(12.5, 3.5),
                                  QPointF(12.5, 9.5), QPointF(10, 9.5)}));
        break;
    case WindowButton::Close:
        pen.setCapStyle(Qt::RoundCap);
        pen.setWidthF(1.8);
        // The painter holds its own copy of the pen, so the changed one must be set again.
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    return pixmap;
}

} // namespace

QIcon windowButtonIcon(WindowButton button)
{
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(drawn(button, ratio, Qt::white), QIcon::Normal);
        // Alpha 120 of 255 is about 47 percent white.
        icon.addPixmap(drawn(button, ratio, QColor(255, 255, 255, 120)), QIcon::Disabled);
    }
    return icon;
}
