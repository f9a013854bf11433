// Response object of the login module's requests. Its handlers run on Ice threads, touch
// no module state and only log and emit; the module receives the signals queued.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"

#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

#include <ice/Control/Conference.h>

Q_DECLARE_METATYPE(Conference::LoginResponse)

class LoginCallRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    LoginCallRsp();

    void loginRsp(const Conference::LoginResponse& rsp, const BaseCallBackCookiePtr& cookie);
    void loginExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void keepAliveRsp(const BaseCallBackCookiePtr& cookie);
    void keepAliveExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void exitExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void endConferenceRsp(const BaseCallBackCookiePtr& cookie);
    void endConferenceExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void cancelAutoEndRsp(const BaseCallBackCookiePtr& cookie);
    void cancelAutoEndExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    // The resource manager's choice of access server.
    void locateRsp(Ice::Int accessId, const BaseCallBackCookiePtr& cookie);
    void locateExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);

    // The type name of an exception as Ice prints it, e.g. "Conference::AuthError".
    static QString exceptionName(const Ice::Exception& e);

  signals:
    // The login signals carry the login generation of the request (the cookie's value),
    // so that the module can drop answers of a login it has given up.
    void s_retryLoginLater(int generation);
    void s_changeMemberType(int memberID, int memberType, QString authCode, int generation);
    void s_needUpdateVer(QString newVer);
    void s_LoginSuccess(Conference::LoginResponse rsp, int generation);
    void s_LoginFailed(QString errInfo, QString errName, int generation);
    void s_endMeetResult(bool bSuccess, QString errInfo);
    void s_KeepAliveResult(QString errInfo);
    void s_cancelAutoEndEx(QString errInfo);
    // The access id the resource manager chose; -1 when the request failed.
    void s_AccessMLocateRsp(int no);
};
typedef IceUtil::Handle<LoginCallRsp> LoginCallRspPtr;
