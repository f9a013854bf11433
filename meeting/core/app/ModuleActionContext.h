// The action rules' inputs read from the running modules: the member module for roles,
// rights and member states, the view-synchronisation module for the mode and the main
// window for the shown page. A module that is absent reads as outside a meeting.
#pragma once

#include "meeting/core/app/ActionContext.h"

class CMemberMgr;
class SyncMgr;

class ModuleActionContext : public ActionContext {
  public:
    int ownTermId() const override;
    bool ownIsAttendee() const override;
    bool ownIsHost() const override;
    bool ownIsPresenter() const override;
    bool ownHasRight(int right) const override;
    uint32_t meetingOptions() const override;
    bool roomLocked() const override;
    bool hasVirtualMembers() const override;
    bool virtualMembersShown() const override;
    bool ownVideoFeatureEnabled() const override;
    bool findMember(int termId, MemberView& member) const override;
    int videoState(int termId) const override;
    int voiceAudioState(int termId) const override;
    bool chatBanned(int termId) const override;
    bool syncFreeMode() const override;
    int syncMode() const override;
    bool ownViewFollowsPresenter() const override;
    int shownPageType() const override;

  private:
    static CMemberMgr* members();
    static SyncMgr* sync();
};
