// What the login module takes from its surroundings, each behind a seam the tests (and
// later the application core) set: the Ice communicator, the clock, the intervals, the
// media transport's path detection and the local network facts.
#pragma once

#include "meeting/login/AccessTypes.h"

#include <Ice/Ice.h>
#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace Conference {
struct LoginResponse;
}

namespace loginenv {

// The process-wide communicator of the login module: an adopted one, else the meeting
// run's (communicatorMgr).
class IceSeam {
  public:
    // Adopts a communicator made elsewhere (tests); null goes back to the run's.
    static void setCommunicator(const Ice::CommunicatorPtr& communicator);
    static Ice::CommunicatorPtr communicator();
    static bool isInited();
    // Creates a communicator of its own when neither exists; a live one stays.
    static void reInit();
    // The proxy of text, routed through the default router unless routed is false; null
    // on failure ("string to proxy err! (%s)") or without communicator.
    static Ice::ObjectPrx stringToProxy(const std::string& text, bool routed, int timeoutMs);
    static bool setDefaultRouter(const Ice::RouterPrx& router);
    // The properties every communicator of the client carries.
    static void applyClientProperties(const Ice::PropertiesPtr& properties);
};

// Millisecond tick of the steady clock (wrapping, like the system tick counter), for
// intervals, and wall-clock seconds, for dates that are shown, stored or sent.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint32_t tickCount() const;
    virtual int64_t nowSeconds() const;
};
const Clock& clock();
// Null restores the system clock. The clock must outlive its use.
void setClock(const Clock* clock);

// The module's intervals. Tests shorten them; the product keeps the defaults.
struct Timings {
    int loginTimeoutMs = 30000;
    int retryDelayMs = 1000;
    int keepAliveMs = 30000;
    int exitWaitMs = 300;
    int connectAttemptMs = 12000;
    int refreshMs = 10000;
    int refreshOverdueMs = 25000;
    int proxyTimeoutMs = 120000;
};
Timings& timings();

// The media transport as the login module uses it: path detection, the access server
// in use, and the path events. Results and events may be emitted from any thread.
class AccessTransport : public QObject {
    Q_OBJECT
  public:
    ~AccessTransport() override = default;
    // True when detection started; its result follows as s_DetectEnd.
    virtual bool pathDetect(const std::vector<MediaAccessAddress>& addresses, bool keepRefreshing) = 0;
    virtual void initAccess(const MediaAccessAddress& address, int meetId, const std::string& userId) = 0;
    virtual void updateNickName(const std::string& nickname) = 0;
    virtual void resetTcpToAccess(const MediaAccessAddress& address) = 0;
    virtual void bindAllServerIPAddr(const std::string& host) = 0;
    virtual void setTunnelParams(const std::string& params) = 0;

  signals:
    void s_DetectEnd(const AccessDetectRsltMap& result, bool isWifiNetIF, const std::string& locIP);
    void s_DetectReFresh(const AccessDetectRsltMap& result, bool isWifiNetIF, const std::string& locIP);
    void s_AccessEvaluated(const std::string& accessIP, int level);
    void s_PathBreak();
    void s_NetStateValue(int level);
    void s_VocStateValue(int level);
};
// Never null: without a transport set, detection does not start.
AccessTransport* transport();
void setTransport(AccessTransport* transport);

// Local network facts of the interface that holds an address.
void setLocalIPAddr(const std::string& ip);
std::string getLocalIPAddr();
std::string getNetMaskOfIp(const std::string& ip);
std::string getMacAddr(const std::string& ip);

// Identity text of an access server's router. The setting "routerIdentity" (section
// "CFG" of "TestCfg.ini") names it: without "/" it is the name under category
// "s<id>" (default "Access"), with "/" it is the whole identity.
std::string routerIdentityText(int accessId);

// The meeting properties of setting "meetInfoList" ("key=value;...", in "TestCfg.ini"),
// laid over a login response before any module sees it; an empty setting changes nothing.
void applyMeetInfoOverride(Conference::LoginResponse& rsp);

} // namespace loginenv
