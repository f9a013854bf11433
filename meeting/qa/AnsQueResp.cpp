#include "meeting/qa/AnsQueResp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace C = Conference;

AnsQueResp::AnsQueResp()
{
    // Held by the module: a request's last reference must never free it.
    __setNoDelete(true);
}

QString AnsQueResp::failureText(const Ice::Exception& e)
{
    QString text;
    IceExceptionDeal::getExceptionText(text, e, IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors);
    return text;
}

void AnsQueResp::onException(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_NRTCOMM, cookie->tag.c_str());
}

void AnsQueResp::onSuccess(const AnsQueCookiePtr& cookie)
{
    zlog::AnsQues.rsp(LogDetail, "TermID:%d, function %s success!", cookie->termId, cookie->tag.c_str());
}

void AnsQueResp::askQuesResp(Ice::Int id, const AnsQueCookiePtr&)
{
    zlog::AnsQues.rsp(LogDetail, "askQues success.");
    emit s_askQuesRsp(id);
}

void AnsQueResp::askQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_askQuesFail(cookie->ques.ask);
}

void AnsQueResp::getQuesListResp(const C::QuesList& list, const AnsQueCookiePtr&)
{
    zlog::AnsQues.rsp(LogDetail, "getQuesList success.");
    emit s_getQuesListFinished(list);
}

void AnsQueResp::getQuesListExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_getQuesListEx();
}

void AnsQueResp::getQuesTypeResp(const C::QuesTypeList& list, const AnsQueCookiePtr&)
{
    zlog::AnsQues.rsp(LogDetail, "getQuesType success.");
    emit s_getQuesTypeFinished(list);
}

void AnsQueResp::getQuesTypeExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_getQuesTypeEx();
}

void AnsQueResp::lockQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_lockQuesFail(cookie->ques.id, cookie->ques.deal.state == C::QS_REPLYING, failureText(e));
}

void AnsQueResp::publicQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_publicQuesFail(cookie->ques.id, cookie->ques.deal.state == C::QS_PUBLISHED, failureText(e));
}

void AnsQueResp::delQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_delQuesFail(cookie->ques.id, failureText(e));
}

void AnsQueResp::replyQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_replyQuesFail(cookie->ques.id, failureText(e));
}

void AnsQueResp::modifyQuesExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_modifyQuesFail(cookie->ques.id, failureText(e));
}

void AnsQueResp::modifyQuesTypeExcb(const Ice::Exception& e, const AnsQueCookiePtr& cookie)
{
    onException(e, cookie);
    emit s_modifyQuesTypeFail(cookie->ques.id, failureText(e));
}

AnsQueCallbackI::AnsQueCallbackI()
{
    // Held by value in the module: the adapter's handle must never free it.
    __setNoDelete(true);
}

void AnsQueCallbackI::askQuesNotify(Ice::Int id, const C::QuesAsk& asQue, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "new question(%d), asker(%d).", id, asQue.asker);
    emit s_askQuesNotify(id, asQue);
}

void AnsQueCallbackI::lockQuesNotify(Ice::Int id, const C::QuesDeal& queDeal, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "lockQues(%d) state change to %d.", id,
                           static_cast<int>(queDeal.state));
    emit s_lockQuesNotify(id, queDeal);
}

void AnsQueCallbackI::replyQuesNotify(Ice::Int id, const C::QuesDeal& queDeal, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "reply question(%d) by member(%d).", id, queDeal.dealer);
    emit s_replyQuesNotify(id, queDeal);
}

void AnsQueCallbackI::modifyQuesNotify(Ice::Int id, const C::QuesDeal& queModify, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "modify question(%d) by member(%d).", id, queModify.dealer);
    emit s_modifyQuesNotify(id, queModify);
}

void AnsQueCallbackI::delQuesNotify(Ice::Int id, Ice::Short termId, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "del question(%d) by member(%d).", id, termId);
    emit s_delQuesNotify(id, termId);
}

void AnsQueCallbackI::delAllQuesNotify(Ice::Short termId, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "del all question by member(%d).", termId);
    emit s_delAllQuesNotify(termId);
}

void AnsQueCallbackI::publicQuesNotify(Ice::Int id, bool bPublic, Ice::Short termId, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "%s question(%d) by member %d.", bPublic ? "publish" : "unPublish", id,
                           termId);
    emit s_publicQuesNotify(id, bPublic, termId);
}

void AnsQueCallbackI::quesTypeChangeNotify(Ice::Int id, const std::string& typeID, const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "question(%d) type change to %s.", id, typeID.c_str());
    emit s_quesTypeChangeNotify(id, typeID);
}

void AnsQueCallbackI::modifyQuesTypeNotify(Ice::Short termId, const C::QuesTypeList& quesType,
                                           const Ice::Current&)
{
    zlog::AnsQues.callback(LogDetail, "modifyQuesType by %d!", termId);
    emit s_modifyQuesTypeNotify(termId, quesType);
}
