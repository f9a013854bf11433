/*
 * Turns the results of the asynchronous chat calls and the server's call-backs into Qt signals.
 * Each request ends in a response or an exception handler, and the cookie given at the start tells
 * that handler what the request was about. The handlers keep no state of their own between calls,
 * so one response object serves overlapping requests.
 */
#include "meeting/chat/IMResp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

IMResp::IMResp()
{
    // Held by the module: a request's last reference must never free it.
    __setNoDelete(true);
}

void IMResp::getLastMsgResp(const Conference::outMsgList& list, const IMCookiePtr&)
{
    zlog::IM.rsp(LogDetail, "getLastMsg success.");
    emit s_getLastMsgFinished(list);
}

void IMResp::getIMForbidListResp(const Conference::termIDList& ids, const IMCookiePtr&)
{
    // Only for the log: ids 5 and 9 read "5,9,", and an empty list gives an empty text.
    std::string text;
    for (short id : ids)
        text += std::to_string(id) + ",";
    zlog::IM.rsp(LogDetail, "getIMForbidList success.(ids:%s)", text.c_str());
    emit s_getIMForbidListFinished(ids);
}

void IMResp::reportExcb(const Ice::Exception& e, const IMCookiePtr&)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_IM, "");
}

void IMResp::sendIMMsgResp(const IMCookiePtr& cookie)
{
    zlog::IM.rsp(LogDetail, "TermID:%d, function %s success!", cookie->termID, cookie->tag.c_str());
}

void IMResp::sendIMMsgExcb(const Ice::Exception& e, const IMCookiePtr& cookie)
{
    zlog::IM.rsp(LogDetail, "sendMsg to %s(%d) exception:%s.", cookie->msgInfo.targetName.c_str(),
                 cookie->msgInfo.targetTermID, e.ice_id().c_str());
    IceExceptionDeal::noteCallFailure(e, MODULE_IM, "sendIMMsg");
    // Recipient and message both come from the cookie's copy, so the receiver gets back what was
    // sent even though the send box has been cleared meanwhile.
    emit s_sendMsgFail(cookie->msgInfo.targetTermID, cookie->msgInfo);
}

void IMResp::setIMForbidStatusResp(const IMCookiePtr& cookie)
{
    zlog::IM.rsp(LogDetail, "setIMForbidSuccess(%d) .", cookie->termID);
    // Reads the wish back from where IMLib::setIMForbidStatus put it: targetTermID 1 means banned,
    // 0 means allowed. The empty string marks success.
    emit s_setIMForbidRslt(static_cast<short>(cookie->termID), cookie->msgInfo.targetTermID != 0, QString());
}

void IMResp::setIMForbidStatusExcb(const Ice::Exception& e, const IMCookiePtr& cookie)
{
    zlog::IM.rsp(LogDetail, "setIMForbid(%d) exception:%s.", cookie->termID, e.ice_id().c_str());
    IceExceptionDeal::noteCallFailure(e, MODULE_IM, "setIMForbidStatus");
    // An empty reason reads as success: an exception no table knows keeps the
    // handler's "unknown" text.
    QString reason;
    IceExceptionDeal::getExceptionText(reason, e,
                                       IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors);
    // The last resort is the exception's type id, such as "::Ice::TimeoutException", so a failure
    // is not taken for a success.
    if (reason.isEmpty())
        reason = QString::fromStdString(e.ice_id());
    emit s_setIMForbidRslt(static_cast<short>(cookie->termID), cookie->msgInfo.targetTermID != 0, reason);
}

IMCallBackI::IMCallBackI()
{
    // Held by value in the module: the adapter's handle must never free it.
    __setNoDelete(true);
}

// Runs inside the server's call: it only logs and emits, and the work on the message happens in
// the receiver's slot.
void IMCallBackI::receiveIMMsg(const Conference::OutIMMsgInfo& msg, const Ice::Current&)
{
    zlog::IM.callback(LogDetail, "receive msg from %s(%d).", msg.senderName.c_str(), msg.senderTermID);
    emit s_receiveSyncMsg(msg);
}

void IMCallBackI::notifyIMForbidStatus(Ice::Short oprID, Ice::Short dstID, bool bForbid, const Ice::Current&)
{
    zlog::IM.callback(LogDetail, "notifyIMForbidStatus(oprid:%d, dstid:%d, bForbid:%d)", oprID, dstID,
                      bForbid ? 1 : 0);
    emit s_notifyIMForbidStatus(oprID, dstID, bForbid);
}
