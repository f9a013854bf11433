#include "meeting/core/base/SecondTimers.h"

#include <gtest/gtest.h>

TEST(SecondTimers, OnlyWholeSecondsShareTheSecondBoundary)
{
    const struct {
        int intervalMs;
        Qt::TimerType type;
    } cases[] = {{1000, Qt::VeryCoarseTimer}, {2000, Qt::VeryCoarseTimer}, {20000, Qt::VeryCoarseTimer},
                 {0, Qt::CoarseTimer},        {10, Qt::CoarseTimer},       {200, Qt::CoarseTimer},
                 {999, Qt::CoarseTimer},      {1500, Qt::CoarseTimer}};
    for (const auto& c : cases)
        EXPECT_EQ(secondTimerType(c.intervalMs), c.type) << c.intervalMs;

    // A timer that goes from a second to a short pace must not stay very coarse: that
    // would round its interval to zero.
    QTimer timer;
    startOnSeconds(timer, 1000);
    EXPECT_EQ(timer.timerType(), Qt::VeryCoarseTimer);
    startOnSeconds(timer, 200);
    EXPECT_EQ(timer.timerType(), Qt::CoarseTimer);
    EXPECT_EQ(timer.interval(), 200);
}
