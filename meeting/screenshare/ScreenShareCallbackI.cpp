/*
 * Passes the server's screen-share notifications on along two routes. Most become a signal with
 * the same arguments, which the module handles later on its own thread. What decides whether
 * remote input may be replayed (stop, grant, release) is also emitted directly on the executor,
 * and control messages take only that direct route. A mutex guards the executor pointer, so the
 * direct route can be cut with detachExecutor while Ice threads are still calling in.
 */
#include "meeting/screenshare/ScreenShareCallbackI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/screenshare/ScreenShareLocCtrl.h"

// The executor may be null; toExecutor then drops what it is given, and the signals to the module
// work as before.
ScreenShareCallbackI::ScreenShareCallbackI(ScreenShareLocCtrl* executor) : m_executor(executor)
{
    // The module owns it for the whole run; Ice's references must never free it.
    __setNoDelete(true);
    qRegisterMetaType<Conference::ScreenShareInfo>("Conference::ScreenShareInfo");
    qRegisterMetaType<Conference::MarkData>("Conference::MarkData");
}

void ScreenShareCallbackI::detachExecutor()
{
    // Waits for a send in progress on an Ice thread. Once this returns, no thread is still using
    // the executor through this servant, and it may be destroyed.
    std::lock_guard<std::mutex> lock(m_executorMutex);
    m_executor = nullptr;
}

template <class Send> void ScreenShareCallbackI::toExecutor(Send send)
{
    // Held during the send as well, not just for the null check: otherwise the executor could be
    // detached and destroyed between the two. What send does must therefore not call
    // detachExecutor, since this mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_executorMutex);
    if (m_executor)
        send(m_executor);
}

void ScreenShareCallbackI::notifyStartScreenShare(const Conference::ScreenShareInfo& info,
                                                  const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyStartScreenShare, sharer:%d, controller:%d, proxy:%s", info.sharer,
                           info.controller, info.proxy.c_str());
    emit s_notifyStartScreenShare(info);
}

void ScreenShareCallbackI::notifyStopScreenShare(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyStopScreenShare, operID:%d", operID);
    // Straight from here too: the module stops the executor on the GUI thread, later than
    // the messages the server relays after the stop reach it.
    toExecutor([](ScreenShareLocCtrl* executor) { emit executor->s_ShareStopped(); });
    // The module does the full teardown on this signal; the executor has by now been told on its
    // own route.
    emit s_notifyStopScreenShare(operID);
}

void ScreenShareCallbackI::notifyCtrlReqState(Ice::Short operID, bool bAllow, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyCtrlReqState, operID:%d, newState:%d", operID, bAllow);
    emit s_notifyCtrlReqState(operID, bAllow);
}

void ScreenShareCallbackI::notifyRequestCtrlRight(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyRequestCtrlRight, operID:%d", operID);
    emit s_notifyRequestCtrlRight(operID);
}

void ScreenShareCallbackI::notifyCancelCtrlReq(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyCancelCtrlReq, operID:%d", operID);
    emit s_notifyCancelCtrlReq(operID);
}

void ScreenShareCallbackI::notifyRejectCtrlReq(Ice::Short operID, Ice::Short target, Ice::Byte reason,
                                               const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyRejectCtrlReq, operID:%d, target:%d, reason:%d", operID, target,
                           reason);
    emit s_notifyRejectCtrlReq(operID, target, reason);
}

void ScreenShareCallbackI::notifyGiveCtrlRight(Ice::Short operID, Ice::Short target, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyGiveCtrlRight, operID:%d, targetID:%d", operID, target);
    // Straight from here, as the messages are: the module's copy comes after the messages
    // that the server relayed after this change.
    toExecutor([&](ScreenShareLocCtrl* executor) { emit executor->s_ControlNotified(operID, target); });
    emit s_notifyGiveCtrlRight(operID, target);
}

void ScreenShareCallbackI::notifyReleaseCtrlRight(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyReleaseCtrlRight, operID:%d", operID);
    // A release is told to the executor as a grant to member 0, so one signal covers both changes:
    // a grant to 8 sends (operID, 8), and the release after it sends (operID, 0).
    toExecutor([&](ScreenShareLocCtrl* executor) { emit executor->s_ControlNotified(operID, 0); });
    emit s_notifyReleaseCtrlRight(operID);
}

void ScreenShareCallbackI::notifyCtrlMsg(Ice::Short operID, const Conference::ByteList& cmdData,
                                         const Ice::Current&)
{
    // This constructor makes a deep copy. cmdData belongs to the Ice call and may be gone when the
    // executor's thread takes the queued signal, so the bytes must not merely be wrapped. An empty
    // list gives an empty array, which is still passed on.
    const QByteArray bytes(reinterpret_cast<const char*>(cmdData.data()), int(cmdData.size()));
    // The bytes go on unparsed and without a log line; after detachExecutor they are dropped
    // silently.
    toExecutor([&](ScreenShareLocCtrl* executor) { emit executor->s_HandCtlMsg(operID, bytes); });
}

void ScreenShareCallbackI::notifyTmpSetRemoteCtrlState(Ice::Short operID, bool bTmpStop, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyTmpSetRemoteCtrlState, operID:%d, bTmpStop:%d", operID, bTmpStop);
    emit s_notifyTmpSetRemoteCtrlState(operID, bTmpStop);
}

void ScreenShareCallbackI::notifyRequestMarked(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyRequestMarked, operID:%d", operID);
    emit s_notifyRequestMarked(operID);
}

void ScreenShareCallbackI::notifyCancelMarkedReq(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv s_notifyCancelMarkedReq, operID:%d", operID);
    emit s_notifyCancelMarkedReq(operID);
}

void ScreenShareCallbackI::notifyStartMarked(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyStartMarked, operID:%d", operID);
    emit s_notifyStartMarked(operID);
}

void ScreenShareCallbackI::notifyStopMarked(Ice::Short operID, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyStopMarked, operID:%d", operID);
    emit s_notifyStopMarked(operID);
}

void ScreenShareCallbackI::notifyEnableOtherMarked(Ice::Short operID, bool bEnable, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyEnableOtherMarked, operID:%d, bEnable:%d", operID, bEnable);
    emit s_notifyEnableOtherMarked(operID, bEnable);
}

void ScreenShareCallbackI::notifyMakeIFrame(Ice::Int lastValidSN, const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyMakeIFrame(%d)", lastValidSN);
    emit s_notifyMakeIFrame(lastValidSN);
}

void ScreenShareCallbackI::notifyMarkData(const Conference::MarkData& mkdata, const Ice::Current&)
{
    // The structure is passed by value in the signal, so the queued copy does not depend on the
    // call's own argument.
    emit s_notifyMarkData(mkdata);
}

void ScreenShareCallbackI::notifyClearAllMarks(const Ice::Current&)
{
    zlog::ScreenShr.detail("recv notifyClearAllMarks");
    emit s_clearAllMarks();
}
