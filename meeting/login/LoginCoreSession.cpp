// The logged-in half of the login library: keep-alive to the control server, leaving,
// ending and losing the meeting, the server's end notices, and the tear-down they share.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/login/LoginCore.h"
#include "meeting/login/LoginEnv.h"

#include <QThread>
#include <QVariant>

namespace {

Conference::ConferenceSessionPrx sessionOf(const Ice::ObjectPrx& proxy)
{
    return Conference::ConferenceSessionPrx::uncheckedCast(proxy);
}

} // namespace

void LoginCore::startHandShake()
{
    m_handShakeTimer.start(loginenv::timings().keepAliveMs);
    zlog::Login.detail("start handshake to ctl!");
}

void LoginCore::stopHandShake()
{
    m_handShakeTimer.stop();
    zlog::Login.detail("stop handshake to ctl!");
}

void LoginCore::OnHandShake2Ctrl()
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

void LoginCore::OnHandShake2CtrlRsp(QString errReason)
{
    // A late answer after the session ended starts nothing.
    if (m_loginState != LoggedIn && m_loginState != EndingMeeting)
        return;
    if (!errReason.isEmpty()) {
        if (m_loginState == EndingMeeting) {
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

void LoginCore::OnIceConnectionErr(QString errReason)
{
    if (m_loginState != LoggedIn)
        return;
    zlog::Login.key("connection err...(%s)", errReason.toUtf8().constData());
    stopConn(0);
    emit s_systemDropped();
}

void LoginCore::OnNeedRelogin()
{
    if (m_loginState != LoggedIn)
        return;
    stopConn(0);
    emit s_systemDropped();
}

void LoginCore::stopConn(int reason)
{
    zlog::Login.info("stopConn(%d)...", reason);
    setLoginState(LoginIdle);
    ModuleRegistry::instance().lineOffAll(reason, zlog::Login);
    lineOff(reason);
}

void LoginCore::lineOff(int)
{
    ++m_generation;
    setLoginState(LoginIdle);
    for (auto& entry : m_sessionProxies) {
        closeCached(entry.second);
        entry.second = nullptr;
    }
    m_sessionProxies.clear();
    resetRoomProxy();
    releaseAccess();
    stopHandShake();
    loginenv::IceSeam::reInit();
}

void LoginCore::logout()
{
    if (m_loginState == LoginIdle)
        return;
    zlog::Login.info("logout...");
    setLoginState(LoggingOut);
    ModuleRegistry::instance().lineOffAll(1, zlog::Login);
    sendExit();
    lineOff(1);
}

void LoginCore::sendExit()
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

void LoginCore::endMeet()
{
    zlog::Login.info("endMeet...");
    Conference::ConferenceSessionPrx session = sessionOf(getModuleProxy(0));
    if (!session) {
        zlog::Login.info("endMeet failed, no proxy!");
        // Nothing was sent: report the failure, the same queued road as a server's
        // answer, without touching the state.
        m_savedState = m_loginState;
        emit m_callRsp.s_endMeetResult(false, tr("Network exception"));
        return;
    }
    if (m_loginState == EndingMeeting)
        return;
    m_savedState = m_loginState;
    setLoginState(EndingMeeting);
    session->begin_endConference(
        Conference::newCallback_ConferenceSession_endConference(
            LoginCallRspPtr(&m_callRsp), &LoginCallRsp::endConferenceRsp, &LoginCallRsp::endConferenceExcb),
        new BaseCallBackCookie(0, "endMeet", 0));
}

void LoginCore::OnEndMeetResult(bool bSuccess, QString errInfo)
{
    if (m_loginState == LoginIdle)
        return;
    zlog::Login.detail("OnEndMeetResult: %s!(%s)", bSuccess ? "Success" : "Failed",
                       errInfo.toUtf8().constData());
    if (bSuccess)
        stopConn(2);
    else if (m_loginState == EndingMeeting)
        setLoginState(m_savedState);
    emit s_endMeetResult(bSuccess, errInfo);
}

void LoginCore::cancelAutoEnd()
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

void LoginCore::OnConfirmAutoEnd(int nSeconds)
{
    if (m_loginState == LoggedIn)
        emit s_confirmAutoEnd(nSeconds);
}

void LoginCore::OnAutoEndCancelled()
{
    if (m_loginState == LoggedIn)
        emit s_autoEndCancelled();
}

void LoginCore::OnMeetStoped(int oper_contactID, QString name, std::string reason)
{
    if (m_loginState != LoggedIn)
        return;
    zlog::Login.info("OnMeetStoped(oper_contactID=%d(%s), reason:%s), curState=%d!", oper_contactID,
                     name.toUtf8().constData(), reason.c_str(), m_loginState);
    m_meetStopedOperName = name;
    m_meetStopedReason = reason;
    stopConn(2);
    emit s_meetStoped();
}

void LoginCore::OnBeenKickout(short operID, std::string reason)
{
    if (m_loginState != LoggedIn)
        return;
    stopConn(3);
    emit s_beenKickout(operID, reason);
}
