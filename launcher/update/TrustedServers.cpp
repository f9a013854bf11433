/*
 * Decides which servers an update run may contact. forProgram collects trusted entries from two
 * launcher strings and from the user's "UserCfg.ini", passing each ';'-separated item through
 * addEntry into m_entries. check then runs a whole endpoint list against those entries, with find
 * doing the matching, and stops at the first endpoint that fails. The list walker forEachItem
 * serves both directions, so configuration and server answers are split and trimmed alike.
 */
#include "launcher/update/TrustedServers.h"

#include "launcher/LauncherCommon.h"
#include "launcher/LauncherStrings.h"
#include "launcher/http/HttpUpDownConnection.h"

#include <cstdlib>
#include <strings.h>

namespace {

// Hands each trimmed, non-blank item to fn until fn returns false. For "a; b;" fn sees "a" and
// "b": the last ';' leaves start equal to the size, where substr yields an empty item that is
// skipped.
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
    // Cutting at the first '/' keeps a ':' in the path from counting as a port; with no '/' the
    // whole rest stays.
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

CTrustedServers CTrustedServers::forProgram(const std::string& programDir)
{
    CTrustedServers servers;
    // Returning true keeps forEachItem going, so an entry that addEntry drops does not end the
    // list.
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
    const bool plainHttp = ::strncasecmp(endpoint.c_str(), "http://", 7) == 0;
    // Port 0 is stored when the text names none, and find takes it as a match for any port.
    // "host:81" therefore matches port 81 only, "host" every port.
    m_entries.push_back(Entry{parsed.host, hasOwnPort(endpoint) ? parsed.port : uint16_t(0), plainHttp});
}

// The pointer leads into m_entries, so it is good only until the next addEntry.
const CTrustedServers::Entry* CTrustedServers::find(const std::string& host, uint16_t port) const
{
    const Entry* found = nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.host.size() == host.size() && ::strcasecmp(entry.host.c_str(), host.c_str()) == 0 &&
            (entry.port == 0 || entry.port == port)) {
            // An entry that allows plain http wins over another of the same host.
            if (!found || entry.plainHttp)
                found = &entry;
        }
    }
    return found;
}

bool CTrustedServers::isTrusted(const std::string& host, uint16_t port) const
{
    return find(host, port) != nullptr;
}

UpdateFailureKind CTrustedServers::check(const std::string& list, std::string* badEndpoint) const
{
    // A list without items leaves this at None, so a caller that needs a server has to refuse an
    // empty list itself.
    UpdateFailureKind result = UpdateFailureKind::None;
    forEachItem(list, [&](const std::string& item) {
        SServerEndpoint endpoint;
        endpoint.Parse(item);
        // An endpoint without a host has nothing to look up and is refused as untrusted;
        // badEndpoint then gets the raw item, since there is no host to print.
        const Entry* trusted = endpoint.host.empty() ? nullptr : find(endpoint.host, endpoint.port);
        if (!trusted)
            result = UpdateFailureKind::UntrustedHost;
        else if (!endpoint.secure && !m_allowPlainHttp && !trusted->plainHttp &&
                 !isLoopbackHost(endpoint.host))
            result = UpdateFailureKind::PlainHttp;
        else
            return true;
        if (badEndpoint)
            *badEndpoint = endpoint.host.empty() ? item : hostAndPort(endpoint);
        return false;
    });
    return result;
}
