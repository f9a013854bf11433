#include "meeting/core/base/HDTimer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QThread>

#include <dirent.h>
#include <memory>
#include <set>
#include <string>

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
    timer.reset();
    const int atDestroy = ticks;
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, atDestroy);
}

namespace {
// The ids of the process's threads.
std::set<std::string> threadsOfProcess()
{
    std::set<std::string> ids;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ids.insert(e->d_name);
        closedir(d);
    }
    return ids;
}
} // namespace

// A camera's encoder restarts its timer for nearly every picture (half a period when
// none was ready, the whole period again after): no restart starts or ends a thread,
// and the ticks take up the new period on the object's own thread.
TEST(HDTimer, RestartsStartNoThreadAndTakeUpTheNewPeriod)
{
    QHDTimer timer;
    int ticks = 0;
    bool onOwnThread = true;
    QObject::connect(&timer, &QHDTimer::timeout, [&] {
        ++ticks;
        onOwnThread = onOwnThread && QThread::currentThread() == timer.thread();
    });
    const auto threads = threadsOfProcess();
    timer.start(60000);
    for (int i = 0; i < 200; ++i)
        timer.start(i % 2 ? 16 : 33);
    EXPECT_EQ(threadsOfProcess(), threads);
    timer.setInterval(5);
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(waitUntil([&] { return ticks >= 3; }));
    EXPECT_TRUE(onOwnThread);
    // Back to a period far beyond the test: the ticks end.
    timer.start(60000);
    const int afterRestart = ticks;
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(ticks, afterRestart);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(threadsOfProcess(), threads);
}
