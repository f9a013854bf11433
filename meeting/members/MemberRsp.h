// The response object of every member request. Its handlers run on Ice threads, touch
// nothing but the cookie and only log and emit; the member module receives the signals
// queued on the GUI thread.
#pragma once

#include "meeting/core/modules/BaseCallBackCookie.h"
#include "meeting/core/modules/CMemberMgr.h"

#include <IceUtil/Shared.h>
#include <QObject>

// The cookie of the member requests: setPSTNNumber keeps its number here, so the tag
// stays the operation's name.
class MemberCookie : public BaseCallBackCookie {
  public:
    // The text is taken by value and moved into place; a request that needs none leaves it empty.
    MemberCookie(int id, const char* tag, int value, std::string text = std::string())
        : BaseCallBackCookie(id, tag, value), text(std::move(text))
    {
    }
    // Request data that the answer does not bring back. Both PSTN number handlers read it, on
    // success and on failure.
    std::string text;
};
// The handle counts references, so a cookie lives as long as a callback still holds it.
typedef IceUtil::Handle<MemberCookie> MemberCookiePtr;

// Lifetime follows the IceUtil::Shared count, so hold it through MemberRspPtr. Don't delete it by
// hand or give it a QObject parent, which would delete it regardless of the count. QObject has to
// stay the first base for moc.
class MemberRsp : public QObject, public IceUtil::Shared {
    Q_OBJECT
  public:
    MemberRsp() = default;

    void getMyDetailRsp(const Conference::Contact& contact, const MemberCookiePtr& cookie);
    void changeNicknameRsp(const std::string& name, const MemberCookiePtr& cookie);
    void getPSTNNumberRsp(const std::string& number, const MemberCookiePtr& cookie);
    void setPSTNNumberRsp(const MemberCookiePtr& cookie);
    void generatePINRsp(const std::string& pin, const MemberCookiePtr& cookie);
    // Logs only; no signal tells that the PIN is gone.
    void cancelPINRsp(const MemberCookiePtr& cookie);
    void getHistoryMemberNamesRsp(const Conference::HistoryMemberNames& names, const MemberCookiePtr& cookie);
    void setAgendaRsp(const MemberCookiePtr& cookie);
    // Success is only logged, as for allowDemoRsp; signals go out just for their failures.
    void applyDemoRsp(const MemberCookiePtr& cookie);
    void allowDemoRsp(const MemberCookiePtr& cookie);
    void getUserStatusRsp(const Conference::StringStringMap& status, const MemberCookiePtr& cookie);
    // "Rsp: <tag>" for requests whose answer carries nothing.
    void tagRsp(const MemberCookiePtr& cookie);

    // Reports the exception but emits nothing, so it serves alone where no receiver needs to know,
    // and as the first step of the specific handlers.
    void commonExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setDemoExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setHostExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setAssistantExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setOptionExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setRightsExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setNicknameExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void kickoutExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void lockRoomExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setPSTNNumberExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void setAgendaExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void applyDemoExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void allowDemoExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);
    void getUserStatusExcb(const Ice::Exception& e, const MemberCookiePtr& cookie);

  signals:
    // The signals take their arguments by value. For a queued delivery Qt copies them, so types
    // like std::string and the Conference structures must be known to its meta-type system.
    void s_getPSTNNumber(std::string num);
    // Carries the number that was sent, on failure too.
    void s_setPSTNNumber(bool bSuccess, std::string num);
    void s_getPIN(std::string strPIN);
    void s_getMyDetail(Conference::Contact info);
    void s_getInfo(Conference::StringStringMap info);
    void s_getHistoryMemberNames(Conference::HistoryMemberNames hisMembers);
    // valueTime is the cookie's value handed back unchanged, and termID its id.
    void s_getUserStatus(Conference::StringStringMap status, int valueTime, short termID);
    void s_setDemoFail();
    // bPasswordErr is true only for an AuthError; other failures give false.
    void s_setHostFail(short termID, bool bPasswordErr);
    // bAssistant is the state that was requested, not the one now in force.
    void s_setAssistantFail(short termID, bool bAssistant);
    void s_setOptionFail();
    void s_setRightsFail();
    void s_kickoutFail(short termId);
    // lock is likewise the requested state: a failed unlock emits false.
    void s_lockRoomFail(bool lock);
    void s_setNicknameFail(short termID);
    // Covers both outcomes of the agenda request.
    void s_setAgendRsp(bool bSuccess);
    void s_applyDemoFailed();
    void s_allowDemoApplyEx(bool allow);
    void s_getUserStatusFailed(short termID, int valueTime);
};
// Hold the object through this handle from its creation on; the last handle to go deletes it.
typedef IceUtil::Handle<MemberRsp> MemberRspPtr;
