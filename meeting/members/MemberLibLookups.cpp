// The member table's look-ups: members by visibility, terminal kind, role, contact,
// telephone number and terminal, their names, properties and network states, the bound
// pairs of a computer client and its telephone, and the order of a list of members.
#include "meeting/members/MemberLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <algorithm>

MembersMap MemberLib::getMembers(bool visibleOnly)
{
    if (!visibleOnly)
        return m_members;
    MembersMap out;
    for (MemberInfo* m : std::as_const(m_members))
        if (m->visible)
            out.insert(m->member.termID, m);
    return out;
}

MembersMap MemberLib::getMembersByTermType(char termType, bool visibleOnly)
{
    MembersMap out;
    for (MemberInfo* m : std::as_const(m_members))
        if (m->member.termType == static_cast<Ice::Byte>(termType) && (!visibleOnly || m->visible))
            out.insert(m->member.termID, m);
    return out;
}

short MemberLib::findTermIDByActor(char bits)
{
    const auto wanted = static_cast<Ice::Byte>(bits);
    for (MemberInfo* m : std::as_const(m_members))
        if ((m->member.actor & wanted) == wanted)
            return m->member.termID;
    return 0;
}

char MemberLib::getActorOfTerm(short termID)
{
    MemberInfo* m = m_members.value(termID);
    return m ? static_cast<char>(m->member.actor) : 0;
}

MemberInfo* MemberLib::findMemberByContactId(const Conference::ContactIdType& id)
{
    for (MemberInfo* m : std::as_const(m_members))
        if (m->member.contactId.id == id.id && m->member.contactId.type == id.type)
            return m;
    return nullptr;
}

MemberInfo* MemberLib::findMemberByPhone(const QString& text)
{
    const std::string phone = text.toStdString();
    for (MemberInfo* m : std::as_const(m_members))
        if (m->member.phoneNumber == phone)
            return m;
    return nullptr;
}

MemberInfo* MemberLib::getMemberInfo(short termID)
{
    if (termID == 0)
        return nullptr;
    MemberInfo* m = m_members.value(termID);
    // Callers ask again and again for a member that has gone (a drop leaves many such
    // questions): one line per member tells as much.
    if (!m && !m_missingLogged.contains(termID)) {
        m_missingLogged.insert(termID);
        zlog::Member.warning("getMemberInfo terminalId %d is NULL.", termID);
    }
    return m;
}

std::string MemberLib::getMemberProperty(short termID, const std::string& key, bool* found)
{
    MemberInfo* m = getMemberInfo(termID);
    return m ? memberClientProp(m->member, key, found) : std::string();
}

QString MemberLib::getNickname(short termID)
{
    MemberInfo* m = getMemberInfo(termID);
    return m ? QString::fromStdString(m->member.nickname) : QString();
}

QString MemberLib::getNicknameWithHistory(short termID)
{
    if (MemberInfo* m = m_members.value(termID))
        return QString::fromStdString(m->member.nickname);
    auto it = m_historyNames.find(termID);
    return it == m_historyNames.end() ? QString() : QString::fromStdString(it->second);
}

void MemberLib::getMemberNetState(short termID, int& level, bool& wifi)
{
    MemberInfo* m = m_members.value(termID);
    level = m ? m->netLevel : 10;
    wifi = m ? m->wifi : false;
}

void MemberLib::setPhoneNumberOfTerm(short termID, const QString& number)
{
    m_termPhoneNumbers[termID] = number;
}

QString MemberLib::getPhoneNumberOfTerm(short termID)
{
    if (termID <= 0)
        return QString();
    auto it = m_termPhoneNumbers.find(termID);
    return it == m_termPhoneNumbers.end() ? QString() : it->second;
}

bool MemberLib::updateMember(short termID, const Conference::Member& m)
{
    MemberInfo* info = getMemberInfo(termID);
    if (!info)
        return false;
    info->member = m;
    return true;
}

MemberInfo* MemberLib::setBindID(short termID, short bindID)
{
    MemberInfo* m = getMemberInfo(termID);
    if (m)
        m->member.bindID = bindID;
    return m;
}

void MemberLib::bindMembers(short termID1, short termID2)
{
    emit s_memberBinded(termID1, termID2);
    if (termID2 == getMyTermID())
        emit s_bindSuccess();
}

void MemberLib::unbindMember(short termID)
{
    if (termID == getMyTermID())
        emit s_unbindSuccess();
}

MemberInfo* MemberLib::getVoiceMember(short termID)
{
    if (termID == 0)
        return nullptr;
    MemberInfo* m = m_members.value(termID);
    if (!m)
        return nullptr;
    if (m->member.termType != Conference::TERM_PHONE && m->member.bindID != 0)
        if (MemberInfo* bound = m_members.value(m->member.bindID))
            return bound;
    return m;
}

MemberInfo* MemberLib::getPhoneMember(MemberInfo* m)
{
    if (!m)
        return nullptr;
    if (m->member.termType == Conference::TERM_PHONE)
        return m;
    if (m->member.bindID == 0)
        return nullptr;
    return m_members.value(m->member.bindID);
}

MemberInfo* MemberLib::getPCMember(MemberInfo* m)
{
    if (!m)
        return nullptr;
    if (m->member.termType == Conference::TERM_PC)
        return m;
    if (m->member.bindID == 0)
        return nullptr;
    return m_members.value(m->member.bindID);
}

bool MemberLib::isMemberVisible(short termID, bool followBinding)
{
    MemberInfo* m = m_members.value(termID);
    if (!m)
        return false;
    if (m->visible)
        return true;
    if (followBinding && m->member.bindID != 0)
        if (MemberInfo* bound = m_members.value(m->member.bindID))
            return bound->visible;
    return false;
}

bool MemberLib::hasContactType7()
{
    return std::any_of(m_members.cbegin(), m_members.cend(),
                       [](const MemberInfo* m) { return m->member.contactId.type == kVirtualContactType; });
}

void MemberLib::sortMembers(std::vector<short>& termIDs)
{
    std::vector<MemberInfo*> records;
    termIDsToMembers(termIDs, records);
    // Any fixed order serves: the member list sorts on its own.
    std::sort(records.begin(), records.end(),
              [](const MemberInfo* a, const MemberInfo* b) { return a->member.termID < b->member.termID; });
    membersToTermIDs(records, termIDs);
}

void MemberLib::membersToTermIDs(const std::vector<MemberInfo*>& in, std::vector<short>& out)
{
    out.clear();
    for (MemberInfo* m : in)
        if (m)
            out.push_back(m->member.termID);
}

void MemberLib::termIDsToMembers(const std::vector<short>& in, std::vector<MemberInfo*>& out)
{
    std::vector<MemberInfo*> records;
    for (short id : in)
        if (MemberInfo* m = m_members.value(id))
            records.push_back(m);
    out = std::move(records);
}
