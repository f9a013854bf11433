// How often threads of this process have gone to sleep so far (their voluntary context
// switches): each is one wake-up. Threads are found by the name they give themselves,
// as the system lists it, or taken all but the caller's.
#pragma once

#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace zttest {

// Calls visit with every thread's task id, name and wake-ups so far.
inline void
visitThreads(const std::function<void(const std::string& id, const std::string& name, uint64_t)>& visit)
{
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                visit(e->d_name, name, std::stoull(line.substr(line.find(':') + 1)));
    }
    closedir(dir);
}

inline uint64_t threadWakeUps(const std::string& threadName)
{
    uint64_t total = 0;
    visitThreads([&](const std::string&, const std::string& name, uint64_t count) {
        if (name == threadName)
            total += count;
    });
    return total;
}

// Every thread but the calling one (which waits out the stretch being measured): a
// snapshot per thread, then what they added since. Threads come and go meanwhile; one
// that ended is not counted, one that began counts whole.
using WakeUpSnapshot = std::map<std::string, uint64_t>;

inline WakeUpSnapshot otherThreadsWakeUps()
{
    const std::string self = std::to_string(syscall(SYS_gettid));
    WakeUpSnapshot snapshot;
    visitThreads([&](const std::string& id, const std::string&, uint64_t count) {
        if (id != self)
            snapshot[id] = count;
    });
    return snapshot;
}

inline uint64_t otherThreadsWakeUpsSince(const WakeUpSnapshot& before)
{
    uint64_t total = 0;
    for (const auto& [id, count] : otherThreadsWakeUps()) {
        auto it = before.find(id);
        total += it == before.end() || it->second > count ? count : count - it->second;
    }
    return total;
}

} // namespace zttest
