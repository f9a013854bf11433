// The member panel's members: the list filled after the login, members who enter, leave
// or change visibility and role, and the binding of a computer client and its telephone
// into one row, with the system messages they give.
#include "meeting/members/ui/MemberUI.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/members/ui/VoiceProblemReport.h"

// Rebuilds the whole list from the member module's table. Each member goes through addMember with
// kind 0, so bound pairs are merged as usual but nobody already present is reported as having
// joined.
void MemberUI::initFinishSlot()
{
    initVideoTab();
    // Emptied before the loop because addMember counts a telephone only when its terminal is not
    // yet in this set; leftovers from an earlier login would distort the count.
    m_phones.clear();
    m_list->beginUpdate();
    m_list->clearMembers();
    if (CMemberMgr* m = memberui::members()) {
        const MembersMap members = m->getMembers(true);
        for (MemberInfo* info : members)
            addMember(info, 0);
    }
    m_list->endUpdate();
    emitTitleChanged();
    m_voiceReport->start(m_comboTMod);
}

// The rows stay as they are after a drop; initFinishSlot clears them at the next login. Only the
// title and the voice report, which that slot starts, are dealt with here.
void MemberUI::systemDroppedSlot()
{
    emitTitleChanged();
    m_voiceReport->stop();
}

void MemberUI::enteredSlot(short terminalId, bool reEnter)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(terminalId) : nullptr;
    // A missing member module also ends here, since info is then null, so m can be used without a
    // test below.
    if (!info) {
        zlog::Member.warning("enteredSlot:Menber %d not find.", int(terminalId));
        return;
    }
    // A member who is hidden now gets no row and no message; slot_memberVisibleChanged adds the
    // row if the member becomes visible later.
    if (!m->isMemberVisible(terminalId, true))
        return;
    m_list->beginUpdate();
    addMember(info, reEnter ? 2 : 1);
    m_list->endUpdate();
}

