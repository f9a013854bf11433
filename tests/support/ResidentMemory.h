// Resident memory of the test process, for tests that flood a component and check that
// its memory stays flat, and the page faults a block's use costs, for tests of what the
// allocator keeps. Under AddressSanitizer freed blocks wait in a quarantine before
// reuse, so such a test also sets quarantine_size_mb=0 in its __asan_default_options.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace zttest {

inline size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The anonymous part of it (the heap, thread arenas, mappings of no file): library pages
// the kernel drops and reads back under load leave it alone.
inline size_t anonymousResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return static_cast<size_t>(std::stoul(line.substr(8))) * 1024;
    return 0;
}

// Minor page faults so far: the process's, or with RUSAGE_THREAD the calling thread's.
inline long minorFaults(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_minflt;
}

// Faults taken by allocating, filling and freeing a block of `bytes`: about one a page
// when the allocator maps the block anew, next to none when it serves memory it kept.
inline long faultsOfOneUse(size_t bytes, int who = RUSAGE_SELF)
{
    const long before = minorFaults(who);
    auto* block = static_cast<char*>(std::malloc(bytes));
    std::memset(block, 1, bytes);
    // Read back so that the fill is not optimized away with the free.
    volatile char last = block[bytes - 1];
    (void)last;
    std::free(block);
    return minorFaults(who) - before;
}

} // namespace zttest
