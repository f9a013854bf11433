// How the process's allocator treats memory it is given back.
#pragma once

namespace platform {

// Called once at a program's start, before its threads: blocks of up to 8 MiB come from
// the heap and up to 64 MiB freed stays with the process for reuse, instead of going back
// to the system when a transfer's or a picture's buffer is freed and being asked for
// again at the next one. Memory the system hands out anew costs a page fault every
// 4 KiB, more than copying the bytes into it. Every thread shares the one heap, so what a
// thread that ended freed serves the threads started after it.
void keepFreedMemory();

} // namespace platform
