/*
 * Reaches the meeting in two rounds. StartConnectAccess() has the transport measure the listed
 * servers, then OnAcessDetectResult ranks them and opens a probe session, over which connectToResm
 * asks the resource manager to pick one. slot_AccessMLocateRsp drops the probe and starts again
 * with the chosen server, this time for the meeting session, which two timers keep refreshed.
 * m_currentAccess.id tells the rounds apart, -1 for the probe and positive for the meeting, while
 * m_generation exposes stale locate answers. Once logged in, new measurements lead at most to
 * s_ChangeAccess.
 */
#include "meeting/login/AccessConnection.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/login/LoginCallRsp.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginSteps.h"
#include "platform/FileHelpers.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Inclusive limit: a failure still counts at exactly 3600 seconds and no longer at 3601. It is
// unsigned, so GetLastErrAccess rules out a negative age before it casts and compares.
constexpr uint32_t kLastErrAccessSeconds = 3600;

// No separator is added here, so the path is right only if getExeDir() ends with one.
QString userCfgPath()
{
    return getExeDir() + "UserCfg.ini";
}

// The entry's first number is the media port, which path detection also measures, and the second
// is the router port, to which AccessConnector opens the session.
AccessSvrAddr toAddr(const AccessServerEntry& entry)
{
    AccessSvrAddr a;
    a.host = entry.host;
    a.mediaPort = entry.firstNumber;
    a.routerPort = entry.secondNumber;
    a.id = entry.id;
    return a;
}

// The port is a parameter because the callers differ: initAccess gets the media port,
// resetTcpToAccess the router port.
MediaAccessAddress mediaAddress(const AccessDetectRslt& access, uint16_t port)
{
    MediaAccessAddress address;
    address.id = access.id;
    address.host = access.host;
    address.port = port;
    return address;
}

} // namespace

// The cookie carries the generation in which the request was sent. Without a cookie 0 is reported,
// which no longer matches once a start has bumped the counter, so such an answer is dropped as
// stale.
void AccessConnectionRsp::locateRsp(Ice::Int no, const BaseCallBackCookiePtr& cookie)
{
    emit s_AccessMLocateRsp(no, QString(), cookie ? cookie->value : 0);
}

void AccessConnectionRsp::locateExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    // Logged only: the resource manager is not the meeting's connection. A failed locate
    // is answered below, and only a login in progress gives up on it; a meeting that runs
    // keeps its access server.
    IceExceptionDeal::dealExceptionQuiet(e, MODULE_LOGIN, "AccessMlocate");
    // The -1 takes slot_AccessMLocateRsp into its failure branch, where the exception's name
    // becomes the error name given to the login.
    emit s_AccessMLocateRsp(-1, LoginCallRsp::exceptionName(e), cookie ? cookie->value : 0);
}

void AccessConnectionRsp::refreshSessionRsp()
{
    emit s_refreshSessionRsp(false);
}

// Whatever the exception, s_refreshSessionRsp(true) follows, which stops the overdue timer and
// arms the next refresh. A lost session is reported in addition and first; both signals are queued
// to the same object, so they arrive in that order.
void AccessConnectionRsp::refreshSessionExcb(const Ice::Exception& e)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, "handShake2Access");
    if (dynamic_cast<const Glacier2::SessionNotExistException*>(&e))
        emit s_sessionGone(QString("handShake2Access failed! (%1)").arg(QString::fromUtf8(e.what())));
    emit s_refreshSessionRsp(true);
}

