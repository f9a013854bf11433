/*
 * Receives the answers and exceptions of the asynchronous invitation calls, logs them and turns
 * them into Qt signals for InviteLib. It keeps no state between calls: where an answer does not
 * say which invitees it concerns, the type and contacts come from the cookie sent with the
 * request. Failures first go through the exception handling and then, for the requests that have a
 * failure signal, are emitted as well.
 */
#include "meeting/invite/InviteRsp.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/moduleimpl/IceExceptionDeal.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace C = Conference;

namespace {

// The cookie holds the type as an int. The handlers that use this belong to requests sent with an
// INVITE_TYPE; the customer-service handlers do not call it.
C::INVITE_TYPE cookieType(const InviteCooksPtr& cookie)
{
    return static_cast<C::INVITE_TYPE>(cookie->inviteType);
}

// Remove and rename requests carry exactly one contact; an empty sequence gives a default contact,
// since front() on it would be undefined.
C::Contact firstContact(const InviteCooksPtr& cookie)
{
    return cookie->contacts.empty() ? C::Contact() : cookie->contacts.front();
}

} // namespace

InviteRsp::InviteRsp()
{
    // A plain member of the module: the call-back objects must never free it.
    __setNoDelete(true);
    // A signal that crosses threads is queued, and Qt then finds its argument types by name. The
    // names must be spelled in full as in the signal declarations; the short alias C would not
    // match.
    qRegisterMetaType<C::INVITE_TYPE>("Conference::INVITE_TYPE");
    qRegisterMetaType<C::InvitedMembers>("Conference::InvitedMembers");
    qRegisterMetaType<C::ContactTree>("Conference::ContactTree");
    qRegisterMetaType<C::Contact>("Conference::Contact");
    qRegisterMetaType<C::ContactSeq>("Conference::ContactSeq");
    qRegisterMetaType<C::InvitedMembersDict>("Conference::InvitedMembersDict");
    qRegisterMetaType<C::ContactIdSeq>("Conference::ContactIdSeq");
    qRegisterMetaType<C::ContactIdType>("Conference::ContactIdType");
    qRegisterMetaType<C::InvitedMember>("Conference::InvitedMember");
}

void InviteRsp::getInviteMembersResp(const C::InvitedMembersDict& members, const InviteCooksPtr&)
{
    zlog::Member.rsp(LogDetail, "getInviteMembersResp.");
    emit s_getInviteMembers(members);
}

void InviteRsp::getSelfInviteInfoResp(const C::InvitedMember& member, const InviteCooksPtr&)
{
    zlog::Invite.rsp(LogDetail, "getSelfInviteInfoResp.");
    emit s_getSelfInviteInfo(member.state);
}

void InviteRsp::rspInviteResp(const C::ContactIdSeq& ids, const InviteCooksPtr& cookie)
{
    const int rspCount = static_cast<int>(ids.size());
    const int reqCount = static_cast<int>(cookie->contacts.size());
    // Ids are matched by position alone, so for telephone invitees a differing count puts the
    // whole pairing in doubt and no id is passed on.
    if (cookie->inviteType == C::INV_TYPE_PSTN && rspCount != reqCount) {
        zlog::Invite.error("rspInviteResp(%s) error(reqCount:%d, rspCount:%d).", cookie->tag.c_str(),
                           reqCount, rspCount);
        return;
    }
    // Ids pair with contacts by position; an id without a contact has nothing to name.
    C::ContactSeq contacts = cookie->contacts;
    // Three SMS contacts and two ids pair twice: the third contact keeps the id it was sent with,
    // and all three are emitted. With five ids, three pair and two are logged as surplus.
    const int paired = std::min(rspCount, reqCount);
    QString text = QStringLiteral("rspInviteResp(%1):").arg(QString::fromStdString(cookie->tag));
    for (int i = 0; i < paired; ++i) {
        contacts[i].id = ids[i].id;
        text +=
            QStringLiteral("%1(contactid:%2);").arg(QString::fromStdString(contacts[i].name)).arg(ids[i].id);
    }
    // The text contains contact names, so it is passed as an argument; as the format itself, a
    // percent sign in a name would be read as a conversion.
    zlog::Invite.detail("%s", text.toUtf8().constData());
    if (rspCount > reqCount)
        zlog::Invite.error("rspInviteResp(%s) ignores %d surplus ids (reqCount:%d, rspCount:%d).",
                           cookie->tag.c_str(), rspCount - reqCount, reqCount, rspCount);
    emit s_rspInviteID(cookieType(cookie), contacts);
}

