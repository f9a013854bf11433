// The one check of a meeting blob ("ztmt" command text) before it is handed to another
// program: a prefix "ztmt" (any case) plus up to 28 of [A-Za-z0-9._-], one ':', then
// Base64. Anything else (blanks, quotes, shell characters, a second option) is refused,
// so a blob from a web page or a file can never add arguments to a command line.
#pragma once

#include <string_view>

namespace platform {

bool isMeetingBlob(std::string_view text);

} // namespace platform