AccessConnection::AccessConnection(std::function<int()> loginState, std::function<RunFacts()> facts)
    : m_loginState(std::move(loginState)), m_facts(std::move(facts))
{
    // Keeps a reference count that drops to zero from deleting the object, so Ice handles may
    // point to it without owning it.
    __setNoDelete(true);
    // A queued signal can carry only registered types. The transport's connections use the
    // automatic kind, which turns into a queued one when the signal comes from another thread.
    qRegisterMetaType<AccessDetectRslt>("AccessDetectRslt");
    qRegisterMetaType<AccessDetectRsltMap>("AccessDetectRsltMap");
    qRegisterMetaType<AccessConnectionInfo>("AccessConnectionInfo");
    qRegisterMetaType<std::string>("std::string");
    // Ice delivers answers on its own threads. The queued connections to m_rsp bring them over to
    // this object's thread, so the members used by the slots need no lock.
    connect(&m_rsp, &AccessConnectionRsp::s_AccessMLocateRsp, this, &AccessConnection::slot_AccessMLocateRsp,
            Qt::QueuedConnection);
    connect(&m_rsp, &AccessConnectionRsp::s_sessionGone, this, &AccessConnection::s_SessionGone,
            Qt::QueuedConnection);
    connect(&m_rsp, &AccessConnectionRsp::s_refreshSessionRsp, this,
            &AccessConnection::slot_refreshSessionRsp, Qt::QueuedConnection);
    connect(&m_connector, &MutiAccessConnector::s_connectFailed, this, &AccessConnection::slot_connectFailed);
    connect(&m_connector, &MutiAccessConnector::s_connectSuccess, this,
            &AccessConnection::slot_connectSuccess);
    // Both timers fire once per start: a refresh is followed by the next one only after
    // slot_refreshSessionRsp has rearmed the timer, so slow answers do not pile up requests.
    m_handShakeTimer.setSingleShot(true);
    m_noRspTimer.setSingleShot(true);
    connect(&m_handShakeTimer, &QTimer::timeout, this, &AccessConnection::OnAccessHandShake);
    connect(&m_noRspTimer, &QTimer::timeout, this, &AccessConnection::OnHand2AccessLongTimeNoRsp);
    // -1 stands for no server in use. slot_connectSuccess then takes a new connection for a probe,
    // and currentAccessDelay reports -1.
    m_currentAccess.id = -1;
}

AccessConnection::~AccessConnection()
{
    m_connector.stopWalk();
    m_info.release();
}

bool AccessConnection::connectionWanted() const
{
    // Only a login waits for a connection; without a state reader (tests) every one does.
    return !m_loginState || m_loginState() == CLoginMgr::LoggingIn;
}

// Runs at every start, and destroy does not undo it. Qt::UniqueConnection keeps a second start
// from adding a second set of connections, with which one detection result would be handled twice.
void AccessConnection::connectTransport()
{
    loginenv::AccessTransport* t = loginenv::transport();
    connect(t, &loginenv::AccessTransport::s_DetectEnd, this, &AccessConnection::OnAcessDetectResult,
            Qt::UniqueConnection);
    // A refresh takes the same path as the first result, so OnAcessDetectResult has to cope with
    // results in any login state.
    connect(t, &loginenv::AccessTransport::s_DetectReFresh, this, &AccessConnection::OnAcessDetectResult,
            Qt::UniqueConnection);
    connect(t, &loginenv::AccessTransport::s_PathBreak, this, &AccessConnection::s_PathBreak,
            Qt::UniqueConnection);
    connect(t, &loginenv::AccessTransport::s_AccessEvaluated, this, &AccessConnection::OnAccessEvaluated,
            Qt::UniqueConnection);
}

// Only starts the measuring: success continues in OnAcessDetectResult when the transport reports.
// An empty list or a refused detection is reported from within this call, so a receiver connected
// directly runs before it returns.
void AccessConnection::StartConnectAccess()
{
    ++m_generation;
    m_resultsWanted = true;
    connectTransport();
    zlog::Login.info("StartConnectAccess...");
    m_candidates.clear();
    const QList<AccessServerEntry> entries = m_facts().getAccessSvrList();
    if (entries.isEmpty()) {
        zlog::Login.error("get access failure!");
        emit s_ConnectAccessFailed(tr("No access server information"), "NoAccess");
        return;
    }
    std::vector<MediaAccessAddress> addresses;
    for (const AccessServerEntry& entry : entries) {
        MediaAccessAddress address;
        address.id = entry.id;
        address.host = entry.host;
        address.port = entry.firstNumber;
        addresses.push_back(address);
        zlog::Login.info("access: %d,%s:%d:%d", entry.id, entry.host.c_str(), entry.firstNumber,
                         entry.secondNumber);
    }
    if (!loginenv::transport()->pathDetect(addresses, true)) {
        zlog::Login.error("PathDetect failed!");
        emit s_ConnectAccessFailed(tr("No access server avalible"), "PathDetectFailed");
    }
}

// Goes straight to the meeting session, without detection or probe. The id must be positive, or
// slot_connectSuccess would treat the connection as a probe. The argument must not refer into
// m_candidates, which is cleared before it is read.
void AccessConnection::StartConnectAccess(const AccessDetectRslt& access)
{
    ++m_generation;
    m_resultsWanted = true;
    connectTransport();
    m_candidates.clear();
    m_candidates.append(access);
    zlog::Login.info("StartConnectAccess(%d)...", access.id);
    m_currentAccess = access;
    beginConnectAccess(false);
}

