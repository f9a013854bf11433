// The largest picture a share sends. A larger monitor (2560x1440, 4K) is scaled down to
// fit, keeping its aspect; the viewers' control input, given in the sent picture's
// coordinates, is scaled back to the monitor's.
#pragma once

#include <QPoint>
#include <QSize>

namespace sharesize {

constexpr int kMaxWidth = 1920;
constexpr int kMaxHeight = 1440;

// The size a monitor picture of `source` is sent at.
QSize fit(const QSize& source);
// A point of the sent picture as a point of the monitor picture of `source`.
QPoint toSource(const QPoint& sent, const QSize& source);
// A point of the monitor picture of `source` as a point of the sent picture.
QPoint toSent(const QPoint& onSource, const QSize& source);

} // namespace sharesize
