// The console's login module (module 0 "LOGIN"): from the start parameters through an
// access server chosen by the resource manager to a logged-in control-server session,
// its upkeep and every way it ends. GUI thread only.
#pragma once

#include "meeting/core/base/DNSExplainService.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/settings/AppParameter.h"
#include "meeting/login/LoginCallRsp.h"
#include "telephone/core/AccessConnection.h"

#include <ice/Resm/resm.h>

#include <QTimer>

#include <map>
#include <string>
#include <vector>

namespace telcon {

class LoginLib : public CLoginMgr {
    Q_OBJECT
  public:
    // The factory of module id 0.
    static CModelBase* instance();
    LoginLib();
    ~LoginLib() override;

    // CModelBase
    int getModuleId() override { return 0; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override {}

    // CLoginMgr
    void startLogin() override;
    void logout() override;
    void endMeet() override;
    void cancelAutoEnd() override;
    int getLoginState() override { return m_loginState; }
    Ice::ObjectPrx getModuleProxy(int type) override;
    int getMeetID() override;
    int getMemberID() override { return m_memberId; }
    int getSvrTime() override;
    QString getMeetStopedOperName() override { return m_meetStopedOperName; }
    const std::string& getMeetStopedReason() override { return m_meetStopedReason; }
    // The router's call-back category.
    const std::string& getAccessInfo() override { return m_access.callbackCategory(); }
    bool isWifi() override { return m_isWifiNet; }
    bool isMemberTypeChanged() override { return m_memberTypeChanged; }
    int getAccessId() override { return m_access.currentAccess().id; }
    std::string getPdType() override { return m_pdType; }
    bool isPdType2() override { return m_pdType == "2"; }
    bool isPdType3() override { return m_pdType == "3"; }
    // The detected protocol of the access server in use.
    int getAccessExtraValue() override { return m_access.currentAccess().protocol; }
    int getAccessDelayMs() override;

    const std::string& getCallbackCategory() { return getAccessInfo(); }
    int getAccessProtocol() { return getAccessExtraValue(); }

    // The session name of a session type; "" for 5 and outside 0..14.
    static const char* sessionName(int type);

    AccessConnection& accessConnection() { return m_access; }
    const std::vector<AccessDetectRslt>& candidates() const { return m_candidates; }
    int selectedAccessId() const { return m_selectedAccessId; }
    int lastFailedAccessId() const { return m_lastFailedAccessId; }
    int loginID() const { return m_loginID; }
    QTimer& handshakeTimer() { return m_handshakeTimer; }
    QTimer& loginTimer() { return m_loginTimer; }
    LoginCallRsp& callRsp() { return m_callRsp; }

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
    void StartCtrlLogin();
    void SendCtrlLoingCmd();
    void OnRetryLoginLater();
    void slot_changeMemberType(int memberID, int memberType, QString authCode);
    void OnLoginSuccess(int loginID, Conference::LoginResponse rsp);
    void OnLoginFailed(int loginID, QString errInfo, QString errName);
    void OnLoginFailed(int loginID, QString errInfo);
    void OnEndMeetResult(bool bSuccess, QString errInfo);
    void OnMeetStoped(int oper_contactID, QString name, std::string reason);
    void OnBeenKickout(short operID, std::string reason);
    void OnNeedRelogin();
    void OnConfirmAutoEnd(int nSeconds);
    void OnAutoEndCancelled();
    void OnLoginTimeout();
    void OnHandShake2Ctrl();
    void OnHandShake2CtrlRsp(QString errReason);
    void OnTimeToRetryLogin();
    void OnIceConnectionErr(QString errReason);

  private slots:
    // The reply object's signals carry the attempt last; these put it first.
    void onRetryLoginLater(int loginID);
    void onChangeMemberType(int memberID, int memberType, QString authCode, int loginID);
    void onLoginRsp(Conference::LoginResponse rsp, int loginID);
    void onLoginExcb(QString errInfo, QString errName, int loginID);

  private:
    void setLoginState(int state);
    bool checkModules();
    void connectSignals();
    void fail(const QString& errInfo);
    void stopRetryLogin();
    std::string getIntranetServer() const;
    void startAccessDetect(bool refresh);
    const AccessDetectRslt* findCandidate(int accessId) const;
    Conference::LoginRequest makeRequest();
    void logLoginSuccess();
    void startHandshakeToCtl();
    void stopHandshakeToCtl();
    void stopConn(int reason);
    void notifyModulesLineOff(int reason);
    void sendExit();

    AccessConnection m_access;
    std::map<std::string, Ice::ObjectPrx> m_sessionProxies;
    LoginCallRsp m_callRsp;
    QTimer m_handshakeTimer;
    QTimer m_loginTimer;
    QTimer m_retryTimer;
    std::vector<AccessDetectRslt> m_candidates;
    bool m_isWifiNet = false;
    std::string m_pdType = "1";
    int m_selectedAccessId = -1;
    int m_lastFailedAccessId = -1;
    int m_loginState = LoginIdle;
    int m_stateBeforeEnd = LoginIdle;
    int m_loginID = 0;
    bool m_retryPending = false;
    int m_retryCount = 0;
    int m_serverTime = 0;
    uint32_t m_tickAtLogin = 0;
    int m_memberId = 0;
    std::map<int, Ice::ObjectPrx> m_servantProxies;
    Resm::AccessMPrx m_accessM;
    Conference::ConferenceRoomPrx m_roomProxy;
    QString m_meetStopedOperName;
    std::string m_meetStopedReason;
    bool m_memberTypeChanged = false;
};

} // namespace telcon
