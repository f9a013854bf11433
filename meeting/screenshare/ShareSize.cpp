#include "meeting/screenshare/ShareSize.h"

#include <algorithm>

namespace sharesize {

QSize fit(const QSize& source)
{
    if (source.width() <= kMaxWidth && source.height() <= kMaxHeight)
        return source;
    // Integer arithmetic keeps the result exact for the common sizes (2560x1440 -> 1920x1080).
    const qint64 w = source.width(), h = source.height();
    if (w * kMaxHeight >= h * kMaxWidth)
        return QSize(kMaxWidth, int(std::max<qint64>(1, h * kMaxWidth / w)));
    return QSize(int(std::max<qint64>(1, w * kMaxHeight / h)), kMaxHeight);
}

namespace {

int scaled(int v, int to, int from)
{
    return from > 0 ? int(qint64(v) * to / from) : v;
}

} // namespace

QPoint toSource(const QPoint& sent, const QSize& source)
{
    const QSize s = fit(source);
    if (s == source)
        return sent;
    // The middle of the sent pixel, so that every sent pixel lands inside the monitor.
    return QPoint(
        std::min(source.width() - 1, int((qint64(sent.x()) * 2 + 1) * source.width() / (2 * s.width()))),
        std::min(source.height() - 1, int((qint64(sent.y()) * 2 + 1) * source.height() / (2 * s.height()))));
}

QPoint toSent(const QPoint& onSource, const QSize& source)
{
    const QSize s = fit(source);
    if (s == source)
        return onSource;
    return QPoint(scaled(onSource.x(), s.width(), source.width()),
                  scaled(onSource.y(), s.height(), source.height()));
}

} // namespace sharesize
