#include "platform/ProxyConfigText.h"

#include "platform/StringHelpers.h"
#include "platform/TextHelpers.h"

#include <cstdlib>
#include <list>

namespace {

// Base64 text decoded, read up to its first zero byte (the decoder keeps padding as zeros).
std::string decodedText(const std::string& base64)
{
    std::string bytes;
    decodeBase64(base64, bytes);
    return bytes.substr(0, bytes.find('\0'));
}

std::string environment(const char* lower, const char* upper)
{
    const char* value = std::getenv(lower);
    if (!value || !*value)
        value = std::getenv(upper);
    return value ? std::string(value) : std::string();
}

// "http://user:secret@host:3128/" -> "host:3128".
std::string hostAndPort(std::string url)
{
    if (const auto scheme = url.find("://"); scheme != std::string::npos)
        url.erase(0, scheme + 3);
    if (const auto path = url.find('/'); path != std::string::npos)
        url.erase(path);
    if (const auto at = url.rfind('@'); at != std::string::npos)
        url.erase(0, at + 1);
    // Blanks would split the entry in the list.
    std::string out;
    for (char c : url) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

} // namespace

int parseProxyConfigText(const std::string& value, ProxyConfig& out)
{
    if (value.empty()) {
        out.type = 0;
        return kProxyOk;
    }
    std::list<std::string> pieces;
    splitString(pieces, value, ';', true);
    auto piece = pieces.begin();
    out.type = static_cast<int32_t>(std::strtol(piece->c_str(), nullptr, 10));
    if (out.type == 0)
        return kProxyOk;
    if (out.type == 1) {
        bool found = false;
        if (!getBrowserProxy(&found, out.host, out.port))
            return kProxySystemUnreadable;
        out.user.clear();
        out.password.clear();
        return kProxyOk;
    }
    if (++piece == pieces.end())
        return kProxyHostMissing;
    out.host = *piece;
    if (++piece == pieces.end())
        return kProxyPortMissing;
    out.port = *piece;
    if (++piece == pieces.end())
        return kProxyUserMissing;
    out.user = decodedText(*piece);
    if (++piece == pieces.end())
        return kProxyPasswordMissing;
    out.password = decodedText(*piece);
    return kProxyOk;
}

bool proxyFromList(const std::string& list, std::string& host, std::string& port)
{
    std::list<std::string> pieces;
    splitString(pieces, list, ' ', false);
    std::string candidate;
    bool haveCandidate = false;
    for (const std::string& piece : pieces) {
        const auto eq = piece.find('=');
        if (eq == std::string::npos) {
            candidate = piece;
            haveCandidate = true;
        } else if (piece.compare(0, 5, "http=") == 0) {
            candidate = piece.substr(5);
            haveCandidate = true;
            break;
        }
    }
    if (!haveCandidate)
        return false;
    if (candidate.size() > 1 && candidate.front() == '[') {
        const auto close = candidate.find("]:");
        if (close == std::string::npos || close == 1)
            return false;
        host = candidate.substr(1, close - 1);
        port = candidate.substr(close + 2);
        return true;
    }
    const auto colon = candidate.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    host = candidate.substr(0, colon);
    port = candidate.substr(colon + 1);
    return true;
}

bool getBrowserProxy(bool* found, std::string& host, std::string& port)
{
    const std::string all = hostAndPort(environment("all_proxy", "ALL_PROXY"));
    const std::string https = hostAndPort(environment("https_proxy", "HTTPS_PROXY"));
    const std::string http = hostAndPort(environment("http_proxy", "HTTP_PROXY"));
    if (all.empty() && https.empty() && http.empty()) {
        if (found)
            *found = false;
        host.clear();
        port.clear();
        return true;
    }
    if (found)
        *found = true;
    // Later generic entries replace earlier ones; the "http=" entry ends the walk.
    std::string list = all;
    if (!https.empty())
        list += " " + https;
    if (!http.empty())
        list += " http=" + http;
    return proxyFromList(list, host, port);
}