// Joins the measurements, keyed by host, with the server list and leaves out hosts that the list
// does not hold as well as results with protocol 0. The score read from the ini file goes into the
// log only; it has no part in the order.
void AccessConnection::makeCandidates(const AccessDetectRsltMap& value)
{
    m_candidates.clear();
    const QList<AccessServerEntry> entries = m_facts().getAccessSvrList();
    for (const auto& [address, measure] : value) {
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&host = address](const AccessServerEntry& e) { return e.host == host; });
        if (entry == entries.end()) {
            zlog::Login.warning("%s, not found!", address.c_str());
            continue;
        }
        QString score;
        readIniString("HIS_NETSCORE", QString::fromStdString(entry->host), score, userCfgPath());
        zlog::Login.write(measure.protocol > 1 ? LogKey : LogInfo,
                          "detect rslt: %d(%s, publicIP:%s, hisScore:%d), delay:%d, lostRate:%d, protocol:%d",
                          entry->id, entry->host.c_str(), measure.publicIP.c_str(), score.toInt(),
                          measure.delay, measure.lostRate, measure.protocol);
        if (measure.protocol != 0)
            m_candidates.append(AccessDetectRslt(toAddr(*entry), measure));
    }
    // The best candidate comes first, as beginConnectAccess and the comparison in
    // OnAcessDetectResult expect. The stable sort keeps candidates that compare equal in the order
    // in which the result listed them.
    std::stable_sort(m_candidates.begin(), m_candidates.end());
}

// What a result leads to depends on the login state. In a running meeting it may prompt a new
// choice of server, while the session ends it only updates the stored measurements, and otherwise
// it starts the probe phase.
void AccessConnection::OnAcessDetectResult(const AccessDetectRsltMap& value, bool isWifiNetIF,
                                           const std::string& locIP)
{
    // The transport keeps refreshing after a tear-down; until the next start nobody
    // asked for a connection.
    if (!m_resultsWanted) {
        zlog::Login.detail("detect result after tear-down dropped");
        return;
    }
    zlog::Login.info("OnAcessDetectResult...(wifi=%d, locip=%s)", isWifiNetIF ? 1 : 0, locIP.c_str());
    m_isWifi = isWifiNetIF;
    loginenv::setLocalIPAddr(locIP);
    makeCandidates(value);

    const int lastErr = GetLastErrAccess();
    // The server that failed recently is left out only while another one remains. With candidates
    // 3 and 5 and a remembered 3, only 5 is tried; with 3 alone, 3 is tried again.
    if (m_candidates.size() > 1 && lastErr >= 0) {
        for (int i = 0; i < m_candidates.size(); ++i) {
            if (m_candidates[i].id == lastErr) {
                m_candidates.removeAt(i);
                zlog::Login.detail("access %d unavalible last time, not use this time!", lastErr);
                break;
            }
        }
    }

    const int state = m_loginState ? m_loginState() : CLoginMgr::LoginIdle;
    if (state == CLoginMgr::LoggedIn) {
        if (m_candidates.isEmpty()) {
            const RunFacts facts = m_facts();
            zlog::Login.error("domain:%d, no access avalible, change failed! (%s)", facts.getDomain(),
                              facts.getAccessSvrText().constData());
            return;
        }
        const AccessDetectRslt& best = m_candidates.front();
        // Stays null when the server in use is not among the candidates, be it for lack of a
        // usable measurement or because it was just removed as the remembered failure.
        const AccessDetectRslt* cur = nullptr;
        for (const AccessDetectRslt& c : m_candidates) {
            if (c.id == m_currentAccess.id) {
                cur = &c;
                break;
            }
        }
        // Both point into m_candidates, so equal addresses mean that the server in use already
        // leads the list.
        if (cur == &best)
            return;
        // A small gain is not worth a change: with level 4 for the server in use and 2 for the
        // best one the resource manager is asked, with 3 and 2 it is not. The request goes out
        // over the running connection, which stays untouched until an answer names another server.
        if (!cur || accessLevel(cur->lostRate, cur->delay) - accessLevel(best.lostRate, best.delay) >= 2)
            connectToResm();
        return;
    }
    if (state == CLoginMgr::LoggingOut || state == CLoginMgr::EndingMeeting) {
        // The meeting's session still stands and nobody waits for another. A probe
        // session on the access server in use would share the meeting's connection, and
        // the router's refusal ("session exists") would close it under the end request.
        zlog::Login.detail("detect result while the session ends (state:%d), kept", state);
        return;
    }
    if (m_candidates.isEmpty()) {
        zlog::Login.error("Detect no access server avalible!");
        emit s_ConnectAccessFailed(tr("No access server avalible"), "NoAccessAvalible");
        return;
    }
    // The probe phase starts (anew) outside the meeting; a walk under way is abandoned.
    // Outside a login its connection is not taken (slot_connectSuccess).
    ++m_generation;
    m_currentAccess = AccessDetectRslt();
    m_currentAccess.id = -1;
    beginConnectAccess(true);
}

