/*
 * Sends the invitation requests to the conference session and keeps the two invitee tables in step
 * with the answers. A request looks up the session proxy, starts an asynchronous Ice call and
 * returns; the answer reaches m_rsp, whose signals lead back to the slots here, which bring the
 * tables up to date before the module emits its own signal. Inviting enters the contacts first, so
 * that the answer finds them by inviteeKey: success fills in their ids, failure takes them out
 * again. Call states from the member module are only passed on and leave the tables alone.
 */
#include "meeting/invite/InviteLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SessionPeers.h"

namespace C = Conference;

namespace {

constexpr int kSessionProxyType = 1;
// A bit mask for the member module's option word: 12 (8 + 4) contains it, 7 does not.
constexpr int kPstnCallOption = 8;
// The cookie type of the customer-service call, outside both tables.
constexpr int kCustomerServiceType = 2;

// "name(phone);" for each contact.
QString plainMembersText(const C::ContactSeq& contacts)
{
    // Two contacts, Ann with 100 and Bob with 200, give "Ann(100);Bob(200);"; no contacts give an
    // empty text.
    QString text;
    for (const C::Contact& c : contacts)
        text += QString::fromStdString(c.name) + "(" + QString::fromStdString(c.phone) + ");";
    return text;
}

} // namespace

// Hands out the same object as lib(), so the registry and direct callers share one pair of tables.
CModelBase* InviteLib::instance()
{
    return lib();
}

namespace {

InvitePeers registryInvitePeers()
{
    InvitePeers peers;
    peers.sessionProxy = sessionProxyLookup(kSessionProxyType);
    peers.loginState = &currentLoginState;
    // The member module is looked up again on each call, so one that appears later is still found;
    // until then the id is 0.
    peers.myTermID = [] {
        CMemberMgr* members = memberModule();
        return members ? members->getMyTermID() : short(0);
    };
    peers.option = [] {
        CMemberMgr* members = memberModule();
        return members ? members->getOption() : 0;
    };
    // Unlike the functions above, this pointer is taken once and the constructor connects to it.
    // The member module must therefore exist before lib() is first called, or the call states do
    // not arrive for the life of the object.
    peers.members = memberModule();
    return peers;
}

} // namespace

InviteLib* InviteLib::lib()
{
    // The peers are gathered on the first call only. The object is static and lives until the
    // program ends, so whoever gets the pointer must not delete it.
    static InviteLib module(registryInvitePeers());
    return &module;
}

// A snapshot built from the facts at each call; ask again after a new login instead of keeping the
// result.
contactMgr::Query InviteLib::addressBookQuery() const
{
    const RunFacts facts = runFacts();
    contactMgr::Query query;
    query.server = contactMgr::serverFromParameter(facts.getPhoneBook());
    query.meetId = facts.getMeetID();
    query.loginId = facts.getLoginID();
    query.account = facts.getAccount();
    return query;
}

InviteLib::InviteLib(const InvitePeers& peers) : m_peers(peers)
{
    if (CMemberMgr* members = m_peers.members)
        connect(members, &CMemberMgr::s_inviteStateChanged_ForInvite, this,
                &InviteLib::slot_inviteStateChanged);
    else
        zlog::Invite.error("no member module: invitees' call states will not arrive.");
    // InviteRsp may emit on an Ice thread. Because the receiver is this object, Qt's automatic
    // connection then queues the signal to the thread the module was created on, so the slots
    // change the tables there; that thread needs a running event loop.
    connect(&m_rsp, &InviteRsp::s_getInviteMembers, this, &InviteLib::slot_getInviteMembers);
    connect(&m_rsp, &InviteRsp::s_getInviteMembersEx, this, &InviteLib::slot_getInviteMembersEx);
    connect(&m_rsp, &InviteRsp::s_getSelfInviteInfo, this, &InviteLib::slot_getSelfInviteInfo);
    connect(&m_rsp, &InviteRsp::s_getSelfInviteInfoEx, this, &InviteLib::slot_getSelfInviteInfoEx);
    connect(&m_rsp, &InviteRsp::s_rspInviteID, this, &InviteLib::slot_rspInviteID);
    connect(&m_rsp, &InviteRsp::s_removeInvitee, this, &InviteLib::slot_removeInvitee);
    connect(&m_rsp, &InviteRsp::s_invitedFail, this, &InviteLib::slot_invitedFail);
    connect(&m_rsp, &InviteRsp::s_removeInviteeFail, this, &InviteLib::slot_removeInviteeFail);
    connect(&m_rsp, &InviteRsp::s_modifyPSTNInvitee, this, &InviteLib::slot_modifyPSTNInvitee);
    // Hang-up results go straight from signal to signal: no slot here acts on them and no table
    // entry changes.
    connect(&m_rsp, &InviteRsp::s_hungupSuccessful, this, &CInvite::s_hungupSuccess);
    connect(&m_rsp, &InviteRsp::s_hungupFailed, this, &CInvite::s_hungupFailed);
}

