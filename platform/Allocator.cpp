#include "platform/Allocator.h"

#include <malloc.h>

namespace platform {

void keepFreedMemory()
{
    // A fixed threshold also ends glibc's own adjustment of it, which starts at 128 KiB
    // and returns the heap's top at every free above twice the threshold.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // One heap for every thread. With glibc's heap per thread, a thread that ends leaves
    // its heap to whichever thread starts next: a playback's new encoder thread took the
    // small heap its decoder had left and grew it again page by page, a few thousand
    // page faults each time, while the encoder's large heap went to the new decoder.
    mallopt(M_ARENA_MAX, 1);
}

} // namespace platform