// Passes on at most the three best candidates. Of five ranked servers the last two are never tried
// in this walk, though connectToResm still reports their measurements to the resource manager.
void AccessConnection::beginConnectAccess(bool probe)
{
    zlog::Login.info("begin connect access...");
    QList<AccessSvrAddr> list;
    for (int i = 0; i < m_candidates.size() && i < 3; ++i)
        list.append(m_candidates[i].addr());
    m_connector.startConnect(list, probe ? AccessConnProbe : AccessConnMeeting, m_facts().getMeetID());
}

// Serves both rounds. A positive m_currentAccess.id, set by StartConnectAccess(access), means that
// the meeting session stands and its refresh can begin; -1 means that the probe is ready to carry
// the locate request.
void AccessConnection::slot_connectSuccess(const AccessConnectionInfo& info)
{
    // A copy, because release() changes the object and the signal's argument is const.
    AccessConnectionInfo connection = info;
    if (!connectionWanted()) {
        // Nobody waits for this connection any more.
        zlog::Login.warning("access[%d] connected outside a login, dropped", connection.id);
        connection.release();
        return;
    }
    // The connection held so far is released before its handles are overwritten; afterwards
    // nothing here could reach it to close it. The new router becomes the default before
    // connectToResm builds its proxy.
    m_info.release();
    m_info = connection;
    loginenv::IceSeam::setDefaultRouter(m_info.router);
    if (m_currentAccess.id > 0) {
        emit s_ConnectAccessSuccess();
        startHandShake();
    } else {
        connectToResm();
    }
}

// The name must match the one that AccessConnecterRsp::createSessionExcb sets for a full meeting,
// since it alone selects the text. It is passed on unchanged so that receivers can tell the cases
// apart as well.
void AccessConnection::slot_connectFailed(const QString& errName)
{
    QString errDesc;
    if (errName == "Conference::MemberOverflowError") {
        errDesc = tr("There is not enough seats");
        zlog::Login.info("Conference::MemberOverflowError");
    } else {
        errDesc = tr("Connection to the access server failed");
        zlog::Login.warning("connect access failed! (%s)", errName.toUtf8().constData());
    }
    emit s_ConnectAccessFailed(errDesc, errName);
}

// Asks the resource manager which candidate to use, either over the probe session or, in a running
// meeting, over the meeting's own. The cast contacts no server, so an unreachable manager shows
// only in the answer to begin_locate.
void AccessConnection::connectToResm()
{
    zlog::Login.info("connect to resm...");
    Ice::Identity identity;
    identity.name = "AccessM";
    identity.category = "d0";
    m_accessM = Resm::AccessMPrx::uncheckedCast(loginenv::IceSeam::stringToProxy(
        identity.category + "/" + identity.name, true, loginenv::timings().proxyTimeoutMs));
    // The failure is queued with the generation of this moment, so it arrives after the caller has
    // finished, just like a real answer, and is dropped if destroy or a new start comes first.
    if (!m_accessM) {
        // Without a communicator the request cannot go out: a failed locate.
        QMetaObject::invokeMethod(
            this, [this, g = m_generation] { slot_AccessMLocateRsp(-1, "NoCommunicator", g); },
            Qt::QueuedConnection);
        return;
    }
    zlog::Login.info("start select meeting access");
    Resm::NetworkResult results;
    std::string publicIps;
    for (const AccessDetectRslt& c : m_candidates) {
        results[c.id].delay = c.delay;
        results[c.id].lostRate = c.lostRate;
        const std::string piece = c.publicIP + ";";
        // Lists a public address once even if several candidates share it: the addresses A, B, A
        // give "A;B;".
        if (publicIps.find(piece) == std::string::npos)
            publicIps += piece;
    }
    const std::string userId = getUsrID().toStdString();
    const RunFacts facts = m_facts();
    // m_rsp is a member, and the temporary handle only counts references on it. The no-delete flag
    // set in its constructor keeps the last handle from deleting it.
    m_accessM->begin_locate(facts.getDomain(), facts.getMeetID(), results, publicIps, userId,
                            Resm::newCallback_AccessM_locate(IceUtil::Handle<AccessConnectionRsp>(&m_rsp),
                                                             &AccessConnectionRsp::locateRsp,
                                                             &AccessConnectionRsp::locateExcb),
                            new BaseCallBackCookie(0, "AccessMLocate", m_generation));
}

