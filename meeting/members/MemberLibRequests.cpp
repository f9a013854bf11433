// The member requests: each logs, takes the session proxy, and either sends the call
// with the response object and a cookie or, without a session, reports the failure at
// once through the same queued road as a server failure.
#include "meeting/members/MemberLib.h"

#include "meeting/core/base/ModuleLog.h"

using Conference::ConferenceSessionPrx;
namespace C = Conference;

ConferenceSessionPrx MemberLib::requestSession(const char* name) const
{
    ConferenceSessionPrx session = sessionProxy();
    if (!session)
        zlog::Member.req(LogDetail, "%s failed, no proxy!", name);
    return session;
}

void MemberLib::getMyDetailSync()
{
    zlog::Member.req(LogDetail, "getMyDetailSync");
    ConferenceSessionPrx session = requestSession("getMyDetailSync");
    if (!session)
        return;
    session->begin_getMyDetail(C::newCallback_ConferenceSession_getMyDetail(m_rsp, &MemberRsp::getMyDetailRsp,
                                                                            &MemberRsp::commonExcb),
                               new MemberCookie(getMyTermID(), "getMyDetailSync", 0));
}

void MemberLib::setDemoActorSync(short termID)
{
    zlog::Member.req(LogDetail, "setDemoActorSync termID %d.", termID);
    ConferenceSessionPrx session = requestSession("setDemoActorSync");
    if (!session) {
        emit m_rsp->s_setDemoFail();
        return;
    }
    session->begin_setDemoActor(termID,
                                C::newCallback_ConferenceSession_setDemoActor(m_rsp, &MemberRsp::setDemoExcb),
                                new MemberCookie(termID, "setDemoActorSync", 0));
}

void MemberLib::setHostActorSync(short termID, const std::string& password)
{
    zlog::Member.req(LogDetail, "setHostActor termID %d.", termID);
    ConferenceSessionPrx session = requestSession("setHostActorSync");
    if (!session) {
        emit m_rsp->s_setHostFail(termID, false);
        return;
    }
    session->begin_setHostActor(termID, password,
                                C::newCallback_ConferenceSession_setHostActor(m_rsp, &MemberRsp::setHostExcb),
                                new MemberCookie(termID, "setHostActorSync", 0));
}

void MemberLib::setAssistantActor(short termID, bool assistant)
{
    zlog::Member.req(LogDetail, "setAssistantActor(%d), termID:%d.", assistant ? 1 : 0, termID);
    ConferenceSessionPrx session = requestSession("setAssistantActor");
    if (!session) {
        emit m_rsp->s_setAssistantFail(termID, assistant);
        return;
    }
    session->begin_setAssistantActor(
        termID, assistant,
        C::newCallback_ConferenceSession_setAssistantActor(m_rsp, &MemberRsp::setAssistantExcb),
        new MemberCookie(termID, "setAssistantActor", assistant ? 1 : 0));
}

void MemberLib::sendFeedback(const std::string& description, const std::string& contact)
{
    zlog::Member.req(LogDetail, "sendFeedback.");
    ConferenceSessionPrx session = requestSession("sendFeedback");
    if (!session)
        return;
    session->begin_sendFeedback(
        description, contact,
        C::newCallback_ConferenceSession_sendFeedback(m_rsp, &MemberRsp::tagRsp, &MemberRsp::commonExcb),
        new MemberCookie(getMyTermID(), "sendFeedback", 0));
}

void MemberLib::setOptionSync(int option)
{
    zlog::Member.req(LogDetail, "changeOption option:%d.", option);
    ConferenceSessionPrx session = sessionProxy();
    if (!session) {
        emit m_rsp->s_setOptionFail();
        return;
    }
    session->begin_changeOption(
        option, C::newCallback_ConferenceSession_changeOption(m_rsp, &MemberRsp::setOptionExcb),
        new MemberCookie(getMyTermID(), "setOptionSync", 0));
}

void MemberLib::setMemberRightsSync(const std::vector<Conference::ChangedRights>& changes)
{
    zlog::Member.req(LogDetail, "changeMemberRights.");
    ConferenceSessionPrx session = requestSession("changeMemberRights");
    if (!session) {
        emit m_rsp->s_setRightsFail();
        return;
    }
    session->begin_changeMemberRights(
        changes, C::newCallback_ConferenceSession_changeMemberRights(m_rsp, &MemberRsp::setRightsExcb),
        new MemberCookie(0, "setMemberRightsSync", 0));
}

void MemberLib::setAppStatus(bool active)
{
    zlog::Member.detail("report AppStatus %d.", active ? 1 : 0);
    ConferenceSessionPrx session = requestSession("setAppStatus");
    if (!session)
        return;
    session->begin_setAppStatus(active,
                                C::newCallback_ConferenceSession_setAppStatus(m_rsp, &MemberRsp::commonExcb),
                                new MemberCookie(active ? 1 : 0, "setAppStatus", 0));
}

void MemberLib::setNickname(short termID, const std::string& nickname)
{
    zlog::Member.detail("setNickname %s(%d).", nickname.c_str(), termID);
    ConferenceSessionPrx session = requestSession("setNickname");
    if (!session) {
        emit m_rsp->s_setNicknameFail(termID);
        return;
    }
    session->begin_changeNickname(termID, nickname,
                                  C::newCallback_ConferenceSession_changeNickname(
                                      m_rsp, &MemberRsp::changeNicknameRsp, &MemberRsp::setNicknameExcb),
                                  new MemberCookie(termID, "setNickname", 0));
}

