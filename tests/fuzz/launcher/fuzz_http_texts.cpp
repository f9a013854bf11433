// Content-Range values of update servers and the stored proxy text.
#include "launcher/http/HttpUpDownConnection.h"
#include "platform/ProxyConfigText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Gives the same text to three parsers and checks the first one's result: an accepted range starts
// at 0 or later and may hold a single place, first equal to last.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ContentRange range;
    if (parseContentRange(text, range) && (range.first < 0 || range.last < range.first))
        std::abort();
    ProxyConfig config;
    parseProxyConfigText(text, config);
    SServerEndpoint endpoint;
    endpoint.Parse(text);
    return 0;
}
