// Print titles and command-line numbers: a job name found in a title must be one that
// the notice accepts, a token found after it is 32 lowercase hex digits, and the number
// reader must take any text.
#include "printer/JobFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = printer::findJobName(text);
    if (!name.empty() && (!printer::isJobName(name) || name.find('/') != std::string::npos))
        std::abort();
    const std::string token = printer::findJobToken(text, name);
    if (!token.empty() && (token.size() != printer::kJobTokenLength ||
                           token.find_first_not_of("0123456789abcdef") != std::string::npos))
        std::abort();
    printer::parseDecimal(text);
    return 0;
}
