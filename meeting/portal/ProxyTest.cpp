#include "meeting/portal/ProxyTest.h"

#include "platform/winhttp/ProxyProbe.h"

ProxyTest::ProxyTest(QObject* parent) : QObject(parent) {}

ProxyTest::~ProxyTest()
{
    m_cancel = true;
    join();
}

void ProxyTest::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool ProxyTest::start(const ProxyConfig& proxy, const QString& targetHost, quint16 targetPort, int timeoutMs)
{
    if (isRunning())
        return false;
    bool ok = false;
    const uint port = QString::fromLocal8Bit(proxy.port.c_str()).trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 0xFFFF)
        return false;
    join();
    m_cancel = false;
    m_done = false;
    const QString host = QString::fromLocal8Bit(proxy.host.c_str()).trimmed();
    const QString user = QString::fromLocal8Bit(proxy.user.c_str());
    const QString password = QString::fromLocal8Bit(proxy.password.c_str());
    m_thread = std::thread([this, host, port, user, password, targetHost, targetPort, timeoutMs] {
        const ProxyProbeResult result = probeProxyTunnel(host, static_cast<quint16>(port), user, password,
                                                         targetHost, targetPort, timeoutMs, &m_cancel);
        // Delivered on the owner's thread; a test destroyed meanwhile drops it.
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                m_done = true;
                emit s_finished(result.error, static_cast<int>(result.status));
            },
            Qt::QueuedConnection);
    });
    return true;
}
