#include "platform/NetIdentity.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {

namespace {

std::string dotted(const sockaddr* address)
{
    if (!address || address->sa_family != AF_INET)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    return text;
}

NetAdapter& adapterNamed(std::vector<NetAdapter>& adapters, const char* name)
{
    for (NetAdapter& adapter : adapters) {
        if (adapter.name == name)
            return adapter;
    }
    adapters.push_back(NetAdapter{name, {}, {}});
    return adapters.back();
}

} // namespace

std::vector<NetAdapter> listNetAdapters()
{
    std::vector<NetAdapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_name || !it->ifa_addr || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        if (it->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
            NetAdapter& adapter = adapterNamed(adapters, it->ifa_name);
            if (link->sll_halen >= 6)
                std::memcpy(adapter.mac.data(), link->sll_addr, 6);
        } else if (it->ifa_addr->sa_family == AF_INET) {
            adapterNamed(adapters, it->ifa_name)
                .addresses.push_back({dotted(it->ifa_addr), dotted(it->ifa_netmask)});
        }
    }
    freeifaddrs(list);
    return adapters;
}

std::string macText(const std::array<uint8_t, 6>& mac)
{
    char text[18];
    std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    return text;
}

std::string firstLocalIPv4()
{
    std::string found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs* it = list; it && found.empty(); it = it->ifa_next) {
        if (it->ifa_addr && it->ifa_addr->sa_family == AF_INET && (it->ifa_flags & IFF_UP) &&
            !(it->ifa_flags & IFF_LOOPBACK))
            found = dotted(it->ifa_addr);
    }
    freeifaddrs(list);
    return found;
}

} // namespace platform
