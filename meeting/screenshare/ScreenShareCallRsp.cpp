/*
 * Turns the outcome of asynchronous screen-share requests into log lines and, where the module
 * must act on it, into signals. The cookie sent along with a request comes back here and supplies
 * the request's name for the logs and the command number for s_callRspEx. The two control-message
 * handlers wrap the general pair and add s_ctrlMsgDone. A failed query for the share state or the
 * marks goes to the exception handling alone, so the module gets no signal for it.
 */
#include "meeting/screenshare/ScreenShareCallRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

ScreenShareCallRsp::ScreenShareCallRsp()
{
    // The module owns it for the whole run; Ice's references must never free it.
    __setNoDelete(true);
    // Queued signals copy their arguments through Qt's meta-type system, so the types are
    // registered before the first answer can arrive.
    qRegisterMetaType<Conference::ScreenShareInfo>("Conference::ScreenShareInfo");
    qRegisterMetaType<uint32_t>("DWORD");
    qRegisterMetaType<Conference::MarkDataSeq>("Conference::MarkDataSeq");
}

void ScreenShareCallRsp::callRsp(const BaseCallBackCookiePtr& cookie)
{
    zlog::ScreenShr.detail("ScreenShare Cmd:%s, termID=%d, rsp success!", cookie->tag.c_str(), cookie->id);
}

void ScreenShareCallRsp::callException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_SCREEN_SHARE, cookie->tag.c_str());
    QString text;
    IceExceptionDeal::getExceptionText(text, ex, 3);
    // The module's slot_callRspEx ignores command 0, so a request whose cookie has value 0 raises
    // no failure signal towards the views.
    emit s_callRspEx(uint32_t(cookie->value), text);
}

void ScreenShareCallRsp::ctrlMsgRsp(const BaseCallBackCookiePtr& cookie)
{
    callRsp(cookie);
    emit s_ctrlMsgDone();
}

void ScreenShareCallRsp::ctrlMsgException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie)
{
    // The failure is emitted before the done signal, so the module handles the error before it may
    // send the next control message.
    callException(ex, cookie);
    emit s_ctrlMsgDone();
}

void ScreenShareCallRsp::getScreenShareInfoRsp(const Conference::ScreenShareInfo& info,
                                               const BaseCallBackCookiePtr&)
{
    zlog::ScreenShr.detail("getScreenShareInfoRsp, state:%d, sharer:%d, controller:%d, proxy:%s", info.state,
                           info.sharer, info.controller, info.proxy.c_str());
    emit s_getScreenShareInfo(info);
}

void ScreenShareCallRsp::getScreenShareInfoException(const Ice::Exception& ex,
                                                     const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_SCREEN_SHARE, cookie->tag.c_str());
}

void ScreenShareCallRsp::getAllMarkDataRsp(const Conference::MarkDataSeq& seq, const BaseCallBackCookiePtr&)
{
    zlog::ScreenShr.detail("getAllMarkDataRsp, markCount:%d", int(seq.size()));
    emit s_getAllMarkData(seq);
}

void ScreenShareCallRsp::getAllMarkDataException(const Ice::Exception& ex,
                                                 const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_SCREEN_SHARE, cookie->tag.c_str());
}

void ScreenShareCallRsp::sendMarkDataException(const Ice::Exception& ex, const BaseCallBackCookiePtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(ex, MODULE_SCREEN_SHARE, cookie->tag.c_str());
}