// Gives a member a row or merges it into its partner's. The kind selects the message: 0 is silent
// (list filling, visibility change, a telephone split from its computer), 1 is an entry, 2 a
// re-entry. A terminal that already has a row is left alone, so whichever announcement comes first
// decides whether a message appears.
void MemberUI::addMember(MemberInfo* info, int kind)
{
    CMemberMgr* m = memberui::members();
    if (!info || !m || m_list->rowOfTerm(info->member.termID, false) >= 0)
        return;
    const Conference::Member& mem = info->member;
    // A telephone already added and merged into its computer's row: the member module
    // announces an entry both as entered and as became visible. One merged by its
    // computer's arrival (the computer listed first after a login) is still added here:
    // it is counted and its side of the binding announced.
    if (mem.termType == Conference::TERM_PHONE && mem.bindID != 0 && m_phones.contains(mem.termID)) {
        // Both records must name each other and the computer must have a row. With telephone 12
        // bound to 5, and 5 bound to 12 and listed, a second announcement of 12 stops here; if 5
        // still had bindID 0, it would go on to canBind.
        MemberInfo* pc = m->getMemberInfo(mem.bindID);
        if (pc && pc->member.bindID == mem.termID && m_list->rowOfTerm(pc->member.termID, false) >= 0)
            return;
    }
    const QString meeting = UIBusinessMgr::instance().meetingText();
    if (mem.termType == Conference::TERM_PHONE && !m_phones.contains(mem.termID)) {
        m_phones.insert(mem.termID);
        // The set holds distinct telephones, so the first three give no notice, and the fourth and
        // each further new one do, on the host's client only. removeMember takes leavers out, so
        // the count can drop to three and pass the limit again.
        if (m_phones.size() > 3 && m->isHost()) {
            // A meeting without this property yields an empty string, and the notice is shown all
            // the same.
            const std::string hotline = [&] {
                auto it = m->getMeetingProperties().find("hotline");
                return it == m->getMeetingProperties().end() ? std::string() : it->second;
            }();
            popNotice(36,
                      tr("<html><body>If all attendees use phones, you can use our telephone conferencing "
                         "soft, which "
                         "is more convenient, detailed consultation<a href=\"%1\"> %2</a></body></html>")
                          .arg(OemInfo::instance().webHost().toHtmlEscaped(),
                               QString::fromStdString(hotline).toHtmlEscaped()),
                      -1);
        }
    }
    const QString nick = QString::fromStdString(mem.nickname);
    const QString entered = kind == 2 ? tr("Re-logined to this") : tr("Joined the");
    // An unusable binding is dropped, not kept for later. If telephone 12 names computer 5 before
    // 5 is known, 12 gets its own row and its bindID is cleared; when 5 arrives naming 12, canBind
    // finds 12 free and the two are joined then.
    if (!canBind(info)) {
        m->setBindID(mem.termID, 0);
        m_list->addMember(info, kind != 0);
        if (mem.termID == m->getMyTermID())
            emitTitleChanged();
        // The strings are passed to one arg call, which fills the places in a single pass, so a
        // nickname containing "%2" is not taken for a placeholder.
        if (kind == 1 || kind == 2) {
            if (mem.termType == Conference::TERM_PHONE)
                systemMessage(tr("\"%1\"(%2) %3%4.")
                                  .arg(nick, normalizedPhoneNumber(QString::fromStdString(mem.phoneNumber)),
                                       entered, meeting),
                              mem.termID);
            else
                systemMessage(tr("\"%1\" %2%3.").arg(nick, entered, meeting), mem.termID);
        }
        return;
    }
    bindMember(info);
    if (kind == 1 || kind == 2) {
        // Looked up after bindMember, which has set the bindID on both sides. The computer's
        // message takes the number from the partner, while the telephone's takes the nickname from
        // the partner and the number from itself.
        MemberInfo* partner = m->getMemberInfo(info->member.bindID);
        if (!partner)
            return;
        if (mem.termType == Conference::TERM_PC) {
            systemMessage(
                tr("\"%1\" %2 %3, voice on \"%4\".")
                    .arg(nick, kind == 1 ? tr("'s pc joined the") : tr("re-logined to this"), meeting,
                         normalizedPhoneNumber(QString::fromStdString(partner->member.phoneNumber))),
                mem.termID);
        } else {
            systemMessage(tr("\"%1\"'s voice has been switched to \"%2\".")
                              .arg(QString::fromStdString(partner->member.nickname),
                                   normalizedPhoneNumber(QString::fromStdString(mem.phoneNumber))),
                          mem.termID);
        }
    }
}

// Tells whether the member can be joined with the one its bindID names; it changes neither record.
// The partner must be known, be free or already bound to this member, and the two must be one
// computer and one telephone.
bool MemberUI::canBind(MemberInfo* info)
{
    CMemberMgr* m = memberui::members();
    const Conference::Member& mem = info->member;
    if (mem.bindID == 0 || !m)
        return false;
    MemberInfo* p = m->getMemberInfo(mem.bindID);
    const QByteArray nick = QString::fromStdString(mem.nickname).toLocal8Bit();
    if (!p) {
        zlog::Member.info("Member %s(%d) not find bind member %d.", nick.constData(), int(mem.termID),
                          int(mem.bindID));
        return false;
    }
    // Protects an existing pair: if 12 names 5 while 5 is bound to 9, 12 is refused and the pair 5
    // and 9 stays.
    if (p->member.bindID != 0 && p->member.bindID != mem.termID) {
        zlog::Member.error("Member %s(%d) bind member %d(bindID:%d) fail.", nick.constData(), int(mem.termID),
                           int(mem.bindID), int(p->member.bindID));
        return false;
    }
    // A mutual binding is logged but not refused, because the records can name each other before
    // the rows are merged, as when the list is filled after a login.
    if (p->member.bindID == mem.termID)
        zlog::Member.warning("Member %s(%d) already bind to %d(bindID:%d).", nick.constData(),
                             int(mem.termID), int(mem.bindID), int(p->member.bindID));
    if ((mem.termType == Conference::TERM_PC && p->member.termType == Conference::TERM_PHONE) ||
        (mem.termType == Conference::TERM_PHONE && p->member.termType == Conference::TERM_PC))
        return true;
    zlog::Member.error("member:%s(%d)(termType:%d) bind %s(%d)(termType:%d) failed!", nick.constData(),
                       int(mem.termID), int(mem.termType),
                       QString::fromStdString(p->member.nickname).toLocal8Bit().constData(),
                       int(p->member.termID), int(p->member.termType));
    return false;
}

