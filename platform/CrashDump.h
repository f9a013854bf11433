// Catching processor faults and writing the dump body. The handler runs on an
// alternate stack, so a stack overflow still reaches it: installFaultHandler gives the
// calling thread one, and the other threads have one of their own through
// prepareThreadFaultStack (a program gives each new thread one by linking
// platform_thread_start_hook). Everything the handler needs is set up by
// installFaultHandler, and the body writer uses only async-signal-safe calls.
#pragma once

#include "platform/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace platform {

struct FaultInfo {
    int signal = 0;
    int code = 0;              // si_code
    uintptr_t address = 0;     // the instruction that faulted
    uintptr_t dataAddress = 0; // the memory address being accessed, where the signal has one
    pid_t threadId = 0;
    const void* context = nullptr; // the ucontext_t of the fault
};

// Called once per process, on the faulting thread, in signal context. When it
// returns, the process ends with the signal's default action.
using FaultHandler = void (*)(const FaultInfo& fault);

// Catches SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. Null restores the default
// actions. A fault inside the handler itself ends the process (or returns to a
// guard set by runGuarded).
bool installFaultHandler(FaultHandler handler);

// Gives the calling thread an alternate signal stack of its own unless it has one
// already (a thread does not inherit its creator's); freed when the thread ends.
// False when none could be set up.
bool prepareThreadFaultStack();

// Runs fn(arg) inside the fault handler so that a second fault within it returns
// here (false) instead of ending the dump half-written.
bool runGuarded(void (*fn)(void*), void* arg);

// The Windows-style exception code that reports of this system carry for a signal.
uint32_t exceptionCodeOf(int signal);

// Writes the dump body for the fault: signal, addresses, registers, backtrace and
// the memory maps. Async-signal-safe.
void writeDumpBody(int fd, const FaultInfo& fault);

// Async-signal-safe helper for writers of the text after the body (they write with
// writeAll of FileDescriptor.h).
// "0x" is not added; upper-case digits without leading zeros.
size_t formatHexSafe(char* out, uint64_t value);

// Raises a real processor fault (a write through a null pointer).
[[noreturn]] void raiseProcessorFault();

} // namespace platform
