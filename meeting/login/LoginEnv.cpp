#include "meeting/login/LoginEnv.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/CommunicatorMgr.h"
#include "meeting/core/modules/FlkInc.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/transport/FlkFacade.h"
#include "platform/FileHelpers.h"
#include "platform/NetworkIdentity.h"
#include "platform/SteadyClock.h"

#include <ice/Control/Conference.h>

#include <QDateTime>
#include <QMutex>

#include <atomic>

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

// The meeting's media transport (module 4) as the login module sees it.
class FlkIncTransport : public AccessTransport {
  public:
    explicit FlkIncTransport(FlkInc* bridge) : m_bridge(bridge)
    {
        connect(bridge, &FlkInc::s_DetectEnd, this, &AccessTransport::s_DetectEnd);
        connect(bridge, &FlkInc::s_DetectReFresh, this, &AccessTransport::s_DetectReFresh);
        connect(bridge, &FlkInc::s_AccessEvaluated, this, &AccessTransport::s_AccessEvaluated);
        connect(bridge, &FlkInc::s_PathBreak, this, &AccessTransport::s_PathBreak);
        connect(bridge, &FlkInc::s_NetStateValue, this, &AccessTransport::s_NetStateValue);
        connect(bridge, &FlkInc::s_VocStateValue, this, &AccessTransport::s_VocStateValue);
    }
    bool pathDetect(const std::vector<MediaAccessAddress>& addresses, bool keepRefreshing) override
    {
        std::vector<MediaAccessAddress> copy = addresses;
        return m_bridge->pathDetect(copy, keepRefreshing);
    }
    void initAccess(const MediaAccessAddress& address, int meetId, const std::string& userId) override
    {
        MediaAccessAddress copy = address;
        ::FLKInitAccess(copy, meetId, userId);
    }
    void updateNickName(const std::string& nickname) override { ::FLKUpdateNickName(nickname); }
    void resetTcpToAccess(const MediaAccessAddress& address) override
    {
        MediaAccessAddress copy = address;
        ::FLKResetTcpToAccess(copy);
    }
    void bindAllServerIPAddr(const std::string& host) override { ::FLKBindAllServerIPAddr(host); }
    void setTunnelParams(const std::string& params) override { ::FLKSetTunnelParams(params); }

  private:
    FlkInc* m_bridge;
};

AccessTransport* g_transport = nullptr;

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
    if (g_communicator)
        return g_communicator;
    // The meeting run's one communicator, made at start-up.
    return communicatorMgr.communicator();
}

bool IceSeam::isInited()
{
    return communicator() ? true : false;
}

void IceSeam::reInit()
{
    QMutexLocker lock(&g_iceMutex);
    if (g_communicator || communicatorMgr.isInited())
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
    // A system clock set back or forward must not stretch or shrink an interval.
    return static_cast<uint32_t>(platform::steadyClockMs());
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
    if (g_transport)
        return g_transport;
    // Module 4 of the meeting run, once it exists; detection does not start without it.
    if (auto* bridge = moduleAs<FlkInc>(MODULE_FERRYLINK)) {
        static FlkIncTransport* fromBridge = new FlkIncTransport(bridge);
        return fromBridge;
    }
    static NullTransport* none = new NullTransport();
    return none;
}

void setTransport(AccessTransport* transport)
{
    g_transport = transport;
}

void setLocalIPAddr(const std::string& ip)
{
    ::setLocalIPAddr(ip.c_str());
}

std::string getLocalIPAddr()
{
    char buf[16] = {};
    return ::getLocalIPAddr(buf) ? std::string(buf) : std::string();
}

std::string getNetMaskOfIp(const std::string& ip)
{
    char buf[16] = {};
    return ::getNetMaskOfIp(ip.c_str(), buf) ? std::string(buf) : std::string();
}

std::string getMacAddr(const std::string& ip)
{
    char buf[32] = {};
    return ::getMacAddr(ip.c_str(), buf) ? std::string(buf) : std::string();
}

void applyMeetInfoOverride(Conference::LoginResponse& rsp)
{
    const QString text = getAppDataSaveFile()->getString(AppData::meetInfoList);
    for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
        const QStringList pair = part.split('=');
        if (pair.size() < 2)
            continue;
        rsp.properties[pair[0].toLocal8Bit().toStdString()] = pair[1].toLocal8Bit().toStdString();
    }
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
