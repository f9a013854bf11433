// Desktop facts and picture tweaks the user interface asks for.
#pragma once

#include "meeting/core/settings/TaskbarInfo.h"

#include <QPoint>
#include <QRect>

class QImage;

// Makes the palette entry of the pixel's colour fully transparent, so every pixel of
// that entry becomes transparent. False outside the picture or without a palette entry
// of that colour (pictures without a colour table are left alone).
bool makeColorTransparentAt(QImage& image, const QPoint& pos);
