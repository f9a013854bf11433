// The logged-in half of the login module: keep-alive, leaving, ending and losing the
// meeting, and the tear-down they share.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/login/LoginEnv.h"
#include "meeting/login/LoginLib.h"

#include <QCoreApplication>
#include <QThread>
#include <QVariant>

namespace {

Conference::ConferenceSessionPrx sessionOf(const Ice::ObjectPrx& proxy)
{
    return Conference::ConferenceSessionPrx::uncheckedCast(proxy);
}

} // namespace

void LoginLib::startHandShake()
{
    m_handShakeTimer.setSingleShot(true);
    m_handShakeTimer.start(loginenv::timings().keepAliveMs);
    zlog::Login.detail("start handshake to ctl!");
}

void LoginLib::stopHandShake()
{
    m_handShakeTimer.stop();
    zlog::Login.detail("stop handshake to ctl!");
}

void LoginLib::OnHandShake2Ctrl()
{
    Conference::ConferenceSessionPrx session = sessionOf(getModuleProxy(0));
    if (!session)
        return;
    zlog::Login.info("handShake2Ctl");
    session->begin_keepAlive(
        Conference::StatusDict(),
        Conference::newCallback_ConferenceSession_keepAlive(
            LoginCallRspPtr(&m_callRsp), &LoginCallRsp::keepAliveRsp, &LoginCallRsp::keepAliveExcb),
        new BaseCallBackCookie(0, "handshake2ctl", 0));
    setProperty("startRefresh", QVariant::fromValue(loginenv::clock().tickCount()));
}

void LoginLib::OnHandShake2CtrlRsp(QString errReason)
{
    if (!errReason.isEmpty()) {
        if (m_loginState == CLoginMgr::EndingMeeting) {
            // The end request decides; the session must not be left without a keep-alive.
            zlog::Login.warning("keep-alive failed while ending: %s", errReason.toUtf8().constData());
            startHandShake();
            return;
        }
        OnIceConnectionErr(errReason);
        return;
    }
    const uint32_t sent = property("startRefresh").toUInt();
    zlog::Login.detail("handShake2Ctl success! (delay:%d)",
                       static_cast<int>(loginenv::clock().tickCount() - sent));
    m_handShakeTimer.start(loginenv::timings().keepAliveMs);
}

void LoginLib::OnIceConnectionErr(QString errReason)
{
    if (m_loginState != CLoginMgr::LoggedIn)
        return;
    zlog::Login.key("connection err...(%s)", errReason.toUtf8().constData());
    stopConn(0);
    emit s_systemDropped();
}

void LoginLib::slot_PathBreak()
{
    zlog::Login.info("%s", "slot_PathBreak!");
    OnIceConnectionErr("slot_PathBreak!");
}

void LoginLib::OnNeedRelogin()
{
    if (m_loginState != CLoginMgr::LoggedIn)
        return;
    stopConn(0);
    emit s_systemDropped();
}

void LoginLib::slot_ChangeAccess(AccessDetectRslt access)
{
    m_pendingAccess = access;
    zlog::Login.key("switch access(%d->%d, user public ip:%s)", m_accessConnection.currentAccess().id,
                    access.id, access.publicIP.c_str());
    sendExit();
    stopConn(0);
    emit s_systemDropped();
}

void LoginLib::stopConn(int reason)
{
    zlog::Login.info("stopConn(%d)...", reason);
    setLoginState(CLoginMgr::LoginIdle);
    ModuleRegistry::instance().lineOffAll(reason, zlog::Login);
    lineOff(reason);
}

void LoginLib::lineOff(int)
{
    nextGeneration();
    setLoginState(CLoginMgr::LoginIdle);
    for (auto& entry : m_sessionProxies) {
        closeCached(entry.second);
        entry.second = nullptr;
    }
    m_sessionProxies.clear();
    resetRoomProxy();
    m_accessConnection.destroy();
    stopHandShake();
    loginenv::IceSeam::reInit();
}

