// WAV files of 16-bit PCM: read (any rate, any channel count, mixed down to 48 kHz
// mono for the speaker) and written (48 kHz mono recordings).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hushwell {

// Parses a whole file image; false for anything but 16-bit PCM with sane sizes. The
// samples come out at 48 kHz mono.
bool parseWav(const uint8_t* data, size_t size, std::vector<int16_t>& samples);
// Reads at most 64 MiB.
bool readWav(const std::string& path, std::vector<int16_t>& samples);
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRateHz);

} // namespace hushwell