InviteLib::~InviteLib() = default;

// A new login starts with both tables empty; getInviteMembers() fills them from the server. The
// response is not read and the result is always true.
bool InviteLib::reInit(const C::LoginResponse&)
{
    m_callInvitees.clear();
    m_smsInvitees.clear();
    return true;
}

// Going off line keeps the tables, so invitees stay readable until reInit() clears them.
void InviteLib::lineOff(int) {}

void InviteLib::unInit() {}

// Yields 0 when no lookup function was given.
short InviteLib::myTermID() const
{
    return m_peers.myTermID ? m_peers.myTermID() : 0;
}

// The proxy is looked up for each operation, so a changed one is used from the next request on.
// Callers must test the result: null means that nothing can be sent.
C::ConferenceSessionPrx InviteLib::session(const char* operation) const
{
    Ice::ObjectPrx proxy = m_peers.sessionProxy ? m_peers.sessionProxy() : Ice::ObjectPrx();
    if (!proxy) {
        zlog::Invite.req(LogDetail, "%s failed, no proxy!", operation);
        return C::ConferenceSessionPrx();
    }
    // uncheckedCast only changes the static type and does not ask the server, so this line does
    // not block; an object of another kind would show only when a call on it fails.
    return C::ConferenceSessionPrx::uncheckedCast(proxy);
}

InviteeMap* InviteLib::table(int type)
{
    switch (type) {
    case C::INV_TYPE_PSTN:
        return &m_callInvitees;
    case C::INV_TYPE_SMS:
        return &m_smsInvitees;
    default:
        return nullptr;
    }
}

// A contact that is already in the table is entered anew: insert replaces the entry under its key,
// which puts the state back to StatePrepared and the flag to false. Two contacts with the same key
// leave one entry, the later one.
void InviteLib::rememberInvitees(int type, const C::ContactSeq& contacts)
{
    InviteeMap* invitees = table(type);
    if (!invitees)
        return;
    for (const C::Contact& contact : contacts) {
        C::InvitedMember member;
        member.contact = contact;
        member.flag = false;
        member.state = StatePrepared;
        invitees->insert(inviteeKey(contact), member);
    }
}

// Copies the id alone, so the rest of the entry keeps what it holds. A contact that has left the
// table while the request was under way is skipped, not entered again.
void InviteLib::applyContactIds(int type, const C::ContactSeq& contacts)
{
    InviteeMap* invitees = table(type);
    if (!invitees)
        return;
    for (const C::Contact& contact : contacts) {
        auto it = invitees->find(inviteeKey(contact));
        if (it != invitees->end())
            it->contact.id = contact.id;
    }
}

// A key that is no longer in the table is passed over without effect.
void InviteLib::dropInvitees(int type, const C::ContactSeq& contacts)
{
    InviteeMap* invitees = table(type);
    if (!invitees)
        return;
    for (const C::Contact& contact : contacts)
        invitees->remove(inviteeKey(contact));
}

void InviteLib::getInviteMembers()
{
    zlog::Invite.req(LogDetail, "getInviteMembers.");
    C::ConferenceSessionPrx prx = session("getInviteMembers");
    if (!prx)
        return;
    // The type in the cookie plays no part here: the answer brings its lists sorted by type, and
    // the failure handler reads only the tag. Wrapping the plain member m_rsp in a handle works
    // because InviteRsp switches off deletion by handles; the cookie, in contrast, is freed by its
    // last handle.
    prx->begin_getInviteMembers(
        C::newCallback_ConferenceSession_getInviteMembers(
            InviteRspPtr(&m_rsp), &InviteRsp::getInviteMembersResp, &InviteRsp::getInviteMembersExcb),
        new InviteCooks(myTermID(), "getInviteMembers", C::INV_TYPE_PSTN, C::ContactSeq()));
}

