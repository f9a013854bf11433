// Command strings and parameter texts from the command line and the web server.
#include "launcher/CmdParamList.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string prefix, params;
    decodeCmdString(text, prefix, params);
    CCmdParamList list;
    list.load(text);
    list.toText(-1);
    list.toLogText();
    std::string top;
    list.getTopSpVer(top);
    const size_t split = text.find('|');
    if (split != std::string::npos)
        isVersionListed(text.substr(0, split), text.substr(split + 1));
    return 0;
}