void MemberLib::kickout(short termID)
{
    zlog::Member.req(LogDetail, "kickout %d.", termID);
    ConferenceSessionPrx session = requestSession("kickout");
    if (!session) {
        emit m_rsp->s_kickoutFail(termID);
        return;
    }
    session->begin_kickout(termID, C::newCallback_ConferenceSession_kickout(m_rsp, &MemberRsp::kickoutExcb),
                           new MemberCookie(termID, "kickout", 0));
}

void MemberLib::lockRoom(bool lock)
{
    zlog::Member.req(LogDetail, "lockRoom %d.", lock ? 1 : 0);
    ConferenceSessionPrx session = requestSession("lockRoom");
    if (!session) {
        emit m_rsp->s_lockRoomFail(lock);
        return;
    }
    session->begin_lockRoom(lock, C::newCallback_ConferenceSession_lockRoom(m_rsp, &MemberRsp::lockRoomExcb),
                            new MemberCookie(lock ? 1 : 0, "lockRoom", 0));
}

void MemberLib::getPSTNNumber()
{
    zlog::Member.req(LogDetail, "getPSTNNumber.");
    ConferenceSessionPrx session = requestSession("getPSTNNumber");
    if (!session)
        return;
    session->begin_getPSTNNumber(C::newCallback_ConferenceSession_getPSTNNumber(
                                     m_rsp, &MemberRsp::getPSTNNumberRsp, &MemberRsp::commonExcb),
                                 new MemberCookie(getMyTermID(), "getPSTNNumber", 0));
}

void MemberLib::setPSTNNumber(const std::string& number, bool flag)
{
    zlog::Member.req(LogDetail, "setPSTNNumber %s.", number.c_str());
    ConferenceSessionPrx session = requestSession("setPSTNNumber");
    if (!session) {
        emit m_rsp->s_setPSTNNumber(false, number);
        return;
    }
    // The tag names the operation in failure logs; the number travels beside it.
    session->begin_setPSTNNumber(number, flag,
                                 C::newCallback_ConferenceSession_setPSTNNumber(
                                     m_rsp, &MemberRsp::setPSTNNumberRsp, &MemberRsp::setPSTNNumberExcb),
                                 new MemberCookie(getMyTermID(), "setPSTNNumber", 0, number));
}

void MemberLib::generatePIN()
{
    zlog::Member.req(LogDetail, "generatePIN.");
    ConferenceSessionPrx session = requestSession("generatePIN");
    if (!session)
        return;
    session->begin_generatePIN(C::newCallback_ConferenceSession_generatePIN(m_rsp, &MemberRsp::generatePINRsp,
                                                                            &MemberRsp::commonExcb),
                               new MemberCookie(getMyTermID(), "generatePIN", 0));
}

void MemberLib::cancelPIN()
{
    zlog::Member.req(LogDetail, "cancelPIN.");
    ConferenceSessionPrx session = requestSession("cancelPIN");
    if (!session)
        return;
    session->begin_cancelPIN(
        C::newCallback_ConferenceSession_cancelPIN(m_rsp, &MemberRsp::cancelPINRsp, &MemberRsp::commonExcb),
        new MemberCookie(getMyTermID(), "cancelPIN", 0));
}

void MemberLib::setMeetAgend(const QString& agenda)
{
    zlog::Member.req(LogDetail, "setMeetAgend.(size:%d)", static_cast<int>(agenda.size()));
    ConferenceSessionPrx session = requestSession("setMeetAgend");
    if (!session) {
        emit m_rsp->s_setAgendRsp(false);
        return;
    }
    session->begin_setAgenda(agenda.toUtf8().toStdString(),
                             C::newCallback_ConferenceSession_setAgenda(m_rsp, &MemberRsp::setAgendaRsp,
                                                                        &MemberRsp::setAgendaExcb),
                             new MemberCookie(getMyTermID(), "setMeetAgend", 0));
}

void MemberLib::applyBecomDemo()
{
    zlog::Member.req(LogDetail, "applyBecomDemo termId :%d", getMyTermID());
    ConferenceSessionPrx session = requestSession("applyBecomDemo");
    if (!session) {
        emit m_rsp->s_applyDemoFailed();
        return;
    }
    session->begin_applyDemoActor(C::newCallback_ConferenceSession_applyDemoActor(
                                      m_rsp, &MemberRsp::applyDemoRsp, &MemberRsp::applyDemoExcb),
                                  new MemberCookie(getMyTermID(), "applyBecomDemo", 0));
}

void MemberLib::allowDemoActor(short termID, bool allow)
{
    zlog::Member.detail("allowDemoActor termID %d bool %d", getMyTermID(), allow ? 1 : 0);
    ConferenceSessionPrx session = requestSession("allowDemoActor");
    if (!session) {
        emit m_rsp->s_allowDemoApplyEx(allow);
        return;
    }
    session->begin_allowDemoActor(termID, allow,
                                  C::newCallback_ConferenceSession_allowDemoActor(
                                      m_rsp, &MemberRsp::allowDemoRsp, &MemberRsp::allowDemoExcb),
                                  new MemberCookie(getMyTermID(), "allowDemoActor", allow ? 1 : 0));
}

void MemberLib::getUserStatus(short termID, int valueTime)
{
    zlog::Member.detail("getUserStatus(%d).", termID);
    ConferenceSessionPrx session = requestSession("getUserStatus");
    if (!session) {
        emit m_rsp->s_getUserStatusFailed(termID, valueTime);
        return;
    }
    session->begin_getUserStatus(termID, valueTime,
                                 C::newCallback_ConferenceSession_getUserStatus(
                                     m_rsp, &MemberRsp::getUserStatusRsp, &MemberRsp::getUserStatusExcb),
                                 new MemberCookie(termID, "getUserStatus", valueTime));
}
