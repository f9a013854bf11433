// The proxy test of Advanced Settings after the proxy has answered on its port: the
// portal is pinged through the proxy over the same kind of link the login uses, and,
// for a portal spoken to over plain http, the proxy is asked for a tunnel (CONNECT) to
// the portal's host and port off the GUI thread (platform/winhttp/ProxyProbe.h), as the
// meeting's media link and https through it need one. The result comes back as
// s_finished on the thread that owns the test; destroying the test cancels what runs.
#pragma once

#include "platform/ProxyConfigText.h"
#include "platform/winhttp/WinHttpErrors.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class httpLink;

struct ProxyTestResult {
    // "host:port" of the portal the test went to.
    QString server;
    bool portalReached = false;
    // Why the portal gave no answer through the proxy, as the login says it.
    QString portalFailure;
    // Whether a tunnel was asked for (plain http portals: the ping used none).
    bool tunnelAsked = false;
    // The proxy's answer to the tunnel request (200 granted), or the error when none came.
    DWORD tunnelError = 0;
    int tunnelStatus = 0;
};

class ProxyTest : public QObject {
    Q_OBJECT
  public:
    explicit ProxyTest(QObject* parent = nullptr);
    ~ProxyTest() override;

    // False when a test runs already, the proxy's port is no number or no link can be
    // made to the server.
    bool start(const ProxyConfig& proxy, const QString& server, int timeoutMs);
    bool isRunning() const { return m_running; }

  signals:
    void s_finished(const ProxyTestResult& result);

  private slots:
    void slot_httpRsp(QString reqID, DWORD httpCode, QByteArray content);
    void slot_httpEx(QString reqID, DWORD hRsult);

  private:
    void pinged(bool reached, const QString& failure);
    void askTunnel();
    void finish();
    void join();

    ProxyConfig m_proxy;
    quint16 m_proxyPort = 0;
    QString m_host;
    quint16 m_port = 0;
    bool m_secure = false;
    int m_timeoutMs = 10000;
    QString m_reqID;
    std::unique_ptr<httpLink> m_link;
    ProxyTestResult m_result;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    bool m_running = false;
};
