/*
 * Turns each Ice answer, failure or server notification into one Qt signal, apart from reportExcb,
 * which only reports. The answer handlers recover what was asked from the cookie that
 * MeetingBridgeLib sent along, because the answer itself does not name the terminal or bridge.
 * Failures pass through failureText, which reports the exception and yields the text for the
 * signal. No state is kept here, so answers may arrive in any order.
 */
#include "meeting/invite/MeetingBridgeRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace {

// Reports the failure and gives its user text.
QString failureText(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    // Reporting happens for each failure, whether or not a text for the user is found below.
    IceExceptionDeal::dealExceptionNotify(e, MODULE_BRIDGE, cookie->tag.c_str());
    QString text;
    // Asks for texts of both server and Ice errors. If there is none, the text is emptied, so
    // receivers must rely on the success flag and not on errInfo being filled.
    if (!IceExceptionDeal::getExceptionText(text, e,
                                            IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors))
        text.clear();
    return text;
}

} // namespace

void MeetingBridgeRsp::setOutPutTypeResp(const BaseCallBackCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "%s", cookie->tag.c_str());
    // The cast loses nothing, since setBridgeOutType_Impl stored a short termID in the cookie's
    // id.
    emit s_setOutPutTypeRslt(static_cast<short>(cookie->id), true, QString());
}

void MeetingBridgeRsp::setOutPutTypeExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    // failureText runs while the arguments are evaluated, so the exception is reported before the
    // signal is raised.
    emit s_setOutPutTypeRslt(static_cast<short>(cookie->id), false, failureText(e, cookie));
}

void MeetingBridgeRsp::hideFloatMainVideoResp(const BaseCallBackCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "%s", cookie->tag.c_str());
    emit s_hideFloatMainVideoRslt(static_cast<short>(cookie->id), true, QString());
}

void MeetingBridgeRsp::hideFloatMainVideoExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    emit s_hideFloatMainVideoRslt(static_cast<short>(cookie->id), false, failureText(e, cookie));
}

void MeetingBridgeRsp::InviteResp(const BaseCallBackCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "%s", cookie->tag.c_str());
    // Reads value, not id: InviteBridge stores the bridgeID there and leaves the id 0.
    emit s_InviteRslt(cookie->value, true, QString());
}

void MeetingBridgeRsp::InviteExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    emit s_InviteRslt(cookie->value, false, failureText(e, cookie));
}

void MeetingBridgeRsp::getBridgeStatusResp(const Conference::BridgeInfoMap& info,
                                           const BaseCallBackCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "%s", cookie->tag.c_str());
    // The map is only borrowed for this call; the queued connection copies it for the receiving
    // thread.
    emit s_getBridgeStatus(info);
}

void MeetingBridgeRsp::getOnlineBridgeResp(const Conference::OnlineBridgeSeq& bridges,
                                           const BaseCallBackCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "%s", cookie->tag.c_str());
    emit s_getOnlineBridgeSuccess(bridges);
}

void MeetingBridgeRsp::getOnlineBridgeExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    emit s_getOnlineBridgefailed(failureText(e, cookie));
}

void MeetingBridgeRsp::GetInviteListResp(const Ice::IntSeq& bridges, const BaseCallBackCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "%s", cookie->tag.c_str());
    // Goes to the module alone, which replaces its invited set and raises nothing further.
    emit s_getInvitedBridges(bridges);
}

// With no signal raised, the module keeps the tables it had when these requests fail.
void MeetingBridgeRsp::reportExcb(const Ice::Exception& e, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_BRIDGE, cookie->tag.c_str());
}

MeetBridgeCallback::MeetBridgeCallback()
{
    // Held by value in the module: the adapter's handle must never free it.
    __setNoDelete(true);
}

// Runs on the Ice thread that dispatches the server's call, so it must not touch the module's
// tables; the signal takes the change across.
void MeetBridgeCallback::notifySetOutPutType(Ice::Short termId, Ice::Int outType, Ice::Short oprId,
                                             const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "notifySetOutPutType(termId:%d, outType:%d, oprId:%d).", termId, outType,
                          oprId);
    emit s_notifySetOutPutType(termId, outType, oprId);
}

void MeetBridgeCallback::notifyHideFloatMainVideo(Ice::Short termId, bool bHide, Ice::Short oprId,
                                                  const Ice::Current&)
{
    zlog::Member.callback(LogDetail, "notifyHideFloatMainVideo(termId:%d, bHide:%d, oprId:%d.", termId,
                          bHide ? 1 : 0, oprId);
    emit s_notifyHideFloatMainVideo(termId, bHide, oprId);
}
