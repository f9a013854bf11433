// The one Ice communicator of the meeting library, made with the program's properties
// (serialised thread pools, time-outs, message size, the 1.0 encoding that the
// servers speak, tracing from the settings), and the logger that routes the Ice run
// time's messages into the program log.
#pragma once

#include <Glacier2/Router.h>
#include <Ice/Ice.h>
#include <string>

class CAppDataSaveFile;

class IceMsgLog : public Ice::Logger {
  public:
    void print(const std::string& message) override;
    void trace(const std::string& category, const std::string& message) override;
    void warning(const std::string& message) override;
    void error(const std::string& message) override;
    std::string getPrefix() override;
    Ice::LoggerPtr cloneWithPrefix(const std::string& prefix) override;
};
typedef IceUtil::Handle<IceMsgLog> IceMsgLogPtr;

class CommunicatorMgr {
  public:
    // settings: where the time-out and trace settings come from; null: the program's store.
    explicit CommunicatorMgr(CAppDataSaveFile* settings = nullptr);

    bool init();
    bool reInit();
    bool isInited() const { return m_communicator ? true : false; }

    // Null on any failure. Not routed: the proxy bypasses the default Glacier2 router.
    Ice::ObjectPrx stringToProxy(const std::string& proxy, bool routed, int timeoutMs);
    std::string identityToString(const Ice::Identity& identity) const;
    void setDefaultRouter(const Glacier2::RouterPrx& router);
    Ice::ObjectAdapterPtr createObjectAdapterWithRouter(const std::string& name,
                                                        const Ice::RouterPrx& router);

    const Ice::CommunicatorPtr& communicator() const { return m_communicator; }
    const Ice::LoggerPtr& logger() const { return m_logger; }

    // The properties init gives the communicator, and whether the logger goes in.
    Ice::PropertiesPtr buildProperties(bool& installLogger) const;

    static constexpr int kDefaultTimeoutMs = 60000;
    static constexpr int kConnectTimeoutMs = 15000;
    // 10 MiB; Ice counts this property in KiB.
    static constexpr int kMessageSizeMaxKiB = 10240;

  private:
    CAppDataSaveFile* settings() const;

    CAppDataSaveFile* m_settings;
    Ice::CommunicatorPtr m_communicator;
    Ice::LoggerPtr m_logger;
};

// The process-wide manager.
extern CommunicatorMgr communicatorMgr;
