// The access-server road of the console's login: the intranet name, path detection,
// the ranked candidates, the resource manager's choice and the final connection.
#include "telephone/core/LoginLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/login/LoginEnv.h"
#include "platform/FileHelpers.h"
#include "platform/NetworkIdentity.h"

#include <algorithm>

namespace telcon {

namespace {

// Gives 0 when the stored value is empty or not a number. The score goes into the log line of
// rankCandidates and has no part in the order.
int historyScore(const std::string& host)
{
    QString value;
    readIniString("HIS_NETSCORE", QString::fromStdString(host), value, getExeDir() + "UserCfg.ini");
    return value.toInt();
}

} // namespace

// Takes the host of the first web server, and only for a tunnel: "web1:80;web2:80" gives "web1".
// Any other case, or an empty list, gives an empty string, which beginAccess reads as nothing to
// resolve.
std::string LoginLib::getIntranetServer() const
{
    const RunFacts facts = runFacts();
    if (!facts.isTunnel())
        return std::string();
    const QByteArray first = facts.getWebServers().split(';').value(0);
    return first.split(':').value(0).toStdString();
}

void LoginLib::OnWebSvrDnsExplained(CDNSExplainService::ExplainDat expd, int ip, int errcode)
{
    // The name service is shared, so answers to other requesters arrive here too; the address of
    // this object, set in beginAccess, tells them apart. An answer after the login ended is
    // dropped as well.
    if (expd.requester != reinterpret_cast<uintptr_t>(this) || m_loginState != LoggingIn)
        return;
    const QByteArray host = expd.domain.toUtf8();
    if (ip == 0) {
        zlog::Login.warning("intranet svr addr explain(%s) failed!, err:%d", host.constData(), errcode);
        fail(tr("Connection to the server failed"));
        return;
    }
    // The cast matters for addresses with the top bit set, which are negative as an int.
    const QString address = ipv4ToString(static_cast<uint>(ip));
    zlog::Login.detail("intranet svr addr explain(%s): %s", host.constData(), address.toUtf8().constData());
    // The transport gets the resolved address before detection starts.
    loginenv::transport()->bindAllServerIPAddr(address.toStdString());
    startAccessDetect(true);
}

void LoginLib::startAccessDetect(bool refresh)
{
    zlog::Login.info("startAcesssDetect...");
    const QList<AccessServerEntry> servers = runFacts().getAccessSvrList();
    if (servers.isEmpty()) {
        zlog::Login.error("get access failure!");
        fail(tr("No access server information"));
        return;
    }
    std::vector<MediaAccessAddress> addresses;
    for (const AccessServerEntry& server : servers) {
        zlog::Login.info("access: %d,%s:%d:%d", server.id, server.host.c_str(), server.firstNumber,
                         server.secondNumber);
        MediaAccessAddress address;
        address.id = server.id;
        address.host = server.host;
        address.port = server.firstNumber;
        addresses.push_back(address);
    }
    // Lets the coming result past the check in OnAcessDetectResult, which otherwise drops
    // detections while logging in.
    m_detectWanted = true;
    if (!loginenv::transport()->pathDetect(addresses, refresh)) {
        zlog::Login.error("PathDetect failed!");
        fail(tr("Failed to detect access server"));
    }
}

// Joins the results to the server list by host, since a result carries no server id, then sorts
// and removes the last failed server. An empty return means that no listed server was reached.
std::vector<AccessDetectRslt> LoginLib::rankCandidates(const QList<AccessServerEntry>& servers,
                                                       const AccessDetectRsltMap& results, int lastFailedId)
{
    std::vector<AccessDetectRslt> list;
    for (const auto& result : results) {
        // Named, not a structured binding: clang 14 cannot capture those in a lambda.
        const auto& host = result.first;
        const auto& info = result.second;
        auto entry = std::find_if(servers.begin(), servers.end(),
                                  [&](const AccessServerEntry& s) { return s.host == host; });
        // A result can name a host the current start parameters do not list; without an id and
        // ports it is of no use.
        if (entry == servers.end()) {
            zlog::Login.warning("%s, not found!", host.c_str());
            continue;
        }
        zlog::Login.write(info.protocol > 1 ? LogKey : LogInfo,
                          "detect rslt: %d(%s, publicIP:%s, hisScore:%d), delay:%d, lostRate:%d, protocol:%d",
                          entry->id, host.c_str(), info.publicIP.c_str(), historyScore(host), info.delay,
                          info.lostRate, info.protocol);
        // Protocol 0 marks a server that was not reached. It is logged above but does not become a
        // candidate.
        if (info.protocol == 0)
            continue;
        AccessSvrAddr addr;
        addr.host = entry->host;
        addr.mediaPort = entry->firstNumber;
        addr.routerPort = entry->secondNumber;
        addr.id = entry->id;
        list.emplace_back(addr, info);
    }
    std::sort(list.begin(), list.end());
    // With servers 3 and 7 left and 7 failed last, only 3 is returned. With 7 alone it stays,
    // since trying it again is better than having no server at all. A lastFailedId of -1 means no
    // failure is on record.
    if (list.size() > 1 && lastFailedId >= 0) {
        auto failed = std::find_if(list.begin(), list.end(),
                                   [&](const AccessDetectRslt& c) { return c.id == lastFailedId; });
        if (failed != list.end()) {
            zlog::Login.detail("access %d unavalible last time, not use it this time!", lastFailedId);
            list.erase(failed);
        }
    }
    return list;
}

// The pointer leads into m_candidates and is good only until that vector is next assigned. Null
// when the id is not among the candidates.
const AccessDetectRslt* LoginLib::findCandidate(int accessId) const
{
    for (const AccessDetectRslt& candidate : m_candidates)
        if (candidate.id == accessId)
            return &candidate;
    return nullptr;
}

// Serves two cases. While logging in, the result continues the login with a temporary connection
// to the best servers. While logged in, it only checks whether another server is now clearly
// better and, if so, asks the resource manager for a choice.
void LoginLib::OnAcessDetectResult(AccessDetectRsltMap value, bool isWifiNetIF, std::string locIP)
{
    // Only a login under way or a session to refresh takes a detection.
    if (m_loginState != LoggingIn && m_loginState != LoggedIn)
        return;
    // A refresh arriving while a login connects, or waits for its answer, would start
    // the road again under it: a temporary session over the router connection the
    // login uses, whose failure closes that connection.
    if (m_loginState == LoggingIn && !m_detectWanted) {
        zlog::Login.detail("detect result while logging in dropped");
        return;
    }
    // One detection answers one login; later refreshes are dropped until startAccessDetect asks
    // again.
    m_detectWanted = false;
    zlog::Login.info("OnAcessDetectResult...(wifi=%d, locip=%s)", isWifiNetIF ? 1 : 0, locIP.c_str());
    m_isWifiNet = isWifiNetIF;
    loginenv::setLocalIPAddr(locIP);
    const RunFacts facts = runFacts();
    m_candidates = rankCandidates(facts.getAccessSvrList(), value, m_lastFailedAccessId);
    const QByteArray& servers = facts.getAccessSvrText();
    const int domain = facts.getDomain();
    if (m_loginState == LoggedIn) {
        // With no candidate the running session simply goes on with the server it has.
        if (m_candidates.empty()) {
            zlog::Login.error("domain:%d, no access avalible, change failed! (%s)", domain,
                              servers.constData());
            return;
        }
        const AccessDetectRslt* inUse = findCandidate(m_access.currentAccess().id);
        // Both pointers lead into m_candidates, so equality means the server in use already ranks
        // first.
        if (inUse == &m_candidates.front())
            return;
        // A higher level is worse here. In use at 4 against a best of 2 gives 2, which is above 1,
        // so a choice is requested; 3 against 2 gives 1 and the session stays, so small swings
        // cause no switch. A server in use that is missing from the candidates also leads to a
        // request.
        if (!inUse || accessLevel(inUse->lostRate, inUse->delay) -
                              accessLevel(m_candidates.front().lostRate, m_candidates.front().delay) >
                          1)
            StartSelectAccess();
        return;
    }
    if (m_candidates.empty()) {
        zlog::Login.key("domain:%d, no access avalible, login failed!(%s)", domain, servers.constData());
        fail(tr("No access server avalible"));
        return;
    }
    StartConnRouter(true);
}

void LoginLib::StartConnRouter(bool bTmpConn)
{
    zlog::Login.info("begin connect access...");
    // At most three servers are offered, best first: of five candidates the first three, of one
    // just that one.
    std::vector<AccessDetectRslt> offered(m_candidates.begin(),
                                          m_candidates.begin() + std::min<size_t>(3, m_candidates.size()));
    m_access.StartConnectRouter(offered, bTmpConn, runFacts().getMeetID());
}

// Runs twice in a normal login. The temporary connection ends with no server selected and leads to
// StartSelectAccess; the final one ends with the id set by OnSelectAccess and goes on to the
// control login.
void LoginLib::OnConnectRouterFinished(RoutConnector::RSLT_CODE rsltCode)
{
    zlog::Login.info("connect access fninshed!(%d:%s)", rsltCode,
                     rsltCode == RoutConnector::Connected ? "success" : "failed");
    if (m_loginState != LoggingIn)
        return;
    if (rsltCode == RoutConnector::Connected) {
        if (m_selectedAccessId < 0) {
            StartSelectAccess();
            return;
        }
        // The chosen server is in use; a failure from here on is not held against it.
        m_selectedAccessId = -1;
        StartCtrlLogin();
        return;
    }
    if (rsltCode == RoutConnector::MemberOverflow) {
        fail(tr("There is not enough seats"));
        return;
    }
    fail(tr("Connection to the access server failed"));
    // Comes after fail() so that it has the last word over accessFailed, which writes the same
    // field. The first candidate is blamed: the best of those offered, or the chosen server once
    // OnSelectAccess has cut the list to one.
    if (!m_candidates.empty())
        m_lastFailedAccessId = m_candidates.front().id;
}

// Needs a router session, temporary or in use, to reach the resource manager. It sends the
// measured delay and loss of the candidates and returns at once; the chosen id comes back later
// through s_AccessMLocateRsp to OnSelectAccess.
void LoginLib::StartSelectAccess()
{
    zlog::Login.info("connect to resm");
    // uncheckedCast asks nothing of the server, so a null here means that no proxy could be made,
    // while a server that does not answer shows up only in the call below.
    m_accessM = Resm::AccessMPrx::uncheckedCast(
        loginenv::IceSeam::stringToProxy("d0/AccessM", true, loginenv::timings().proxyTimeoutMs));
    if (!m_accessM) {
        zlog::Login.info("connect to resm failed!");
        fail(tr("Connection to the server failed"));
        return;
    }
    zlog::Login.info("select meeting access");
    const RunFacts facts = runFacts();
    Resm::NetworkResult results;
    std::string publicIps;
    for (const AccessDetectRslt& candidate : m_candidates) {
        Resm::NetworkStatus status;
        status.delay = candidate.delay;
        status.lostRate = candidate.lostRate;
        // Keyed by server id, the same id the answer names and findCandidate looks up.
        results[candidate.id] = status;
        const std::string item = candidate.publicIP + ";";
        if (publicIps.find(item) == std::string::npos)
            publicIps += item;
    }
    m_accessM->begin_locate(
        facts.getDomain(), facts.getMeetID(), results, publicIps, getUsrID().toUtf8().toStdString(),
        Resm::newCallback_AccessM_locate(LoginCallRspPtr(&m_callRsp), &LoginCallRsp::locateRsp,
                                         &LoginCallRsp::locateExcb),
        new BaseCallBackCookie(0, "AccessMLocate", 0));
}

// While logging in, drops the temporary connection and connects to the chosen server for good.
// While logged in, ends the session instead and leaves the id for beginAccess of the next login,
// which comes back here.
void LoginLib::OnSelectAccess(int no)
{
    // A choice arriving after its login ended has nobody to serve.
    if (m_loginState != LoggingIn && m_loginState != LoggedIn)
        return;
    const RunFacts facts = runFacts();
    zlog::Login.info("selected access(%d/%d)", no, facts.getDomain());
    const AccessDetectRslt* chosen = findCandidate(no);
    // The choice can name a server that a newer ranking has removed. That ends a login, but a
    // running session is left alone.
    if (!chosen) {
        zlog::Login.error("selected access(%d) not exist!", no);
        if (m_loginState == LoggingIn)
            fail(tr("No server avalible"));
        return;
    }
    m_selectedAccessId = no;
    if (m_loginState == LoggedIn) {
        const int inUse = m_access.currentAccess().id;
        if (no == inUse) {
            zlog::Login.info("select the old acess!");
            // Cleared, or the next login would skip detection and go straight to this server.
            m_selectedAccessId = -1;
            return;
        }
        zlog::Login.key("switch access(%d->%d, user public ip:%s)", inUse, no, chosen->publicIP.c_str());
        // The exit request needs the session proxies that stopConn closes, so it goes first.
        // m_selectedAccessId is kept through both calls for the next login.
        sendExit();
        stopConn(0);
        emit s_systemDropped();
        return;
    }
    // A copy, because chosen points into m_candidates, which is reassigned below.
    const AccessDetectRslt target = *chosen;
    MediaAccessAddress address;
    address.id = target.id;
    address.host = target.host;
    address.port = target.mediaPort;
    loginenv::transport()->initAccess(address, facts.getMeetID(), getUsrID().toLocal8Bit().toStdString());
    loginenv::transport()->updateNickName(facts.getNickName().toLocal8Bit().toStdString());
    // The temporary router session has to go before the final one is started, as
    // StartConnectRouter does not close it.
    m_access.release();
    // With the list cut to one, StartConnRouter can offer no other server, and a failure is put
    // down to this one.
    m_candidates.assign(1, target);
    StartConnRouter(false);
}

void LoginLib::OnPathBreak()
{
    zlog::Login.info("OnPathBreak!");
    OnIceConnectionErr("OnPathBreak!");
}

void LoginLib::OnAccessEvaluated(std::string accessIP, int level)
{
    zlog::Login.info("OnAccessEvaluated, ip:%s, score:%d", accessIP.c_str(), level);
    writeIniString("HIS_NETSCORE", QString::fromStdString(accessIP), QString::number(level),
                   getExeDir() + "UserCfg.ini");
}

} // namespace telcon
