// Wide (UTF-32 on Linux) text to UTF-8, for the arguments and paths that arrive as
// wchar_t. The buffer form allocates nothing, so a fault handler may use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Writes the UTF-8 bytes of one code point; returns how many (1 to 4).
inline int encodeUtf8(uint32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// NUL-terminated UTF-8 into out; stops early rather than cut a character.
inline void wideToUtf8(const wchar_t* in, char* out, size_t outSize)
{
    size_t n = 0;
    for (; in && *in && n + 4 < outSize; ++in)
        n += static_cast<size_t>(encodeUtf8(static_cast<uint32_t>(*in), out + n));
    if (outSize > 0)
        out[n] = 0;
}

inline std::string wideToUtf8(const wchar_t* in)
{
    std::string out;
    char bytes[4];
    for (; in && *in; ++in)
        out.append(bytes, static_cast<size_t>(encodeUtf8(static_cast<uint32_t>(*in), bytes)));
    return out;
}

} // namespace platform