void InviteLib::getSelfInviteInfo()
{
    zlog::Invite.req(LogDetail, "getSelfInviteInfo.");
    C::ConferenceSessionPrx prx = session("getSelfInviteInfo");
    if (!prx)
        return;
    // No table is involved: InviteRsp passes on just the state of the member it receives.
    prx->begin_getSelfInviteInfo(
        C::newCallback_ConferenceSession_getSelfInviteInfo(
            InviteRspPtr(&m_rsp), &InviteRsp::getSelfInviteInfoResp, &InviteRsp::getSelfInviteInfoExcb),
        new InviteCooks(myTermID(), "getSelfInviteInfo", C::INV_TYPE_PSTN, C::ContactSeq()));
}

// Shares table, cookie type and answer handlers with callInvite(); in the log of the answers only
// the tag tells the two apart.
void InviteLib::addPSTNInvite(const C::ContactSeq& contacts, bool failedSendSms)
{
    rememberInvitees(C::INV_TYPE_PSTN, contacts);
    // The temporary byte array lives until the end of this statement, so the pointer from
    // constData() holds while the line is logged; kept in a variable it would dangle.
    zlog::Invite.detail("addPSTNInvite, FailedSendSms:%d, members:%s", failedSendSms ? 1 : 0,
                        plainMembersText(contacts).toUtf8().constData());
    C::ConferenceSessionPrx prx = session("addPSTNInvite");
    if (!prx)
        return;
    prx->begin_addPSTNInvite(contacts, failedSendSms,
                             C::newCallback_ConferenceSession_addPSTNInvite(
                                 InviteRspPtr(&m_rsp), &InviteRsp::rspInviteResp, &InviteRsp::rspInviteExcb),
                             new InviteCooks(myTermID(), "addPSTNInvite", C::INV_TYPE_PSTN, contacts));
}

// The ids logged here are those the caller passed in; the server's ids come later through
// applyContactIds().
void InviteLib::callInvite(const C::ContactSeq& contacts, bool failedSendSms)
{
    rememberInvitees(C::INV_TYPE_PSTN, contacts);
    QString members;
    for (const C::Contact& c : contacts)
        members += QStringLiteral("(name:%1, contactid:%2, phone:%3);")
                       .arg(QString::fromStdString(c.name))
                       .arg(c.id)
                       .arg(QString::fromStdString(c.phone));
    zlog::Invite.detail("callInvite, FailedSendSms:%d, members:%s", failedSendSms ? 1 : 0,
                        members.toUtf8().constData());
    C::ConferenceSessionPrx prx = session("callInvite");
    if (!prx)
        return;
    prx->begin_callInvite(contacts, failedSendSms,
                          C::newCallback_ConferenceSession_callInvite(
                              InviteRspPtr(&m_rsp), &InviteRsp::rspInviteResp, &InviteRsp::rspInviteExcb),
                          new InviteCooks(myTermID(), "callInvite", C::INV_TYPE_PSTN, contacts));
}

// SMS invitees have a table of their own, and rspInviteResp() accepts an id count that differs
// from the contact count for them, which it does not for telephone invitees.
void InviteLib::smsInvite(const C::ContactSeq& contacts)
{
    rememberInvitees(C::INV_TYPE_SMS, contacts);
    zlog::Invite.detail("smsInvite, members:%s", plainMembersText(contacts).toUtf8().constData());
    C::ConferenceSessionPrx prx = session("smsInvite");
    if (!prx)
        return;
    prx->begin_smsInvite(contacts,
                         C::newCallback_ConferenceSession_smsInvite(
                             InviteRspPtr(&m_rsp), &InviteRsp::rspInviteResp, &InviteRsp::rspInviteExcb),
                         new InviteCooks(myTermID(), "smsInvite", C::INV_TYPE_SMS, contacts));
}

void InviteLib::removeInvitee(C::INVITE_TYPE type, const C::Contact& contact)
{
    zlog::Invite.detail("removeInvitee, inviteType:%d, id:%d, memberType:%d", int(type), contact.id,
                        int(contact.type));
    C::ConferenceSessionPrx prx = session("removeInvitee");
    if (!prx)
        return;
    // The answer handlers receive no contact from the server, so the cookie carries it and
    // firstContact() reads it back.
    prx->begin_removeInvitee(type, contact,
                             C::newCallback_ConferenceSession_removeInvitee(InviteRspPtr(&m_rsp),
                                                                            &InviteRsp::removeInviteeResp,
                                                                            &InviteRsp::removeInviteeExcb),
                             new InviteCooks(contact.id, "removeInvitee", type, C::ContactSeq{contact}));
    // The entry goes as soon as the request is started, without waiting for the answer. With no
    // session the method has already returned, and the entry stays.
    if (InviteeMap* invitees = table(type))
        invitees->remove(inviteeKey(contact));
}

