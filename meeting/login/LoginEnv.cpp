#include "meeting/login/LoginEnv.h"

#include "meeting/core/FileHelpers.h"
#include "meeting/core/ModuleLog.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace loginenv {

namespace {

QMutex g_iceMutex;
Ice::CommunicatorPtr g_communicator;

const Clock g_systemClock;
std::atomic<const Clock*> g_clock{nullptr};

Timings g_timings;

class NullTransport : public AccessTransport {
  public:
    bool pathDetect(const std::vector<MediaAccessAddress>&, bool) override { return false; }
    void initAccess(const MediaAccessAddress&, int, const std::string&) override {}
    void updateNickName(const std::string&) override {}
    void resetTcpToAccess(const MediaAccessAddress&) override {}
    void bindAllServerIPAddr(const std::string&) override {}
    void setTunnelParams(const std::string&) override {}
};

AccessTransport* g_transport = nullptr;
TunnelSelector* g_tunnelSelector = nullptr;

QMutex g_localIpMutex;
std::string g_localIp;

// The IPv4 interface holding ip (or the first non-loopback one when ip is empty).
bool findInterface(const std::string& ip, std::string* name, std::string* address, std::string* mask)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr, text, sizeof text);
        const bool loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        if (ip.empty() ? loopback : ip != text)
            continue;
        found = true;
        if (name)
            *name = it->ifa_name;
        if (address)
            *address = text;
        if (mask && it->ifa_netmask) {
            char maskText[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(it->ifa_netmask)->sin_addr, maskText,
                      sizeof maskText);
            *mask = maskText;
        }
    }
    freeifaddrs(list);
    return found;
}

} // namespace

void IceSeam::applyClientProperties(const Ice::PropertiesPtr& properties)
{
    properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    properties->setProperty("Ice.MessageSizeMax", "10240");
    // The router drops a session whose connection closes; keep it open and heard.
    properties->setProperty("Ice.ACM.Client.Close", "0");
    properties->setProperty("Ice.ACM.Client.Heartbeat", "3");
    properties->setProperty("Ice.Warn.Connections", "0");
}

void IceSeam::setCommunicator(const Ice::CommunicatorPtr& communicator)
{
    QMutexLocker lock(&g_iceMutex);
    g_communicator = communicator;
}

Ice::CommunicatorPtr IceSeam::communicator()
{
    QMutexLocker lock(&g_iceMutex);
    return g_communicator;
}

bool IceSeam::isInited()
{
    return communicator() ? true : false;
}

void IceSeam::reInit()
{
    QMutexLocker lock(&g_iceMutex);
    if (g_communicator)
        return;
    Ice::InitializationData init;
    init.properties = Ice::createProperties();
    applyClientProperties(init.properties);
    try {
        g_communicator = Ice::initialize(init);
    } catch (const Ice::Exception& e) {
        zlog::Login.error("communicator init err! (%s)", e.what());
    }
}

Ice::ObjectPrx IceSeam::stringToProxy(const std::string& text, bool routed, int timeoutMs)
{
    Ice::CommunicatorPtr ic = communicator();
    if (!ic)
        return nullptr;
    try {
        Ice::ObjectPrx proxy = ic->stringToProxy(text);
        if (!proxy)
            return nullptr;
        if (!routed)
            proxy = proxy->ice_router(nullptr);
        return proxy->ice_invocationTimeout(timeoutMs);
    } catch (const Ice::Exception& e) {
        zlog::Login.error("string to proxy err! (%s)", e.what());
        return nullptr;
    }
}

bool IceSeam::setDefaultRouter(const Ice::RouterPrx& router)
{
    Ice::CommunicatorPtr ic = communicator();
    if (!ic)
        return false;
    ic->setDefaultRouter(router);
    return true;
}

uint32_t Clock::tickCount() const
{
    return static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch());
}

int64_t Clock::nowSeconds() const
{
    return QDateTime::currentSecsSinceEpoch();
}

const Clock& clock()
{
    const Clock* c = g_clock.load();
    return c ? *c : g_systemClock;
}

void setClock(const Clock* clock)
{
    g_clock.store(clock);
}

Timings& timings()
{
    return g_timings;
}

AccessTransport* transport()
{
    static NullTransport* none = new NullTransport();
    return g_transport ? g_transport : none;
}

void setTransport(AccessTransport* transport)
{
    g_transport = transport;
}

TunnelSelector* tunnelSelector()
{
    return g_tunnelSelector;
}

void setTunnelSelector(TunnelSelector* selector)
{
    g_tunnelSelector = selector;
}

void setLocalIPAddr(const std::string& ip)
{
    QMutexLocker lock(&g_localIpMutex);
    g_localIp = ip.substr(0, 15);
}

std::string getLocalIPAddr()
{
    {
        QMutexLocker lock(&g_localIpMutex);
        if (!g_localIp.empty())
            return g_localIp;
    }
    std::string address;
    findInterface(std::string(), nullptr, &address, nullptr);
    return address;
}

std::string getNetMaskOfIp(const std::string& ip)
{
    std::string mask;
    if (ip.empty() || !findInterface(ip, nullptr, nullptr, &mask))
        return std::string();
    return mask;
}

std::string getMacAddr(const std::string& ip)
{
    std::string name;
    if (ip.empty() || !findInterface(ip, &name, nullptr, nullptr))
        return std::string();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::string();
    std::string mac;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || name != it->ifa_name)
            continue;
        const auto* ll = reinterpret_cast<sockaddr_ll*>(it->ifa_addr);
        if (ll->sll_halen != 6)
            continue;
        char text[18];
        std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", ll->sll_addr[0], ll->sll_addr[1],
                      ll->sll_addr[2], ll->sll_addr[3], ll->sll_addr[4], ll->sll_addr[5]);
        mac = text;
        break;
    }
    freeifaddrs(list);
    return mac;
}

std::string routerIdentityText(int accessId)
{
    QString name;
    readIniString("CFG", "routerIdentity", name, getExeDir() + "TestCfg.ini");
    if (name.isEmpty())
        name = "Access";
    if (name.contains('/'))
        return name.toStdString();
    return "s" + std::to_string(accessId) + "/" + name.toStdString();
}

} // namespace loginenv
