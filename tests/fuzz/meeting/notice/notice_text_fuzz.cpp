// A received notice's text is cut to what the banner renders. Input: the content's bytes
// as they came. The result is never longer than the limit, is the text itself when that
// fits, else a prefix of it ending in the ellipsis, and never ends in half a pair.
#include "meeting/notice/NoticeText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const QString whole = QString::fromStdString(content);
    const QString shown = noticetext::shownText(content);
    if (shown.size() > noticetext::kMaxShownChars)
        std::abort();
    if (whole.size() <= noticetext::kMaxShownChars) {
        if (shown != whole)
            std::abort();
        return 0;
    }
    if (!shown.endsWith(QChar(0x2026)) || !whole.startsWith(shown.chopped(1)))
        std::abort();
    if (shown.size() >= 2 && shown.at(shown.size() - 2).isHighSurrogate())
        std::abort();
    return 0;
}
