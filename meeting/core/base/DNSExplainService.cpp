/*
 * Resolves each host name on a worker thread of its own and reports back on the service's thread.
 * explainDomain() starts the worker, run() leaves an address or an error in it, and the queued
 * finished signal brings slot_explainThreadFinished() to announce the result and dispose of the
 * worker. m_lock guards the worker list and is not held while the result is announced.
 */
#include "meeting/core/base/DNSExplainService.h"

#include "meeting/core/base/WinsockError.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>

CDNSExplainService g_DNSExplainService;

CDNSExplainService::CDNSExplainService()
{
    qRegisterMetaType<CDNSExplainService::ExplainDat>("CDNSExplainService::ExplainDat");
}

// Workers still running are left alone: the process ends with them.
CDNSExplainService::~CDNSExplainService() = default;

bool CDNSExplainService::explainDomain(const ExplainDat& request)
{
    CCriticalSectionLocker locker(&m_lock);
    auto* thread = new (std::nothrow) ExplainDomainThread(request);
    if (!thread)
        return false;
    m_threads.append(thread);
    // Connected before start(), so even a worker that ends at once is not missed.
    connect(thread, &QThread::finished, this, &CDNSExplainService::slot_explainThreadFinished,
            Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
    return true;
}

void CDNSExplainService::slot_explainThreadFinished()
{
    auto* thread = qobject_cast<ExplainDomainThread*>(sender());
    if (!thread)
        return;
    emit s_domainExplained(thread->request(), static_cast<int>(thread->address()), thread->error());
    {
        CCriticalSectionLocker locker(&m_lock);
        m_threads.removeOne(thread);
    }
    // finished() is emitted while the thread is still winding down, and destroying a running
    // QThread aborts the program, so wait() comes first.
    thread->wait();
    thread->deleteLater();
}

void ExplainDomainThread::run()
{
    const QByteArray host = m_request.domain.toUtf8();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    const int rc = host.isEmpty() ? EAI_NONAME : getaddrinfo(host.constData(), nullptr, &hints, &result);
    if (rc == 0) {
        for (addrinfo* it = result; it; it = it->ai_next) {
            if (it->ai_family == AF_INET && it->ai_addr) {
                // Kept as the bytes lie in memory: first octet in the lowest byte.
                std::memcpy(&m_address, &reinterpret_cast<const sockaddr_in*>(it->ai_addr)->sin_addr, 4);
                break;
            }
        }
        freeaddrinfo(result);
    }
    // A lookup that succeeds without a usable IPv4 address still reports an error, kWsaNoData.
    if (m_address == 0)
        m_error = rc != 0 ? winsockErrorOfResolver(rc) : kWsaNoData;
}

QString ipv4ToString(uint ip)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ip & 0xFF)
        .arg((ip >> 8) & 0xFF)
        .arg((ip >> 16) & 0xFF)
        .arg(ip >> 24);
}

bool isDomainName(const QString& host)
{
    for (const QChar c : host) {
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.'))
            return true;
    }
    return false;
}
