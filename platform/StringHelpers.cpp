#include "platform/StringHelpers.h"

#include <cstring>

int getTextBetween(const char* text, const char* label, const char* endPattern, char* out, int* size)
{
    if (!text || !label || !endPattern || !size)
        return 0;
    const char* begin = std::strstr(text, label);
    if (!begin)
        return 0;
    begin += std::strlen(label);
    const char* end = std::strstr(begin, endPattern);
    if (!end)
        return 0;
    const int needed = static_cast<int>(end - begin) + 1;
    const int capacity = *size;
    *size = needed;
    if (!out)
        return 1;
    if (capacity < needed)
        return 0;
    int n = 0;
    for (const char* p = begin; p < end && *p != '\0'; ++p)
        out[n++] = *p;
    out[n] = '\0';
    return 1;
}

int splitString(std::list<std::string>& out, const std::string& text, char separator, bool keepEmpty)
{
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        const std::string piece =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (keepEmpty || !piece.empty())
            out.push_back(piece);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return static_cast<int>(out.size());
}
