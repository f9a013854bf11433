// Shared by the libFuzzer harnesses: the entry libFuzzer calls and the seeds that the
// normal build runs through the same entry.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Valid inputs that reach the decoder's deeper paths.
std::vector<QByteArray> fuzzSeeds();

// The normal build's tests share one program, where each harness's entry and seeds are
// renamed after the harness (CMakeLists.txt): runs the entry over the seeds and fixed
// mutations of them (FuzzSeeds.cpp).
using FuzzEntry = int (*)(const uint8_t* data, size_t size);
void runSeedsAndMutations(const std::vector<QByteArray>& seeds, FuzzEntry entry);

// Damaged pictures are the point here; their decoders' warnings are not news.
inline void quietImageWarnings()
{
    static const bool once = [] {
        QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
        return true;
    }();
    (void)once;
}
