// Shared by the libFuzzer harnesses: the entry libFuzzer calls and the seeds that the
// normal build runs through the same entry.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Valid inputs that reach the decoder's deeper paths.
std::vector<QByteArray> fuzzSeeds();
