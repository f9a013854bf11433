/*
 * Tells whether a host names this machine, and adds entries to a ';'-separated setting of an ini
 * file. The two functions share no state; adding reads the list afresh, looks for the entry and
 * writes the whole list back.
 */
#include "platform/TrustedServerList.h"

#include "platform/IniFile.h"

#include <arpa/inet.h>
#include <strings.h>

bool isLoopbackHost(const std::string& host)
{
    if (::strcasecmp(host.c_str(), "localhost") == 0 || ::strcasecmp(host.c_str(), "localhost.") == 0)
        return true;
    in_addr v4{};
    // inet_pton takes only the four-part dotted form and stores it in network order. After ntohl
    // the top byte is the first number, 127 for 127.0.0.1.
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    std::string bare = host;
    if (bare.size() > 2 && bare.front() == '[' && bare.back() == ']')
        bare = bare.substr(1, bare.size() - 2);
    in6_addr v6{};
    return ::inet_pton(AF_INET6, bare.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool addTrustedServer(const std::string& userCfgFile, const std::string& entry)
{
    // A ';' would split the entry in two on the next read, and a line break would end the value
    // early.
    if (entry.empty() || entry.find_first_of(";\r\n") != std::string::npos)
        return false;
    platform::IniFile file(userCfgFile);
    const std::string list = file.value("CFG", "TrustedServers").value_or(std::string());
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = list.find(';', start);
        std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t first = item.find_first_not_of(" \t");
        item = first == std::string::npos ? std::string()
                                          : item.substr(first, item.find_last_not_of(" \t") - first + 1);
        if (item.size() == entry.size() && ::strcasecmp(item.c_str(), entry.c_str()) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string updated = list;
    // A list that already ends in ';' gets no second one: "a;" plus "b" gives "a;b".
    if (!updated.empty() && updated.back() != ';')
        updated += ';';
    updated += entry;
    return file.writeString("CFG", "TrustedServers", updated.c_str());
}
