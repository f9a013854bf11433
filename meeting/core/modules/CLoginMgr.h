// The login module's interface (module 0 "LOGIN"), as the other modules and the user
// interface reach it through the module registry.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <Ice/Proxy.h>
#include <QString>

#include <string>

class CLoginMgr : public CModelBase {
    Q_OBJECT
  public:
    // The login's progress as getLoginState() reports it.
    enum LoginState : int {
        LoginIdle = 0,
        LoggingIn = 1,
        LoggedIn = 2,
        // Left by the user; the lines go off next.
        LoggingOut = 3,
        // The end of the meeting was asked of the server; its answer is awaited.
        EndingMeeting = 4,
    };

    virtual void startLogin() = 0;
    virtual void logout() = 0;
    virtual void endMeet() = 0;
    virtual void cancelAutoEnd() = 0;
    virtual int getLoginState() = 0;
    virtual Ice::ObjectPrx getModuleProxy(int type) = 0;
    virtual int getMeetID() = 0;
    // The own member id of the last successful login, as the server answered it (0
    // before one): it holds even where the settings could not store it.
    virtual int getMemberID() = 0;
    virtual int getSvrTime() = 0;
    virtual QString getMeetStopedOperName() = 0;
    virtual const std::string& getMeetStopedReason() = 0;
    virtual const std::string& getAccessInfo() = 0;
    virtual bool isWifi() = 0;
    virtual bool isMemberTypeChanged() = 0;
    virtual int getAccessId() = 0;
    virtual std::string getPdType() = 0;
    virtual bool isPdType2() = 0;
    virtual bool isPdType3() = 0;
    virtual int getAccessExtraValue() = 0;
    // The measured delay in ms of the access server in use; -1 when none is in use.
    virtual int getAccessDelayMs() = 0;

  signals:
    void s_needUpdateClientVer(QString ver);
    void s_loginSuccess();
    void s_afterLoginSuccess();
    void s_loginFailed(QString errInfo, QString errName);
    void s_endMeetResult(bool bSuccess, QString errInfo);
    void s_meetStoped();
    void s_beenKickout(short operID, std::string reason);
    void s_loginOnOtherPC();
    void s_confirmAutoEnd(int nSeconds);
    void s_cancelAutoEndFailed(QString errInfo);
    void s_autoEndCancelled();
    void s_systemDropped();
    void s_netState(int level);
    void s_voiceState(int level);
    void s_loginStateChanged();
};

// What the login module reads of the member module (module 1) when it implements it:
// the own terminal id after an earlier login and the nickname of a member.
class LoginMemberView {
  public:
    virtual ~LoginMemberView() = default;
    virtual short getMyTermID() = 0;
    virtual QString getNickname(short termID) = 0;
};
