/*
 * Parses the JSON delay report and formats one translated text per entry, in the report's order.
 */
#include "meeting/members/ui/DelayRows.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// The last second of the year 9999.
constexpr double kLastClockSecond = 253402300799.0;

} // namespace

QStringList delayRowsOf(const QString& delayInfo)
{
    QStringList rows;
    const QJsonDocument doc = QJsonDocument::fromJson(delayInfo.toUtf8());
    if (!doc.isArray())
        return rows;
    for (const QJsonValue& v : doc.array()) {
        // An entry that is no object reads as an empty one and still yields a row, with the
        // epoch's time and delay 0.
        const QJsonObject o = v.toObject();
        // The server's figure: anything outside the clock's years counts as the epoch.
        const double seconds = o.value("time").toDouble();
        // Checked before the cast, because converting a double that qint64 cannot hold is
        // undefined.
        const bool valid = std::isfinite(seconds) && seconds >= 0 && seconds < kLastClockSecond;
        const QString time = QDateTime::fromSecsSinceEpoch(valid ? qint64(seconds) : 0, Qt::UTC)
                                 .toLocalTime()
                                 .toString("hh:mm:ss");
        // A missing or fractional delay reads as 0. So -1 gives the time-out text, 16 still gives
        // "<10ms" and 17 gives "=17ms".
        const int delay = o.value("delay").toInt();
        if (delay < 0)
            rows << QCoreApplication::translate("userStatusWidget", "%1 time out!").arg(time);
        else if (delay <= 16)
            rows << QCoreApplication::translate("userStatusWidget", "%1 delay <10ms").arg(time);
        else
            rows << QCoreApplication::translate("userStatusWidget", "%1 delay =%2ms").arg(time).arg(delay);
    }
    return rows;
}
