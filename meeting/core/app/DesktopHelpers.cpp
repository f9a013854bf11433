#include "meeting/core/app/DesktopHelpers.h"

#include <QImage>

bool makeColorTransparentAt(QImage& image, const QPoint& pos)
{
    if (!image.valid(pos))
        return false;
    const QRgb colour = image.pixel(pos);
    const QList<QRgb> table = image.colorTable();
    const int entry = static_cast<int>(table.indexOf(colour));
    if (entry < 0)
        return false;
    image.setColor(entry, qRgba(0, 0, 0, 0));
    return true;
}
