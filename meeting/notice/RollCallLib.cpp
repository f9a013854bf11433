/*
 * Carries roll-call requests to the server and turns its answers and call-backs into signals for
 * the meeting's listeners. The proxy is fetched anew for each request, and the kept leader changes
 * only at a login, an answer or a call-back, not when a request is sent. A login clears the leader
 * and asks for the running roll call; call-backs that come in meanwhile are kept in sinceAsked and
 * replayed on the late answer.
 */
#include "meeting/notice/RollCallLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"

namespace C = Conference;

namespace {

constexpr int kRollCallSessionType = 9;

QString memberNickname(short termId)
{
    auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    const MemberInfo* info = members ? members->getMemberInfo(termId) : nullptr;
    return info ? QString::fromStdString(info->member.nickname) : QString();
}

} // namespace

CModelBase* RollCallLib::instance()
{
    static RollCallLib module(
        RollCallPeers{sessionProxyLookup(kRollCallSessionType), &currentLoginState, &memberNickname});
    return &module;
}

RollCallLib::RollCallLib(const RollCallPeers& peers) : peers(peers), response(new RollCallRsp(peers.nickname))
{
    RollCallRsp* rsp = response.get();
    connect(rsp, &RollCallRsp::s_startRollCallFail, this, &CRollCallMgr::s_startRollCallFail);
    connect(rsp, &RollCallRsp::s_getRollCallInfo, this, &RollCallLib::slot_getRollCallInfo);
    connect(&servant, &RollCallCallbackI::s_rollCallStart, this, &RollCallLib::slot_rollCallStart);
    connect(&servant, &RollCallCallbackI::s_rollCallStop, this, &RollCallLib::slot_rollCallStop);
    connect(&servant, &RollCallCallbackI::s_rollCallConfirmed, this, &RollCallLib::slot_rollCallConfirmed);
}

RollCallLib::~RollCallLib()
{
    releaseKeptIceObjects(this, response);
    // The servant is a member and is destroyed after this body, so its signals are cut while the
    // receiving object is still whole.
    QObject::disconnect(&servant, nullptr, this, nullptr);
}

// The unchecked cast asks the server nothing, so it does not wait on the network; a null proxy
// stays null and each caller tests for it.
C::RollCallSessionPrx RollCallLib::getRollCallProxy() const
{
    return C::RollCallSessionPrx::uncheckedCast(peers.rollCallProxy ? peers.rollCallProxy()
                                                                    : Ice::ObjectPrx());
}

bool RollCallLib::loggedIn() const
{
    return peers.loginState && peers.loginState() == CLoginMgr::LoggedIn;
}

bool RollCallLib::reInit(const C::LoginResponse&)
{
    // The leader of an earlier login must not show; 0 stands until the server answers.
    rollCaller = 0;
    getRollCallInfo();
    return true;
}

void RollCallLib::getRollCallInfo()
{
    zlog::RollCall.req(LogDetail, "getRollCallInfo.");
    C::RollCallSessionPrx prx = getRollCallProxy();
    if (!prx) {
        zlog::RollCall.req(LogDetail, "getRollCallInfo failed, no proxy!");
        return;
    }
    // Marked before the request leaves, so that a call-back overtaking the answer counts as made
    // since.
    sinceAsked.asked();
    prx->begin_getRollCallInfo(C::newCallback_RollCallSession_getRollCallInfo(
        response, &RollCallRsp::onGetRollCallInfo, &RollCallRsp::onException));
}

void RollCallLib::startRollCall()
{
    zlog::RollCall.req(LogDetail, "startRollCall.");
    C::RollCallSessionPrx prx = getRollCallProxy();
    if (!prx) {
        zlog::RollCall.req(LogDetail, "startRollCall failed, no proxy!");
        // On the calling thread: the caller hears of it before this call returns.
        emit response->s_startRollCallFail(tr("Network exception"));
        return;
    }
    prx->begin_startRollCall(C::newCallback_RollCallSession_startRollCall(
        response, &RollCallRsp::onDone, &RollCallRsp::onStartRollCallException));
}

void RollCallLib::stopRollCall()
{
    zlog::RollCall.req(LogDetail, "stopRollCall.");
    C::RollCallSessionPrx prx = getRollCallProxy();
    if (!prx) {
        zlog::RollCall.req(LogDetail, "stopRollCall failed, no proxy!");
        return;
    }
    // The leader stays until the server's stop call-back comes; a refused stop thus leaves the
    // state as it was.
    prx->begin_stopRollCall(C::newCallback_RollCallSession_stopRollCall(response, &RollCallRsp::onDone,
                                                                        &RollCallRsp::onException));
}

void RollCallLib::confirmRollCall()
{
    zlog::RollCall.req(LogDetail, "confirmRollCall.");
    C::RollCallSessionPrx prx = getRollCallProxy();
    if (!prx) {
        zlog::RollCall.req(LogDetail, "confirmRollCall failed, no proxy!");
        return;
    }
    prx->begin_confirmRollCall(C::newCallback_RollCallSession_confirmRollCall(response, &RollCallRsp::onDone,
                                                                              &RollCallRsp::onException));
}

void RollCallLib::slot_getRollCallInfo(C::RollCallInfo info)
{
    // A start or stop told since the request reached the listeners already; a roll call
    // the answer saw running must not start again after its stop.
    short caller = info.bRollcall ? info.rollcaller : short(0);
    // Asked while 7 was leading, then stopped: the answer says 7, the replay makes it 0, and 0 is
    // stored without a signal.
    if (const size_t told = sinceAsked.replayOn(caller)) {
        zlog::RollCall.detail("getRollCallInfo answered after %zu call-backs, made again on it", told);
        rollCaller = caller;
        return;
    }
    if (!info.bRollcall)
        return;
    rollCaller = info.rollcaller;
    // passedTime lets a listener who joins 90 seconds in count on from 90; a start call-back
    // passes 0.
    emit s_rollCallStart(info.rollcaller, static_cast<int>(info.passedTime));
}

void RollCallLib::slot_rollCallStart(short operID)
{
    // A call-back queued before a logout can be delivered after it; it is dropped here.
    if (!loggedIn())
        return;
    // Stored before the emit, so a listener asking getRollCallState in its slot already gets the
    // new leader.
    rollCaller = operID;
    sinceAsked.keep([operID](short& caller) { caller = operID; });
    emit s_rollCallStart(operID, 0);
}

void RollCallLib::slot_rollCallStop(short operID)
{
    if (!loggedIn())
        return;
    rollCaller = 0;
    sinceAsked.keep([](short& caller) { caller = 0; });
    emit s_rollCallStop(operID);
}

// A confirmation leaves the leader alone, so nothing is kept for a replay.
void RollCallLib::slot_rollCallConfirmed(short operID)
{
    if (loggedIn())
        emit s_rollCallConfirmed(operID);
}
