/*
 * Converts between WAV file images and vectors of 16-bit samples. readWav loads a whole file and
 * hands it to parseWav, which walks the chunks, averages the channels to mono and resamples to the
 * engine's rate. writeWav builds a complete mono file in memory and writes it in one go, without
 * resampling. The small helpers read and append little-endian numbers byte by byte, so the host's
 * byte order does not matter.
 */
#include "WavFile.h"
#include "FrameHeader.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace hushwell {

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;

uint32_t le32(const uint8_t* p)
{
    // The top byte is widened to unsigned first, because 0x80 or more shifted by 24 does not fit a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(v >> (8 * i)));
}
void put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

// The samples are cleared first, so a failed parse leaves them empty. A data chunk without a full
// frame still returns true with no samples, which is why playFile also checks for empty.
bool parseWav(const uint8_t* data, size_t size, std::vector<int16_t>& samples)
{
    samples.clear();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    uint16_t channels = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint32_t chunkBytes = le32(data + pos + 4);
        const uint8_t* body = data + pos + 8;
        const size_t available = size - pos - 8;
        if (std::memcmp(data + pos, "fmt ", 4) == 0) {
            if (chunkBytes < 16 || available < 16)
                return false;
            const uint16_t format = le16(body);
            channels = le16(body + 2);
            rate = le32(body + 4);
            const uint16_t bits = le16(body + 14);
            // 1 is plain PCM; 0xFFFE (extensible) carries the same samples here.
            if ((format != 1 && format != 0xFFFE) || bits != 16 || channels == 0 || channels > 8 ||
                rate < 8000 || rate > 192000)
                return false;
            haveFormat = true;
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            // The channel count and rate come from the format chunk, so it has to precede the
            // data.
            if (!haveFormat)
                return false;
            // A data chunk that claims more than the file holds is cut to what is there. An
            // incomplete last frame is dropped: 10 bytes of stereo give 2 frames of 4 bytes.
            const size_t bytes = std::min<size_t>(chunkBytes, available);
            const size_t frames = bytes / (2u * channels);
            std::vector<int16_t> mono(frames);
            for (size_t f = 0; f < frames; ++f) {
                // Eight channels at full scale add up to 262144 at most, so 32 bits suffice, and
                // the average fits int16_t again.
                int32_t sum = 0;
                for (uint16_t c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(le16(body + (f * channels + c) * 2));
                mono[f] = static_cast<int16_t>(sum / channels);
            }
            if (rate == static_cast<uint32_t>(kSampleRateHz)) {
                samples.swap(mono);
                return true;
            }
            // Linear interpolation is enough for a speaker test sound.
            const size_t outCount = static_cast<size_t>(static_cast<double>(frames) * kSampleRateHz / rate);
            samples.resize(outCount);
            for (size_t i = 0; i < outCount; ++i) {
                // Position of output sample i in the source. At 24000 Hz, i = 3 gives 1.5, halfway
                // between mono[1] and mono[2].
                const double at = static_cast<double>(i) * rate / kSampleRateHz;
                const size_t k = static_cast<size_t>(at);
                const double frac = at - static_cast<double>(k);
                const int16_t a = mono[std::min(k, frames - 1)];
                // The last output samples may lie past the final source frame; the index is held
                // there and repeats its value.
                const int16_t b = mono[std::min(k + 1, frames - 1)];
                samples[i] = static_cast<int16_t>(a + (b - a) * frac);
            }
            return true;
        }
        // Chunks are padded to an even size.
        const size_t advance = 8 + static_cast<size_t>(chunkBytes) + (chunkBytes & 1u);
        if (advance > size - pos)
            break;
        pos += advance;
    }
    return false;
}

bool readWav(const std::string& path, std::vector<int16_t>& samples)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // tellg gives -1 on failure, so this refuses that along with empty and oversized files, before
    // memory is allocated.
    if (length <= 0 || static_cast<size_t>(length) > kMaxFileBytes)
        return false;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
        return false;
    return parseWav(bytes.data(), bytes.size(), samples);
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRateHz)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data header make 36. Three samples give 42 in a 50-byte file.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(sampleRateHz));
    put32(out, static_cast<uint32_t>(sampleRateHz) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush pushes buffered bytes out, so a write that fails only then still returns false.
    return file.write(out.data(), static_cast<std::streamsize>(out.size())) && file.flush();
}

} // namespace hushwell
