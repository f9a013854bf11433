// Resident memory of the test process, for tests that flood a component and check that
// its memory stays flat. Under AddressSanitizer freed blocks wait in a quarantine before
// reuse, so such a test also sets quarantine_size_mb=0 in its __asan_default_options.
#pragma once

#include <cstddef>
#include <fstream>
#include <unistd.h>

namespace zttest {

inline size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace zttest
