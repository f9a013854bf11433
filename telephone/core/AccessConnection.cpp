/*
 * Holds one router session from connect to teardown. StartConnectRouter runs a connector thread,
 * and OnRouterConnFinished moves its router, category and adapter into the members, which
 * setupServants and startHandshake then build on. From there the keep-alive goes round by itself:
 * a timer sends a refresh, the answer on an Ice thread is queued to the GUI thread, and that
 * answer arms the timer again. release() undoes all of it and leaves the object ready for another
 * connect.
 */
#include "telephone/core/AccessConnection.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginSteps.h"

#include <QVariant>

namespace telcon {

AccessConnection::AccessConnection()
{
    // A member of the login module: the counts the Ice callbacks hold never free it.
    __setNoDelete(true);
    // A queued signal finds its argument types by the name written in its declaration, so the enum
    // is registered under both spellings.
    qRegisterMetaType<RoutConnector::RSLT_CODE>("RoutConnector::RSLT_CODE");
    qRegisterMetaType<RoutConnector::RSLT_CODE>("telcon::RoutConnector::RSLT_CODE");
    m_currentAccess.id = -1;
    m_noAnswerTimer.setSingleShot(true);
    connect(&m_keepAliveTimer, &QTimer::timeout, this, &AccessConnection::OnTimeoutKeepRouter);
    connect(&m_noAnswerTimer, &QTimer::timeout, this, &AccessConnection::OnHand2AccessLongTimeNoRsp);
    connect(this, &AccessConnection::s_refreshSessionRsp, this, &AccessConnection::OnRefreshSessionRsp,
            Qt::QueuedConnection);
}

AccessConnection::~AccessConnection()
{
    // Answers still on their way find no receiver.
    QObject::disconnect(this, &AccessConnection::s_refreshSessionRsp, this, nullptr);
    release();
}

// Abandons a connector still held, but leaves a router session already taken over as it is: a
// caller replacing one calls release() first.
void AccessConnection::StartConnectRouter(const std::vector<AccessDetectRslt>& candidates, bool bTmpConn,
                                          int meetId)
{
    destroyConnecter();
    m_connector = new RoutConnector(candidates, bTmpConn, meetId);
    connect(m_connector, &QThread::finished, this, &AccessConnection::OnRouterConnFinished,
            Qt::QueuedConnection);
    zlog::Login.detail("StartConnectRouter(0x%llx)!",
                       static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_connector)));
    m_connector->start(QThread::InheritPriority);
}

void AccessConnection::OnRouterConnFinished()
{
    auto* finished = qobject_cast<RoutConnector*>(sender());
    if (!finished) {
        zlog::Login.error("OnRouterConnFinished without a connector!");
        return;
    }
    // A finished event posted before destroyConnecter cut the connection is still delivered. By
    // then m_connector is null or a newer connector, and the old result must not be taken.
    if (finished != m_connector) {
        zlog::Login.warning("OnRouterConnFinished, but connector mismatch(0x%llx!=0x%llx)!",
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(finished)),
                            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_connector)));
        return;
    }
    zlog::Login.detail("OnRouterConnFinished(0x%llx)!",
                       static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(finished)));
    // The signal is emitted while the thread is still winding up; wait() joins it before its
    // result is read and the object deleted.
    finished->wait();
    const RoutConnector::RSLT_CODE code = finished->resultCode();
    if (code == RoutConnector::Connected) {
        const RoutConnector::ConnectResult& result = finished->connectResult();
        m_router = result.router;
        loginenv::IceSeam::setDefaultRouter(m_router);
        m_currentAccess = result.access;
        m_category = result.category;
        m_callbackAdapter = result.adapter;
    }
    // Taken over: the connector's own copy must not tear the connection down.
    m_connector = nullptr;
    finished->deleteLater();
    emit s_ConnectRouterFinished(code);
}

void AccessConnection::destroyConnecter()
{
    if (!m_connector)
        return;
    zlog::Login.detail("destroyConnecter!");
    RoutConnector* old = m_connector;
    m_connector = nullptr;
    // A thread blocked in a router call is never terminated (it could leave the Ice run
    // time's locks held): it is left to end by itself, and what it reached is torn down
    // then.
    old->abandon();
    QObject::disconnect(old, &QThread::finished, this, &AccessConnection::OnRouterConnFinished);
    // Captures the thread object alone and not this, so it can still run after the
    // AccessConnection is gone.
    auto cleanUp = [old] {
        old->wait();
        old->releaseResult();
        old->deleteLater();
    };
    if (old->isFinished()) {
        cleanUp();
        return;
    }
    zlog::Login.detail("leave connect thread to end by itself!");
    connect(old, &QThread::finished, old, cleanUp, Qt::QueuedConnection);
    // It may have ended between the test and the connection.
    if (old->isFinished())
        QMetaObject::invokeMethod(old, cleanUp, Qt::QueuedConnection);
}

