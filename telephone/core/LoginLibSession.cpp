// The console's logged-in session: keep-alive to the control server, every way the
// session ends, the end of the meeting and the server's end notices.
#include "telephone/core/LoginLib.h"

#include "meeting/core/base/FileHelpers.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/login/LoginEnv.h"

#include <QThread>

namespace telcon {

// Starts the first wait only; OnHandShake2CtrlRsp arms the timer again after each good answer
// while logged in.
void LoginLib::startHandshakeToCtl()
{
    m_handshakeTimer.start(loginenv::timings().keepAliveMs);
    zlog::Login.detail("start handshake to ctl!");
}

void LoginLib::stopHandshakeToCtl()
{
    m_handshakeTimer.stop();
    zlog::Login.detail("stop handshake to ctl!");
}

// Sends one keep-alive without waiting for it. The answer or the exception comes back through
// m_callRsp to OnHandShake2CtrlRsp. Without a session proxy nothing is sent.
void LoginLib::OnHandShake2Ctrl()
{
    auto session = Conference::ConferenceSessionPrx::uncheckedCast(getModuleProxy(0));
    if (!session)
        return;
    zlog::Login.info("handShake2Ctl");
    session->begin_keepAlive(
        Conference::StatusDict(),
        Conference::newCallback_ConferenceSession_keepAlive(
            LoginCallRspPtr(&m_callRsp), &LoginCallRsp::keepAliveRsp, &LoginCallRsp::keepAliveExcb),
        new BaseCallBackCookie(0, "handshake2ctl", 0));
    // Kept as a dynamic property of this object, from which OnHandShake2CtrlRsp works out the
    // delay it logs.
    setProperty("startRefresh", static_cast<uint>(loginenv::clock().tickCount()));
}

// An empty reason means success. Any other text is treated as a lost connection, and
// OnIceConnectionErr makes its own check of the state.
void LoginLib::OnHandShake2CtrlRsp(QString errReason)
{
    if (!errReason.isEmpty()) {
        OnIceConnectionErr(errReason);
        return;
    }
    // A late answer after the session ended starts nothing.
    if (m_loginState != LoggedIn)
        return;
    zlog::Login.detail("handShake2Ctl success! (delay:%u)",
                       loginenv::clock().tickCount() - property("startRefresh").toUInt());
    m_handshakeTimer.start(loginenv::timings().keepAliveMs);
}

// Only a session that is logged in can be lost this way. Several errors may arrive for one broken
// connection: the first sets the state to idle, and the rest stop at this check, so
// s_systemDropped is sent once.
void LoginLib::OnIceConnectionErr(QString errReason)
{
    if (m_loginState != LoggedIn)
        return;
    zlog::Login.key("connection err...(%s)", errReason.toUtf8().constData());
    stopConn(0);
    emit s_systemDropped();
}

void LoginLib::OnPathBreak()
{
    zlog::Login.info("OnPathBreak!");
    OnIceConnectionErr("OnPathBreak!");
}

// Ends the session like a lost connection, with the same reason 0 and the same signal.
void LoginLib::OnNeedRelogin()
{
    if (m_loginState != LoggedIn)
        return;
    stopConn(0);
    emit s_systemDropped();
}

// The common way down for a session. Reason 0 stands for a lost connection, a new login or a
// server switch, 2 for the end of the meeting and 3 for removal by an operator; logout passes 1 to
// the same steps without coming through here.
void LoginLib::stopConn(int reason)
{
    zlog::Login.info("stopConn(%d)...", reason);
    // Idle is set before the modules are told, so that handlers which check for LoggedIn ignore
    // whatever arrives during the teardown.
    setLoginState(LoginIdle);
    // The modules hear of it first, while the session proxies are still open; lineOff then closes
    // them.
    notifyModulesLineOff(reason);
    lineOff(reason);
}

void LoginLib::notifyModulesLineOff(int reason)
{
    // Runs from the highest id down and stops at 1: id 0 is this login module, whose own lineOff
    // the callers run afterwards. Ids without a module are skipped.
    for (int id = MODULE_COUNT - 1; id >= 1; --id) {
        if (CModelBase* module = getModel(id)) {
            zlog::Login.info("notify %s lineOff...", getModuleName(id));
            module->lineOff(reason);
        }
    }
}

// Closes what the login itself holds. Sets the state as well, because logout arrives here in
// LoggingOut. The reason makes no difference to this module.
void LoginLib::lineOff(int)
{
    setLoginState(LoginIdle);
    closeCached(m_roomProxy);
    m_roomProxy = nullptr;
    closeCached(m_accessM);
    m_accessM = nullptr;
    m_access.release();
    stopHandshakeToCtl();
    for (const auto& [name, proxy] : m_sessionProxies)
        closeCached(proxy);
    m_sessionProxies.clear();
    // Last, once the proxies, the adapter and the router of the old session have been let go.
    loginenv::IceSeam::reInit();
}

// Tells the modules, then the server, and closes the connections last, because sendExit still
// needs the session proxy. In LoginIdle there is nothing to end.
void LoginLib::logout()
{
    if (m_loginState == LoginIdle)
        return;
    zlog::Login.info("logout...");
    setLoginState(LoggingOut);
    notifyModulesLineOff(1);
    sendExit();
    lineOff(1);
}

// Has to be called before lineOff. Only a failure has a handler, as nothing waits for the server's
// reply.
void LoginLib::sendExit()
{
    auto session = Conference::ConferenceSessionPrx::uncheckedCast(getModuleProxy(0));
    if (!session)
        return;
    session->begin_exit(
        "exit",
        Conference::newCallback_ConferenceSession_exit(LoginCallRspPtr(&m_callRsp), &LoginCallRsp::exitExcb),
        new BaseCallBackCookie(0, "logout", 0));
    // The request must leave before the connections close.
    QThread::msleep(static_cast<unsigned long>(loginenv::timings().exitWaitMs));
}

// Asks the server to end the meeting and keeps the present state, so that a refusal can put it
// back. The session itself is taken down in OnEndMeetResult, after a success.
void LoginLib::endMeet()
{
    zlog::Login.info("endMeet...");
    auto session = Conference::ConferenceSessionPrx::uncheckedCast(getModuleProxy(0));
    if (!session) {
        zlog::Login.info("endMeet failed, no proxy!");
        // The failed result below restores this value, so it has to be the current state.
        m_stateBeforeEnd = m_loginState;
        // The same queued road as a server's answer.
        emit m_callRsp.s_endMeetResult(false, tr("Network exception"));
        return;
    }
    // A second request must not overwrite m_stateBeforeEnd with EndingMeeting, or a failure would
    // restore that state instead of LoggedIn.
    if (m_loginState == EndingMeeting)
        return;
    m_stateBeforeEnd = m_loginState;
    setLoginState(EndingMeeting);
    session->begin_endConference(
        Conference::newCallback_ConferenceSession_endConference(
            LoginCallRspPtr(&m_callRsp), &LoginCallRsp::endConferenceRsp, &LoginCallRsp::endConferenceExcb),
        new BaseCallBackCookie(0, "endMeet", 0));
}

// Success ends the session with reason 2; failure returns to the state from before endMeet. If the
// session ended in the meantime, the result is dropped and no signal is sent.
void LoginLib::OnEndMeetResult(bool bSuccess, QString errInfo)
{
    if (m_loginState == LoginIdle)
        return;
    zlog::Login.detail("OnEndMeetResult: %s!(%s)", bSuccess ? "Success" : "Failed",
                       errInfo.toUtf8().constData());
    if (bSuccess)
        stopConn(2);
    else
        setLoginState(m_stateBeforeEnd);
    emit s_endMeetResult(bSuccess, errInfo);
}

void LoginLib::cancelAutoEnd()
{
    zlog::Login.info("cancelAutoEnd...");
    // Goes through module 1, which the console's profile also names ConferenceSession; keep-alive,
    // exit and endMeet use module 0.
    auto session = Conference::ConferenceSessionPrx::uncheckedCast(getModuleProxy(1));
    if (!session)
        return;
    session->begin_cancelAutoEnd(
        Conference::newCallback_ConferenceSession_cancelAutoEnd(
            LoginCallRspPtr(&m_callRsp), &LoginCallRsp::cancelAutoEndRsp, &LoginCallRsp::cancelAutoEndExcb),
        new BaseCallBackCookie(0, "cancelAutoEnd", 0));
}

// Passed on only while logged in, so that a notice still queued when the session ends asks the
// user nothing.
void LoginLib::OnConfirmAutoEnd(int nSeconds)
{
    if (m_loginState == LoggedIn)
        emit s_confirmAutoEnd(nSeconds);
}

void LoginLib::OnAutoEndCancelled()
{
    if (m_loginState == LoggedIn)
        emit s_autoEndCancelled();
}

void LoginLib::OnMeetStoped(int oper_contactID, QString name, std::string reason)
{
    if (m_loginState != LoggedIn)
        return;
    zlog::Login.info("OnMeetStoped(oper_contactID=%d(%s), reason:%s), curState=%d!", oper_contactID,
                     name.toUtf8().constData(), reason.c_str(), m_loginState);
    // Stored before the signal, which carries no arguments, so that its receivers find the name
    // and reason of this end.
    m_meetStopedOperName = name;
    m_meetStopedReason = reason;
    stopConn(2);
    emit s_meetStoped();
}

// The session is already down when s_beenKickout goes out, so receivers find the login idle. A
// second notice fails the check above and is ignored.
void LoginLib::OnBeenKickout(short operID, std::string reason)
{
    if (m_loginState != LoggedIn)
        return;
    stopConn(3);
    emit s_beenKickout(operID, reason);
}

void LoginLib::OnAccessEvaluated(std::string accessIP, int level)
{
    zlog::Login.info("OnAccessEvaluated, ip:%s, score:%d", accessIP.c_str(), level);
    writeIniString("HIS_NETSCORE", QString::fromStdString(accessIP), QString::number(level),
                   getExeDir() + "UserCfg.ini");
}

} // namespace telcon