// Success is only logged and a failure goes to onInviteException(); neither emits a signal of
// InviteRsp or changes a table.
void InviteLib::cancelCall(const C::ContactIdType& id)
{
    zlog::Invite.req(LogDetail, "cancelCall.");
    C::ConferenceSessionPrx prx = session("cancelCall");
    if (!prx)
        return;
    prx->begin_cancelCall(id,
                          C::newCallback_ConferenceSession_cancelCall(InviteRspPtr(&m_rsp),
                                                                      &InviteRsp::cancelCallResp,
                                                                      &InviteRsp::onInviteException),
                          new InviteCooks(myTermID(), "cancelCall", C::INV_TYPE_PSTN, C::ContactSeq()));
}

void InviteLib::callCustomerService()
{
    zlog::Invite.req(LogDetail, "callCustomerService.");
    C::ConferenceSessionPrx prx = session("callCustomerService");
    if (!prx)
        return;
    prx->begin_callCustomerService(
        C::newCallback_ConferenceSession_callCustomerService(
            InviteRspPtr(&m_rsp), &InviteRsp::callCustomerServiceResp, &InviteRsp::onInviteException),
        new InviteCooks(myTermID(), "callCustomerService", kCustomerServiceType, C::ContactSeq()));
}

// Does not wait, whatever its name suggests: it returns once the call is started, and the table
// keeps the old name until slot_modifyPSTNInvitee() learns of success.
void InviteLib::modifyPSTNInviteeSync(C::INVITE_TYPE type, const C::Contact& contact)
{
    zlog::Invite.req(LogDetail, "modifyPSTNInviteeSync.");
    C::ConferenceSessionPrx prx = session("modifyPSTNInviteeSync");
    if (!prx)
        return;
    prx->begin_modifyPSTNInvitee(
        type, contact,
        C::newCallback_ConferenceSession_modifyPSTNInvitee(
            InviteRspPtr(&m_rsp), &InviteRsp::modifyPSTNInviteeResp, &InviteRsp::modifyPSTNInviteeExcb),
        new InviteCooks(myTermID(), "modifyPSTNInviteeSync", type, C::ContactSeq{contact}));
}

// Reads the option afresh each time; a missing option function, or the 0 that stands for no member
// module, gives false.
bool InviteLib::isPstnCallOption()
{
    return m_peers.option && (m_peers.option() & kPstnCallOption) != 0;
}

// Searches the telephone table only. The pointer leads into that table, so use it at once:
// removing the entry, a new login or a fresh list from the server ends its validity.
C::InvitedMember* InviteLib::findInvitee(const QString& phone)
{
    auto it = m_callInvitees.find(phone);
    return it == m_callInvitees.end() ? nullptr : &it.value();
}

// An entry in the telephone table wins whatever the type: an SMS member whose key is already there
// changes nothing. Otherwise the member goes into the table of its type, replacing an SMS entry
// with the same key; a type without a table is dropped.
void InviteLib::updateInvitee(C::INVITE_TYPE type, C::InvitedMember member)
{
    const QString key = inviteeKey(member.contact);
    if (m_callInvitees.contains(key))
        return;
    if (InviteeMap* invitees = table(type))
        invitees->insert(key, member);
}

// A state that arrives in any login state but LoggedIn is dropped, not kept for later; the same
// holds when there is no way to ask.
void InviteLib::slot_inviteStateChanged(C::INVITE_TYPE type, C::InvitedMember member)
{
    if (!m_peers.loginState || m_peers.loginState() != CLoginMgr::LoggedIn)
        return;
    emit s_inviteStateChanged(type, member);
}

// Replaces instead of merging, so an invitee the server no longer lists disappears.
void InviteLib::slot_getInviteMembers(C::InvitedMembersDict members)
{
    m_callInvitees.clear();
    m_smsInvitees.clear();
    for (const auto& [type, list] : members) {
        InviteeMap* invitees = table(type);
        // A type without a table is left out, while the other lists are still taken.
        if (!invitees)
            continue;
        for (const C::InvitedMember& member : list)
            invitees->insert(inviteeKey(member.contact), member);
    }
    emit s_getInviteMembers(true);
}

// After a failed request the tables keep what they held; receivers learn of it by the false.
void InviteLib::slot_getInviteMembersEx()
{
    emit s_getInviteMembers(false);
}

void InviteLib::slot_getSelfInviteInfo(int state)
{
    emit s_getSelfInviteInfo(state);
}

