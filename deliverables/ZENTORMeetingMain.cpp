#include "launcher/LauncherEntry.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZT_ADDRESS_SANITIZER)
// The address sanitizer's run time (GCC 12's, LLVM's before 17) takes a block of a loaded
// library's thread-local storage whose address ends in 0x010 within its page for one with
// the header C libraries before 2.25 put in front, and reads a start and a size from the
// two words before it. Since 2.25 there is no such header: those words belong to another
// block, and the leak check at the end then scans a made-up range and crashes ("Tracer
// caught signal 11", "DTLS <n> at 0x...9e9-0x2c00001aeb"). This program loads the meeting
// library and everything it links, so its threads hold dozens of such blocks and a run
// hit it often. Without its watch of those blocks the check still scans every thread's
// stack and its static thread-local storage; options given in ASAN_OPTIONS come after
// these and win.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv)
{
    return launcherMain(argc, argv);
}
