// Housekeeping checks that run every few whole seconds share their wake-ups: Qt fires
// "very coarse" timers on the second boundary, so an idle program with many such checks
// wakes once a second instead of once for each. Other intervals keep Qt's default: a
// very coarse timer rounds to whole seconds, which would turn a short one into zero.
#pragma once

#include <QTimer>

inline Qt::TimerType secondTimerType(int intervalMs)
{
    return intervalMs >= 1000 && intervalMs % 1000 == 0 ? Qt::VeryCoarseTimer : Qt::CoarseTimer;
}

// For a timer whose interval is already set; takes effect at its next start.
inline void shareSecondWakeups(QTimer& timer)
{
    timer.setTimerType(secondTimerType(timer.interval()));
}

inline void startOnSeconds(QTimer& timer, int intervalMs)
{
    timer.setTimerType(secondTimerType(intervalMs));
    timer.start(intervalMs);
}
