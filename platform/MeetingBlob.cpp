#include "platform/MeetingBlob.h"

namespace platform {
namespace {

constexpr size_t kMaxPrefixExtra = 28;

bool isPrefixChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

bool isBase64Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i])
            return false;
    }
    return true;
}

} // namespace

bool isMeetingBlob(std::string_view text)
{
    if (text.size() < 4 || !equalsIgnoreCase(text.substr(0, 4), "ztmt"))
        return false;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon - 4 > kMaxPrefixExtra)
        return false;
    for (size_t i = 4; i < colon; ++i) {
        if (!isPrefixChar(text[i]))
            return false;
    }
    const std::string_view payload = text.substr(colon + 1);
    if (payload.empty())
        return false;
    for (char c : payload) {
        if (!isBase64Char(c))
            return false;
    }
    return true;
}

} // namespace platform
