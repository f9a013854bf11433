// How a notice's text is prepared for the screen. Another member's text: it is cut to a
// length the banner can render at once, and shown as plain text only.
#pragma once

#include <QString>

#include <string>

namespace noticetext {

// The longest text a banner renders, in characters, the closing ellipsis included.
inline constexpr int kMaxShownChars = 500;

// The notice's UTF-8 content as shown: at most kMaxShownChars characters, a longer text
// ending in "…"; a surrogate pair is never split.
QString shownText(const std::string& content);

} // namespace noticetext
