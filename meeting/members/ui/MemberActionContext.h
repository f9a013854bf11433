// What the action rules need to know of the meeting, answered from the member module.
// The parts that belong to other modules (view synchronisation, chat) answer as a
// meeting without them: free view, nobody banned.
#pragma once

#include "meeting/core/app/ActionContext.h"

class MemberActionContext : public ActionContext {
  public:
    // The process's context; a member panel without the main window installs it.
    static MemberActionContext& instance();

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
    bool chatBanned(int) const override { return false; }
    bool syncFreeMode() const override { return true; }
    int syncMode() const override { return 0; }
    bool ownViewFollowsPresenter() const override { return false; }
    int shownPageType() const override { return 0; }
};
