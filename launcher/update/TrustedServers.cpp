#include "launcher/update/TrustedServers.h"

#include "launcher/LauncherCommon.h"
#include "launcher/LauncherStrings.h"
#include "launcher/http/HttpUpDownConnection.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <strings.h>

namespace {

template <typename Fn> void forEachItem(const std::string& list, Fn fn)
{
    size_t start = 0;
    while (start <= list.size()) {
        const size_t at = list.find(';', start);
        const std::string item = list.substr(start, at == std::string::npos ? std::string::npos : at - start);
        const size_t begin = item.find_first_not_of(" \t");
        if (begin != std::string::npos && !fn(item.substr(begin, item.find_last_not_of(" \t") - begin + 1)))
            return;
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
}

// Whether the endpoint text names its port itself.
bool hasOwnPort(const std::string& endpoint)
{
    std::string rest = endpoint;
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos)
        rest.erase(0, scheme + 3);
    rest = rest.substr(0, rest.find('/'));
    return rest.find(':') != std::string::npos;
}

std::string hostAndPort(const SServerEndpoint& endpoint)
{
    return endpoint.host + ":" + std::to_string(endpoint.port);
}

} // namespace

std::string endpointHost(const std::string& endpoint)
{
    SServerEndpoint parsed;
    parsed.Parse(endpoint);
    return parsed.host;
}

bool isLoopbackHost(const std::string& host)
{
    if (::strcasecmp(host.c_str(), "localhost") == 0 || ::strcasecmp(host.c_str(), "localhost.") == 0)
        return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    std::string bare = host;
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    in6_addr v6{};
    return ::inet_pton(AF_INET6, bare.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

CTrustedServers CTrustedServers::forProgram(const std::string& programDir)
{
    CTrustedServers servers;
    auto add = [&servers](const std::string& item) {
        servers.addEntry(item);
        return true;
    };
    if (const char* portal = launcherString(IDS_PORTAL_HOST))
        forEachItem(portal, add);
    if (const char* updates = launcherString(IDS_UPDATE_SERVERS))
        forEachItem(updates, add);
    const std::string userCfg = programDir + "UserCfg.ini";
    forEachItem(GetIniString("CFG", "TrustedServers", "", 4096, userCfg), add);
    servers.setAllowPlainHttp(std::atoi(GetIniString("CFG", "AllowPlainHttp", "0", 16, userCfg).c_str()) !=
                              0);
    return servers;
}

void CTrustedServers::addEntry(const std::string& endpoint)
{
    SServerEndpoint parsed;
    parsed.Parse(endpoint);
    if (parsed.host.empty())
        return;
    m_entries.push_back(Entry{parsed.host, hasOwnPort(endpoint) ? parsed.port : uint16_t(0)});
}

bool CTrustedServers::isTrusted(const std::string& host, uint16_t port) const
{
    for (const Entry& entry : m_entries) {
        if (entry.host.size() == host.size() && ::strcasecmp(entry.host.c_str(), host.c_str()) == 0 &&
            (entry.port == 0 || entry.port == port))
            return true;
    }
    return false;
}

UpdateFailureKind CTrustedServers::check(const std::string& list, std::string* badEndpoint) const
{
    UpdateFailureKind result = UpdateFailureKind::None;
    forEachItem(list, [&](const std::string& item) {
        SServerEndpoint endpoint;
        endpoint.Parse(item);
        if (endpoint.host.empty() || !isTrusted(endpoint.host, endpoint.port))
            result = UpdateFailureKind::UntrustedHost;
        else if (!endpoint.secure && !m_allowPlainHttp && !isLoopbackHost(endpoint.host))
            result = UpdateFailureKind::PlainHttp;
        else
            return true;
        if (badEndpoint)
            *badEndpoint = endpoint.host.empty() ? item : hostAndPort(endpoint);
        return false;
    });
    return result;
}
