// A folder of its own under /tmp for the files a harness writes its input into.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

// Makes "/tmp/zt-fuzz-<tag>-XXXXXX" and returns its path with a trailing slash; the run
// ends when it cannot be made. Call it once per process (a harness keeps it in a static).
inline std::string makeFuzzScratchFolder(const char* tag)
{
    std::string pattern = std::string("/tmp/zt-fuzz-") + tag + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern + "/";
}