// Needs the adapter and category of a Connected result. It returns true even when a servant got no
// proxy, so a caller has to look at the proxies themselves.
bool AccessConnection::setupServants(const std::map<int, Ice::ObjectPtr>& servants,
                                     std::map<int, Ice::ObjectPrx>& proxies)
{
    loginsteps::addServants(m_callbackAdapter, m_category, servants, proxies);
    return true;
}

void AccessConnection::startHandshake()
{
    // Single shot: OnRefreshSessionRsp starts the timer again, so refreshes do not pile up behind
    // a slow answer.
    m_keepAliveTimer.setSingleShot(true);
    m_keepAliveTimer.start(loginenv::timings().refreshMs);
    zlog::Login.detail("start handshake to access!");
}

// Takes down the adapter, then the connector, then the router. Each is set to null as it goes, so
// a second call finds nothing left to close.
void AccessConnection::release()
{
    if (m_callbackAdapter) {
        zlog::Login.detail("destroy callbackAdapter...");
        try {
            // An adapter that fails to close must not keep the connector and the router from being
            // released.
            m_callbackAdapter->destroy();
        } catch (const Ice::Exception&) {
        }
        m_callbackAdapter = nullptr;
    }
    destroyConnecter();
    // The member function below, which hides QObject::disconnect.
    disconnect();
}

void AccessConnection::disconnect()
{
    // Withdrawn before the router closes, so that new proxies are not tied to a session about to
    // end.
    loginenv::IceSeam::setDefaultRouter(nullptr);
    if (m_router) {
        zlog::Login.detail("disconn to access %d!", m_currentAccess.id);
        closeCached(m_router);
        m_router = nullptr;
        m_currentAccess.id = -1;
    }
    m_keepAliveTimer.stop();
    m_noAnswerTimer.stop();
    zlog::Login.detail("stop handshake to access!");
}

void AccessConnection::OnTimeoutKeepRouter()
{
    if (!m_router)
        return;
    zlog::Login.detail("handShake2Access!");
    m_router->begin_refreshSession(Glacier2::newCallback_Router_refreshSession(
        IceUtil::Handle<AccessConnection>(this), &AccessConnection::refreshSessionRsp,
        &AccessConnection::refreshSessionExcb));
    // Starting the timer after the call is no race: the answer reaches OnRefreshSessionRsp through
    // a queued signal, so it cannot stop the timer before it has been started here.
    m_noAnswerTimer.setProperty("startRefresh", static_cast<uint>(loginenv::clock().tickCount()));
    m_noAnswerTimer.start(loginenv::timings().refreshOverdueMs);
}

void AccessConnection::refreshSessionRsp()
{
    emit s_refreshSessionRsp(false);
}

void AccessConnection::refreshSessionExcb(const Ice::Exception& e)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, "handShake2Access");
    emit s_refreshSessionRsp(true);
}

// An exception is an answer too: it stops the overdue timer, and the next refresh follows after
// the usual interval. Only silence leads to OnHand2AccessLongTimeNoRsp.
void AccessConnection::OnRefreshSessionRsp(bool bException)
{
    m_noAnswerTimer.stop();
    if (!bException) {
        const uint started = m_noAnswerTimer.property("startRefresh").toUInt();
        zlog::Login.detail("handShake2Access success! (delay:%u)", loginenv::clock().tickCount() - started);
    }
    // A late answer after disconnect() must not set the keep-alive going again.
    if (!m_router)
        return;
    m_keepAliveTimer.start(loginenv::timings().refreshMs);
}

// Has the media transport reset its TCP path to the server but keeps the router session. The
// refresh cycle resumes when the outstanding call answers or throws.
void AccessConnection::OnHand2AccessLongTimeNoRsp()
{
    zlog::Login.detail("handShake2Access long time no rsp, rebuild connections...");
    MediaAccessAddress address;
    address.id = m_currentAccess.id;
    address.host = m_currentAccess.host;
    address.port = m_currentAccess.mediaPort;
    loginenv::transport()->resetTcpToAccess(address);
}

} // namespace telcon
