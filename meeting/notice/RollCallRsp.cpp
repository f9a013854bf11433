/*
 * Receives the outcome of roll-call requests and the server's call-backs and passes them on as
 * signals. A start refused because a roll call already runs takes a detour: the Ice thread emits
 * only the leader's number, and the object's own slot, on the object's thread, turns it into the
 * failure signal that other failed starts emit at once.
 */
#include "meeting/notice/RollCallRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "platform/TextHelpers.h"

RollCallRsp::RollCallRsp(std::function<QString(short)> nickname) : nickname(std::move(nickname))
{
    // Held by the module: a request's last reference must never free it.
    __setNoDelete(true);
    // A queued signal stores a copy of its argument, which Qt can make only for a type it knows.
    qRegisterMetaType<Conference::RollCallInfo>("Conference::RollCallInfo");
    // Emitted on an Ice thread, received on the thread this object lives in: Qt queues it.
    connect(this, &RollCallRsp::s_alreadyStartRollCall, this, &RollCallRsp::slot_alreadyStartRollCall);
}

void RollCallRsp::onGetRollCallInfo(const Conference::RollCallInfo& info)
{
    zlog::RollCall.rsp(LogDetail, "getRollCallInfo(bRollcall:%d, rollcaller:%d, passedTime:%d)",
                       info.bRollcall ? 1 : 0, info.rollcaller, info.passedTime);
    emit s_getRollCallInfo(info);
}

void RollCallRsp::onException(const Ice::Exception& e)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_ROLLCALL, nullptr);
}

void RollCallRsp::onStartRollCallException(const Ice::Exception& e)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_ROLLCALL, nullptr);
    // This error carries the leader; the branch returns so that one refusal yields one failure
    // signal.
    if (const auto* already = dynamic_cast<const Conference::AlreadyRollCallError*>(&e)) {
        emit s_alreadyStartRollCall(already->rollCaller);
        return;
    }
    QString errInfo;
    // Without a known text listeners still hear of the failure, with an empty string.
    if (!IceExceptionDeal::getExceptionText(errInfo, e,
                                            IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors))
        errInfo.clear();
    emit s_startRollCallFail(errInfo);
}

// An unknown leader leaves the quotes empty; the failure is still told.
void RollCallRsp::slot_alreadyStartRollCall(short rollCaller)
{
    // The text goes to a box that shows rich text: the name goes in escaped.
    const QString nick = nickname ? escapeRichText(nickname(rollCaller)) : QString();
    emit s_startRollCallFail(tr("\"%1\"It is roll calling now!").arg(nick));
}

RollCallCallbackI::RollCallCallbackI()
{
    // Held by value in the module: the adapter's handle must never free it.
    __setNoDelete(true);
}

void RollCallCallbackI::rollCallStarted(Ice::Short operatorId, const Ice::Current&)
{
    zlog::RollCall.callback(LogDetail, "rollCallStarted %d", operatorId);
    emit s_rollCallStart(operatorId);
}

void RollCallCallbackI::rollCallStoped(Ice::Short operatorId, const Ice::Current&)
{
    zlog::RollCall.callback(LogDetail, "rollCallStoped %d", operatorId);
    emit s_rollCallStop(operatorId);
}

void RollCallCallbackI::rollCallConfirmed(Ice::Short termId, const Ice::Current&)
{
    zlog::RollCall.callback(LogDetail, "rollCallConfirmed %d", termId);
    emit s_rollCallConfirmed(termId);
}
