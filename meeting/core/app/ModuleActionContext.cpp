#include "meeting/core/app/ModuleActionContext.h"

#include "meeting/core/modules/CIMMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/SyncMgr.h"
#include "meeting/core/modules/fullMeetUi.h"

CMemberMgr* ModuleActionContext::members() const
{
    return m_members ? m_members() : moduleAs<CMemberMgr>(MODULE_MEMBER);
}

SyncMgr* ModuleActionContext::sync()
{
    return moduleAs<SyncMgr>(MODULE_SYNC);
}

int ModuleActionContext::ownTermId() const
{
    CMemberMgr* m = members();
    return m ? m->getMyTermID() : 0;
}

bool ModuleActionContext::ownIsAttendee() const
{
    CMemberMgr* m = members();
    return !m || m->isNormalActor();
}

bool ModuleActionContext::ownIsHost() const
{
    CMemberMgr* m = members();
    return m && m->isHost();
}

bool ModuleActionContext::ownIsPresenter() const
{
    CMemberMgr* m = members();
    return m && m->isPresenter();
}

bool ModuleActionContext::ownHasRight(int right) const
{
    CMemberMgr* m = members();
    return m && m->hasRight(right);
}

uint32_t ModuleActionContext::meetingOptions() const
{
    CMemberMgr* m = members();
    return m ? static_cast<uint32_t>(m->getOption()) : 0;
}

bool ModuleActionContext::roomLocked() const
{
    CMemberMgr* m = members();
    return m && m->isRoomLocked();
}

bool ModuleActionContext::hasVirtualMembers() const
{
    CMemberMgr* m = members();
    return m && m->hasContactType7();
}

bool ModuleActionContext::virtualMembersShown() const
{
    CMemberMgr* m = members();
    return m && m->getSeeAllFlag();
}

bool ModuleActionContext::ownVideoFeatureEnabled() const
{
    CMemberMgr* m = members();
    return m && m->getMyTermID() != 0 && m->getEnableVideo(m->getMyTermID());
}

bool ModuleActionContext::findMember(int termId, MemberView& member) const
{
    CMemberMgr* m = members();
    MemberInfo* info = m && termId > 0 ? m->getMemberInfo(static_cast<short>(termId)) : nullptr;
    if (!info)
        return false;
    member.termType = info->member.termType;
    member.boundTermId = info->member.bindID;
    member.actor = static_cast<uint8_t>(info->member.actor);
    return true;
}

int ModuleActionContext::videoState(int termId) const
{
    CMemberMgr* m = members();
    return m ? static_cast<int>(m->getVideoStatus(static_cast<short>(termId))) : 0;
}

int ModuleActionContext::voiceAudioState(int termId) const
{
    CMemberMgr* m = members();
    MemberInfo* voice = m ? m->getVoiceMember(static_cast<short>(termId)) : nullptr;
    return voice ? static_cast<int>(voice->member.audioStatus) : 1;
}

bool ModuleActionContext::chatBanned(int termId) const
{
    // The chat module keeps the bans; without it nobody is banned.
    CIMMgr* chat = moduleAs<CIMMgr>(MODULE_IM);
    return chat && chat->isIMForbidden(static_cast<short>(termId));
}

bool ModuleActionContext::syncFreeMode() const
{
    SyncMgr* s = sync();
    if (!s)
        return m_absent == Absent::FreeView;
    return s->isFreeMode();
}

int ModuleActionContext::syncMode() const
{
    SyncMgr* s = sync();
    return s ? static_cast<int>(s->getSyncMode()) : 0;
}

bool ModuleActionContext::ownViewFollowsPresenter() const
{
    fullMeetUi* ui = getFullMeetUi();
    if (!ui)
        return m_absent == Absent::OutsideMeeting;
    return ui->isSyncWithDemo();
}

int ModuleActionContext::shownPageType() const
{
    fullMeetUi* ui = getFullMeetUi();
    if (!ui)
        return m_absent == Absent::OutsideMeeting ? 12 : 0;
    return ui->getCurrentPageType();
}