// A negative number is a failed request, while 0 or an id outside the candidates is an answer that
// cannot be used; both end a login in progress with an error. A usable answer makes a running
// meeting propose a change and lets a login go on to the meeting session.
void AccessConnection::slot_AccessMLocateRsp(int no, const QString& errName, int generation)
{
    if (generation != m_generation) {
        zlog::Login.detail("AccessMLocateRsp of an abandoned connection dropped (%d)", no);
        return;
    }
    const RunFacts facts = m_facts();
    const int domain = facts.getDomain();
    const int state = m_loginState ? m_loginState() : CLoginMgr::LoginIdle;
    if (no < 0) {
        zlog::Login.error("AccessMLocateRsp, no access server avalible! (%s)", errName.toUtf8().constData());
        // Outside a login nobody waits for the answer.
        if (state == CLoginMgr::LoggingIn)
            emit s_ConnectAccessFailed(tr("No server avalible"), errName);
        return;
    }
    zlog::Login.info("selected access(%d/%d)", no, domain);
    // Only a positive id names a server: slot_connectSuccess tells the meeting connection
    // from the probe by it, and a server 0 would be probed again and again.
    auto found = no > 0 ? std::find_if(m_candidates.begin(), m_candidates.end(),
                                       [no](const AccessDetectRslt& c) { return c.id == no; })
                        : m_candidates.end();
    if (found == m_candidates.end()) {
        zlog::Login.error("selected access(%d) not exist!", no);
        if (state == CLoginMgr::LoggingIn)
            emit s_ConnectAccessFailed(tr("No server avalible"), errName);
        return;
    }
    // A copy, since destroy below empties m_candidates and would leave a reference or the iterator
    // dangling before StartConnectAccess reads the server.
    const AccessDetectRslt chosen = *found;
    if (state == CLoginMgr::LoggedIn) {
        // m_info.id is the server of the connection that stands, so an answer that names it asks
        // for no change.
        if (no == m_info.id)
            zlog::Login.info("select the old acess!");
        else
            emit s_ChangeAccess(chosen);
        return;
    }
    if (!connectionWanted())
        return;
    MediaAccessAddress address = mediaAddress(chosen, chosen.mediaPort);
    loginenv::transport()->initAccess(address, facts.getMeetID(), getUsrID().toLocal8Bit().toStdString());
    loginenv::transport()->updateNickName(facts.getNickName().toLocal8Bit().toStdString());
    // Only the probe connection goes: the detection's Wi-Fi flag belongs to the login
    // request still to come.
    const bool wifi = m_isWifi;
    // Closes the probe before the meeting session is opened. It also resets m_resultsWanted and
    // m_currentAccess, which the start below sets again, so it must not be moved behind that
    // start.
    destroy();
    m_isWifi = wifi;
    StartConnectAccess(chosen);
}

// Returns to the state before a start. The generation goes up first, so a locate answer already
// queued is dropped on arrival, and the cleared m_resultsWanted shuts out the detection results
// that the transport may still send.
void AccessConnection::destroy()
{
    zlog::Login.detail("AccessConnection destroy!");
    ++m_generation;
    // A walk still under way would report a connection nobody waits for.
    m_connector.stopWalk();
    if (m_accessM) {
        closeCached(m_accessM);
        m_accessM = nullptr;
    }
    m_info.release();
    loginenv::IceSeam::setDefaultRouter(nullptr);
    m_currentAccess = AccessDetectRslt();
    m_currentAccess.id = -1;
    m_isWifi = false;
    m_resultsWanted = false;
    m_candidates.clear();
    stopHandShake();
}

