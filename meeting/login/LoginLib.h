// The login module: from the start parameters to a logged-in meeting session through
// an access server's router, and every way that session ends. GUI thread only.
#pragma once

#include "meeting/core/modules/CHttpLinkSelect.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/login/AccessConnection.h"
#include "meeting/login/LoginCallRsp.h"

#include <QTimer>

#include <map>
#include <memory>
#include <string>

class LoginLib : public CLoginMgr {
    Q_OBJECT
  public:
    // The factory of module id 0: the process-wide login module.
    static CModelBase* instance();
    LoginLib();
    ~LoginLib() override;

    // CModelBase
    int getModuleId() override { return 0; }
    bool reInit(const Conference::LoginResponse& response) override;
    void lineOff(int reason) override;
    void unInit() override {}
    Ice::ObjectPtr getCallbackServant() override { return nullptr; }

    // CLoginMgr
    void startLogin() override;
    void logout() override;
    void endMeet() override;
    void cancelAutoEnd() override;
    int getLoginState() override { return m_loginState; }
    Ice::ObjectPrx getModuleProxy(int type) override;
    int getMeetID() override;
    int getMemberID() override;
    int getSvrTime() override;
    QString getMeetStopedOperName() override { return m_meetStopedOperName; }
    const std::string& getMeetStopedReason() override { return m_meetStopedReason; }
    const std::string& getAccessInfo() override { return m_accessConnection.getCategory(); }
    bool isWifi() override { return m_accessConnection.isWifi(); }
    bool isMemberTypeChanged() override { return m_memberTypeChanged; }
    int getAccessId() override { return m_accessConnection.currentAccess().id; }
    std::string getPdType() override { return m_pdType; }
    bool isPdType2() override { return m_pdType == "2"; }
    bool isPdType3() override { return m_pdType == "3"; }
    int getAccessExtraValue() override { return m_accessConnection.currentAccess().protocol; }
    int getAccessDelayMs() override { return m_accessConnection.currentAccessDelay(); }

    AccessConnection& accessConnection() { return m_accessConnection; }
    // The session name of a session type, "" outside 0..14.
    static const char* sessionName(int type);
    // The meeting properties override of setting 2036 is applied only with this on.
    static void setMeetInfoOverrideEnabled(bool enabled);

  public slots:
    // The selector's answer: the chosen web server, or ok false when none answered.
    void slot_tunnelSvrSelectFinished(bool ok, const QString& host, quint16 port, const QString& serverAddr);
    void slot_startConnect();
    void slot_ConnectAccessSuccess();
    void slot_ConnectAccessFailed(QString errDesc, QString errName);
    void StartCtrlLogin();
    void SendCtrlLoingCmd();
    void OnRetryLoginLater();
    void slot_changeMemberType(int memberID, int memberType, QString authCode);
    void OnLoginSuccess(Conference::LoginResponse rsp);
    void OnLoginFailed(QString errInfo, QString errName);
    void OnLoginFailed(QString errInfo);
    void OnEndMeetResult(bool bSuccess, QString errInfo);
    void OnMeetStoped(int oper_contactID, QString name, std::string reason);
    void OnBeenKickout(short operID, std::string reason);
    void OnNeedRelogin();
    void OnConfirmAutoEnd(int nSeconds);
    void OnAutoEndCancelled();
    void slot_ChangeAccess(AccessDetectRslt access);
    void slot_PathBreak();
    void OnLoginTimeout();
    void OnHandShake2Ctrl();
    void OnHandShake2CtrlRsp(QString errReason);
    void OnTimeToRetryLogin();
    void OnIceConnectionErr(QString errReason);

  private slots:
    // Answers of the login request, tagged with the login generation they belong to.
    void onRetryLoginLater(int generation);
    void onChangeMemberType(int memberID, int memberType, QString authCode, int generation);
    void onLoginRsp(Conference::LoginResponse rsp, int generation);
    void onLoginExcb(QString errInfo, QString errName, int generation);

  private:
    void setLoginState(LoginState state);
    bool checkModules();
    void connectSignals();
    void connectMemberModule();
    void stopRetryLogin();
    void retryLoginLater();
    void collectServants(std::map<int, Ice::ObjectPtr>& servants);
    Conference::LoginRequest makeRequest();
    void applyMeetInfoOverride(Conference::LoginResponse& rsp);
    void logLoginSummary();
    void startHandShake();
    void stopHandShake();
    void stopConn(int reason);
    void sendExit();
    void resetRoomProxy();
    void nextGeneration();
    void startTunnelSelect(const QString& servers);

    // Made at the first tunnel login by the portal library's factory; destroying it
    // stops its pending requests.
    std::unique_ptr<CHttpLinkSelect> m_tunnelSelector;
    AccessDetectRslt m_pendingAccess;
    std::map<std::string, Ice::ObjectPrx> m_sessionProxies;
    LoginCallRsp m_callRsp;
    QTimer m_handShakeTimer;
    std::string m_pdType = "0";
    LoginState m_loginState = LoginIdle;
    LoginState m_savedState = LoginIdle;
    QTimer m_loginTimer;
    bool m_retryPending = false;
    QTimer m_retryTimer;
    int m_retryCount = 0;
    int m_svrTime = 0;
    int m_memberId = 0;
    uint32_t m_loginTick = 0;
    std::map<int, Ice::ObjectPrx> m_servantProxies;
    Conference::ConferenceRoomPrx m_roomProxy;
    QString m_meetStopedOperName;
    std::string m_meetStopedReason;
    bool m_memberTypeChanged = false;
    // Declared after the state it reads, so that it is destroyed first.
    AccessConnection m_accessConnection;
    // Every login start and every end of a login opens a new generation; answers of an
    // older one are dropped.
    int m_generation = 0;
};
