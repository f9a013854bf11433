#include "telephone/core/PstnCtlRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace telcon {

namespace {

const char* tagOf(const BaseCallBackCookiePtr& cookie)
{
    return cookie ? cookie->tag.c_str() : "";
}

// The invitation module's id: the control's failures are reported under its name.
void report(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_PSTNCTL, tagOf(cookie));
}

Conference::Contact contactOf(const BaseCallBackCookiePtr& cookie)
{
    auto* own = dynamic_cast<ContactCookie*>(cookie.get());
    return own ? own->contact : Conference::Contact();
}

} // namespace

PstnCtlRsp::PstnCtlRsp()
{
    // A member of the module: the counts the Ice callbacks hold never free it.
    __setNoDelete(true);
    qRegisterMetaType<Conference::Contact>("Conference::Contact");
    qRegisterMetaType<Conference::ContactIdType>("Conference::ContactIdType");
}

void PstnCtlRsp::beginConferenceRsp(const Conference::ContactIdType& id, const BaseCallBackCookiePtr& cookie)
{
    zlog::Pstn.detail("Rsp: beginConferenceResp.ConfPhone: %s", tagOf(cookie));
    emit s_beginConfRsp(id, QString::fromUtf8(tagOf(cookie)));
}

void PstnCtlRsp::beginConferenceExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    report(e, cookie);
    QString text;
    IceExceptionDeal::getExceptionText(text, e, IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors);
    emit s_beginConferenceFail(text);
}

void PstnCtlRsp::setPSTNHostRsp(const BaseCallBackCookiePtr& cookie)
{
    zlog::Pstn.detail("Rsp: setPSTNHostResp.");
    emit s_setPSTNHost(contactOf(cookie), true);
}

void PstnCtlRsp::setPSTNHostExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    report(e, cookie);
    emit s_setPSTNHost(contactOf(cookie), false);
}

void PstnCtlRsp::getPSTNHostRsp(const Conference::ContactIdType& id, const BaseCallBackCookiePtr&)
{
    zlog::Pstn.detail("Rsp: getPSTNHostResp id:%d.", id.id);
    emit s_getPSTNHost(id);
}

void PstnCtlRsp::getPSTNHostExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    report(e, cookie);
    emit s_getPSTNHostFail();
}

void PstnCtlRsp::getBalanceRsp(const BaseCallBackCookiePtr&)
{
    zlog::Pstn.detail("Rsp: getBalanceResp.");
}

void PstnCtlRsp::getBalanceExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    report(e, cookie);
}

void PstnCtlRsp::cancelCountdownRsp(const BaseCallBackCookiePtr&)
{
    zlog::Pstn.detail("Rsp: cancelCountdownResp.");
    emit s_cancelCountdown(true);
}

void PstnCtlRsp::cancelCountdownExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    report(e, cookie);
    emit s_cancelCountdown(false);
}

} // namespace telcon
