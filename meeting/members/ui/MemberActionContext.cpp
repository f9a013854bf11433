/*
 * Answers the action rules' questions by asking the member module afresh on each call and keeping
 * no state of its own. While the module does not exist, the answers describe a plain attendee:
 * terminal 0, no rights, no options, an unlocked room and no members to find.
 */
#include "meeting/members/ui/MemberActionContext.h"

#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/members/ui/MemberUiPeers.h"

namespace {

} // namespace

// Created on the first call and shared from then on.
MemberActionContext& MemberActionContext::instance()
{
    static MemberActionContext context;
    return context;
}

int MemberActionContext::ownTermId() const
{
    CMemberMgr* m = memberui::members();
    return m ? m->getMyTermID() : 0;
}

// The one yes-or-no answer here that is true without a module, so that rules treat an unknown
// participant as having no role.
bool MemberActionContext::ownIsAttendee() const
{
    CMemberMgr* m = memberui::members();
    return !m || m->isNormalActor();
}

bool MemberActionContext::ownIsHost() const
{
    CMemberMgr* m = memberui::members();
    return m && m->isHost();
}

bool MemberActionContext::ownIsPresenter() const
{
    CMemberMgr* m = memberui::members();
    return m && m->isPresenter();
}

bool MemberActionContext::ownHasRight(int right) const
{
    CMemberMgr* m = memberui::members();
    return m && m->hasRight(right);
}

uint32_t MemberActionContext::meetingOptions() const
{
    CMemberMgr* m = memberui::members();
    return m ? uint32_t(m->getOption()) : 0;
}

bool MemberActionContext::roomLocked() const
{
    CMemberMgr* m = memberui::members();
    return m && m->isRoomLocked();
}

bool MemberActionContext::hasVirtualMembers() const
{
    CMemberMgr* m = memberui::members();
    return m && m->hasContactType7();
}

bool MemberActionContext::virtualMembersShown() const
{
    CMemberMgr* m = memberui::members();
    return m && m->getSeeAllFlag();
}

bool MemberActionContext::ownVideoFeatureEnabled() const
{
    CMemberMgr* m = memberui::members();
    return m && m->getEnableVideo(m->getMyTermID());
}

// Returns false and leaves the caller's view untouched when the module or the member is missing.
// Ids of 0 and below are turned away before the lookup. On success the terminal type, bound
// terminal and actor bits are copied, so the caller keeps no pointer into the module.
bool MemberActionContext::findMember(int termId, MemberView& member) const
{
    CMemberMgr* m = memberui::members();
    MemberInfo* info = m && termId > 0 ? m->getMemberInfo(short(termId)) : nullptr;
    if (!info)
        return false;
    member.termType = info->member.termType;
    member.boundTermId = info->member.bindID;
    member.actor = uint8_t(info->member.actor);
    return true;
}

int MemberActionContext::videoState(int termId) const
{
    CMemberMgr* m = memberui::members();
    return m ? int(m->getVideoStatus(short(termId))) : 0;
}

// The status comes from the entry getVoiceMember gives for the terminal, not from getMemberInfo.
// Without such an entry the answer is 1, whereas videoState answers 0 without a module.
int MemberActionContext::voiceAudioState(int termId) const
{
    CMemberMgr* m = memberui::members();
    MemberInfo* voice = m ? m->getVoiceMember(short(termId)) : nullptr;
    return voice ? int(voice->member.audioStatus) : 1;
}
