// Response object of the telephone-conference control's requests: its handlers run on
// Ice threads, only log and emit; the module receives the signals queued.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
#include "meeting/core/modules/CMemberMgr.h"

#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

#include <ice/Control/Conference.h>

namespace telcon {

// The cookie of a host change: the contact it is about travels back to the answer.
class ContactCookie : public BaseCallBackCookie {
  public:
    ContactCookie(const char* tag, const Conference::Contact& contact)
        : BaseCallBackCookie(0, tag, 0), contact(contact)
    {
    }
    Conference::Contact contact;
};
typedef IceUtil::Handle<ContactCookie> ContactCookiePtr;

class PstnCtlRsp;
typedef IceUtil::Handle<PstnCtlRsp> PstnCtlRspPtr;

class PstnCtlRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    PstnCtlRsp();

    void beginConferenceRsp(const Conference::ContactIdType& id, const BaseCallBackCookiePtr& cookie);
    void beginConferenceExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void setPSTNHostRsp(const BaseCallBackCookiePtr& cookie);
    void setPSTNHostExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void getPSTNHostRsp(const Conference::ContactIdType& id, const BaseCallBackCookiePtr& cookie);
    void getPSTNHostExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void getBalanceRsp(const BaseCallBackCookiePtr& cookie);
    void getBalanceExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);
    void cancelCountdownRsp(const BaseCallBackCookiePtr& cookie);
    void cancelCountdownExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie);

  signals:
    void s_setPSTNHost(Conference::Contact ct, bool bSucess);
    void s_getPSTNHost(Conference::ContactIdType cID);
    void s_getPSTNHostFail();
    void s_cancelCountdown(bool bSucess);
    void s_beginConferenceFail(QString strErr);
    void s_beginConfRsp(Conference::ContactIdType type, QString str);
};

} // namespace telcon
