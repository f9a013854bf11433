// The roll call's elapsed time as both roll-call windows show it: minutes and seconds,
// each at least two digits ("00:00", "01:16", "100:00").
#pragma once

#include <QString>

inline QString rollCallClock(int seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
