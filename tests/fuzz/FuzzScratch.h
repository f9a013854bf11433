// A folder of its own for the files a harness writes its input into, removed with what it
// holds when the process ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

namespace fuzzscratch {

// The folders' names live in plain buffers: the exit handler runs after the static
// strings of the harnesses are gone. One process may hold several harnesses' folders.
constexpr int kMaxFolders = 8;
inline char g_folders[kMaxFolders][256];
inline int g_made = 0;

inline int removeEntry(const char* path, const struct stat*, int, FTW*)
{
    ::remove(path);
    return 0;
}

inline void removeFolders()
{
    for (int i = 0; i < g_made; ++i)
        nftw(g_folders[i], removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace fuzzscratch

// Makes "<base>/zt-fuzz-<tag>-XXXXXX" and returns its path with a trailing slash. The base
// is the given folder when it takes one (a folder in memory, say), else $TMPDIR or /tmp.
// The run ends when none can be made. Call it once per harness (keep it in a static).
inline std::string makeFuzzScratchFolder(const char* tag, const char* base = nullptr)
{
    using namespace fuzzscratch;
    const char* tmp = std::getenv("TMPDIR");
    for (const char* where : {base, tmp && *tmp ? tmp : "/tmp"}) {
        if (!where)
            continue;
        std::string pattern = std::string(where) + "/zt-fuzz-" + tag + "-XXXXXX";
        if (pattern.size() >= sizeof g_folders[0] || !::mkdtemp(pattern.data()))
            continue;
        if (g_made < kMaxFolders) {
            std::snprintf(g_folders[g_made], sizeof g_folders[0], "%s", pattern.c_str());
            if (g_made++ == 0)
                std::atexit(removeFolders);
        }
        return pattern + "/";
    }
    std::abort();
}
