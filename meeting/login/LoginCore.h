// The one login library of both clients: from the start parameters through an access
// server to a logged-in control-server session, its upkeep and every way it ends. What
// differs between the meeting run and the telephone console is their profile: the module
// set (the session names), the client kind, the request's nickname, and the road to an
// access server (its ranking, choice, router session and keep-alive), which a subclass
// gives. GUI thread only.
#pragma once

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/login/AccessTypes.h"
#include "meeting/login/LoginCallRsp.h"

#include <QTimer>

#include <map>
#include <string>
#include <vector>

class LoginCore : public CLoginMgr {
    Q_OBJECT
  public:
    struct Profile {
        // Session names by session type: the module set; "" where the client has none.
        std::vector<std::string> sessionNames;
        // The client kind sent as "client_pdType".
        std::string pdType;
    };

    explicit LoginCore(Profile profile);
    ~LoginCore() override;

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
    int getMemberID() override { return m_memberId; }
    int getSvrTime() override;
    QString getMeetStopedOperName() override { return m_meetStopedOperName; }
    const std::string& getMeetStopedReason() override { return m_meetStopedReason; }
    bool isMemberTypeChanged() override { return m_memberTypeChanged; }
    int getAccessId() override { return accessInUse().id; }
    std::string getPdType() override { return m_profile.pdType; }
    bool isPdType2() override { return m_profile.pdType == "2"; }
    bool isPdType3() override { return m_profile.pdType == "3"; }
    // The detected protocol of the access server in use.
    int getAccessExtraValue() override { return accessInUse().protocol; }
    // The measured delay of the access server in use, -1 when none is in use.
    int getAccessDelayMs() override { return accessInUse().id >= 0 ? accessInUse().delay : -1; }

    // The session name of a session type in this client's module set; "" outside it.
    const char* sessionName(int type) const;
    // The login attempt under way: every start and every end of a login opens a new one,
    // and answers tagged with an older one are dropped.
    int loginID() const { return m_generation; }

  public slots:
    void StartCtrlLogin();
    void SendCtrlLoingCmd();
    void OnRetryLoginLater();
    void slot_changeMemberType(int memberID, int memberType, QString authCode);
    // The answers of the login request of attempt loginID; an answer of another attempt,
    // or one that arrives when no login is under way, is dropped.
    void OnLoginSuccess(int loginID, Conference::LoginResponse rsp);
    // Takes a login answer: the modules start from it and the session is up.
    void OnLoginSuccess(Conference::LoginResponse rsp);
    void OnLoginFailed(int loginID, QString errInfo, QString errName);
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

  protected:
    // The profile's road to an access server.
    // Starts choosing and connecting an access server; it ends in StartCtrlLogin or fail.
    virtual void beginAccess() = 0;
    // Adds the modules' servants to the call-back adapter of the router session.
    virtual bool setupServants(const std::map<int, Ice::ObjectPtr>& servants,
                               std::map<int, Ice::ObjectPrx>& proxies) = 0;
    virtual const AccessDetectRslt& accessInUse() const = 0;
    // Connects the road's signals; again at every start (unique connections).
    virtual void connectAccess() {}
    // The attempt failed (errName: its exception's name), before the road is released.
    virtual void accessFailed(const QString& errName) {}
    // Releases the router session and whatever the road holds.
    virtual void releaseAccess() = 0;
    // The session is up: the road's own keep-alive starts.
    virtual void accessLoggedIn() {}
    // The nickname the login request carries.
    virtual std::string requestNickName() = 0;
    // The answer arrived, before the modules take it.
    virtual void tookResponse(const Conference::LoginResponse& rsp) {}

    // The attempt under way fails with the text the user sees.
    void fail(const QString& errInfo, const QString& errName = QString());
    void setLoginState(LoginState state);
    void connectSignals();
    // Starts the no-answer rule of the attempt under way.
    void armLoginTimer();
    void stopLoginTimer() { m_loginTimer.stop(); }
    void sendExit();
    void stopConn(int reason);
    void stopRetryLogin();

    LoginCallRsp m_callRsp;
    LoginState m_loginState = LoginIdle;

  private:
    bool checkModules();
    void connectMemberModule();
    Conference::LoginRequest makeRequest();
    void startHandShake();
    void stopHandShake();
    void resetRoomProxy();

    Profile m_profile;
    std::map<std::string, Ice::ObjectPrx> m_sessionProxies;
    std::map<int, Ice::ObjectPrx> m_servantProxies;
    QTimer m_handShakeTimer;
    QTimer m_loginTimer;
    QTimer m_retryTimer;
    LoginState m_savedState = LoginIdle;
    bool m_retryPending = false;
    int m_retryCount = 0;
    int m_svrTime = 0;
    uint32_t m_loginTick = 0;
    int m_memberId = 0;
    Conference::ConferenceRoomPrx m_roomProxy;
    QString m_meetStopedOperName;
    std::string m_meetStopedReason;
    bool m_memberTypeChanged = false;
    int m_generation = 0;
};
