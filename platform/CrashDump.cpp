/*
 * A caught signal enters onSignal on the thread's alternate stack, which fills a FaultInfo, calls
 * the installed handler and then raises the signal again with its default action. The first thread
 * to fault claims g_faultingThread, and later faults are sorted by that id: other threads wait,
 * and the same thread either jumps back into runGuarded or ends the process. The handler and its
 * helpers therefore work with static or stack memory and plain writes to a descriptor. The handler
 * has to be installed before a fault, and each further thread needs its own alternate stack.
 */
#include "platform/CrashDump.h"

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kAltStackSize = 256 * 1024;

// The alternate stack of the thread that calls installFaultHandler. It is static, so it needs no
// allocation and stays valid until the process ends.
alignas(16) char g_altStack[kAltStackSize];
std::atomic<FaultHandler> g_handler{nullptr};
// Zero until the first fault, then the id of the thread that handles it. It is not reset, so the
// handler is called once per process.
std::atomic<pid_t> g_faultingThread{0};
std::atomic<bool> g_guardArmed{false};
// Usable only while g_guardArmed is true: it points into the running call of runGuarded.
sigjmp_buf g_guard;

// The alternate stack of a thread other than the installer's, unmapped as the thread ends.
struct ThreadFaultStack {
    ThreadFaultStack() = default;
    ThreadFaultStack(const ThreadFaultStack&) = delete;
    ThreadFaultStack& operator=(const ThreadFaultStack&) = delete;
    // The stack is switched off before its memory is unmapped; in the other order a signal in
    // between would run on memory that is gone.
    ~ThreadFaultStack()
    {
        if (!mapping)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(mapping, mappingSize);
    }
    void* mapping = nullptr;
    size_t mappingSize = 0;
};
thread_local ThreadFaultStack t_faultStack;

pid_t currentThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

void restoreDefault(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void writeText(int fd, const char* text)
{
    writeAll(fd, text, std::strlen(text));
}

void writeDecimal(int fd, int64_t value)
{
    char buffer[24];
    size_t pos = sizeof buffer;
    const bool negative = value < 0;
    // Adding 1 before the negation keeps the smallest int64_t in range: -5 becomes -(-4) + 1 = 5.
    // A sign and at most 19 digits fit the 24 bytes.
    uint64_t v = negative ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    do {
        buffer[--pos] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        buffer[--pos] = '-';
    writeAll(fd, buffer + pos, sizeof buffer - pos);
}

void writeHex(int fd, uint64_t value)
{
    // Holds the prefix and up to 16 digits; the text is written by its length, without a
    // terminator.
    char buffer[20] = {'0', 'x'};
    const size_t n = formatHexSafe(buffer + 2, value);
    writeAll(fd, buffer, n + 2);
}

void writeRegisters(int fd, const void* context)
{
#if defined(__x86_64__)
    if (!context)
        return;
    static const struct {
        const char* name;
        int index;
    } kRegisters[] = {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX},
                      {"RSI", REG_RSI}, {"RDI", REG_RDI}, {"RBP", REG_RBP}, {"RSP", REG_RSP},
                      {"R8", REG_R8},   {"R9", REG_R9},   {"R10", REG_R10}, {"R11", REG_R11},
                      {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15},
                      {"RIP", REG_RIP}, {"EFL", REG_EFL}, {"ERR", REG_ERR}, {"TRAPNO", REG_TRAPNO}};
    const auto* uc = static_cast<const ucontext_t*>(context);
    for (const auto& reg : kRegisters) {
        writeText(fd, reg.name);
        writeText(fd, "=");
        writeHex(fd, static_cast<uint64_t>(uc->uc_mcontext.gregs[reg.index]));
        writeText(fd, "\n");
    }
#else
    (void)fd;
    (void)context;
    writeText(fd, "(not recorded on this processor)\n");
#endif
}

void onSignal(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const pid_t self = currentThreadId();
    pid_t expected = 0;
    // The exchange succeeds for the first fault only. After a failure, expected holds the id of
    // the thread that came first, which tells a fault inside the handler from one on another
    // thread.
    if (!g_faultingThread.compare_exchange_strong(expected, self)) {
        if (expected == self && g_guardArmed.load()) {
            // Disarmed before the jump, so a further fault does not return to a guard that is
            // already used up.
            g_guardArmed = false;
            siglongjmp(g_guard, 1);
        }
        if (expected != self) {
            // Another thread is writing the dump; this one waits for the process to end.
            for (;;)
                pause();
        }
        // The dumping thread faulted again outside a guard: the process ends here, and the dump
        // stays as far as it was written.
        restoreDefault(signal);
        raise(signal);
        return;
    }

    FaultInfo fault;
    fault.signal = signal;
    fault.code = info ? info->si_code : 0;
    fault.dataAddress = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    fault.threadId = self;
    fault.context = context;
#if defined(__x86_64__)
    if (context)
        fault.address =
            static_cast<uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#endif
    if (FaultHandler handler = g_handler.load())
        handler(fault);

    // With the defaults back, raising the signal again ends the process by that same signal, so
    // its parent sees the real cause.
    for (int s : kSignals)
        restoreDefault(s);
    errno = savedErrno;
    raise(signal);
}

} // namespace

