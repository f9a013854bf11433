// Seeds of the screen codec harnesses, made by the encoder itself, and the entry each
// harness defines.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Encoder frames with every record kind the encoder writes, and a Copy record.
std::vector<std::vector<uint8_t>> screenFrameSeeds();
// Harness inputs for the JPEG adapter: width and height (16 bits each), then the stream.
std::vector<std::vector<uint8_t>> jpegSeeds();
// Seeds of the harness being built.
std::vector<std::vector<uint8_t>> fuzzSeeds();
