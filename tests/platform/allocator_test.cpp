#include "platform/Allocator.h"
#include "support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using zttest::faultsOfOneUse;

// The address sanitizer serves every block itself: the C library's allocator, which
// keepFreedMemory() sets, is not the one in use.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ADDRESS_SANITIZER() GTEST_SKIP() << "the address sanitizer's own allocator serves memory"
#else
#define SKIP_UNDER_ADDRESS_SANITIZER() (void)0
#endif

// A buffer freed and asked for again, as a transfer's requests or a decoder's pictures
// are, is served from memory the process kept: no page is faulted in anew.
TEST(AllocatorTest, FreedBlocksAreReusedWithoutFaults)
{
    SKIP_UNDER_ADDRESS_SANITIZER();
    platform::keepFreedMemory();
    constexpr size_t kBytes = 6 << 20; // above glibc's first thresholds, below ours
    faultsOfOneUse(kBytes);            // the heap grows once
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_LT(faultsOfOneUse(kBytes), 64); // of 1536 pages
    }
}

// A playback's decoder and encoder threads end and the next playback's start: the memory
// the ended threads freed serves the new ones whichever ended last, as it does on one
// thread. (With a heap per thread, the new encoder took the heap of the thread that
// ended last, and a small one grew again page by page.) Faults of the new thread's use of
// a block the ended threads had used.
long faultsAfterThreadsEnded()
{
    constexpr size_t kBytes = 6 << 20;
    // Two threads at once, the one that used little ending last.
    std::promise<void> smallStarted, bigEnded;
    std::thread small([&] {
        void* held = std::malloc(64);
        smallStarted.set_value();
        bigEnded.get_future().wait();
        faultsOfOneUse(64 << 10);
        std::free(held);
    });
    smallStarted.get_future().wait();
    std::thread big([] { faultsOfOneUse(kBytes); });
    big.join();
    bigEnded.set_value();
    small.join();
    long faults = -1;
    std::thread next([&faults] { faults = faultsOfOneUse(kBytes, RUSAGE_THREAD); });
    next.join();
    return faults;
}

TEST(AllocatorTest, MemoryOfEndedThreadsServesNewOnes)
{
    SKIP_UNDER_ADDRESS_SANITIZER();
    // In a process of its own that calls keepFreedMemory() first, as a program does:
    // threads of other tests have taken heaps of their own already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::keepFreedMemory();
            const long faults = faultsAfterThreadsEnded();
            std::fprintf(stderr, "faults: %ld of 1536 pages\n", faults);
            std::_Exit(faults >= 0 && faults < 64 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "faults: ");
}

} // namespace
