/*
 * Tests whether a host accepts TCP connections by running resolution, a non-blocking connect and a
 * deadline on a private thread. A request crosses to that thread as a queued signal, starts the
 * deadline timer and asks the shared DNS service; the answer opens the socket and starts a poll
 * timer. Whichever comes first, connection, error or deadline, ends in finish(), which stops both
 * timers and emits the result.
 */
#include "meeting/core/base/TcpConnector.h"

#include "meeting/core/base/WinsockError.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TcpConnector::TcpConnector() : m_connectTimer(new QTimer), m_pollTimer(new QTimer), m_thread(new QThread)
{
    // Queued signals look up their argument types by name, so the typedef names must be registered
    // before the first emit.
    qRegisterMetaType<WORD>("WORD");
    qRegisterMetaType<DWORD>("DWORD");
    moveToThread(m_thread);
    // The timers have no parent, so moving the connector does not take them along, and a QTimer
    // can be started only from its own thread.
    m_connectTimer->moveToThread(m_thread);
    m_pollTimer->moveToThread(m_thread);
    connect(this, &TcpConnector::s_connect, this, &TcpConnector::slot_connect);
    connect(&g_DNSExplainService, &CDNSExplainService::s_domainExplained, this,
            &TcpConnector::slot_domainExplained);
    connect(m_connectTimer, &QTimer::timeout, this, &TcpConnector::slot_connectTimeout);
    connect(m_pollTimer, &QTimer::timeout, this, &TcpConnector::slot_checkConnState);
    m_thread->start(QThread::InheritPriority);
}

TcpConnector::~TcpConnector()
{
    // The thread must have ended before the members go, or a timer or DNS slot could still run on
    // them.
    if (m_thread->isRunning()) {
        m_thread->exit(0);
        m_thread->wait();
    }
    if (m_socket >= 0)
        ::close(m_socket);
    delete m_connectTimer;
    delete m_pollTimer;
    delete m_thread;
}

void TcpConnector::connectTo(const QString& host, WORD port, DWORD timeoutMs)
{
    emit s_connect(host, port, timeoutMs);
}

void TcpConnector::slot_connect(QString ip, WORD port, DWORD nTimeout)
{
    // The deadline starts before the look-up, so it covers resolution and connect together.
    m_connectTimer->setSingleShot(true);
    m_connectTimer->start(static_cast<int>(nTimeout));
    m_state = Resolving;
    CDNSExplainService::ExplainDat request;
    request.requester = reinterpret_cast<uintptr_t>(this);
    request.domain = ip;
    request.userData = static_cast<int>(port);
    g_DNSExplainService.explainDomain(request);
}

void TcpConnector::slot_domainExplained(CDNSExplainService::ExplainDat expd, int ip, int errcode)
{
    // The service's answers go to all connectors, hence the requester check; an answer that
    // arrives after the deadline finds Finished and opens no socket.
    if (expd.requester != reinterpret_cast<uintptr_t>(this) || m_state == Finished)
        return;
    if (errcode != 0) {
        finish(false, errcode);
        return;
    }
    m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        finish(false, winsockErrorOfErrno(errno));
        return;
    }
    const int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) != 0) {
        finish(false, winsockErrorOfErrno(errno));
        return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(expd.userData.toInt()));
    const uint32_t raw = static_cast<uint32_t>(ip);
    std::memcpy(&address.sin_addr, &raw, 4);
    // EINPROGRESS is the normal reply of a non-blocking connect. An immediate success takes the
    // same path and is reported by the first poll, about 100 ms later.
    if (::connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        finish(false, winsockErrorOfErrno(errno));
        return;
    }
    m_pollTimer->start(100);
    m_state = Connecting;
}

void TcpConnector::slot_checkConnState()
{
    if (m_socket < 0)
        return;
    pollfd p{m_socket, POLLOUT, 0};
    // The zero wait keeps the thread's event loop free for the deadline timer.
    if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLOUT | POLLERR | POLLHUP)))
        return;
    // A socket is also writable once the attempt failed; the refusal is reported at
    // once instead of as a time-out after the full wait.
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
        error = errno;
    if (error == 0)
        finish(true, 0);
    else
        finish(false, winsockErrorOfErrno(error));
}

void TcpConnector::slot_connectTimeout()
{
    if (m_state != Finished)
        finish(false, kWsaETimedOut);
}

void TcpConnector::finish(bool success, int error)
{
    m_connectTimer->stop();
    m_pollTimer->stop();
    m_state = Finished;
    if (success) {
        error = 0;
    } else {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
        // Zero means success to the receiver, so a failure without a number is sent as 10052.
        if (error == 0)
            error = kWsaENetReset;
    }
    emit s_connectRslt(static_cast<DWORD>(error));
}
