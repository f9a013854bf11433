/*
 * Tries a list of access servers one after another until one yields a connection.
 * MutiAccessConnector runs one AccessConnector per server under a single time limit; each creates
 * a router session and, for a meeting, also fetches the client category and has
 * GetICEAdapterThread create the call-back adapter. Answers from Ice and from that thread return
 * as queued signals. An attempt can be given up at any step, so the abandoned flags and the shared
 * AdapterHandoff settle who cleans up what arrives late.
 */
#include "meeting/login/AccessConnector.h"

#include <mutex>

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/login/LoginEnv.h"

// A session granted after the attempt was given up has no user, so its connection is closed here.
// Flag and router are copied under the lock and used outside it, which keeps abandon() from
// waiting for the close.
void AccessConnecterRsp::createSessionRsp(const Glacier2::SessionPrx& session, const BaseCallBackCookiePtr&)
{
    bool abandoned = false;
    Glacier2::RouterPrx router;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        abandoned = m_abandoned;
        router = m_router;
    }
    if (abandoned) {
        closeCached(router);
        return;
    }
    emit s_createSessionRsp(session);
}

// Both values change under one lock, so an answer that sees the flag also sees the router it has
// to close.
void AccessConnecterRsp::abandon(const Glacier2::RouterPrx& router)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_abandoned = true;
    m_router = router;
}

void AccessConnecterRsp::createSessionExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, cookie ? cookie->tag.c_str() : "createSession");
    QString errName = QString::fromLocal8Bit(e.what());
    if (auto* refused = dynamic_cast<const Glacier2::CannotCreateSessionException*>(&e)) {
        // The router passes on the refusal as a plain text reason. This one gets a fixed name, by
        // which MutiAccessConnector ends the walk and AccessConnection picks its message; other
        // refusals keep the exception's text.
        if (refused->reason == "MemberOverflowError")
            errName = "Conference::MemberOverflowError";
    }
    emit s_createSessionExcb(errName);
}

void AccessConnecterRsp::getCategoryForClientRsp(const std::string& category, const BaseCallBackCookiePtr&)
{
    emit s_getCategoryForClientRsp(category);
}

void AccessConnecterRsp::getCategoryForClientExcb(const Ice::Exception& e,
                                                  const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN,
                                          cookie ? cookie->tag.c_str() : "getCategoryForClient");
    emit s_getCategoryForClientExcb(QString::fromUtf8(e.what()));
}

