#include "launcher/ui/RoundTopRegion.h"

#include <QPainterPath>
#include <QWidget>

QRegion roundTopRegion(int width, int height)
{
    const int w = width + 1;
    const int h = height + 1;
    QPainterPath top;
    top.addRoundedRect(QRectF(0, 0, w, 20), 4.5, 4.5);
    return QRegion(top.toFillPolygon().toPolygon()).united(QRegion(0, 10, w, h - 10));
}

void setRoundTopRegion(QWidget* window)
{
    if (window)
        window->setMask(roundTopRegion(window->width(), window->height()));
}
