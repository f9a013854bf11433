// The bytes of a WAV file written by hand, so that a test can make what a WAV writer
// would not: a chunk cut short, a rate no sound card has.
#pragma once

#include <cstdint>
#include <string>

namespace wavbytes {

inline std::string le16(uint16_t v)
{
    return std::string{char(v & 0xff), char(v >> 8)};
}

inline std::string le32(uint32_t v)
{
    return le16(uint16_t(v)) + le16(uint16_t(v >> 16));
}

inline std::string chunk(const std::string& id, const std::string& body)
{
    return id + le32(uint32_t(body.size())) + body;
}

// The "fmt " chunk; a byte rate past 32 bits keeps its low 32, as a header holds no more.
inline std::string fmtChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits)
{
    const auto byteRate = uint32_t(uint64_t(rate) * channels * bits / 8);
    return chunk("fmt ", le16(format) + le16(channels) + le32(rate) + le32(byteRate) +
                             le16(uint16_t(channels * bits / 8)) + le16(bits));
}

inline std::string riff(const std::string& chunks)
{
    return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

// A whole file of 16-bit PCM: dataBytes of a changing pattern.
inline std::string pcm16File(uint32_t rate, uint16_t channels, uint32_t dataBytes)
{
    std::string data;
    data.reserve(dataBytes);
    for (uint32_t i = 0; i < dataBytes / 2; ++i)
        data += le16(uint16_t((i * 997) & 0xFFFF));
    return riff(fmtChunk(1, channels, rate, 16) + chunk("data", data));
}

} // namespace wavbytes
