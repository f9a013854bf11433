#include "meeting/core/base/HDTimer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>

TEST(HDTimer, TicksUntilStoppedAndRestartsWithNewInterval)
{
    QHDTimer timer;
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000);
    int ticks = 0;
    QObject::connect(&timer, &QHDTimer::timeout, [&] { ++ticks; });
    timer.setInterval(20); // stopped: only stored
    EXPECT_FALSE(timer.isActive());
    timer.start();
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }));
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    QCoreApplication::processEvents(); // a tick posted before the stop may still come
    const int afterStop = ticks;
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(ticks, afterStop);
    timer.start(10);
    EXPECT_EQ(timer.interval(), 10);
    ASSERT_TRUE(waitUntil([&] { return ticks >= afterStop + 3; }));
}

TEST(HDTimer, DestroyedRunningTimerDeliversNothingAfterwards)
{
    int ticks = 0;
    auto timer = std::make_unique<QHDTimer>();
    QObject::connect(timer.get(), &QHDTimer::timeout, [&] { ++ticks; });
    timer->start(5);
    ASSERT_TRUE(waitUntil([&] { return ticks >= 1; }));
    timer.reset(); // pending events of a deleted object are dropped by Qt
    const int atDestroy = ticks;
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, atDestroy);
}
