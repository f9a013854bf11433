// The proxy test of Advanced Settings, off the GUI thread: the proxy is asked for a
// tunnel to the chosen server (platform/winhttp/ProxyProbe.h). The result comes back as
// s_finished on the thread that owns the test; destroying the test cancels a probe in
// progress and waits for it.
#pragma once

#include "platform/ProxyConfigText.h"

#include <QObject>
#include <atomic>
#include <memory>
#include <thread>

class ProxyTest : public QObject {
    Q_OBJECT
  public:
    explicit ProxyTest(QObject* parent = nullptr);
    ~ProxyTest() override;

    // False when a probe runs already or the proxy's port is no number.
    bool start(const ProxyConfig& proxy, const QString& targetHost, quint16 targetPort, int timeoutMs);
    bool isRunning() const { return m_thread.joinable() && !m_done; }

  signals:
    // error 0: the proxy answered with status (200 a granted tunnel).
    void s_finished(quint32 error, int status);

  private:
    void join();

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    bool m_done = true;
};
