// How often the threads of this process with a given name have gone to sleep so far
// (their voluntary context switches): each is one wake-up. Threads are found by the name
// they give themselves, as the system lists it.
#pragma once

#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <string>

namespace zttest {

inline uint64_t threadWakeUps(const std::string& threadName)
{
    uint64_t total = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        std::string name;
        std::getline(std::ifstream(task + "/comm"), name);
        if (name != threadName)
            continue;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::stoull(line.substr(line.find(':') + 1));
    }
    closedir(dir);
    return total;
}

} // namespace zttest
