// Pictures of widgets as the screen shows them, for the galleries that render windows to
// PNGs: a window's shape cut out, and pop-ups composed over the window they belong to.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace widgetshots {

// The widget as the screen shows it: its window shape cut out over a light backdrop.
inline QImage shaped(QWidget* w)
{
    const QPixmap picture = w->grab();
    QImage canvas(picture.size(), QImage::Format_ARGB32);
    canvas.fill(QColor(236, 239, 243));
    QPainter painter(&canvas);
    if (!w->mask().isEmpty())
        painter.setClipRegion(w->mask());
    painter.drawPixmap(0, 0, picture);
    return canvas;
}

// Several windows composed at their places on screen, inside the rectangle they span.
inline QImage composed(const QList<QWidget*>& windows, int margin)
{
    QRect span;
    for (QWidget* w : windows)
        span |= w->frameGeometry();
    span.adjust(-margin, -margin, margin, margin);
    QImage canvas(span.size(), QImage::Format_ARGB32);
    canvas.fill(QColor(236, 239, 243));
    QPainter painter(&canvas);
    for (QWidget* w : windows) {
        const QImage image = w->mask().isEmpty() ? w->grab().toImage() : shaped(w);
        painter.drawImage(w->frameGeometry().topLeft() - span.topLeft(), image);
    }
    return canvas;
}

} // namespace widgetshots