void InviteRsp::removeInviteeResp(const InviteCooksPtr& cookie)
{
    zlog::Invite.rsp(LogDetail, "removeInviteeResp.");
    emit s_removeInvitee(cookieType(cookie), firstContact(cookie));
}

void InviteRsp::cancelCallResp(const InviteCooksPtr&)
{
    zlog::Invite.rsp(LogDetail, "cancelCallResp.");
}

void InviteRsp::callCustomerServiceResp(const InviteCooksPtr&)
{
    zlog::Invite.rsp(LogDetail, "callCustomerServiceResp.");
}

void InviteRsp::modifyPSTNInviteeResp(const InviteCooksPtr& cookie)
{
    zlog::Invite.rsp(LogDetail, "modifyPSTNInviteeResp.");
    emit s_modifyPSTNInvitee(true, cookieType(cookie), firstContact(cookie));
}

// A duplicated field is only logged, with the name and value at fault, and skips the general
// notification. Callers that emit a failure signal do so in either case.
void InviteRsp::onInviteException(const Ice::Exception& e, const InviteCooksPtr& cookie)
{
    if (const auto* dup = dynamic_cast<const C::FieldDuplicatedError*>(&e)) {
        zlog::Invite.error("Member(%d), function:%s failed! name:%s ,value:%s",
                           static_cast<short>(cookie->id), cookie->tag.c_str(), dup->name.c_str(),
                           dup->value.c_str());
        return;
    }
    IceExceptionDeal::dealExceptionNotify(e, MODULE_PSTNCTL, cookie->tag.c_str());
}

void InviteRsp::getInviteMembersExcb(const Ice::Exception& e, const InviteCooksPtr& cookie)
{
    IceExceptionDeal::dealExceptionNotify(e, MODULE_PSTNCTL, cookie->tag.c_str());
    emit s_getInviteMembersEx();
}

void InviteRsp::getSelfInviteInfoExcb(const Ice::Exception& e, const InviteCooksPtr&)
{
    IceExceptionDeal::noteCallFailure(e, MODULE_INVITE, "getSelfInviteInfo");
    zlog::Invite.rsp(LogError, "getSelfInviteInfoExcb.");
    emit s_getSelfInviteInfoEx();
}

// Emits the contacts as they were sent, so that InviteLib can find and drop their entries by key.
void InviteRsp::rspInviteExcb(const Ice::Exception& e, const InviteCooksPtr& cookie)
{
    onInviteException(e, cookie);
    QString text;
    IceExceptionDeal::getExceptionText(text, e, IceExceptionDeal::ServerErrors | IceExceptionDeal::IceErrors);
    emit s_invitedFail(cookieType(cookie), cookie->contacts, text);
}

void InviteRsp::removeInviteeExcb(const Ice::Exception& e, const InviteCooksPtr& cookie)
{
    onInviteException(e, cookie);
    emit s_removeInviteeFail(cookieType(cookie), firstContact(cookie));
}

// Uses the same signal as success, with false in front; the contact carries the name that was
// asked for, not the one still in the table.
void InviteRsp::modifyPSTNInviteeExcb(const Ice::Exception& e, const InviteCooksPtr& cookie)
{
    onInviteException(e, cookie);
    emit s_modifyPSTNInvitee(false, cookieType(cookie), firstContact(cookie));
}
