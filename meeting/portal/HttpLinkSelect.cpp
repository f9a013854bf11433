#include "meeting/portal/HttpLinkSelect.h"

#include "meeting/core/base/DNSExplainService.h"
#include "meeting/core/base/ModuleLog.h"
#include "platform/TextHelpers.h"

#include <QVariantMap>

namespace {
const int kPingUrlId = 33;
}

HttpFailure HttpFailure::ofLink(const httpLink* link, DWORD error, DWORD status)
{
    HttpFailure failure;
    failure.error = error;
    failure.status = status;
    if (link) {
        const HttpServerAddr addr = parseServerAddr(link->serverAddr());
        const bool ownPort = addr.port != (addr.secure ? 443 : 80);
        failure.server = ownPort ? QStringLiteral("%1:%2").arg(addr.host).arg(addr.port) : addr.host;
        failure.proxy = link->proxyAddress();
        if (status != 0 && link->answerIsTunnelRefusal())
            failure.refusedTunnel = QStringLiteral("%1:%2").arg(addr.host).arg(addr.port);
    }
    return failure;
}

httpLinkSelect::httpLinkSelect(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<httpLink*>("httpLink*");
}

httpLinkSelect::~httpLinkSelect()
{
    stopSelect();
}

void httpLinkSelect::startSelect(const QString& serverList)
{
    zlog::MainLogin.write(LogDetail, "start svr select:%s", serverList.toUtf8().constData());
    stopSelect();
    m_failure = HttpFailure();
    m_failure.error = ERROR_WINHTTP_CANNOT_CONNECT;
    m_failureNoted = false;

    HttpProxyConfig proxy;
    const int result = portalEnvironment()->getProxyConfig(proxy);
    if (result != 0) {
        proxy.type = 0;
        zlog::MainLogin.write(LogWarning, "get proxycfg faild(%d), connect directly!", result);
    } else {
        zlog::MainLogin.write(LogDetail, "proxycfg, type:%d, host:%s, port:%s", proxy.type,
                              proxy.host.c_str(), proxy.port.c_str());
    }

    const QStringList servers = serverList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& server : servers) {
        addLink(createHttpLink(server, proxy, false));
        if (isDomainName(parseServerAddr(server).host))
            addLink(createHttpLink(server, proxy, true));
    }
    if (m_links.isEmpty()) {
        zlog::MainLogin.write(LogError, "selected httpSvr finished, no svr avalible!");
        emit s_selectFinished(nullptr);
        return;
    }
    const QList<httpLink*> links = m_links;
    for (httpLink* link : links)
        ping(link);
}

void httpLinkSelect::addLink(httpLink* link)
{
    if (!link)
        return;
    connect(link, &httpLink::s_httpRsp, this, &httpLinkSelect::slot_httpRsp);
    connect(link, &httpLink::s_httpEx, this, &httpLinkSelect::slot_httpEx);
    m_links.append(link);
}

void httpLinkSelect::ping(httpLink* link)
{
    const QString reqID = makeRequestId();
    QVariantMap body;
    body.insert(QStringLiteral("RequestId"), reqID);
    const QString path = portalEnvironment()->urlPath(kPingUrlId);
    zlog::MainLogin.write(LogDetail, "http ping, addr:%s(CovrURLDomain2IP:%d), link:%d, reqID:%s",
                          link->serverAddr().toUtf8().constData(), link->useResolvedAddress() ? 1 : 0,
                          link->linkIndex(), reqID.toUtf8().constData());
    link->postRequest(reqID, path, CoverJsonToString(body));
}

void httpLinkSelect::abortSelect()
{
    if (m_links.isEmpty())
        return;
    zlog::MainLogin.write(LogDetail, "stop httpSvr select.");
    stopSelect();
}

void httpLinkSelect::stopSelect()
{
    const QList<httpLink*> links = m_links;
    m_links.clear();
    qDeleteAll(links);
}

void httpLinkSelect::slot_httpRsp(QString reqID, DWORD httpCode, QByteArray)
{
    auto* link = qobject_cast<httpLink*>(sender());
    if (!link || !m_links.contains(link))
        return;
    if (httpCode != 200) {
        zlog::MainLogin.write(LogWarning, "http ping rsp:%d, reqID:%s", static_cast<int>(httpCode),
                              reqID.toUtf8().constData());
        dropLink(link, HttpFailure::ofLink(link, 0, httpCode));
        return;
    }
    m_links.removeOne(link);
    abortSelect();
    disconnect(link, nullptr, this, nullptr);
    zlog::MainLogin.write(LogDetail, "selected svr: link:%d(%s)", link->linkIndex(),
                          link->serverAddr().toUtf8().constData());
    emit s_selectFinished(link);
}

void httpLinkSelect::slot_httpEx(QString reqID, DWORD hRsult)
{
    zlog::MainLogin.write(LogWarning, "http ping failed! errCode:%d, reqID:%s", static_cast<int>(hRsult),
                          reqID.toUtf8().constData());
    auto* link = qobject_cast<httpLink*>(sender());
    if (link && m_links.contains(link))
        dropLink(link, HttpFailure::ofLink(link, hRsult, 0));
}

void httpLinkSelect::dropLink(httpLink* link, const HttpFailure& failure)
{
    // An answer tells more than a transport failure: the server (or the proxy) was reached.
    if (!m_failureNoted || (failure.status != 0 && m_failure.status == 0)) {
        m_failure = failure;
        m_failureNoted = true;
    }
    m_links.removeOne(link);
    disconnect(link, nullptr, this, nullptr);
    // Deleted later: this runs inside the link's own signal.
    link->deleteLater();
    if (m_links.isEmpty()) {
        zlog::MainLogin.write(LogError, "selected httpSvr finished, no svr avalible!");
        emit s_selectFinished(nullptr);
    }
}
