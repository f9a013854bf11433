// Trimming of blank characters (space, tab, CR, LF, form feed, vertical tab) around a
// text: the one trim every reader of names, lines and commands uses.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr bool isBlankChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The text without the blank characters at its two ends (a view into text).
inline std::string_view trimView(std::string_view text)
{
    while (!text.empty() && isBlankChar(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlankChar(text.back()))
        text.remove_suffix(1);
    return text;
}

inline std::string trimmed(std::string_view text)
{
    return std::string(trimView(text));
}

} // namespace platform
