// The transport instance's mutex: it excludes as a mutex does whether a waiter finds it
// free, tries for it while it spins or sleeps until a long holder lets go.
#include "BriefMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace brief_mutex_test {

TEST(BriefMutex, HoldersExcludeEachOtherWhetherTheyHoldBrieflyOrLong)
{
    flk::BriefMutex mu;
    // Brief holds from four threads at once: every increment counts, and no two holders
    // are ever inside together.
    long counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                std::lock_guard<flk::BriefMutex> lock(mu);
                if (inside.fetch_add(1) != 0)
                    overlapped = true;
                ++counter;
                inside.fetch_sub(1);
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(counter, 4 * 20000);
    EXPECT_FALSE(overlapped);

    // A hold far longer than a waiter spins: the waiter gets the mutex only once the
    // holder has let it go.
    std::atomic<bool> released{false};
    std::atomic<bool> waiterIn{false};
    std::atomic<bool> waiterEarly{false};
    std::unique_lock<flk::BriefMutex> held(mu);
    std::thread waiter([&] {
        std::lock_guard<flk::BriefMutex> lock(mu);
        waiterEarly = !released.load();
        waiterIn = true;
    });
    std::this_thread::sleep_for(flk::BriefMutex::kTryFor * 20);
    EXPECT_FALSE(waiterIn.load());
    EXPECT_FALSE(mu.try_lock());
    released = true;
    held.unlock();
    waiter.join();
    EXPECT_TRUE(waiterIn.load());
    EXPECT_FALSE(waiterEarly.load());
    EXPECT_TRUE(mu.try_lock());
    mu.unlock();
}

} // namespace brief_mutex_test
