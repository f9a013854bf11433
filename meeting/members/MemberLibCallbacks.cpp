// The server's call-backs as the member table takes them, on the GUI thread, and the
// network-state report of the own terminal.
#include "meeting/members/MemberLib.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"

#include <set>

namespace {

// Levels from 5 up count as a good network.
bool goodNetLevel(int level)
{
    return level > 4;
}

bool sameRecord(const Conference::Member& a, const Conference::Member& b)
{
    return a.termID == b.termID && a.bindID == b.bindID && a.termType == b.termType &&
           a.nickname == b.nickname && a.actor == b.actor && a.audioStatus == b.audioStatus &&
           a.videoStatus == b.videoStatus && a.enableVideo == b.enableVideo && a.rights == b.rights &&
           a.contactId.id == b.contactId.id && a.contactId.type == b.contactId.type &&
           a.phoneNumber == b.phoneNumber && a.properties == b.properties;
}

// Enough for every entry of a crowd that joins during one login.
constexpr size_t kMaxEarlyCallbacks = 10000;

} // namespace

bool MemberLib::keepEarly(std::function<void()> replay)
{
    if (!loggingIn())
        return false;
    if (m_early.size() >= kMaxEarlyCallbacks) {
        zlog::Member.warning("Too many call-backs during the login, one dropped.");
        return false;
    }
    const std::string category = sessionCategory();
    m_early.push_back({category, std::move(replay)});
    return true;
}

void MemberLib::replayEarly()
{
    std::vector<EarlyCallback> early;
    early.swap(m_early);
    if (early.empty())
        return;
    const std::string category = sessionCategory();
    zlog::Member.detail("Replay %d call-backs of the login.", static_cast<int>(early.size()));
    m_replaying = true;
    for (const EarlyCallback& callback : early) {
        // Call-backs of an earlier session (a login that failed) are stale; a replayed
        // call-back may also end the session (a removal).
        if (callback.category == category && loggedIn())
            callback.replay();
    }
    m_replaying = false;
}

void MemberLib::enteredSyncSlot(Conference::Member member)
{
    if (!loggedIn()) {
        keepEarly([this, member] { enteredSyncSlot(member); });
        return;
    }
    const short id = member.termID;
    MemberInfo* record = m_members.value(id);
    if (m_replaying && record) {
        // The login's answer may already hold the entry that came before it.
        MemberInfo announced;
        announced.member = member;
        fixMemberName(&announced);
        if (sameRecord(announced.member, record->member))
            return;
    }
    const bool reEnter = record != nullptr;
    if (record) {
        if (id == getMyTermID()) {
            zlog::Member.error("enteredSyncSlot: I re-enter the meeting! (id:%d, name:%s)", id,
                               member.nickname.c_str());
            emit s_beenKickout_ForLogin(id, "extrude");
        }
        zlog::Member.info("enteredSyncSlot:Member %s(%d) is replaced.", record->member.nickname.c_str(), id);
        emit s_left(id, record->member, "reenter");
        hideLeaving(record);
    } else {
        record = new MemberInfo;
    }
    record->member = member;
    const ToldBeforeEntry told = m_toldBeforeEntry.take(id);
    for (const auto& [key, text] : told.properties)
        record->member.properties[key] = text;
    if (told.videoStatus)
        record->member.videoStatus = *told.videoStatus;
    if (told.audioStatus)
        record->member.audioStatus = *told.audioStatus;
    m_members.insert(id, record);
    record->visible = computeVisible(record);
    fixMemberName(record);
    emit s_entered(id, reEnter);
    MembersMap changed;
    changed.insert(id, record);
    emit s_memberVisibleChanged(changed);
    if (m_peers.updateTermNum)
        m_peers.updateTermNum(m_members.size());
}

