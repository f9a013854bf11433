// A meeting blob comes from web pages and files and ends up as a program argument: what
// the check accepts must stay one harmless word, whatever bytes it was given.
#include "platform/MeetingBlob.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!platform::isMeetingBlob(text))
        return 0;
    static const char kAllowed[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-:+/=";
    for (const char c : text) {
        if (c == '\0' || !std::strchr(kAllowed, c))
            std::abort();
    }
    if (text.find(':') > 32 || text.find(':') == text.size() - 1)
        std::abort();
    return 0;
}
