// The module's requests to the server: the commands 1-15 and the value-0 requests, and
// the remote-control message senders.
#include "meeting/screenshare/ScreenShareLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/screenshare/ScreenCtrlMsg.h"

using namespace Conference;

namespace {

const char* const kCommandTexts[] = {"",
                                     "StartScreenShare",
                                     "StopScreenShare",
                                     "SetCtrlReqState",
                                     "ReqCtrl",
                                     "CancelCtrlReq",
                                     "RejectCtrlReq",
                                     "GiveCtrl",
                                     "ReleaseCtrl",
                                     "CtrlMsg",
                                     "TmpCtrlRight",
                                     "ReqMark",
                                     "CancelMarkReq",
                                     "StartMark",
                                     "StopMark",
                                     "EnableMark"};

} // namespace

const char* ScreenShareLib::commandText(int cmd)
{
    return cmd >= 1 && cmd <= 15 ? kCommandTexts[cmd] : "";
}

ScreenShareCtrlPrx ScreenShareLib::proxy()
{
    const Ice::ObjectPrx base = m_peers.shareProxy ? m_peers.shareProxy() : Ice::ObjectPrx();
    return ScreenShareCtrlPrx::uncheckedCast(base);
}

BaseCallBackCookiePtr ScreenShareLib::cookie(int id, int cmd, const char* tag)
{
    return new BaseCallBackCookie(id, tag ? tag : commandText(cmd), cmd);
}

template <class Begin>
bool ScreenShareLib::send(int cmd, int cookieId, const char* tag, const char* noProxy, Begin begin)
{
    const ScreenShareCtrlPrx prx = proxy();
    if (!prx) {
        if (noProxy)
            zlog::ScreenShr.info("%s", noProxy);
        return false;
    }
    begin(prx, cookie(cookieId, cmd, tag));
    return true;
}

#define ZT_DONE_CB(op)                                                                                       \
    newCallback_ScreenShareCtrl_##op(m_rsp, &ScreenShareCallRsp::callRsp, &ScreenShareCallRsp::callException)

void ScreenShareLib::setCtrlReqState(bool bAllow)
{
    if (bAllow == m_info.ctrlReqState)
        return;
    send(SC_SETCTRLREQSTATE, myTermId(), nullptr, nullptr,
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_setCtrlReqState(bAllow, ZT_DONE_CB(setCtrlReqState), c);
         });
}

void ScreenShareLib::startScreenShare()
{
    zlog::ScreenShr.info("Start screen share...");
    if (isSharing()) {
        zlog::ScreenShr.error("screen share already started!");
        return;
    }
    send(SC_START, myTermId(), nullptr, "Start screen share failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_startScreenShare(ZT_DONE_CB(startScreenShare), c);
         });
}

void ScreenShareLib::stopScreenShare()
{
    zlog::ScreenShr.info("Stop screen share...");
    const short me = myTermId();
    if (me != m_info.sharer && !(m_peers.isHost && m_peers.isHost())) {
        zlog::ScreenShr.error("operator(%d) not the share(%d)!", me, m_info.sharer);
        return;
    }
    send(SC_STOP, me, nullptr, nullptr, [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
        p->begin_stopScreenShare(ZT_DONE_CB(stopScreenShare), c);
    });
    slot_notifyStopScreenShare(me);
}

void ScreenShareLib::requestCtrlRight()
{
    zlog::ScreenShr.info("requestCtrlRight...");
    send(SC_REQCTRL, myTermId(), nullptr, "requestCtrlRight failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_requestCtrlRight(ZT_DONE_CB(requestCtrlRight), c);
         });
}

void ScreenShareLib::cancelCtrlReq()
{
    zlog::ScreenShr.info("cancelCtrlReq...");
    send(SC_CANCELCTRLREQ, myTermId(), nullptr, "cancelCtrlReq failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_cancelCtrlReq(ZT_DONE_CB(cancelCtrlReq), c);
         });
}

void ScreenShareLib::rejectCtrlReq(short target, Ice::Byte reason)
{
    zlog::ScreenShr.info("rejectCtrlReq(target:%d, reason:%d)...", target, reason);
    send(SC_REJECTCTRLREQ, target, nullptr, "rejectCtrlReq failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_rejectCtrlReq(target, reason, ZT_DONE_CB(rejectCtrlReq), c);
         });
}

void ScreenShareLib::giveCtrlRight(short target)
{
    zlog::ScreenShr.info("giveCtrlRight(target:%d)...", target);
    send(SC_GIVECTRL, target, nullptr, "giveCtrlRight failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_giveCtrlRight(target, ZT_DONE_CB(giveCtrlRight), c);
         });
}

void ScreenShareLib::releaseCtrlRight(short target)
{
    zlog::ScreenShr.info("releaseCtrlRight(target:%d)...", target);
    if (target == 0)
        return;
    send(SC_RELEASECTRL, target, nullptr, "releaseCtrlRight failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_releaseCtrlRight(ZT_DONE_CB(releaseCtrlRight), c);
         });
}

void ScreenShareLib::ctrlMsg(const Ice::ByteSeq& cmdData)
{
    sendCtrl(QByteArray(reinterpret_cast<const char*>(cmdData.data()), int(cmdData.size())), myTermId());
}

void ScreenShareLib::sendCtrl(const QByteArray& bytes, int cookieId)
{
    // Far more than a second's input waits only behind a server that stopped answering.
    constexpr size_t kMaxWaiting = 1000;
    const Ice::ByteSeq seq(bytes.begin(), bytes.end());
    if (!m_ctrlInFlight) {
        beginCtrl(seq, cookieId);
        return;
    }
    if (m_ctrlQueue.size() >= kMaxWaiting) {
        zlog::ScreenShr.warning("ctrlMsg: %d messages wait for the server, one dropped", int(kMaxWaiting));
        return;
    }
    m_ctrlQueue.emplace_back(seq, cookieId);
}