void MemberLib::leftSyncSlot(short operatorID, short id, std::string callbackCategory, std::string reason)
{
    if (!loggedIn()) {
        keepEarly([=] { leftSyncSlot(operatorID, id, callbackCategory, reason); });
        return;
    }
    MemberInfo* record = m_members.value(id);
    m_toldBeforeEntry.remove(id);
    if (!record) {
        zlog::Member.warning("Did not find the left member %d.", id);
        return;
    }
    if (record == m_self) {
        const std::string own = sessionCategory();
        if (callbackCategory != own) {
            zlog::Member.detail("leftSyncSlot, locCategroy:%s, svrCategroy:%s", own.c_str(),
                                callbackCategory.c_str());
            return;
        }
        if (reason == Conference::LEFT_REASON_KICK || reason == Conference::LEFT_REASON_EXTRUDE ||
            reason == Conference::LEFT_REASON_SEAT) {
            zlog::Member.info("kicked out conference. reason:%s", reason.c_str());
            emit s_beenKickout_ForLogin(operatorID, reason);
        } else {
            zlog::Member.detail("leftSyncSlot, need relogin!");
            emit s_needRelogin_ForLogin();
        }
        return;
    }
    if (record->member.actor & Conference::HOST_AT)
        zlog::Member.info("Receive host exit msg.");
    emit s_left(operatorID, record->member, reason);
    hideLeaving(record);
    const std::string nickname = record->member.nickname;
    m_historyNames[id] = nickname;
    m_historySinceAsked.keep([id, nickname](Conference::HistoryMemberNames& names) { names[id] = nickname; });
    m_members.remove(id);
    delete record;
    if (m_peers.updateTermNum)
        m_peers.updateTermNum(m_members.size());
}

void MemberLib::actorChangedSyncSlot(short operId, short id, char actorType)
{
    if (!loggedIn()) {
        keepEarly([=] { actorChangedSyncSlot(operId, id, actorType); });
        return;
    }
    const auto bits = static_cast<Ice::Byte>(actorType);
    short from = findTermIDByActor(actorType);
    Ice::Byte fromOld = 0;
    MemberInfo* fromRecord = from ? m_members.value(from) : nullptr;
    if (fromRecord) {
        fromOld = fromRecord->member.actor;
        fromRecord->member.actor = bits ^ fromOld;
    } else {
        from = 0;
    }
    short to = 0;
    Ice::Byte toOld = 0;
    MemberInfo* toRecord = id ? m_members.value(id) : nullptr;
    if (toRecord) {
        toOld = toRecord->member.actor;
        toRecord->member.actor = bits | toOld;
        to = id;
    }
    if (from)
        emit s_actorTypeChanged(from, static_cast<char>(fromOld),
                                static_cast<char>(fromRecord->member.actor));
    if (to)
        emit s_actorTypeChanged(to, static_cast<char>(toOld), static_cast<char>(toRecord->member.actor));
    emit s_memberActorChanged(operId, from, to, actorType);
    const short own = getMyTermID();
    if (m_self && (from == own || id == own)) {
        updateMyRights(m_self->member.actor, m_self->member.rights);
        UIBusinessMgr::instance().setSelfFlags(m_self->member.actor);
    }
    refreshAllVisibility();
}

void MemberLib::slot_assistantChanged(short operatorId, short termID, bool isAssistant)
{
    if (!loggedIn()) {
        keepEarly([=] { slot_assistantChanged(operatorId, termID, isAssistant); });
        return;
    }
    MemberInfo* record = m_members.value(termID);
    if (!record)
        return;
    const Ice::Byte old = record->member.actor;
    if (((old & Conference::ASSISTANT_AT) != 0) == isAssistant)
        return;
    record->member.actor = isAssistant ? (old | Conference::ASSISTANT_AT) : (old & ~Conference::ASSISTANT_AT);
    emit s_actorTypeChanged(termID, static_cast<char>(old), static_cast<char>(record->member.actor));
    emit s_memberActorChanged(operatorId, isAssistant ? 0 : termID, isAssistant ? termID : 0,
                              static_cast<char>(Conference::ASSISTANT_AT));
    if (record == m_self) {
        updateMyRights(m_self->member.actor, m_self->member.rights);
        UIBusinessMgr::instance().setSelfFlags(m_self->member.actor);
        refreshAllVisibility();
    } else {
        refreshVisibility(record);
    }
}

void MemberLib::nicknameChangedSyncSlot(short operId, short id, std::string nickname)
{
    if (!loggedIn()) {
        keepEarly([=] { nicknameChangedSyncSlot(operId, id, nickname); });
        return;
    }
    if (id == getMyTermID()) {
        zlog::Member.key("Member %d nickname chang to '%s'. (operID:%d)", id, nickname.c_str(), operId);
        getAppDataSaveFile()->setString(AppData::nickName, QString::fromStdString(nickname));
    } else {
        zlog::Member.detail("Member %d nickname chang to '%s'. (operID:%d)", id, nickname.c_str(), operId);
    }
    MemberInfo* record = m_members.value(id);
    if (!record) {
        zlog::Member.error("nickNameChangedSync TermId %d not find.", id);
        return;
    }
    const std::string oldName = record->member.nickname;
    record->member.nickname = nickname;
    fixMemberName(record);
    // The run's facts carry the own name as shown (the start parameters had the old one).
    if (id == getMyTermID())
        sharedRunFacts().setNickName(QString::fromStdString(record->member.nickname));
    emit s_nicknameChanged(operId, id, oldName);
}

