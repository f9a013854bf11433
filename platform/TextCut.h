// Cutting a UTF-8 text to a number of bytes at a character boundary: the one cut every
// bound on a peer's text uses.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The length of the longest start of the bytes that holds at most maxBytes and does not
// end inside a character: back over continuation bytes from the first byte that does not
// fit.
inline size_t utf8CutLength(const char* bytes, size_t size, size_t maxBytes)
{
    if (size <= maxBytes)
        return size;
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// Cuts text to at most maxBytes; true when it was longer.
inline bool cutUtf8(std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return false;
    text.resize(utf8CutLength(text.data(), text.size(), maxBytes));
    return true;
}

} // namespace platform
