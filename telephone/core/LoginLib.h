// The console's login: the one login library with the console's profile. Its module set
// has no media session, it logs in as client kind 1 under a one-character name, and its
// road to an access server is its own: the intranet web server's name resolved first,
// path detection ranked by loss and delay, the resource manager's choice over a temporary
// router session, then the meeting's router session with its keep-alive. GUI thread only.
#pragma once

#include "meeting/core/base/DNSExplainService.h"
#include "meeting/core/settings/RunFacts.h"
#include "meeting/login/LoginCore.h"
#include "telephone/core/AccessConnection.h"

#include <ice/Resm/resm.h>

#include <vector>

namespace telcon {

class LoginLib : public LoginCore {
    Q_OBJECT
  public:
    // The factory of module id 0.
    static CModelBase* instance();
    LoginLib();
    ~LoginLib() override;

    bool reInit(const Conference::LoginResponse& response) override;
    // The router's call-back category.
    const std::string& getAccessInfo() override { return m_access.callbackCategory(); }
    bool isWifi() override { return m_isWifiNet; }

    const std::string& getCallbackCategory() { return getAccessInfo(); }
    int getAccessProtocol() { return getAccessExtraValue(); }

    AccessConnection& accessConnection() { return m_access; }
    const std::vector<AccessDetectRslt>& candidates() const { return m_candidates; }
    int selectedAccessId() const { return m_selectedAccessId; }
    int lastFailedAccessId() const { return m_lastFailedAccessId; }

    // The candidates of a detection: reachable servers of the start parameters, best
    // first; the server that failed last is left out once when another remains.
    static std::vector<AccessDetectRslt> rankCandidates(const QList<AccessServerEntry>& servers,
                                                        const AccessDetectRsltMap& results, int lastFailedId);

  public slots:
    void OnWebSvrDnsExplained(CDNSExplainService::ExplainDat expd, int ip, int errcode);
    void OnAcessDetectResult(AccessDetectRsltMap value, bool isWifiNetIF, std::string locIP);
    void OnAccessEvaluated(std::string accessIP, int level);
    void OnPathBreak();
    void StartConnRouter(bool bTmpConn);
    void OnConnectRouterFinished(telcon::RoutConnector::RSLT_CODE rsltCode);
    void StartSelectAccess();
    void OnSelectAccess(int no);

  protected:
    void beginAccess() override;
    bool setupServants(const std::map<int, Ice::ObjectPtr>& servants,
                       std::map<int, Ice::ObjectPrx>& proxies) override;
    const AccessDetectRslt& accessInUse() const override { return m_access.currentAccess(); }
    void connectAccess() override;
    void accessFailed(const QString& errName) override;
    void releaseAccess() override;
    void accessLoggedIn() override;
    // The console is no participant of its own: its name is a single code-1 character.
    std::string requestNickName() override { return std::string(1, '\x01'); }

  private:
    std::string getIntranetServer() const;
    void startAccessDetect(bool refresh);
    const AccessDetectRslt* findCandidate(int accessId) const;

    AccessConnection m_access;
    std::vector<AccessDetectRslt> m_candidates;
    bool m_isWifiNet = false;
    int m_selectedAccessId = -1;
    int m_lastFailedAccessId = -1;
    // A login waits for the detection it started; the refreshes the media transport
    // keeps sending meanwhile are no answer to it.
    bool m_detectWanted = false;
    Resm::AccessMPrx m_accessM;
};

} // namespace telcon
