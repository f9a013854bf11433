// What the action rules need to know of the meeting, gathered from the member,
// view-synchronisation, chat modules and the main window. The meeting run supplies
// the implementation; without one every action is prepared as outside a meeting.
#pragma once

#include <cstdint>

class ActionContext {
  public:
    struct MemberView {
        int termType = 0;
        int boundTermId = 0; // 0: no bound terminal
        uint8_t actor = 0;   // 1 presenter, 2 host, 4 telephone host, 8 assistant
    };

    virtual ~ActionContext() = default;

    // 0 outside a meeting.
    virtual int ownTermId() const = 0;
    // A plain attendee without any role.
    virtual bool ownIsAttendee() const = 0;
    virtual bool ownIsHost() const = 0;
    virtual bool ownIsPresenter() const = 0;
    virtual bool ownHasRight(int right) const = 0;
    virtual uint32_t meetingOptions() const = 0;
    virtual bool roomLocked() const = 0;
    // Members of contact type 7 exist / are shown in the member list.
    virtual bool hasVirtualMembers() const = 0;
    virtual bool virtualMembersShown() const = 0;
    virtual bool ownVideoFeatureEnabled() const = 0;

    // False when the terminal is not a member of the meeting.
    virtual bool findMember(int termId, MemberView& member) const = 0;
    virtual int videoState(int termId) const = 0;
    // Audio state of the terminal carrying the member's voice; 1 when there is none.
    virtual int voiceAudioState(int termId) const = 0;
    virtual bool chatBanned(int termId) const = 0;

    virtual bool syncFreeMode() const = 0;
    virtual int syncMode() const = 0;
    virtual bool ownViewFollowsPresenter() const = 0;
    // Type of the page the main window shows.
    virtual int shownPageType() const = 0;
};