void MemberLib::optionChangedSyncSlot(int option)
{
    if (!loggedIn()) {
        keepEarly([=] { optionChangedSyncSlot(option); });
        return;
    }
    if (!m_self) {
        zlog::Member.error("optionChangedSync selfMember not find.");
        return;
    }
    const int oldOption = getOption();
    const RIGHTS_SET before = m_rights.effective();
    m_rights.setOption(option);
    emitRightChanged(before, m_rights.effective());
    emit s_optionChanged(oldOption);
    refreshAllVisibility();
}

void MemberLib::rightChangedSyncSlot(Conference::ChangedRights changeRights)
{
    if (!loggedIn()) {
        keepEarly([=] { rightChangedSyncSlot(changeRights); });
        return;
    }
    if (!m_self) {
        zlog::Member.error("rightChangedSync selfMember not find.");
        return;
    }
    if (changeRights.termID != 0 && changeRights.termID != getMyTermID()) {
        zlog::Member.warning("rightChangedSyncSlot termID %d not need.", changeRights.termID);
        return;
    }
    std::set<Ice::Byte> codes(m_self->member.rights.begin(), m_self->member.rights.end());
    codes.insert(changeRights.addRights.begin(), changeRights.addRights.end());
    for (Ice::Byte code : changeRights.delRights)
        codes.erase(code);
    m_self->member.rights.assign(codes.begin(), codes.end());
    const RIGHTS_SET before = m_rights.effective();
    m_rights.setExtraRights(m_self->member.rights);
    emitRightChanged(before, m_rights.effective());
}

void MemberLib::roomStateChangedSlot(bool bLocked)
{
    if (!loggedIn()) {
        keepEarly([=] { roomStateChangedSlot(bLocked); });
        return;
    }
    m_roomLocked = bLocked;
    emit s_roomStateChanged(bLocked);
}

void MemberLib::slot_roomKnocked(Conference::Contact knocker, std::string reason)
{
    if (loggedIn())
        emit s_roomKnocked(knocker, reason);
    else
        keepEarly([=] { slot_roomKnocked(knocker, reason); });
}

void MemberLib::slot_agendaUpdate(QString agenda)
{
    if (loggedIn())
        emit s_agendaUpdate(agenda);
    else
        keepEarly([=] { slot_agendaUpdate(agenda); });
}

void MemberLib::slot_applyPresenterReject(short opeId, short termId)
{
    MemberInfo* op = m_members.value(opeId);
    if (op && (op->member.actor & Conference::HOST_AT) && termId == getMyTermID())
        emit s_applyPresenterReject(opeId, termId);
}

void MemberLib::slot_serverNotify(int id)
{
    if (!(getMyActor() & Conference::HOST_AT))
        return;
    if (id == Conference::SVR_NOTIFY_BALANCE_LESS)
        emit s_serverNotifyUpdate(id);
    else
        zlog::Member.error("Callback: undefined serverNotify! (id:%d)", id);
}

void MemberLib::slot_serverNotify(QString notifyMsg)
{
    emit s_serverNotifyUpdate(notifyMsg);
}

void MemberLib::slot_reportNetStateTimeout()
{
    if (!loggedIn())
        return;
    const int level = m_peers.netState ? m_peers.netState() : -1;
    if (goodNetLevel(level) == goodNetLevel(m_lastNetLevel))
        return;
    const bool wifi = m_peers.isWifi && m_peers.isWifi();
    zlog::Member.detail("reportNetState nLevel:%d, bWifi:%d.", level, wifi ? 1 : 0);
    Conference::ConferenceSessionPrx session = sessionProxy();
    if (!session) {
        // The reference stays, so the next tick tries again.
        zlog::Member.req(LogDetail, "ShowDetectResultsReport failed, no proxy!");
        return;
    }
    m_lastNetLevel = level;
    session->begin_netDetectResults(level, wifi,
                                    Conference::newCallback_ConferenceSession_netDetectResults(
                                        m_rsp, &MemberRsp::tagRsp, &MemberRsp::commonExcb),
                                    new MemberCookie(getMyTermID(), "NetDetectResults", 0));
}

void MemberLib::slot_netStateNotify(short termID, int nLevel, bool bWifi)
{
    MemberInfo* record = m_members.value(termID);
    if (!record)
        return;
    record->wifi = bWifi;
    record->netLevel = nLevel;
    emit s_notifyNetDetectResults(termID, nLevel, bWifi);
}
