#include "meeting/portal/ProxyTest.h"

#include "meeting/core/http/HttpLink.h"
#include "meeting/portal/HttpCmdMgr.h"
#include "meeting/portal/HttpLinkSelect.h"
#include "platform/winhttp/ProxyProbe.h"

#include <QUuid>
#include <QVariantMap>

namespace {

// The portal's ping, as the server selection sends it.
const int kProxyTestPingId = 33;

} // namespace

ProxyTest::ProxyTest(QObject* parent) : QObject(parent) {}

ProxyTest::~ProxyTest()
{
    m_cancel = true;
    join();
    if (m_link)
        disconnect(m_link.get(), nullptr, this, nullptr);
}

void ProxyTest::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool ProxyTest::start(const ProxyConfig& proxy, const QString& server, int timeoutMs)
{
    if (m_running)
        return false;
    bool ok = false;
    const uint port = QString::fromLocal8Bit(proxy.port.c_str()).trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 0xFFFF)
        return false;
    const HttpServerAddr addr = parseServerAddr(server);
    HttpProxyConfig linkProxy;
    linkProxy.type = 2;
    linkProxy.host = QString::fromLocal8Bit(proxy.host.c_str()).trimmed().toStdString();
    linkProxy.port = std::to_string(port);
    linkProxy.user = proxy.user;
    linkProxy.password = proxy.password;
    m_link.reset(createHttpLink(server, linkProxy, false));
    if (!m_link)
        return false;
    join();
    m_proxy = proxy;
    m_proxyPort = static_cast<quint16>(port);
    m_host = addr.host;
    m_port = addr.port;
    m_secure = addr.secure;
    m_timeoutMs = timeoutMs;
    m_result = ProxyTestResult();
    m_result.server = QStringLiteral("%1:%2").arg(addr.host).arg(addr.port);
    m_cancel = false;
    m_running = true;
    connect(m_link.get(), &httpLink::s_httpRsp, this, &ProxyTest::slot_httpRsp);
    connect(m_link.get(), &httpLink::s_httpEx, this, &ProxyTest::slot_httpEx);
    m_reqID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QVariantMap body;
    body.insert(QStringLiteral("RequestId"), m_reqID);
    m_link->postRequest(m_reqID, portalEnvironment()->urlPath(kProxyTestPingId), CoverJsonToString(body));
    return true;
}

void ProxyTest::slot_httpRsp(QString reqID, DWORD httpCode, QByteArray)
{
    if (reqID != m_reqID)
        return;
    if (httpCode == 200)
        pinged(true, QString());
    else
        pinged(false, httpCmdMgr::failureReason(HttpFailure::ofLink(m_link.get(), 0, httpCode)));
}

void ProxyTest::slot_httpEx(QString reqID, DWORD hRsult)
{
    if (reqID != m_reqID)
        return;
    pinged(false, httpCmdMgr::failureReason(HttpFailure::ofLink(m_link.get(), hRsult, 0)));
}

void ProxyTest::pinged(bool reached, const QString& failure)
{
    m_reqID.clear();
    m_result.portalReached = reached;
    m_result.portalFailure = failure;
    // The link goes after the slot that delivered its answer.
    if (httpLink* link = m_link.release()) {
        disconnect(link, nullptr, this, nullptr);
        link->deleteLater();
    }
    // An https portal's ping went through a tunnel to it already.
    if (m_secure) {
        finish();
        return;
    }
    askTunnel();
}

void ProxyTest::askTunnel()
{
    m_result.tunnelAsked = true;
    const QString host = QString::fromLocal8Bit(m_proxy.host.c_str()).trimmed();
    const QString user = QString::fromLocal8Bit(m_proxy.user.c_str());
    const QString password = QString::fromLocal8Bit(m_proxy.password.c_str());
    m_thread = std::thread([this, host, user, password, proxyPort = m_proxyPort, target = m_host,
                            targetPort = m_port, timeoutMs = m_timeoutMs] {
        const ProxyProbeResult probe =
            probeProxyTunnel(host, proxyPort, user, password, target, targetPort, timeoutMs, &m_cancel);
        // Delivered on the owner's thread; a test destroyed meanwhile drops it.
        QMetaObject::invokeMethod(
            this,
            [this, probe] {
                m_result.tunnelError = probe.error;
                m_result.tunnelStatus = static_cast<int>(probe.status);
                finish();
            },
            Qt::QueuedConnection);
    });
}

void ProxyTest::finish()
{
    m_running = false;
    emit s_finished(m_result);
}
