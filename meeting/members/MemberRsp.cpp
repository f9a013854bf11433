/*
 * Turns the outcome of asynchronous member requests into log lines and signals. A success handler
 * logs and, where the answer matters to a receiver, emits it. A failure handler hands the
 * exception to commonExcb and then emits its own signal; only a failed host login takes another
 * path. The cookie is the sole context: its id, value and text tell which terminal and which
 * requested state the outcome belongs to, and their meaning differs from request to request.
 */
#include "meeting/members/MemberRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

void MemberRsp::getMyDetailRsp(const Conference::Contact& contact, const MemberCookiePtr&)
{
    zlog::Member.rsp(LogDetail, "getMyDetailResp.");
    emit s_getMyDetail(contact);
}

// Success is only logged; the nickname signal exists for the failure alone.
void MemberRsp::changeNicknameRsp(const std::string& name, const MemberCookiePtr& cookie)
{
    zlog::Member.info("changeNickname to %s(%d) sucess.", name.c_str(), cookie->id);
}

void MemberRsp::getPSTNNumberRsp(const std::string& number, const MemberCookiePtr&)
{
    zlog::Member.rsp(LogDetail, "getPSTNNumberResp:'%s'.", number.c_str());
    emit s_getPSTNNumber(number);
}

// The answer does not repeat the number, so it comes from the cookie's text. setPSTNNumberExcb
// emits the same signal with false, and the first argument tells the two apart.
void MemberRsp::setPSTNNumberRsp(const MemberCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "setPSTNNumberResp.");
    emit s_setPSTNNumber(true, cookie->text);
}

void MemberRsp::generatePINRsp(const std::string& pin, const MemberCookiePtr&)
{
    // The PIN itself is left out of the log line.
    zlog::Member.rsp(LogDetail, "generatePINResp.");
    emit s_getPIN(pin);
}

void MemberRsp::cancelPINRsp(const MemberCookiePtr&)
{
    zlog::Member.rsp(LogDetail, "cancelPINResp.");
}

void MemberRsp::getHistoryMemberNamesRsp(const Conference::HistoryMemberNames& names, const MemberCookiePtr&)
{
    zlog::Member.rsp(LogDetail, "getHistoryMemberNamesResp.");
    emit s_getHistoryMemberNames(names);
}

void MemberRsp::setAgendaRsp(const MemberCookiePtr&)
{
    zlog::Member.rsp(LogDetail, "setMeetAgendResp!");
    emit s_setAgendRsp(true);
}

void MemberRsp::applyDemoRsp(const MemberCookiePtr&)
{
    zlog::Member.rsp(LogDetail, "applyDemoResp!");
}

void MemberRsp::allowDemoRsp(const MemberCookiePtr&)
{
    zlog::Member.rsp(LogDetail, "allowDemoApplyResp!");
}

void MemberRsp::getUserStatusRsp(const Conference::StringStringMap& status, const MemberCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "getUserStatusResp.");
    // Mind the order: here the value goes before the terminal id, while s_getUserStatusFailed
    // takes the id first.
    emit s_getUserStatus(status, cookie->value, static_cast<short>(cookie->id));
}

void MemberRsp::tagRsp(const MemberCookiePtr& cookie)
{
    zlog::Member.rsp(LogDetail, "%s", cookie->tag.c_str());
}

// A duplicated field is logged with its name and value and ends here, without dealExceptionNotify.
// Any other exception goes there under MODULE_MEMBER, with the cookie's tag naming the operation.
void MemberRsp::commonExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    if (const auto* dup = dynamic_cast<const Conference::FieldDuplicatedError*>(&e)) {
        zlog::Member.error("Member(%d), function:%s failed! name:%s ,value:%s", cookie->id,
                           cookie->tag.c_str(), dup->name.c_str(), dup->value.c_str());
        return;
    }
    IceExceptionDeal::dealExceptionNotify(e, MODULE_MEMBER, cookie->tag.c_str());
}

void MemberRsp::setDemoExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_setDemoFail();
}

// An AuthError is reported under MODULE_LOGIN and flagged true. The early return keeps commonExcb
// from reporting the same exception again and a second s_setHostFail from following.
void MemberRsp::setHostExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    const short termID = static_cast<short>(cookie->id);
    if (dynamic_cast<const Conference::AuthError*>(&e)) {
        IceExceptionDeal::dealExceptionNotify(e, MODULE_LOGIN, cookie->tag.c_str());
        emit s_setHostFail(termID, true);
        return;
    }
    commonExcb(e, cookie);
    emit s_setHostFail(termID, false);
}

// The cookie's value is the assistant state that was asked for, so a failed request with value 1
// emits true.
void MemberRsp::setAssistantExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_setAssistantFail(static_cast<short>(cookie->id), cookie->value != 0);
}

void MemberRsp::setOptionExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_setOptionFail();
}

void MemberRsp::setRightsExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_setRightsFail();
}

void MemberRsp::setNicknameExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_setNicknameFail(static_cast<short>(cookie->id));
}

void MemberRsp::kickoutExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_kickoutFail(static_cast<short>(cookie->id));
}

// The cookie's id is no terminal here but the requested lock state: 1 emits true, 0 emits false.
void MemberRsp::lockRoomExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_lockRoomFail(cookie->id != 0);
}

void MemberRsp::setPSTNNumberExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_setPSTNNumber(false, cookie->text);
}

// Shares its signal with setAgendaRsp; false marks the failure.
void MemberRsp::setAgendaExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_setAgendRsp(false);
}

void MemberRsp::applyDemoExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_applyDemoFailed();
}

void MemberRsp::allowDemoExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_allowDemoApplyEx(cookie->value != 0);
}

void MemberRsp::getUserStatusExcb(const Ice::Exception& e, const MemberCookiePtr& cookie)
{
    commonExcb(e, cookie);
    emit s_getUserStatusFailed(static_cast<short>(cookie->id), cookie->value);
}
