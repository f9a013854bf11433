// Starting a program by argument vector and waiting for it, without a shell and
// without Qt, for the small programs (printer backend, printer manager) that must
// not pull the application's libraries in.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// Starts argv[0] (looked up in PATH when it holds no "/") with the arguments as
// given and this process's environment. 0 and the child's pid, or the errno.
// newSession: the child leads a session of its own, so it outlives this process's
// session and process group.
int spawnArgv(const std::vector<std::string>& argv, pid_t* pid, bool newSession = false);

// Waits for a child started here; true and its exit code when it ended in time
// (128 + signal number when a signal ended it). timeoutMs 0xFFFFFFFF waits forever.
bool waitChild(pid_t pid, uint32_t timeoutMs, uint32_t* exitCode);

// spawnArgv, then waitChild without a time limit. 0 and the exit code, or the errno
// of the start.
int runArgv(const std::vector<std::string>& argv, uint32_t* exitCode);

} // namespace platform
