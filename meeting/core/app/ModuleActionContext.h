// The action rules' inputs read from the running modules: the member module for roles,
// rights and member states, the view-synchronisation module for the mode and the main
// window for the shown page. A member module that is absent reads as outside a meeting;
// an absent synchronisation module or main window reads as the profile says.
#pragma once

#include "meeting/core/app/ActionContext.h"

class CMemberMgr;
class SyncMgr;

class ModuleActionContext : public ActionContext {
  public:
    // How the parts without their module or window read: the main window's run reads
    // them as outside a meeting (no free view, following the presenter, no page shown);
    // a member panel on its own reads them as a meeting without them (free view, not
    // following, page 0).
    enum class Absent { OutsideMeeting, FreeView };
    // Where the member module comes from; null: the registry's.
    using MembersSource = CMemberMgr* (*)();

    explicit ModuleActionContext(Absent absent = Absent::OutsideMeeting, MembersSource members = nullptr)
        : m_absent(absent), m_members(members)
    {
    }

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
    CMemberMgr* members() const;
    static SyncMgr* sync();

    Absent m_absent;
    MembersSource m_members;
};