void ScreenShareLib::beginCtrl(const Ice::ByteSeq& bytes, int cookieId)
{
    m_ctrlInFlight =
        send(SC_CTRLMSG, cookieId, nullptr, nullptr,
             [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
                 p->begin_ctrlMsg(bytes,
                                  newCallback_ScreenShareCtrl_ctrlMsg(m_rsp, &ScreenShareCallRsp::ctrlMsgRsp,
                                                                      &ScreenShareCallRsp::ctrlMsgException),
                                  c);
             });
}

void ScreenShareLib::slot_ctrlMsgDone()
{
    m_ctrlInFlight = false;
    while (!m_ctrlInFlight && !m_ctrlQueue.empty()) {
        const auto next = std::move(m_ctrlQueue.front());
        m_ctrlQueue.pop_front();
        beginCtrl(next.first, next.second);
    }
}

void ScreenShareLib::slot_pauseRemote(bool bPause)
{
    zlog::ScreenShr.info("slot_pauseRemote(bPause:%d)...", bPause);
    send(SC_TMPCTRLRIGHT, myTermId(), nullptr, "slot_pauseRemote failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_tmpSetRemoteCtrlState(bPause, ZT_DONE_CB(tmpSetRemoteCtrlState), c);
         });
}

void ScreenShareLib::requestMarked()
{
    zlog::ScreenShr.info("requestMarked...");
    send(SC_REQMARK, myTermId(), nullptr, "requestMarked failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_requestMarked(ZT_DONE_CB(requestMarked), c);
         });
}

void ScreenShareLib::cancelMarkedReq()
{
    zlog::ScreenShr.info("cancelMarkedReq...");
    send(SC_CANCELMARKREQ, myTermId(), nullptr, "cancelMarkedReq failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_cancelMarkedReq(ZT_DONE_CB(cancelMarkedReq), c);
         });
}

void ScreenShareLib::startMarked()
{
    zlog::ScreenShr.info("startMarked...");
    send(SC_STARTMARK, myTermId(), nullptr, "startMarked failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_startMarked(ZT_DONE_CB(startMarked), c);
         });
}

void ScreenShareLib::stopMarked()
{
    zlog::ScreenShr.info("stopMarked...");
    send(SC_STOPMARK, myTermId(), nullptr, "stopMarked failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_stopMarked(ZT_DONE_CB(stopMarked), c);
         });
}

void ScreenShareLib::enableOtherMark(bool bEnable)
{
    zlog::ScreenShr.info("enableOtherMark(%d)...", bEnable);
    m_info.otherMarkEnabled = bEnable;
    send(SC_ENABLEMARK, myTermId(), nullptr, "enableOtherMark failed, no proxy!",
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_enableOtherMarked(bEnable, ZT_DONE_CB(enableOtherMarked), c);
         });
}

void ScreenShareLib::getAllMarkData()
{
    zlog::ScreenShr.info("getAllMarkData...");
    send(0, myTermId(), "getAllMarkData", nullptr,
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_getAllMarkData(
                 newCallback_ScreenShareCtrl_getAllMarkData(m_rsp, &ScreenShareCallRsp::getAllMarkDataRsp,
                                                            &ScreenShareCallRsp::getAllMarkDataException),
                 c);
         });
}

void ScreenShareLib::sendMarkData(const MarkData& mkdat)
{
    zlog::ScreenShr.info("sendMarkData...");
    send(0, myTermId(), "sendMarkData", nullptr,
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_sendMarkData(
                 mkdat,
                 newCallback_ScreenShareCtrl_sendMarkData(m_rsp, &ScreenShareCallRsp::sendMarkDataRsp,
                                                          &ScreenShareCallRsp::sendMarkDataException),
                 c);
         });
}

void ScreenShareLib::clearAllMarks()
{
    zlog::ScreenShr.info("clearAllMarks...");
    send(0, myTermId(), "clearAllMarks", nullptr,
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             p->begin_clearAllMarks(ZT_DONE_CB(clearAllMarks), c);
         });
}

void ScreenShareLib::sendMouseMsg(int action, int button, const QPoint& pos)
{
    zlog::ScreenShr.detail("sendMouseMsg: %s", mouseMsgText(action, button).toUtf8().constData());
    sendCtrl(ScreenCtrlMsg::mouse(action, button, pos.x(), pos.y()), 0);
}

QString ScreenShareLib::mouseMsgText(int action, int button)
{
    return ScreenCtrlMsg::mouseText(action, button);
}

void ScreenShareLib::sendKeyMsg(bool up, int virtualKey, bool extended)
{
    zlog::ScreenShr.detail("sendKeyMsg: %s", ScreenCtrlMsg::keyText(up));
    sendCtrl(ScreenCtrlMsg::key(up, virtualKey, extended), 0);
}

void ScreenShareLib::reInitRequest()
{
    send(0, myTermId(), "GetScreenInfo", nullptr,
         [&](const ScreenShareCtrlPrx& p, const BaseCallBackCookiePtr& c) {
             m_sinceAsked.asked();
             p->begin_getScreenShareInfo(newCallback_ScreenShareCtrl_getScreenShareInfo(
                                             m_rsp, &ScreenShareCallRsp::getScreenShareInfoRsp,
                                             &ScreenShareCallRsp::getScreenShareInfoException),
                                         c);
         });
}
