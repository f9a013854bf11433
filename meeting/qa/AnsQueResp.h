// The questions module's request cookie, response object and call-back servant. The
// response object and the servant run on Ice threads, read only their arguments and the
// cookie, log and emit; the module receives their signals queued on the GUI thread.
#pragma once

#include "meeting/core/modules/CNRCMgr.h"

#include <Ice/LocalObject.h>
#include <IceUtil/Shared.h>
#include <QObject>
#include <QString>

#include <string>

// The cookie of every AnsQuesCtrl request: what its failure report needs.
class AnsQueCookie : public Ice::LocalObject {
  public:
    AnsQueCookie(int termId, const char* tag, const Conference::QuesInf& ques)
        : termId(termId), tag(tag), ques(ques)
    {
    }

    const int termId;
    const std::string tag;
    // Per operation: the question asked, or the id and the state the request aims at.
    const Conference::QuesInf ques;
};
typedef IceUtil::Handle<AnsQueCookie> AnsQueCookiePtr;

class AnsQueResp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    AnsQueResp();

    // The change itself arrives with the server's notification.
    void onSuccess(const AnsQueCookiePtr& cookie);
    void onSent(bool, const AnsQueCookiePtr&) {}
    void askQuesResp(Ice::Int id, const AnsQueCookiePtr& cookie);
    void askQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void getQuesListResp(const Conference::QuesList& list, const AnsQueCookiePtr& cookie);
    void getQuesListExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void getQuesTypeResp(const Conference::QuesTypeList& list, const AnsQueCookiePtr& cookie);
    void getQuesTypeExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void lockQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void publicQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void delQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void replyQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void modifyQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    void modifyQuesTypeExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie);
    // delAllQues and quesTypeChange: only logged.
    void onException(const Ice::Exception& e, const AnsQueCookiePtr& cookie);

    // The user text of a failure: server errors and connection failures.
    static QString failureText(const Ice::Exception& e);

  signals:
    void s_askQuesRsp(int id);
    void s_askQuesFail(Conference::QuesAsk askInfo);
    void s_getQuesListFinished(Conference::QuesList QuesList);
    void s_getQuesListEx();
    void s_getQuesTypeFinished(Conference::QuesTypeList typeList);
    void s_getQuesTypeEx();
    void s_replyQuesFail(int id, QString errStr);
    void s_modifyQuesFail(int id, QString errStr);
    void s_lockQuesFail(int id, bool bLock, QString errStr);
    void s_publicQuesFail(int id, bool bPublic, QString errStr);
    void s_delQuesFail(int id, QString errStr);
    void s_modifyQuesTypeFail(int id, QString errStr);
};
typedef IceUtil::Handle<AnsQueResp> AnsQueRespPtr;

class AnsQueCallbackI : public QObject, public Conference::AnsQueCallback {
    Q_OBJECT
  public:
    AnsQueCallbackI();

    void askQuesNotify(Ice::Int id, const Conference::QuesAsk& asQue, const Ice::Current&) override;
    void lockQuesNotify(Ice::Int id, const Conference::QuesDeal& queDeal, const Ice::Current&) override;
    void replyQuesNotify(Ice::Int id, const Conference::QuesDeal& queDeal, const Ice::Current&) override;
    void modifyQuesNotify(Ice::Int id, const Conference::QuesDeal& queModify, const Ice::Current&) override;
    void delQuesNotify(Ice::Int id, Ice::Short termId, const Ice::Current&) override;
    void delAllQuesNotify(Ice::Short termId, const Ice::Current&) override;
    void publicQuesNotify(Ice::Int id, bool bPublic, Ice::Short termId, const Ice::Current&) override;
    void quesTypeChangeNotify(Ice::Int id, const std::string& typeID, const Ice::Current&) override;
    void modifyQuesTypeNotify(Ice::Short termId, const Conference::QuesTypeList& quesType,
                              const Ice::Current&) override;

  signals:
    void s_askQuesNotify(int id, Conference::QuesAsk asQue);
    void s_lockQuesNotify(int id, Conference::QuesDeal queDeal);
    void s_replyQuesNotify(int id, Conference::QuesDeal queDeal);
    void s_modifyQuesNotify(int id, Conference::QuesDeal queModify);
    void s_delQuesNotify(int id, short termId);
    void s_delAllQuesNotify(short termId);
    void s_publicQuesNotify(int id, bool bPublic, short termId);
    void s_quesTypeChangeNotify(int id, std::string typeID);
    void s_modifyQuesTypeNotify(short termId, Conference::QuesTypeList quesType);
};