void LoginLib::logout()
{
    if (m_loginState == CLoginMgr::LoginIdle)
        return;
    zlog::Login.info("logout...");
    setLoginState(CLoginMgr::LoggingOut);
    ModuleRegistry::instance().lineOffAll(1, zlog::Login);
    sendExit();
    lineOff(1);
}

void LoginLib::sendExit()
{
    Conference::ConferenceSessionPrx session = sessionOf(getModuleProxy(0));
    if (!session)
        return;
    session->begin_exit(
        "exit",
        Conference::newCallback_ConferenceSession_exit(LoginCallRspPtr(&m_callRsp), &LoginCallRsp::exitExcb),
        new BaseCallBackCookie(0, "logout", 0));
    // The exit must leave before the connections are closed under it.
    QThread::msleep(static_cast<unsigned long>(loginenv::timings().exitWaitMs));
}

void LoginLib::endMeet()
{
    zlog::Login.info("endMeet...");
    Conference::ConferenceSessionPrx session = sessionOf(getModuleProxy(0));
    if (!session) {
        zlog::Login.info("endMeet failed, no proxy!");
        // Nothing was sent: report the failure without touching the state.
        m_savedState = m_loginState;
        emit m_callRsp.s_endMeetResult(false, QCoreApplication::translate("LoginLib", "Network exception"));
        return;
    }
    if (m_loginState == CLoginMgr::EndingMeeting)
        return;
    m_savedState = m_loginState;
    setLoginState(CLoginMgr::EndingMeeting);
    session->begin_endConference(
        Conference::newCallback_ConferenceSession_endConference(
            LoginCallRspPtr(&m_callRsp), &LoginCallRsp::endConferenceRsp, &LoginCallRsp::endConferenceExcb),
        new BaseCallBackCookie(0, "endMeet", 0));
}

void LoginLib::OnEndMeetResult(bool bSuccess, QString errInfo)
{
    if (m_loginState == CLoginMgr::LoginIdle)
        return;
    zlog::Login.detail("OnEndMeetResult: %s!(%s)", bSuccess ? "Success" : "Failed",
                       errInfo.toUtf8().constData());
    if (bSuccess)
        stopConn(2);
    else if (m_loginState == CLoginMgr::EndingMeeting)
        setLoginState(m_savedState);
    emit s_endMeetResult(bSuccess, errInfo);
}

void LoginLib::cancelAutoEnd()
{
    zlog::Login.info("cancelAutoEnd...");
    Conference::ConferenceSessionPrx session = sessionOf(getModuleProxy(1));
    if (!session)
        return;
    session->begin_cancelAutoEnd(
        Conference::newCallback_ConferenceSession_cancelAutoEnd(
            LoginCallRspPtr(&m_callRsp), &LoginCallRsp::cancelAutoEndRsp, &LoginCallRsp::cancelAutoEndExcb),
        new BaseCallBackCookie(0, "cancelAutoEnd", 0));
}

void LoginLib::OnConfirmAutoEnd(int nSeconds)
{
    if (m_loginState == CLoginMgr::LoggedIn)
        emit s_confirmAutoEnd(nSeconds);
}

void LoginLib::OnAutoEndCancelled()
{
    if (m_loginState == CLoginMgr::LoggedIn)
        emit s_autoEndCancelled();
}

void LoginLib::OnMeetStoped(int oper_contactID, QString name, std::string reason)
{
    if (m_loginState != CLoginMgr::LoggedIn)
        return;
    zlog::Login.info("OnMeetStoped(oper_contactID=%d(%s), reason:%s), curState=%d!", oper_contactID,
                     name.toUtf8().constData(), reason.c_str(), m_loginState);
    m_meetStopedOperName = name;
    m_meetStopedReason = reason;
    stopConn(2);
    emit s_meetStoped();
}

void LoginLib::OnBeenKickout(short operID, std::string reason)
{
    if (m_loginState != CLoginMgr::LoggedIn)
        return;
    stopConn(3);
    emit s_beenKickout(operID, reason);
}
