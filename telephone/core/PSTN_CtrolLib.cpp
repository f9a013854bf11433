#include "telephone/core/PSTN_CtrolLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"

namespace telcon {

namespace {

CMemberMgr* members()
{
    return moduleAs<CMemberMgr>(MODULE_MEMBER);
}

// Module 3, the invitation module.
CInvite* invitation()
{
    return moduleAs<CInvite>(MODULE_PSTNCTL);
}

CLoginMgr* login()
{
    return moduleAs<CLoginMgr>(MODULE_LOGIN);
}

// The telephone host's role bits: exactly this value, no combination.
constexpr char kPstnHostActor = 4;
constexpr int kTelephoneTerminal = 2;

} // namespace

CModelBase* PSTN_CtrolLib::instance()
{
    static PSTN_CtrolLib* module = new PSTN_CtrolLib();
    return module;
}

PSTN_CtrolLib::PSTN_CtrolLib()
{
    if (CMemberMgr* m = members()) {
        connect(m, &CMemberMgr::s_conferenceBegan_ForPSTN, this, &PSTN_CtrolLib::slot_conferenceBegan);
        connect(m, &CMemberMgr::s_actorTypeChanged, this, &PSTN_CtrolLib::slot_actorTypeChanged);
    }
    connect(&m_rsp, &PstnCtlRsp::s_beginConferenceFail, this, &VPstnCtrol::s_beginConferenceFail);
    connect(&m_rsp, &PstnCtlRsp::s_setPSTNHost, this, &PSTN_CtrolLib::slot_setPSTNHost);
    connect(&m_rsp, &PstnCtlRsp::s_getPSTNHost, this, &PSTN_CtrolLib::slot_getPSTNHostSync);
    connect(&m_rsp, &PstnCtlRsp::s_cancelCountdown, this, qOverload<bool>(&VPstnCtrol::s_cancelCountdown));
    connect(&m_rsp, &PstnCtlRsp::s_beginConfRsp, this, &VPstnCtrol::s_beginConferenceRsp);
}

bool PSTN_CtrolLib::reInit(const Conference::LoginResponse& response)
{
    m_pstnHostPhone.clear();
    m_conferenceBeganFlag = response.conferenceBegan;
    emit s_pstnMeetData(response.conferenceBegan, response.countdown);
    // The invitees first: answered in order, the table is filled when the host is.
    if (CInvite* invite = invitation())
        invite->getInviteMembers();
    getPSTNHostSync();
    return true;
}

Conference::ConferenceSessionPrx PSTN_CtrolLib::sessionProxy()
{
    CLoginMgr* l = login();
    return Conference::ConferenceSessionPrx::uncheckedCast(l ? l->getModuleProxy(1) : Ice::ObjectPrx());
}

short PSTN_CtrolLib::myTermID()
{
    CMemberMgr* m = members();
    return m ? m->getMyTermID() : 0;
}

void PSTN_CtrolLib::beginConference(const Conference::Contact& contact)
{
    zlog::Pstn.detail("Req: beginConference.");
    Conference::ConferenceSessionPrx session = sessionProxy();
    if (!session) {
        zlog::Pstn.detail("beginConference failed, no proxy!");
        emit m_rsp.s_beginConferenceFail(tr("Network exception"));
        return;
    }
    session->begin_beginConference(
        contact,
        Conference::newCallback_ConferenceSession_beginConference(
            PstnCtlRspPtr(&m_rsp), &PstnCtlRsp::beginConferenceRsp, &PstnCtlRsp::beginConferenceExcb),
        new BaseCallBackCookie(myTermID(), contact.phone.c_str(), 0));
}

void PSTN_CtrolLib::setPSTNHostSync(const Conference::Contact& contact)
{
    if (QString::fromUtf8(contact.phone.c_str()) == m_pstnHostPhone)
        return;
    zlog::Pstn.detail("Req: setPSTNHostSync: id:%d, type:%d", contact.id, contact.type);
    Conference::ConferenceSessionPrx session = sessionProxy();
    if (!session) {
        zlog::Pstn.detail("setPSTNHostSync failed, no proxy!");
        emit m_rsp.s_setPSTNHost(contact, false);
        return;
    }
    Conference::ContactIdType id;
    id.id = contact.id;
    id.type = contact.type;
    session->begin_setPSTNHostActor(
        id,
        Conference::newCallback_ConferenceSession_setPSTNHostActor(
            PstnCtlRspPtr(&m_rsp), &PstnCtlRsp::setPSTNHostRsp, &PstnCtlRsp::setPSTNHostExcb),
        new ContactCookie("setPSTNHostSync", contact));
}

void PSTN_CtrolLib::getPSTNHostSync()
{
    zlog::Pstn.detail("Req: getPSTNHostSync.");
    Conference::ConferenceSessionPrx session = sessionProxy();
    if (!session) {
        zlog::Pstn.detail("getPSTNHostSync failed, no proxy!");
        emit m_rsp.s_getPSTNHostFail();
        return;
    }
    session->begin_getPSTNHostActor(
        Conference::newCallback_ConferenceSession_getPSTNHostActor(
            PstnCtlRspPtr(&m_rsp), &PstnCtlRsp::getPSTNHostRsp, &PstnCtlRsp::getPSTNHostExcb),
        new BaseCallBackCookie(myTermID(), "getPSTNHostSync", 0));
}

void PSTN_CtrolLib::getBalanceSync()
{
    zlog::Pstn.detail("Req: getBalanceSync.");
    Conference::ConferenceSessionPrx session = sessionProxy();
    if (!session) {
        zlog::Pstn.detail("getBalanceSync failed, no proxy!");
        return;
    }
    session->begin_getBalance(
        Conference::newCallback_ConferenceSession_getBalance(
            PstnCtlRspPtr(&m_rsp), &PstnCtlRsp::getBalanceRsp, &PstnCtlRsp::getBalanceExcb),
        new BaseCallBackCookie(myTermID(), "getBalanceSync", 0));
}

void PSTN_CtrolLib::cancelCountdownSync()
{
    zlog::Pstn.detail("Req: cancelCountdownSync.");
    Conference::ConferenceSessionPrx session = sessionProxy();
    if (!session) {
        zlog::Pstn.detail("cancelCountdownSync failed, no proxy!");
        emit m_rsp.s_cancelCountdown(false);
        return;
    }
    session->begin_cancelCountdown(
        Conference::newCallback_ConferenceSession_cancelCountdown(
            PstnCtlRspPtr(&m_rsp), &PstnCtlRsp::cancelCountdownRsp, &PstnCtlRsp::cancelCountdownExcb),
        new BaseCallBackCookie(myTermID(), "cancelCountdownSync", 0));
}

void PSTN_CtrolLib::setHostPhone(const QString& phone)
{
    const QString old = m_pstnHostPhone;
    m_pstnHostPhone = phone;
    emit s_PSTNHostChanged(old, phone);
}

void PSTN_CtrolLib::slot_getPSTNHostSync(Conference::ContactIdType cID)
{
    if (CMemberMgr* m = members()) {
        const MembersMap all = m->getMembers(false);
        for (auto it = all.begin(); it != all.end(); ++it) {
            const Conference::Member& member = it.value()->member;
            if (member.contactId.id == cID.id && member.contactId.type == cID.type &&
                member.termType == kTelephoneTerminal) {
                setHostPhone(QString::fromUtf8(member.phoneNumber.c_str()));
                return;
            }
        }
    }
    if (CInvite* invite = invitation()) {
        const InviteeMap& invitees = invite->getInvitees();
        for (auto it = invitees.begin(); it != invitees.end(); ++it) {
            if (it.value().contact.id == cID.id) {
                setHostPhone(QString::fromUtf8(it.value().contact.phone.c_str()));
                return;
            }
        }
    }
    zlog::Pstn.warning("slot_getPSTNHostSync not found id:%d, type:%d", cID.id, cID.type);
}

void PSTN_CtrolLib::slot_actorTypeChanged(short terminalId, char, char newActor)
{
    if (newActor != kPstnHostActor)
        return;
    CMemberMgr* m = members();
    MemberInfo* info = m ? m->getMemberInfo(terminalId) : nullptr;
    if (!info)
        return;
    setHostPhone(QString::fromUtf8(info->member.phoneNumber.c_str()));
}

void PSTN_CtrolLib::slot_setPSTNHost(Conference::Contact contact, bool ok)
{
    if (!ok) {
        emit s_setPSTNHostFail(contact);
        return;
    }
    setHostPhone(QString::fromUtf8(contact.phone.c_str()));
}

void PSTN_CtrolLib::slot_conferenceBegan()
{
    CLoginMgr* l = login();
    if (!l || l->getLoginState() != CLoginMgr::LoggedIn)
        return;
    m_conferenceBeganFlag = true;
    emit s_conferenceBegin();
}

} // namespace telcon
