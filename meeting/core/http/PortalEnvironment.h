// What the portal client takes from the application core: the program's INI files,
// the proxy setting, the brand's server list and URL paths, the business words and
// host-name resolution. One process-wide object, bound to the core services unless
// a test installs its own.
#pragma once

#include <QObject>
#include <QString>
#include <string>

// The proxy setting as the HTTP links read it: 0 none, 1 the system's proxy,
// 2 a proxy the user entered (host and port texts, and the login it asks for: an empty
// user sends none).
struct HttpProxyConfig {
    int type = 0;
    std::string host;
    std::string port;
    std::string user;
    std::string password;
};

// Asynchronous host-name resolution. Every answer reaches every listener; the
// requester tells whose it is. Answers arrive on the GUI thread.
class PortalResolver : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // False when the resolution could not be started (no answer will come).
    virtual bool explainDomain(const void* requester, const QString& domain) = 0;

  signals:
    // ip: the first IPv4 address in network order, 0 on failure; errcode: the
    // resolver's error number, 0 on success.
    void s_domainExplained(quintptr requester, QString domain, int ip, int errcode);
};

class PortalEnvironment {
  public:
    virtual ~PortalEnvironment() = default;
    // The program directory with a trailing separator.
    virtual QString exeDir() = 0;
    virtual QString readIniString(const QString& section, const QString& key, const QString& iniFile) = 0;
    virtual bool writeIniString(const QString& section, const QString& key, const QString& value,
                                const QString& iniFile) = 0;
    // 0 on success; a non-zero result leaves the caller to connect directly.
    virtual int getProxyConfig(HttpProxyConfig& out) = 0;
    // The ";"-separated web-server list in use.
    virtual QString serverList() = 0;
    // The portal path of a URL id; empty for an id without one.
    virtual QString urlPath(int id) = 0;
    // "Meeting", "Classroom" or "Consulting room" for the run's business type.
    virtual QString meetingText() = 0;
    virtual PortalResolver* resolver() = 0;
};

// The installed environment; the one bound to the application core's services
// unless another was installed.
PortalEnvironment* portalEnvironment();
// Not owned; null restores the detached one.
void setPortalEnvironment(PortalEnvironment* environment);
