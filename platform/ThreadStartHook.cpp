// Gives every thread of the program its own alternate signal stack before its code
// runs, so that a stack overflow on any thread still reaches the fault handler and
// ends in a dump. Defined in the program itself, this pthread_create comes ahead of
// the C library's for every library of the process (Qt, Ice, the media and transfer
// libraries and our own threads alike) and hands the thread to the C library's.
// Only programs link it (platform_thread_start_hook): in a library it would depend on
// the order the libraries were loaded in.
#include "platform/CrashDump.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>

namespace {

using CreateFn = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

struct ThreadStart {
    void* (*routine)(void*);
    void* arg;
};

void* startWithFaultStack(void* raw)
{
    const ThreadStart start = *static_cast<ThreadStart*>(raw);
    std::free(raw);
    platform::prepareThreadFaultStack();
    return start.routine(start.arg);
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*routine)(void*),
                              void* arg) noexcept
{
    static const auto next = reinterpret_cast<CreateFn>(dlsym(RTLD_NEXT, "pthread_create"));
    if (!next)
        return EAGAIN;
    auto* start = static_cast<ThreadStart*>(std::malloc(sizeof(ThreadStart)));
    if (!start)
        return next(thread, attr, routine, arg);
    *start = ThreadStart{routine, arg};
    const int rc = next(thread, attr, startWithFaultStack, start);
    if (rc != 0)
        std::free(start);
    return rc;
}
