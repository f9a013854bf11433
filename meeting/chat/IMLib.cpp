/*
 * Runs the chat requests and notices of a meeting session on asynchronous Ice calls. A request
 * takes the current proxy, starts the call with the shared response object and a cookie, and
 * returns at once; an answer comes back as a queued signal, either into a slot here or straight on
 * to a CIMMgr signal. reInit belongs after a login: it starts the catch-up that lets live messages
 * through and fetches the forbid list. The stored imIndex links the visits: 0 stands for a first
 * visit, any other value is where the catch-up begins.
 */
#include "meeting/chat/IMLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/KeptIceObjects.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"
#include "meeting/core/settings/AppDataSaveFile.h"

namespace C = Conference;

namespace {

constexpr int kIMSessionType = 2;

ChatPeers registryPeers()
{
    ChatPeers peers;
    peers.imProxy = sessionProxyLookup(kIMSessionType);
    peers.loginState = &currentLoginState;
    // Resolved at each call, so the answer follows the registry; without a member module the id is
    // 0.
    peers.myTermID = [] {
        auto* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        return members ? members->getMyTermID() : short(0);
    };
    return peers;
}

} // namespace

CModelBase* IMLib::instance()
{
    static IMLib module(registryPeers());
    return &module;
}

IMLib::IMLib(const ChatPeers& peers) : peers(peers), response(new IMResp)
{
    // A queued signal copies its arguments into an event, which needs these types known to Qt's
    // meta-type system.
    qRegisterMetaType<C::OutIMMsgInfo>("Conference::OutIMMsgInfo");
    qRegisterMetaType<C::InIMMsgInfo>("Conference::InIMMsgInfo");
    qRegisterMetaType<C::outMsgList>("Conference::outMsgList");
    qRegisterMetaType<C::termIDList>("Conference::termIDList");
    IMResp* rsp = response.get();
    connect(rsp, &IMResp::s_getLastMsgFinished, this, &IMLib::getLastMsgFinishedSlot, Qt::QueuedConnection);
    connect(rsp, &IMResp::s_sendMsgFail, this, &CIMMgr::s_sendMsgFail, Qt::QueuedConnection);
    connect(rsp, &IMResp::s_getIMForbidListFinished, this, &IMLib::getForbidList_synSlot,
            Qt::QueuedConnection);
    connect(rsp, &IMResp::s_setIMForbidRslt, this, &CIMMgr::s_setIMForbidRslt, Qt::QueuedConnection);
    // No connection type is given: Qt compares threads at each emit, so a notice raised on an Ice
    // thread is queued to this object's thread.
    connect(&servant, &IMCallBackI::s_receiveSyncMsg, this, &IMLib::receiveMsgSyncSlot);
    connect(&servant, &IMCallBackI::s_notifyIMForbidStatus, this, &IMLib::notifyIMForbidStatusSlot);
}

IMLib::~IMLib()
{
    releaseKeptIceObjects(this, response);
    // The servant is a member and outlives this body, while QObject would cut the connections only
    // after the members are gone. Cutting them here stops new deliveries to the slots first.
    QObject::disconnect(&servant, nullptr, this, nullptr);
}

// Asked for anew by each request, so a proxy from an earlier login is not kept. uncheckedCast
// makes no remote call and leaves a null proxy null, which the callers test.
C::IMSessionPrx IMLib::proxy() const
{
    return C::IMSessionPrx::uncheckedCast(peers.imProxy ? peers.imProxy() : Ice::ObjectPrx());
}

short IMLib::myTermID() const
{
    return peers.myTermID ? peers.myTermID() : short(0);
}

bool IMLib::reInit(const C::LoginResponse&)
{
    getLastMsg(getAppDataSaveFile()->getInt(AppData::imIndex, 0));
    getForbidList_syn();
    return true;
}

void IMLib::lineOff(int reason)
{
    // Leaving or being removed starts the next visit without the old messages; a dropped
    // line or the meeting's end keep the place for a re-login in the same meeting.
    if (reason == 1 || reason == 3)
        getAppDataSaveFile()->setInt(AppData::imIndex, 0);
}

void IMLib::getLastMsg(int index)
{
    // Closed before the request starts: receiveMsgSyncSlot drops live messages until
    // getLastMsgFinishedSlot opens it again.
    historyReady = false;
    zlog::IM.req(LogDetail, "getLastMsg index %d.", index);
    C::IMSessionPrx prx = proxy();
    if (!prx) {
        zlog::IM.req(LogDetail, "getLastIMMsg failed, no proxy!");
        return;
    }
    prx->begin_getLastMsg(
        index, C::newCallback_IMSession_getLastMsg(response, &IMResp::getLastMsgResp, &IMResp::reportExcb),
        new IMCookie(myTermID(), "getLastMsg", C::InIMMsgInfo()));
}