// Stored as id and time, for instance "7;1000". A negative id works as a reset, because
// OnAcessDetectResult acts only on ids from 0 up.
void AccessConnection::SetLastErrAccess(int accessId)
{
    const QString text = QString("%1;%2").arg(accessId).arg(loginenv::clock().nowSeconds());
    getAppDataSaveFile()->setString(AppData::lastErrAccess, text);
    zlog::Login.detail("SetLastErrAccess: %d!", accessId);
}

int AccessConnection::GetLastErrAccess()
{
    const QString text = getAppDataSaveFile()->getString(AppData::lastErrAccess);
    if (text.isEmpty()) {
        zlog::Login.detail("GetLastErrAccess, null info");
        return -1;
    }
    const QStringList parts = text.split(';');
    if (parts.size() < 2) {
        zlog::Login.detail("GetLastErrAccess, err info! (%s)", text.toUtf8().constData());
        return -1;
    }
    const int id = parts[0].toInt();
    const int64_t when = parts[1].toLongLong();
    // With "7;1000" stored, the id 7 is returned at second 4600 (3600 passed), but -1 at 4601 and
    // also at 999, where the age is negative.
    const int64_t passed = loginenv::clock().nowSeconds() - when;
    // A time in the future counts as expired.
    if (passed >= 0 && static_cast<uint64_t>(passed) <= kLastErrAccessSeconds)
        return id;
    zlog::Login.detail("GetLastErrAccess, time expired(passed:%d)!", static_cast<int>(passed));
    return -1;
}

void AccessConnection::OnAccessEvaluated(const std::string& accessIP, int level)
{
    zlog::Login.info("OnAccessEvaluated, ip:%s, score:%d", accessIP.c_str(), level);
    writeIniString("HIS_NETSCORE", QString::fromStdString(accessIP), QString::number(level), userCfgPath());
}

bool AccessConnection::setupServants(const std::map<int, Ice::ObjectPtr>& servants,
                                     std::map<int, Ice::ObjectPrx>& proxies)
{
    // The servants go in before the adapter is activated, so a call-back that arrives at once
    // finds its target. A probe connection brings neither category nor adapter; without an adapter
    // the activation is left out.
    loginsteps::addServants(m_info.adapter, m_info.category, servants, proxies);
    if (m_info.adapter) {
        try {
            m_info.adapter->activate();
        } catch (const Ice::Exception& e) {
            zlog::Login.error("activate callbackAdapter failed! (%s)", e.what());
        }
    }
    return true;
}

void AccessConnection::startHandShake()
{
    m_handShakeTimer.start(loginenv::timings().refreshMs);
    zlog::Login.detail("start handshake to access!");
}

// The overdue timer stops as well, or an unanswered refresh could still reset the transport's
// connection after the tear-down.
void AccessConnection::stopHandShake()
{
    m_noRspTimer.stop();
    if (m_handShakeTimer.isActive()) {
        zlog::Login.detail("stop handshake to access!");
        m_handShakeTimer.stop();
    }
}

void AccessConnection::OnAccessHandShake()
{
    // Without a router nothing is sent and neither timer is started, so the refresh cycle ends
    // with this tick.
    if (!m_info.router)
        return;
    zlog::Login.detail("handShake2Access!");
    m_refreshSendTick = loginenv::clock().tickCount();
    m_info.router->begin_refreshSession(Glacier2::newCallback_Router_refreshSession(
        IceUtil::Handle<AccessConnectionRsp>(&m_rsp), &AccessConnectionRsp::refreshSessionRsp,
        &AccessConnectionRsp::refreshSessionExcb));
    m_noRspTimer.start(loginenv::timings().refreshOverdueMs);
}

// Answer and exception alike end the wait and arm the next refresh, so a single failed refresh
// does not end the cycle.
void AccessConnection::slot_refreshSessionRsp(bool bException)
{
    m_noRspTimer.stop();
    if (!bException)
        zlog::Login.detail("handShake2Access success! (delay:%d)",
                           static_cast<int>(loginenv::clock().tickCount() - m_refreshSendTick));
    m_handShakeTimer.start(loginenv::timings().refreshMs);
}

// Has the transport renew its connection to the router port, over which the refresh went. No timer
// is started here: the cycle goes on when the pending refresh gets its answer or its exception.
void AccessConnection::OnHand2AccessLongTimeNoRsp()
{
    zlog::Login.detail("handShake2Access long time no rsp, rebuild connections...");
    MediaAccessAddress address = mediaAddress(m_currentAccess, m_currentAccess.routerPort);
    loginenv::transport()->resetTcpToAccess(address);
}
