// Without libFuzzer (GCC builds, the "ci" preset) the harnesses of a folder share one replay
// program (FuzzReplayMain.cpp): each harness's entry, renamed after the harness by the
// wrapper zt_add_fuzzer generates, registers itself here before main runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzreplay {

using Entry = int (*)(const uint8_t* data, size_t size);

// Makes the harness runnable by its name, the replay program's first argument. Always true,
// so that a namespace-scope initialiser can call it.
bool registerHarness(const char* name, Entry entry);

} // namespace fuzzreplay
