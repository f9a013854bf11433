#include "platform/NetworkIdentity.h"

#include "platform/NetIdentity.h"

#include <cstring>
#include <mutex>

namespace {
std::mutex g_cacheMutex;
char g_localIp[16];

bool copyOut(const std::string& text, char* buf, size_t size)
{
    if (text.empty() || text.size() >= size)
        return false;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return true;
}
} // namespace

bool setLocalIPAddr(const char* ip)
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    std::memset(g_localIp, 0, sizeof g_localIp);
    if (ip)
        std::strncpy(g_localIp, ip, sizeof g_localIp - 1);
    return true;
}

bool getLocalIPAddr(char* buf)
{
    if (!buf)
        return false;
    std::memset(buf, 0, 16);
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        if (g_localIp[0]) {
            std::memcpy(buf, g_localIp, 16);
            return true;
        }
    }
    // The adapters answer without asking a name server about our own host name.
    return copyOut(platform::firstLocalIPv4(), buf, 16);
}

bool getMacAddr(const char* ip, char* buf)
{
    if (!buf)
        return false;
    buf[0] = 0;
    if (!ip)
        return false;
    for (const platform::NetAdapter& adapter : platform::listNetAdapters()) {
        for (const platform::AdapterAddress& address : adapter.addresses) {
            if (address.ip == ip)
                return copyOut(platform::macText(adapter.mac), buf, 18);
        }
    }
    return false;
}

bool getNetMaskOfIp(const char* ip, char* buf)
{
    if (!buf)
        return false;
    std::memset(buf, 0, 16);
    if (!ip)
        return false;
    for (const platform::NetAdapter& adapter : platform::listNetAdapters()) {
        for (const platform::AdapterAddress& address : adapter.addresses) {
            if (address.ip == ip)
                return copyOut(address.mask, buf, 16);
        }
    }
    return false;
}