// Joins two members in one row, kept under the computer's terminal. Call it only after canBind has
// returned true: it tests neither the module nor the types again.
void MemberUI::bindMember(MemberInfo* info)
{
    CMemberMgr* m = memberui::members();
    // Both numbers are copied before setBindID is called, so the later steps work with the pair as
    // it was on entry.
    const short id = info->member.termID;
    const short bound = info->member.bindID;
    m->setBindID(id, bound);
    m->setBindID(bound, id);
    MemberInfo* partner = m->getMemberInfo(bound);
    MemberInfo* pc = info->member.termType == Conference::TERM_PC ? info : partner;
    MemberInfo* phone = pc == info ? partner : info;
    // A telephone with audio status 0 takes over the computer's status; any other value of its own
    // is kept.
    if (phone && pc && int(phone->member.audioStatus) == 0)
        phone->member.audioStatus = pc->member.audioStatus;
    // When the computer arrives second, the telephone's row gives way to a new one for the
    // computer. When the telephone arrives second, the computer's row stays and only its icon,
    // audio and call parts are redrawn.
    if (pc == info) {
        m_list->removeMember(bound);
        m_list->addMember(info, false);
    } else if (pc) {
        m_list->refreshIconOfTerm(pc->member.termID);
        m_list->refreshAudioOfTerm(pc->member.termID, false);
        m_list->refreshCallOfTerm(pc->member.termID);
    }
    zlog::Member.info("member %s(%d) bind %s(%d) success.",
                      QString::fromStdString(info->member.nickname).toLocal8Bit().constData(), int(id),
                      partner ? QString::fromStdString(partner->member.nickname).toLocal8Bit().constData()
                              : "",
                      int(bound));
    if (id == m->getMyTermID() || bound == m->getMyTermID())
        emitTitleChanged();
    m->bindMembers(id, bound);
}

// The message is built from the passed member, but removeMember looks the record up by terminal,
// so the member module must still hold it when this runs.
void MemberUI::leftSlot(short, Conference::Member member, std::string reason)
{
    CMemberMgr* m = memberui::members();
    if (reason == "balance_less" && m) {
        MemberInfo* own = m->getMemberInfo(m->getMyTermID());
        // The actor is a set of flags, so one bit is tested, and only on the user's own record. A
        // leaver without a telephone number gives no balance notice.
        if (own && (own->member.actor & Conference::HOST_AT) && !member.phoneNumber.empty()) {
            QString p = QString::fromStdString(member.phoneNumber);
            if (!member.nickname.empty())
                p += "(" + QString::fromStdString(member.nickname) + ")";
            // The notice is HTML, so the name and number are escaped here, while the system
            // message below takes the same text unescaped. Number 555 with nickname Ann reads
            // "555(Ann)".
            popNotice(50,
                      tr("<html><body>Enterprise has insufficient account balance, %1 has been hung up!<a "
                         "href=\"http://%2\">Recharge</a></body></html>")
                          .arg(p.toHtmlEscaped(), OemInfo::instance().getUrl(5).toHtmlEscaped()),
                      20);
            systemMessage(tr("Enterprise has insufficient account balance, %1 has been hung up!").arg(p), 0);
        }
    }
    m_list->beginUpdate();
    // A "reenter" departure removes the row silently; the message comes from the entry that
    // follows, through addMember with kind 2.
    removeMember(member.termID, reason == "reenter" ? 2 : 1);
    m_list->endUpdate();
}

