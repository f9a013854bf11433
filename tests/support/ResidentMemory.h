// Resident memory of the test process, for tests that flood a component and check that
// its memory stays flat. Under AddressSanitizer freed blocks wait in a quarantine before
// reuse, so such a test also sets quarantine_size_mb=0 in its __asan_default_options.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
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

} // namespace zttest