GetICEAdapterThread::GetICEAdapterThread(const Glacier2::RouterPrx& router,
                                         std::shared_ptr<AdapterHandoff> handoff)
    : m_router(router), m_handoff(std::move(handoff))
{
    // The thread object removes itself after run() has ended. No one has to wait for it, and an
    // abandoned attempt can go while the creation is still under way.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

namespace {
// One "CallbackAdapter" name per communicator: a creation abandoned by a torn-down walk
// destroys its adapter on this thread, and the next walk's creation must wait for that
// instead of failing with the name still registered.
std::mutex g_adapterNameMutex;
} // namespace

// Creating an adapter with a router involves calls to that router and may block, hence a thread of
// its own. Each run either reports an adapter, reports an error, or destroys an adapter that
// nobody wants any more.
void GetICEAdapterThread::run()
{
    // Held until run() returns, so it also covers the destroy() of an orphan further down;
    // released earlier, the next creation could meet the name while it is still registered.
    std::lock_guard<std::mutex> nameLock(g_adapterNameMutex);
    Ice::ObjectAdapterPtr adapter;
    QString error;
    try {
        Ice::CommunicatorPtr ic = loginenv::IceSeam::communicator();
        // Thrown only to reach the handler below, so a missing communicator is reported like any
        // other failed creation.
        if (!ic)
            throw Ice::CommunicatorDestroyedException(__FILE__, __LINE__);
        adapter = ic->createObjectAdapterWithRouter("CallbackAdapter", m_router);
    } catch (const Ice::Exception& e) {
        zlog::Login.warning("createObjectAdapterWithRouter failed! (%s)", e.what());
        error = QString::fromUtf8(e.what());
    } catch (...) {
        zlog::Login.warning("createObjectAdapterWithRouter failed! (unknow err)");
        error = "(unknow err)";
    }
    if (!adapter) {
        emit s_getAdapterEx(error);
        return;
    }
    // One lock decides who owns the adapter. If abandon() came first, this thread destroys it;
    // otherwise the adapter is parked in the handoff, where abandon() finds it as long as the
    // queued signal has not been handled.
    bool orphan = false;
    {
        std::lock_guard<std::mutex> lock(m_handoff->mutex);
        orphan = m_handoff->abandoned;
        if (!orphan)
            m_handoff->adapter = adapter;
    }
    if (orphan) {
        adapter->destroy();
        return;
    }
    emit s_getAdapterRslt(adapter);
}

// m_rsp is a separate, reference-counted object because pending Ice requests hold on to it: a late
// answer still finds it after the connector is gone.
AccessConnector::AccessConnector() : m_rsp(new AccessConnecterRsp())
{
    qRegisterMetaType<Glacier2::SessionPrx>("Glacier2::SessionPrx");
    qRegisterMetaType<Ice::ObjectAdapterPtr>("Ice::ObjectAdapterPtr");
    qRegisterMetaType<AccessConnectionInfo>("AccessConnectionInfo");
    qRegisterMetaType<std::string>("std::string");
    // Ice calls m_rsp on its own threads; the queued connections move the work to the connector's
    // thread. Both kinds of failure go out directly as s_connectFailed, for they end the attempt
    // alike.
    connect(m_rsp.get(), &AccessConnecterRsp::s_createSessionRsp, this,
            &AccessConnector::slot_createSessionRsp, Qt::QueuedConnection);
    connect(m_rsp.get(), &AccessConnecterRsp::s_createSessionExcb, this, &AccessConnector::s_connectFailed,
            Qt::QueuedConnection);
    connect(m_rsp.get(), &AccessConnecterRsp::s_getCategoryForClientRsp, this,
            &AccessConnector::slot_getCategoryForClientRsp, Qt::QueuedConnection);
    connect(m_rsp.get(), &AccessConnecterRsp::s_getCategoryForClientExcb, this,
            &AccessConnector::s_connectFailed, Qt::QueuedConnection);
    m_info.clear();
}

AccessConnector::~AccessConnector()
{
    abandon();
}

// May be called repeatedly, as stopCurrent and the destructor both do; only the first call acts.
void AccessConnector::abandon()
{
    if (m_abandoned)
        return;
    m_abandoned = true;
    // Answers still on their way find no receiver and are dropped.
    m_rsp->disconnect(this);
    // Must come before m_info.release(), while m_info still holds the router that a late
    // createSession answer has to close.
    m_rsp->abandon(m_info.router);
    if (m_handoff) {
        Ice::ObjectAdapterPtr orphan;
        {
            std::lock_guard<std::mutex> lock(m_handoff->mutex);
            m_handoff->abandoned = true;
            // Taken out under the lock and destroyed after it, so the creating thread is not held
            // up. An adapter that m_info already holds is left to release(), which keeps it from
            // being destroyed twice.
            orphan = m_handoff->adapter;
            m_handoff->adapter = nullptr;
        }
        if (orphan && orphan != m_info.adapter)
            orphan->destroy();
    }
    m_info.release();
}

// The prefix separates the two kinds of session: meeting 1234 gives "T1234" for the probe and
// "N1234" for the meeting itself.
std::string AccessConnector::userName(int connType, int meetId)
{
    return (connType == AccessConnProbe ? "T" : "N") + std::to_string(meetId);
}

// Starts the attempt and returns at once; the outcome arrives through s_connectSuccess or
// s_connectFailed. The cast sends nothing, so a host that cannot be reached shows only in the
// answer to createSession or in the walk's time limit.
void AccessConnector::connectAccess(const AccessSvrAddr& entry, int connType, int meetId)
{
    m_info.host = entry.host;
    m_info.mediaPort = entry.mediaPort;
    m_info.routerPort = entry.routerPort;
    m_info.id = entry.id;
    m_connType = connType;

    const std::string text = loginenv::routerIdentityText(entry.id) + ":tcp -h " + entry.host + " -p " +
                             std::to_string(entry.routerPort);
    m_info.router = Glacier2::RouterPrx::uncheckedCast(
        loginenv::IceSeam::stringToProxy(text, false, loginenv::timings().proxyTimeoutMs));
    const std::string user = userName(connType, meetId);
    zlog::Login.info("connect to access %d(%s)...", entry.id, user.c_str());
    // The failure is queued because a direct signal would run
    // MutiAccessConnector::slot_connectFailed, and with it the next attempt, while tryNext is
    // still inside this call.
    if (!m_info.router) {
        // A malformed entry cannot be tried: report it as a failed attempt.
        QMetaObject::invokeMethod(
            this, [this] { emit s_connectFailed("invalid router proxy"); }, Qt::QueuedConnection);
        return;
    }
    m_info.router->begin_createSession(
        user, "",
        Glacier2::newCallback_Router_createSession(m_rsp, &AccessConnecterRsp::createSessionRsp,
                                                   &AccessConnecterRsp::createSessionExcb),
        new BaseCallBackCookie(0, "createSession", 0));
}

void AccessConnector::slot_createSessionRsp(const Glacier2::SessionPrx& session)
{
    // An answer posted before the attempt was abandoned: nothing is left to build on.
    if (m_abandoned)
        return;
    zlog::Login.detail("access[%d] createSession success!", m_info.id);
    m_info.session = session;
    // A probe is complete with its session: it only has to carry the locate request and receives
    // no call-backs, so category and adapter are left out.
    if (m_connType == AccessConnProbe) {
        connectFinished();
        return;
    }
    zlog::Login.detail("access[%d] getCategory...", m_info.id);
    m_info.router->begin_getCategoryForClient(
        Glacier2::newCallback_Router_getCategoryForClient(m_rsp, &AccessConnecterRsp::getCategoryForClientRsp,
                                                          &AccessConnecterRsp::getCategoryForClientExcb),
        new BaseCallBackCookie(0, "getCategoryForClient", 0));
}

void AccessConnector::slot_getCategoryForClientRsp(const std::string& str)
{
    // An answer posted before the attempt was abandoned: nothing is left to build on.
    if (m_abandoned)
        return;
    zlog::Login.detail("access[%d] getCategoryForClient success! (%s)", m_info.id, str.c_str());
    m_info.category = str;
    zlog::Login.detail("access[%d] create callbackAdapter...", m_info.id);
    // Shared by this object and the thread, so it stays valid whichever of them ends first. It
    // must exist before the thread starts, or an abandon() during the creation could not reach the
    // adapter.
    m_handoff = std::make_shared<AdapterHandoff>();
    auto* thread = new GetICEAdapterThread(m_info.router, m_handoff);
    connect(thread, &GetICEAdapterThread::s_getAdapterRslt, this,
            &AccessConnector::slot_createObjectAdapterWithRouterRsp, Qt::QueuedConnection);
    connect(thread, &GetICEAdapterThread::s_getAdapterEx, this, &AccessConnector::s_connectFailed,
            Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
}

void AccessConnector::slot_createObjectAdapterWithRouterRsp(const Ice::ObjectAdapterPtr& adapter)
{
    // Abandoned meanwhile: the adapter was destroyed with the attempt.
    if (m_abandoned)
        return;
    {
        std::lock_guard<std::mutex> lock(m_handoff->mutex);
        // From here on m_info answers for the adapter. Left in the handoff, it would have two
        // owners.
        m_handoff->adapter = nullptr; // claimed
    }
    m_info.adapter = adapter;
    zlog::Login.detail("access[%d] create callbackAdapter success!", m_info.id);
    connectFinished();
}

// The order matters: MutiAccessConnector answers the signal by abandoning this connector, and
// abandon() releases what m_info holds. Emptying m_info first leaves the delivered connection to
// the receiver alone.
void AccessConnector::connectFinished()
{
    AccessConnectionInfo info = m_info;
    m_info.clear();
    m_info.host.clear();
    emit s_connectSuccess(info);
}

MutiAccessConnector::MutiAccessConnector()
{
    connect(&m_timer, &QTimer::timeout, this, &MutiAccessConnector::slot_ConnectTimeOut);
}

MutiAccessConnector::~MutiAccessConnector()
{
    stopCurrent();
}

// Replaces a walk under way without reporting it. With an empty list s_connectFailed is emitted
// before this call returns.
void MutiAccessConnector::startConnect(const QList<AccessSvrAddr>& list, int connType, int meetId)
{
    stopCurrent();
    m_remaining = list;
    m_connType = connType;
    m_meetId = meetId;
    tryNext();
}

void MutiAccessConnector::stopWalk()
{
    stopCurrent();
    m_remaining.clear();
}

void MutiAccessConnector::tryNext()
{
    if (m_remaining.isEmpty()) {
        stopCurrent();
        emit s_connectFailed("ConnAccessFailed");
        return;
    }
    m_current = new AccessConnector();
    connect(m_current, &AccessConnector::s_connectFailed, this, &MutiAccessConnector::slot_connectFailed);
    connect(m_current, &AccessConnector::s_connectSuccess, this, &MutiAccessConnector::slot_connectSuccess);
    // One limit for the whole attempt, so session, category and adapter share it. With three
    // servers a walk gives up after about three intervals at the latest.
    m_timer.start(loginenv::timings().connectAttemptMs);
    // Taken off the list before the attempt, so a failure or timeout moves on to the next server
    // and none is tried twice for the same entry.
    const AccessSvrAddr next = m_remaining.takeFirst();
    m_current->connectAccess(next, m_connType, m_meetId);
}

// Leaves no timer and no attempt behind, which tryNext relies on when it overwrites m_current.
// Disconnecting first keeps the abandoned attempt from reporting into the next one.
void MutiAccessConnector::stopCurrent()
{
    m_timer.stop();
    if (m_current) {
        // What the attempt built goes now: a next attempt may follow at once. Released
        // from within its own signal's delivery: the deletion waits for it.
        m_current->disconnect(this);
        m_current->abandon();
        m_current->deleteLater();
        m_current = nullptr;
    }
}

void MutiAccessConnector::slot_ConnectTimeOut()
{
    if (m_current) {
        zlog::Login.warning("connect to access(%d) time out!", m_current->accessId());
        stopCurrent();
    }
    tryNext();
}

void MutiAccessConnector::slot_connectFailed(const QString& errName)
{
    if (m_current) {
        zlog::Login.warning("access[%d] connect failed, err:%s", m_current->accessId(),
                            errName.toUtf8().constData());
        stopCurrent();
    }
    // A full meeting ends the walk at once and the remaining servers are not tried. Other errors
    // stay in the log; if the list runs out, the receiver gets "ConnAccessFailed" instead.
    if (errName == "Conference::MemberOverflowError") {
        m_remaining.clear();
        emit s_connectFailed(errName);
        return;
    }
    tryNext();
}

void MutiAccessConnector::slot_connectSuccess(const AccessConnectionInfo& info)
{
    // Stops the timer and clears m_current before the signal, so a receiver may start a new walk
    // from within it. The info stays valid, for it lives in connectFinished, which is still
    // running.
    stopCurrent();
    emit s_connectSuccess(info);
}