void IMLib::getForbidList_syn()
{
    zlog::IM.req(LogDetail, "getForbidList_syn");
    C::IMSessionPrx prx = proxy();
    if (!prx) {
        zlog::IM.req(LogDetail, "getForbidList_syn failed, no proxy!");
        return;
    }
    // Marked before the call goes out, so that a notice arriving ahead of the answer is already
    // counted as later than the question.
    forbidSinceAsked.asked();
    prx->begin_getIMForbidList(
        C::newCallback_IMSession_getIMForbidList(response, &IMResp::getIMForbidListResp, &IMResp::reportExcb),
        new IMCookie(myTermID(), "getIMForbidList", C::InIMMsgInfo()));
}

void IMLib::sendIMMsg(const C::InIMMsgInfo& msg)
{
    zlog::IM.req(LogDetail, "sendIMMsg to %s(%d), msgLen:%d.", msg.targetName.c_str(), msg.targetTermID,
                 static_cast<int>(msg.content.size()));
    C::IMSessionPrx prx = proxy();
    if (!prx) {
        zlog::IM.req(LogDetail, "sendMsg failed, no proxy!");
        // Through the queued connection: the caller hears of it after the call returned.
        emit response->s_sendMsgFail(msg.targetTermID, msg);
        return;
    }
    // The cookie carries a copy of the whole message, because the failure handler has to hand it
    // back to the page.
    prx->begin_sendIMMsg(
        msg, C::newCallback_IMSession_sendIMMsg(response, &IMResp::sendIMMsgResp, &IMResp::sendIMMsgExcb),
        new IMCookie(msg.targetTermID, "sendMsg", msg));
}

void IMLib::setIMForbidStatus(short termID, bool bForbid)
{
    zlog::IM.req(LogDetail, "setIMForbidStatus(termid:%d, bForbid:%d)", termID, bForbid ? 1 : 0);
    C::IMSessionPrx prx = proxy();
    if (!prx) {
        zlog::IM.req(LogDetail, "setIMForbidStatus failed, no proxy!");
        emit response->s_setIMForbidRslt(termID, bForbid, tr("Network exception"));
        return;
    }
    C::InIMMsgInfo request;
    // The answer does not repeat the wish, so the cookie carries it in targetTermID. Banning
    // terminal 7 gives termID 7 and targetTermID 1; lifting the ban gives 7 and 0.
    request.targetTermID = bForbid ? 1 : 0;
    prx->begin_setIMForbidStatus(termID, bForbid,
                                 C::newCallback_IMSession_setIMForbidStatus(response,
                                                                            &IMResp::setIMForbidStatusResp,
                                                                            &IMResp::setIMForbidStatusExcb),
                                 new IMCookie(termID, "setIMForbidStatus", request));
}

void IMLib::receiveMsgSyncSlot(C::OutIMMsgInfo info)
{
    if (peers.loginState && peers.loginState() == CLoginMgr::LoggedIn && historyReady)
        emit s_receiveMsg(info);
}

void IMLib::notifyIMForbidStatusSlot(short oprID, short dstID, bool bForbid)
{
    // Captures by value, since the change is kept and may run again after this call. If 12 is
    // banned while the list is under way and the answer lacks 12, the replay puts it back.
    const auto told = [dstID, bForbid](QSet<short>& forbidden) {
        if (bForbid)
            forbidden.insert(dstID);
        else
            forbidden.remove(dstID);
    };
    forbidSinceAsked.keep(told);
    told(forbidSet);
    emit s_notifyIMForbidStatus(oprID, dstID, bForbid);
}

void IMLib::getLastMsgFinishedSlot(C::outMsgList lastMsgs)
{
    historyReady = true;
    CAppDataSaveFile* settings = getAppDataSaveFile();
    // With imIndex 0 and a list ending at index 57, nothing is emitted and 57 is stored; the next
    // reInit then asks from 57.
    if (settings->getInt(AppData::imIndex, 0) != 0) {
        emit s_receiveLastMsg(lastMsgs);
        return;
    }
    // First visit of this meeting: nothing old is shown, the next catch-up starts here.
    if (!lastMsgs.empty())
        settings->setInt(AppData::imIndex, lastMsgs.back().msgIndex);
}

void IMLib::getForbidList_synSlot(C::termIDList idList)
{
    forbidSet.clear();
    for (short id : idList)
        forbidSet.insert(id);
    // Comes after the fill, or the list would overwrite the newer notices; the signal follows last
    // so that listeners read the finished set.
    forbidSinceAsked.replayOn(forbidSet);
    emit s_ForbidListInit();
}
