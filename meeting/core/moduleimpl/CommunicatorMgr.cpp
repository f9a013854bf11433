/*
 * Builds the Ice properties from the settings store, creates the communicator from them and keeps
 * it for the life of the manager. Until init has succeeded, the other methods that need the
 * communicator return null or empty values or do nothing, so callers need not check first. When
 * tracing is switched on, a logger that writes to the program log is installed before the
 * communicator is created.
 */
#include "meeting/core/moduleimpl/CommunicatorMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"

CommunicatorMgr communicatorMgr;

void IceMsgLog::print(const std::string& message)
{
    // The text is passed as an argument and not as the format, so a percent sign in an Ice message
    // is printed as it stands.
    zlog::ICE.detail("%s", message.c_str());
}

void IceMsgLog::trace(const std::string& category, const std::string& message)
{
    zlog::ICE.detail("category=%s, msg=%s", category.c_str(), message.c_str());
}

void IceMsgLog::warning(const std::string& message)
{
    zlog::ICE.warning("%s", message.c_str());
}

void IceMsgLog::error(const std::string& message)
{
    zlog::ICE.error("%s", message.c_str());
}

std::string IceMsgLog::getPrefix()
{
    return std::string();
}

Ice::LoggerPtr IceMsgLog::cloneWithPrefix(const std::string&)
{
    // Clones share this one logger and the prefix is dropped. The returned handle counts
    // references, so the object must live on the heap and be held by a handle, as init does.
    return this;
}

CommunicatorMgr::CommunicatorMgr(CAppDataSaveFile* settings) : m_settings(settings) {}

CAppDataSaveFile* CommunicatorMgr::settings() const
{
    // The program's store is looked up at each use and not in the constructor, since the global
    // manager is constructed during static initialisation.
    return m_settings ? m_settings : getAppDataSaveFile();
}

Ice::PropertiesPtr CommunicatorMgr::buildProperties(bool& installLogger) const
{
    CAppDataSaveFile* store = settings();
    Ice::PropertiesPtr properties = Ice::createProperties();
    properties->setProperty("Ice.ThreadPool.Server.Serialize", "1");
    properties->setProperty("Ice.ThreadPool.Client.Serialize", "1");
    const int timeout = store->getInt(AppData::CmdTimeOut, 0);
    // Values below 1 fall back to the default: a stored 0 or -1 gives "60000", a stored 5000 gives
    // "5000".
    properties->setProperty("Ice.Override.Timeout",
                            std::to_string(timeout < 1 ? kDefaultTimeoutMs : timeout));
    properties->setProperty("Ice.Override.ConnectTimeout", std::to_string(kConnectTimeoutMs));
    properties->setProperty("Ice.MessageSizeMax", std::to_string(kMessageSizeMaxKiB));
    // The servers speak the 1.0 encoding.
    properties->setProperty("Ice.Default.EncodingVersion", "1.0");
    // The router ends a session whose connection closes: the client never closes an
    // idle connection and keeps it heard.
    properties->setProperty("Ice.ACM.Client.Close", "0");
    properties->setProperty("Ice.ACM.Client.Heartbeat", "3");
    const int protocol = store->getInt(AppData::logProtocol, 0);
    const int network = store->getInt(AppData::logNetwork, 0);
    const int slicing = store->getInt(AppData::logSlicing, 0);
    const int dispatch = store->getInt(AppData::logWarndispatch, 0);
    // The dispatch warning level does not count here: with protocol 1 the logger goes in, with
    // only logWarndispatch set it does not, though that property is still passed on.
    installLogger = protocol != 0 || network != 0 || slicing != 0;
    properties->setProperty("Ice.Trace.Protocol", std::to_string(protocol));
    properties->setProperty("Ice.Trace.Network", std::to_string(network));
    properties->setProperty("Ice.Trace.Slicing", std::to_string(slicing));
    properties->setProperty("Ice.Warn.Dispatch", std::to_string(dispatch));
    return properties;
}

bool CommunicatorMgr::init()
{
    // A second call keeps the existing communicator, so settings changed later have no effect on
    // it.
    if (m_communicator)
        return true;
    Ice::InitializationData data;
    bool installLogger = false;
    data.properties = buildProperties(installLogger);
    if (installLogger) {
        if (!m_logger)
            m_logger = new IceMsgLog;
        // Must come before Ice::initialize: a communicator given no logger of its own picks up the
        // process logger when it is created.
        Ice::setProcessLogger(m_logger);
    }
    zlog::ICE.detail("initialize communicator...");
    try {
        // If this throws, m_communicator stays null, so a later init or reInit tries again with
        // freshly read settings and the logger already made.
        m_communicator = Ice::initialize(data);
    } catch (const Ice::Exception& e) {
        zlog::ICE.error("initialize communicator failed! (%s)", e.what());
        return false;
    }
    return true;
}

bool CommunicatorMgr::reInit()
{
    // Does not replace a working communicator; it makes one only when an earlier attempt failed or
    // none was made.
    return init();
}

Ice::ObjectPrx CommunicatorMgr::stringToProxy(const std::string& text, bool routed, int timeoutMs)
{
    if (!m_communicator)
        return Ice::ObjectPrx();
    Ice::ObjectPrx proxy;
    try {
        proxy = m_communicator->stringToProxy(text);
    } catch (const Ice::Exception& e) {
        zlog::ICE.error("string to proxy err! (%s)", e.what());
        return Ice::ObjectPrx();
    }
    // Ice turns an empty string into a null proxy without throwing, and the calls below would
    // dereference it.
    if (!proxy)
        return proxy;
    if (!routed) {
        // Proxies are immutable: ice_router returns a changed copy, so the result has to be
        // assigned.
        proxy = proxy->ice_router(Ice::RouterPrx());
        if (!proxy) {
            zlog::ICE.error("set router to null failed!");
            return Ice::ObjectPrx();
        }
    }
    // A time-out per proxy bounds every call made through it.
    return proxy->ice_invocationTimeout(timeoutMs);
}

std::string CommunicatorMgr::identityToString(const Ice::Identity& identity) const
{
    if (!m_communicator)
        return std::string();
    return m_communicator->identityToString(identity);
}

void CommunicatorMgr::setDefaultRouter(const Glacier2::RouterPrx& router)
{
    // Ice applies the default router to proxies created afterwards, so this has to precede
    // stringToProxy for proxies that are to be routed.
    if (m_communicator)
        m_communicator->setDefaultRouter(router);
}

Ice::ObjectAdapterPtr CommunicatorMgr::createObjectAdapterWithRouter(const std::string& name,
                                                                     const Ice::RouterPrx& router)
{
    if (!m_communicator)
        return Ice::ObjectAdapterPtr();
    return m_communicator->createObjectAdapterWithRouter(name, router);
}
