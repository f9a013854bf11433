#include "launcher/update/TrustedServers.h"

#include "launcher/LauncherCommon.h"
#include "launcher/LauncherStrings.h"
#include "launcher/http/HttpUpDownConnection.h"

#include <strings.h>

namespace {

void addList(CTrustedServers& servers, const std::string& list)
{
    size_t start = 0;
    while (start <= list.size()) {
        const size_t at = list.find(';', start);
        const std::string item = list.substr(start, at == std::string::npos ? std::string::npos : at - start);
        const size_t begin = item.find_first_not_of(" \t");
        if (begin != std::string::npos)
            servers.addHost(endpointHost(item.substr(begin, item.find_last_not_of(" \t") - begin + 1)));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
}

} // namespace

std::string endpointHost(const std::string& endpoint)
{
    SServerEndpoint parsed;
    parsed.Parse(endpoint);
    return parsed.host;
}

CTrustedServers CTrustedServers::forProgram(const std::string& programDir)
{
    CTrustedServers servers;
    if (const char* portal = launcherString(IDS_PORTAL_HOST))
        addList(servers, portal);
    if (const char* updates = launcherString(IDS_UPDATE_SERVERS))
        addList(servers, updates);
    addList(servers, GetIniString("CFG", "TrustedServers", "", 4096, programDir + "UserCfg.ini"));
    return servers;
}

void CTrustedServers::addHost(const std::string& host)
{
    if (!host.empty())
        m_hosts.push_back(host);
}

bool CTrustedServers::isTrustedHost(const std::string& host) const
{
    for (const std::string& trusted : m_hosts) {
        if (trusted.size() == host.size() && ::strcasecmp(trusted.c_str(), host.c_str()) == 0)
            return true;
    }
    return false;
}

bool CTrustedServers::areTrustedEndpoints(const std::string& list, std::string* badHost) const
{
    size_t start = 0;
    while (start < list.size()) {
        const size_t at = list.find(';', start);
        const std::string item = list.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!item.empty()) {
            const std::string host = endpointHost(item);
            if (!isTrustedHost(host)) {
                if (badHost)
                    *badHost = host.empty() ? item : host;
                return false;
            }
        }
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return true;
}