bool installFaultHandler(FaultHandler handler)
{
    if (!handler) {
        g_handler = nullptr;
        for (int s : kSignals)
            restoreDefault(s);
        return true;
    }
    // backtrace() loads its unwinder on first use, which allocates; do it now.
    void* frames[4];
    backtrace(frames, 4);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    if (sigaltstack(&stack, nullptr) != 0)
        return false;
    // Set before the signals are caught, so that onSignal finds the handler from the first signal
    // on.
    g_handler = handler;
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    // NODEFER lets a fault inside the handler reach the guard instead of killing
    // the process with the dump half-written.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) {
        if (sigaction(s, &action, nullptr) != 0)
            return false;
    }
    return true;
}

bool prepareThreadFaultStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0)
        return false;
    if (!(current.ss_flags & SS_DISABLE))
        return true;
    // Pages are only taken when a handler runs; the guard page below turns an overflow
    // of the handler itself into a fault instead of a write into the next mapping.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t size = kAltStackSize + page;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    stack_t stack{};
    // The stack grows downwards, so the guard page lies at the low end. With 4096-byte pages the
    // mapping is 262144 + 4096 = 266240 bytes and the usable stack starts 4096 bytes into it.
    stack.ss_sp = static_cast<char*>(mapping) + page;
    stack.ss_size = kAltStackSize;
    if (mprotect(mapping, page, PROT_NONE) != 0 || sigaltstack(&stack, nullptr) != 0) {
        munmap(mapping, size);
        return false;
    }
    // Recorded only once the stack is in use; from here the thread-local object owns the mapping
    // and frees it.
    t_faultStack.mapping = mapping;
    t_faultStack.mappingSize = size;
    return true;
}

bool runGuarded(void (*fn)(void*), void* arg)
{
    // sigsetjmp returns 0 when the guard is set and 1 when onSignal jumps back. The jump cuts fn
    // off where it faulted: no destructors run, and locks it took stay taken. There is one
    // g_guard, so calls must not be nested.
    if (sigsetjmp(g_guard, 1) != 0)
        return false;
    g_guardArmed = true;
    fn(arg);
    g_guardArmed = false;
    return true;
}

uint32_t exceptionCodeOf(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return 0xC0000005u; // access violation
    case SIGBUS:
        return 0xC0000006u; // in-page error
    case SIGILL:
        return 0xC000001Du; // illegal instruction
    case SIGFPE:
        return 0xC0000094u; // integer divide by zero
    case SIGABRT:
        return 0x40000015u; // fatal application exit
    default:
        // Other signals keep their number in the low bits: signal 5 gives 0xE0000005.
        return 0xE0000000u | static_cast<uint32_t>(signal);
    }
}

// Needs room for 16 characters in out, adds no terminator and returns the length. Digits come
// lowest first and are then reversed: 0x1F is collected as F, 1 and written as 1F. Zero still
// gives one digit.
size_t formatHexSafe(char* out, uint64_t value)
{
    static const char kDigits[] = "0123456789ABCDEF";
    char buffer[16];
    size_t n = 0;
    do {
        buffer[n++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value);
    for (size_t i = 0; i < n; ++i)
        out[i] = buffer[n - 1 - i];
    return n;
}

void writeDumpBody(int fd, const FaultInfo& fault)
{
    writeText(fd, "ZTDUMP 1\nSignal: ");
    writeDecimal(fd, fault.signal);
    writeText(fd, " (code ");
    writeDecimal(fd, fault.code);
    writeText(fd, ")\nProcess: ");
    writeDecimal(fd, getpid());
    writeText(fd, "\nThread: ");
    writeDecimal(fd, fault.threadId);
    writeText(fd, "\nFault address: ");
    writeHex(fd, fault.address);
    writeText(fd, "\nData address: ");
    writeHex(fd, fault.dataAddress);
    writeText(fd, "\nRegisters:\n");
    writeRegisters(fd, fault.context);
    writeText(fd, "Backtrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    // Writes straight to the descriptor; backtrace_symbols would allocate its result with malloc,
    // which may be what just faulted.
    backtrace_symbols_fd(frames, count, fd);
    writeText(fd, "Maps:\n");
    // The maps show which module each backtrace address belongs to. They are copied in pieces
    // through a stack buffer; if they cannot be opened, the section stays empty and the end line
    // still follows.
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(maps, buffer, sizeof buffer)) > 0)
            writeAll(fd, buffer, static_cast<size_t>(n));
        close(maps);
    }
    writeText(fd, "End of dump\n");
}

// The null check of the sanitizer builds would stop the store with its own report before
// the fault it is there to raise.
__attribute__((no_sanitize("null"))) void raiseProcessorFault()
{
    // volatile keeps the compiler from dropping the store.
    volatile int* nowhere = nullptr;
    *nowhere = 0x5A;
    __builtin_unreachable();
}

} // namespace platform