void InviteLib::slot_getSelfInviteInfoEx()
{
    emit s_getSelfInviteInfoEx();
}

// The ids go in first, so that a receiver of the signal who looks an invitee up already finds the
// new id.
void InviteLib::slot_rspInviteID(C::INVITE_TYPE type, C::ContactSeq contacts)
{
    applyContactIds(type, contacts);
    emit s_rspInviteID(type, contacts);
}

// There is no table work left, since removeInvitee() took the entry out when it sent the request.
void InviteLib::slot_removeInvitee(C::INVITE_TYPE type, C::Contact contact)
{
    emit s_removeInvitee(type, contact);
}

// The entries leave before the signal, so a receiver that redraws its list no longer finds them.
void InviteLib::slot_invitedFail(C::INVITE_TYPE type, C::ContactSeq contacts, QString errStr)
{
    dropInvitees(type, contacts);
    emit s_invitedFail(type, contacts, errStr);
}

void InviteLib::slot_removeInviteeFail(C::INVITE_TYPE type, C::Contact contact)
{
    emit s_removeInviteeFail(type, contact);
}

// A failure is reported whatever the tables hold; a success for an invitee that is no longer
// listed ends without a signal.
void InviteLib::slot_modifyPSTNInvitee(bool success, C::INVITE_TYPE type, C::Contact contact)
{
    if (!success) {
        emit s_modifyPSTNInviteeFail(type, contact);
        return;
    }
    InviteeMap* invitees = table(type);
    if (!invitees)
        return;
    auto it = invitees->find(inviteeKey(contact));
    if (it == invitees->end())
        return;
    // A copy is needed because the iterator refers to the live entry: when Ann becomes Anna, the
    // signal carries first the contact named Ann, then the one named Anna.
    const C::InvitedMember before = it.value();
    // Only the name is taken over; id, state and flag stay as the table has them.
    it->contact.name = contact.name;
    emit s_modifyPSTNInvitee(type, before.contact, it->contact);
}

// The English texts are the keys of the translations: changing one loses its translation until the
// translation files follow.
QString InviteLib::getCallStateText(int state)
{
    switch (state) {
    case StateHangingUp:
        return tr("Hunging up ...");
    case StateSubmitFailed:
        return tr("Submit failed");
    case StateSubmitting:
        return tr("Submitting ...");
    case StatePrepared:
        return tr("Waiting for a call");
    case StateCalling:
        return tr("Call in progress ...");
    case StateRinging:
        return tr("Ringing ...");
    case StateConnected:
        return tr("Call connected");
    case StateHungUp:
        return tr("Call ended");
    case StateNoAnswer:
        return tr("No answer");
    case StateRejected:
        return tr("Rejected");
    case StateConnectError:
        return tr("Call failed");
    case StateBusy:
        return tr("User busy");
    case StateNoBillingAccount:
        return tr("Billing account number is invalid");
    case StateNotPermitted:
        return tr("Call permission is not authorized");
    case StateNoBalance:
        return tr("Enterprise has insufficient account balance");
    default:
        // A number without a case is logged and shown as a failed invitation, so the caller still
        // has a text to display.
        zlog::Invite.info("getStateStr unkonwn state: %d", state);
        return tr("Invitation failed");
    }
}

// Puts the name where the text has %1; the billing account and balance texts have no such place
// and leave it out.
QString InviteLib::getInviteeStateText(const QString& name, int state)
{
    switch (state) {
    case StatePrepared:
        return tr("Waiting for a call");
    case StateCalling:
        return tr("Is calling to %1...").arg(name);
    case StateRinging:
        return tr("%1 is Ringing...").arg(name);
    case StateConnected:
        return tr("%1 is connected").arg(name);
    case StateHungUp:
        return tr("%1 has hung up").arg(name);
    case StateNoAnswer:
        return tr("%1 no answer").arg(name);
    case StateRejected:
        return tr("%1 rejected").arg(name);
    case StateConnectError:
        return tr("Call to %1 failed").arg(name);
    case StateBusy:
        return tr("%1 is busy").arg(name);
    case StateNoBillingAccount:
        return tr("Billing account number is invalid");
    case StateNotPermitted:
        return tr("Not allowed to call %1").arg(name);
    case StateNoBalance:
        return tr("Enterprise has insufficient account balance");
    default:
        zlog::Invite.info("getStateStr unkonwn state: %d", state);
        return tr("Invitation %1 failed").arg(name);
    }
}