// Takes a member out of the list, first splitting it from its partner. Kind 1 is a departure and
// gives a message; 0 (hidden) and 2 (re-entering) are silent.
void MemberUI::removeMember(short termID, int kind)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m ? m->getMemberInfo(termID) : nullptr;
    if (!info)
        return;
    m_phones.remove(termID);
    const QString nick = QString::fromStdString(info->member.nickname);
    const QString meeting = UIBusinessMgr::instance().meetingText();
    MemberInfo* partner = unbindMember(info);
    // For a bound member who leaves, unbindMember has already put the rows right, so only the
    // message remains: the person is still in the meeting through the other device.
    if (partner && kind == 1) {
        if (info->member.termType == Conference::TERM_PC)
            systemMessage(
                tr("\"%1\"'s pc left the %2, he (she) will join this %3 by \"%4\".")
                    .arg(nick, meeting, meeting,
                         normalizedPhoneNumber(QString::fromStdString(partner->member.phoneNumber))),
                termID);
        else
            systemMessage(tr("\"%1\"'s voice has been switched to computer headsets.")
                              .arg(QString::fromStdString(partner->member.nickname)),
                          termID);
        return;
    }
    m_list->removeMember(termID);
    if (kind == 1) {
        if (info->member.termType == Conference::TERM_PC)
            systemMessage(tr("\"%1\" left this %2.").arg(nick, meeting), termID);
        else
            systemMessage(tr("\"%1(%2)\" left this %3.")
                              .arg(nick,
                                   normalizedPhoneNumber(QString::fromStdString(info->member.phoneNumber)),
                                   meeting),
                          termID);
    }
}

// Splits a pair and returns the partner, or null if the member was unbound or its partner's record
// is gone; removeMember then treats it as a single member. The module pointer is not tested,
// because the caller obtained info from it.
MemberInfo* MemberUI::unbindMember(MemberInfo* info)
{
    CMemberMgr* m = memberui::members();
    const short bound = info->member.bindID;
    if (bound == 0)
        return nullptr;
    MemberInfo* partner = m->getMemberInfo(bound);
    if (!partner)
        return nullptr;
    const short id = info->member.termID;
    // Both sides are cleared before addMember runs below. Otherwise canBind would still see the
    // telephone bound to the leaving computer and join the two again.
    m->setBindID(id, 0);
    m->setBindID(partner->member.termID, 0);
    if (info->member.termType == Conference::TERM_PC) {
        m_list->removeMember(id);
        // The shared row went with the computer, so a visible telephone gets its own. It is still
        // in m_phones, so it is not counted twice.
        if (m->isMemberVisible(partner->member.termID, false))
            addMember(partner, 0);
    } else {
        m_list->refreshIconOfTerm(partner->member.termID);
        m_list->refreshAudioOfTerm(partner->member.termID, false);
        m_list->refreshCallOfTerm(partner->member.termID);
        if (id == m->getMyTermID() || partner->member.termID == m->getMyTermID())
            emitTitleChanged();
    }
    m->unbindMember(bound);
    zlog::Member.info("member %s(%d) unBind %s(%d) success.",
                      QString::fromStdString(info->member.nickname).toLocal8Bit().constData(), int(id),
                      QString::fromStdString(partner->member.nickname).toLocal8Bit().constData(),
                      int(partner->member.termID));
    return partner;
}

// Applies a batch of changes inside one beginUpdate and endUpdate pair, passing each member to the
// overload below.
void MemberUI::slot_memberVisibleChanged(MembersMap mv)
{
    m_list->beginUpdate();
    for (MemberInfo* info : mv) {
        if (info)
            slot_memberVisibleChanged(info->member.termID, info->visible);
    }
    m_list->endUpdate();
}

// Acts only where the list and the wanted state differ, so a repeated announcement changes
// nothing. Both directions use kind 0 and give no message.
void MemberUI::slot_memberVisibleChanged(short terminalId, bool visible)
{
    const int row = m_list->rowOfTerm(terminalId, false);
    CMemberMgr* m = memberui::members();
    if (visible && row < 0) {
        if (MemberInfo* info = m ? m->getMemberInfo(terminalId) : nullptr)
            addMember(info, 0);
    } else if (!visible && row >= 0) {
        removeMember(terminalId, 0);
    }
}

void MemberUI::actorTypeChangedSlot(short terminalId, char, char)
{
    m_list->refreshTerm(terminalId);
    CMemberMgr* m = memberui::members();
    // A change of the user's own role refreshes the visible rows of other members as well, and the
    // title; another member's change touches that member's terminal only.
    if (m && terminalId == m->getMyTermID()) {
        m_list->refreshVisibleAudioAndCall();
        m_list->refreshVisibleVideo();
        m_list->refreshVisibleIcons();
        emitTitleChanged();
    }
}
