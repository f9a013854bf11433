#include "platform/Allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Faults taken by allocating, filling and freeing a block of `bytes`.
long faultsOfOneUse(size_t bytes)
{
    const long before = minorFaults();
    auto* block = static_cast<char*>(std::malloc(bytes));
    std::memset(block, 1, bytes);
    // Read back so that the fill is not optimized away with the free.
    volatile char last = block[bytes - 1];
    (void)last;
    std::free(block);
    return minorFaults() - before;
}

// A buffer freed and asked for again, as a transfer's requests or a decoder's pictures
// are, is served from memory the process kept: no page is faulted in anew.
TEST(AllocatorTest, FreedBlocksAreReusedWithoutFaults)
{
    platform::keepFreedMemory();
    constexpr size_t kBytes = 6 << 20; // above glibc's first thresholds, below ours
    faultsOfOneUse(kBytes);            // the heap grows once
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_LT(faultsOfOneUse(kBytes), 64); // of 1536 pages
    }
}

} // namespace
