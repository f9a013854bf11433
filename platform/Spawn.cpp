#include "platform/Spawn.h"
#include "platform/SteadyClock.h"

#include <cerrno>
#include <chrono>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

namespace {
uint32_t exitCodeOf(int status)
{
    if (WIFEXITED(status))
        return static_cast<uint32_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return 128u + static_cast<uint32_t>(WTERMSIG(status));
    return 0;
}
} // namespace

int spawnArgv(const std::vector<std::string>& argv, pid_t* pid, bool newSession)
{
    if (argv.empty() || argv.front().empty())
        return ENOENT;
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        pointers.push_back(const_cast<char*>(arg.c_str()));
    pointers.push_back(nullptr);
    pid_t child = 0;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (newSession)
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const int rc = posix_spawnp(&child, pointers[0], nullptr, &attributes, pointers.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        return rc;
    if (pid)
        *pid = child;
    return 0;
}

bool waitChild(pid_t pid, uint32_t timeoutMs, uint32_t* exitCode)
{
    if (pid <= 0)
        return false;
    int status = 0;
    if (timeoutMs == 0xFFFFFFFFu) {
        pid_t rc;
        do {
            rc = waitpid(pid, &status, 0);
        } while (rc < 0 && errno == EINTR);
        if (rc != pid)
            return false;
    } else {
        const int64_t deadline = steadyClockMs() + timeoutMs;
        for (;;) {
            const pid_t rc = waitpid(pid, &status, WNOHANG);
            if (rc == pid)
                break;
            if (rc < 0 || steadyClockMs() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (exitCode)
        *exitCode = exitCodeOf(status);
    return true;
}

int runArgv(const std::vector<std::string>& argv, uint32_t* exitCode)
{
    pid_t pid = 0;
    const int rc = spawnArgv(argv, &pid);
    if (rc != 0)
        return rc;
    if (!waitChild(pid, 0xFFFFFFFFu, exitCode))
        return ECHILD;
    return 0;
}

} // namespace platform
