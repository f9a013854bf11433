#include "platform/Allocator.h"

#include <malloc.h>

namespace platform {

void keepFreedMemory()
{
    // A fixed threshold also ends glibc's own adjustment of it, which starts at 128 KiB
    // and returns the heap's top at every free above twice the threshold.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace platform
