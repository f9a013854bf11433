// The web server's answer to the meeting-information request, and the server texts an
// update run takes from a link or that answer: web, update and log server endpoints
// and the trusted-host check.
#include "launcher/update/TrustedServers.h"
#include "launcher/update/UpdateThread.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const MeetingInfoReply reply = parseMeetingInfoReply(text);
    if (reply.result == URC_NO_ERR && (reply.paramText.empty() || reply.paramText[0] != '-'))
        std::abort();
    std::string endpoint;
    int error = 0;
    if (logServerEndpoint(text, endpoint, &error) && endpoint.find("/logsvr/reporterr") == std::string::npos)
        std::abort();
    const std::string web = webServerEndpoint(std::string(), false, text);
    if (web.size() > text.size())
        std::abort();
    CTrustedServers trusted;
    trusted.addEntry("127.0.0.1");
    std::string bad;
    if (trusted.check(text, &bad) != UpdateFailureKind::None && bad.empty())
        std::abort();
    return 0;
}
