/*
 * Pins down which of ActionMgr's 80 commands are shown and enabled for a given state of the
 * meeting. The fixture builds an OemInfo from a fake launcher, a business manager and the
 * ActionMgr on top of them, and connects a FakeContext whose plain fields a test sets. The manager
 * reads that context when an action is fetched, so the tests fetch again, or call
 * updateAllActions, after changing a field. Ids 0 to 30 concern one member and are fetched with a
 * terminal id; 31 to 79 concern the whole meeting. The fake window classes register themselves
 * while they live, because a command without its window is hidden.
 */
#include "meeting/core/app/ActionContext.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/InviteDialogs.h"
#include "meeting/core/modules/NoticeDialogs.h"
#include "meeting/core/modules/RollCallDialogs.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "support/FakeVideoWindows.h"
#include "support/TempProgramDir.h"
#include "tests/meeting/core/FakeLauncher.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// The two members the rules are played on: the run's own terminal and somebody else's.
constexpr int kOwn = 100;
constexpr int kOther = 200;

// Answers the manager's questions from public fields. Its default is an assistant in a meeting: no
// role flag, no rights, no options, both members known. A test states just what differs from that.
class FakeContext : public ActionContext {
  public:
    // 0 means that the run is not in a meeting, which switches most meeting commands off.
    int own = kOwn;
    bool attendee = false, host = false, presenter = false;
    std::set<int> rights;
    uint32_t options = 0;
    bool locked = false, virtualMembers = false, virtualShown = false, ownVideo = true;
    // Both members begin with the same plain view; the rules change termType, actor or boundTermId
    // of one of them.
    std::map<int, MemberView> members{{kOwn, {1, 0, 0}}, {kOther, {1, 0, 0}}};
    std::map<int, int> video, audio;
    std::set<int> banned;
    bool freeMode = false;
    int sync = 0;
    bool follows = false;
    int page = 0;

    int ownTermId() const override { return own; }
    bool ownIsAttendee() const override { return attendee; }
    bool ownIsHost() const override { return host; }
    bool ownIsPresenter() const override { return presenter; }
    bool ownHasRight(int right) const override { return rights.count(right) != 0; }
    uint32_t meetingOptions() const override { return options; }
    bool roomLocked() const override { return locked; }
    bool hasVirtualMembers() const override { return virtualMembers; }
    bool virtualMembersShown() const override { return virtualShown; }
    bool ownVideoFeatureEnabled() const override { return ownVideo; }
    // Leaves the caller's view untouched when the terminal is unknown and says so by returning
    // false.
    bool findMember(int termId, MemberView& member) const override
    {
        auto it = members.find(termId);
        if (it == members.end())
            return false;
        member = it->second;
        return true;
    }
    // A terminal without an entry is in state 1, for video as for audio. The tables therefore set
    // a state just where a rule depends on it.
    int videoState(int termId) const override { return video.count(termId) ? video.at(termId) : 1; }
    int voiceAudioState(int termId) const override { return audio.count(termId) ? audio.at(termId) : 1; }
    bool chatBanned(int termId) const override { return banned.count(termId) != 0; }
    bool syncFreeMode() const override { return freeMode; }
    int syncMode() const override { return sync; }
    bool ownViewFollowsPresenter() const override { return follows; }
    int shownPageType() const override { return page; }
};

using Setup = std::function<void(FakeContext&)>;

// These helpers set one flag on a fresh context and can stand in a table row as they are. Rows
// that need more than one change use a lambda.
void asAttendee(FakeContext& c)
{
    c.attendee = true;
}
void asHost(FakeContext& c)
{
    c.host = true;
}
void asPresenter(FakeContext& c)
{
    c.presenter = true;
}
void asAssistant(FakeContext&) {} // a role, neither host nor presenter

// Registers itself as the instance for as long as it lives. The manager checks that a window is
// there, so the methods can stay empty; the two classes below work the same way for their own
// commands.
class FakeRollCall : public RollCallDialogs {
  public:
    FakeRollCall() { setInstance(this); }
    ~FakeRollCall() override { setInstance(nullptr); }
    void runCheckIn(QWidget*, short, int) override {}
    void showRollCallUI(QWidget*) override {}
};

class FakeInviteDialogs : public InviteDialogs {
  public:
    FakeInviteDialogs() { setInstance(this); }
    ~FakeInviteDialogs() override { setInstance(nullptr); }
    void showInviteDlg(QWidget*) override {}
};

class FakeNoticeEditor : public NoticeDialogs {
  public:
    FakeNoticeEditor() { setInstance(this); }
    ~FakeNoticeEditor() override { setInstance(nullptr); }
    void showNoticeUI(QWidget*) override {}
};

// The rules as they read once every command has its window; the commands whose window is
// missing are checked on their own below.
class ActionMgrTest : public ProgramDirTest {
  protected:
    // The order matters: the product has to be set before OemInfo is built from the table, and the
    // actions must exist before a context is connected.
    ActionMgrTest()
    {
        launcher.setProduct("ZENTOR", "ForMeeting");
        oem = std::make_unique<OemInfo>(launcher.table(), nullptr);
        business = std::make_unique<UIBusinessMgr>(oem.get());
        actions = std::make_unique<ActionMgr>(business.get(), oem.get());
        actions->initActions();
        actions->setContext(&context);
    }

    // The windows are optionals so that a test can take one away with reset() and bring it back
    // with emplace() in the middle of a run.
    std::optional<FakeVideoWindows> videoWindows{std::in_place};
    std::optional<FakeRollCall> rollCallPanel{std::in_place};
    std::optional<FakeInviteDialogs> inviteDialogs{std::in_place};
    std::optional<FakeNoticeEditor> noticeEditor{std::in_place};
    // Members are destroyed in reverse order, so the launcher outlives the OemInfo built on its
    // table, and the manager goes before the business and product data it was given.
    FakeLauncher launcher;
    std::unique_ptr<OemInfo> oem;
    std::unique_ptr<UIBusinessMgr> business;
    std::unique_ptr<ActionMgr> actions;
    FakeContext context;
};

// One row: the setup is applied to a fresh context, then the action is fetched for the target. The
// enabled column is the value behind the visibility; a hidden action reports disabled whatever
// stands there.
struct MemberRule {
    const char* what;
    int id;
    int target;
    Setup setup;
    bool visible;
    bool enabled;
};

// Audio states as the rows use them: at 2 a member may ask to speak, at 4 or 5 the own request can
// be cancelled, at 3 the own speaking can be stopped. For video, 2 offers opening the own camera
// and 3 closing it.
const MemberRule kMemberRules[] = {
    {"request to speak, own, audio 2", 0, kOwn, [](FakeContext& c) { c.audio[kOwn] = 2; }, true, true},
    {"request to speak, own, audio 3", 0, kOwn, [](FakeContext& c) { c.audio[kOwn] = 3; }, false, false},
    {"request to speak, other", 0, kOther, [](FakeContext& c) { c.audio[kOther] = 2; }, false, false},
    {"cancel request, audio 4", 1, kOwn, [](FakeContext& c) { c.audio[kOwn] = 4; }, true, true},
    {"cancel request, audio 5", 1, kOwn, [](FakeContext& c) { c.audio[kOwn] = 5; }, true, true},
    {"cancel request, audio 3", 1, kOwn, [](FakeContext& c) { c.audio[kOwn] = 3; }, false, false},
    {"stop speaking, own, audio 3", 2, kOwn, [](FakeContext& c) { c.audio[kOwn] = 3; }, true, true},
    {"stop speaking, other, plain", 2, kOther, [](FakeContext& c) { c.audio[kOther] = 5; }, false, false},
    {"stop speaking, other, host", 2, kOther,
     [](FakeContext& c) {
         // A host may stop another member in state 5, while a plain role may not, as the row
         // before shows.
         c.host = true;
         c.audio[kOther] = 5;
     },
     true, true},
    {"stop speaking, other, presenter, audio 4", 2, kOther,
     [](FakeContext& c) {
         // State 4 offers nothing to stop, even to a presenter; the allow and refuse rows cover
         // that state.
         c.presenter = true;
         c.audio[kOther] = 4;
     },
     false, false},
    {"allow, presenter, audio 2", 3, kOther,
     [](FakeContext& c) {
         c.presenter = true;
         c.audio[kOther] = 2;
     },
     true, true},
    {"allow, host, audio 4", 3, kOther,
     [](FakeContext& c) {
         // Allowing works from state 2 and from state 4, but refusing works from 4 alone, as the
         // two refuse rows show.
         c.host = true;
         c.audio[kOther] = 4;
     },
     true, true},
    {"allow, host, own", 3, kOwn,
     [](FakeContext& c) {
         // Nobody allows himself to speak, not even the host.
         c.host = true;
         c.audio[kOwn] = 2;
     },
     false, false},
    {"allow, assistant", 3, kOther, [](FakeContext& c) { c.audio[kOther] = 2; }, false, false},
    {"refuse, host, audio 4", 4, kOther,
     [](FakeContext& c) {
         c.host = true;
         c.audio[kOther] = 4;
     },
     true, true},
    {"refuse, host, audio 2", 4, kOther,
     [](FakeContext& c) {
         c.host = true;
         c.audio[kOther] = 2;
     },
     false, false},
    {"open camera, own, video 2", 5, kOwn, [](FakeContext& c) { c.video[kOwn] = 2; }, true, true},
    {"open camera, other", 5, kOther, [](FakeContext& c) { c.video[kOther] = 2; }, false, false},
    {"close camera, own, video 3", 6, kOwn, [](FakeContext& c) { c.video[kOwn] = 3; }, true, true},
    {"close camera, own, video 2", 6, kOwn, [](FakeContext& c) { c.video[kOwn] = 2; }, false, false},
    {"primary video, presenter", 7, kOther, asPresenter, true, true},
    {"primary video, assistant", 7, kOther, asAssistant, false, false},
    {"become host, own, not host", 8, kOwn, asAttendee, true, true},
    {"become host, own, host", 8, kOwn, asHost, false, false},
    {"become host, other", 8, kOther, asAttendee, false, false},
    {"set presenter, host, target plain", 9, kOther, asHost, true, true},
    {"set presenter, host, target presenter", 9, kOther,
     [](FakeContext& c) {
         c.host = true;
         // The actor is a set of bits, where 1 marks the presenter and 8 the assistant. The value
         // here is 1 | 2 = 3, so the presenter bit is found beside another one.
         c.members[kOther].actor = 1 | 2;
     },
     true, false},
    {"set presenter, host and presenter", 9, kOther,
     [](FakeContext& c) {
         // The first of several rows with hidden but enabled. The check works out false && true =
         // false, so the row passes while recording that the rule for enabling does not depend on
         // this one.
         c.host = true;
         c.presenter = true;
     },
     false, true},
    {"transfer presenter, presenter, computer", 10, kOther, asPresenter, true, true},
    {"transfer presenter, presenter, telephone", 10, kOther,
     [](FakeContext& c) {
         c.presenter = true;
         // The first view has termType 1. Types 2 and 3 are telephones, which can be neither
         // presenter nor assistant.
         c.members[kOther].termType = 2;
     },
     false, false},
    {"transfer presenter, own", 10, kOwn, asPresenter, false, false},
    {"to be presenter, plain", 11, kOther, asAttendee, true, true},
    {"to be presenter, plain, target presenter", 11, kOther,
     [](FakeContext& c) {
         c.attendee = true;
         // The command stays visible but disabled, because the target holds the role already.
         c.members[kOther].actor = 1;
     },
     true, false},
    {"to be presenter, host", 11, kOther, asHost, false, true},
    {"transfer host, host", 12, kOther, asHost, true, true},
    {"transfer host, own", 12, kOwn, asHost, false, false},
    {"transfer host, presenter", 12, kOther, asPresenter, false, false},
    {"set assistant, host, target plain", 13, kOther, asHost, true, true},
    {"set assistant, host, target assistant", 13, kOther,
     [](FakeContext& c) {
         c.host = true;
         c.members[kOther].actor = 8;
     },
     false, false},
    {"set assistant, host, telephone", 13, kOther,
     [](FakeContext& c) {
         c.host = true;
         c.members[kOther].termType = 3;
     },
     false, false},
    {"take back assistant, host, assistant", 14, kOther,
     [](FakeContext& c) {
         c.host = true;
         c.members[kOther].actor = 8;
     },
     true, true},
    {"take back assistant, assistant and presenter", 14, kOther,
     [](FakeContext& c) {
         c.host = true;
         // 8 | 1 = 9: an assistant who is also presenter cannot be taken back, although bit 8 is
         // set.
         c.members[kOther].actor = 8 | 1;
     },
     false, false},
    {"private chat, right 13", 15, kOther, [](FakeContext& c) { c.rights = {13}; }, true, true},
    {"private chat, no right", 15, kOther,
     [](FakeContext& c) {
         // Other rights do not help; this command asks for right 13.
         c.rights = {1, 2};
     },
     false, false},
    {"private chat, own", 15, kOwn, [](FakeContext& c) { c.rights = {13}; }, false, false},
    {"forbid chat, role", 16, kOther, asAssistant, true, true},
    {"forbid chat, role, banned", 16, kOther, [](FakeContext& c) { c.banned = {kOther}; }, false, false},
    {"forbid chat, plain", 16, kOther, asAttendee, false, false},
    {"allow chat, role, banned", 17, kOther, [](FakeContext& c) { c.banned = {kOther}; }, true, true},
    {"allow chat, plain, banned", 17, kOther,
     [](FakeContext& c) {
         // Being banned is not enough to show the command. The one who looks must also have a
         // role.
         c.attendee = true;
         c.banned = {kOther};
     },
     false, false},
    {"invite out, host", 18, kOther, asHost, true, true},
    {"invite out, host, own", 18, kOwn, asHost, false, false},
    {"invite out, presenter", 18, kOther, asPresenter, false, false},
    {"nickname, own, plain", 19, kOwn, asAttendee, true, false},
    {"nickname, own, plain, option 0x100", 19, kOwn,
     [](FakeContext& c) {
         // Option 0x100 lets a plain attendee change the own nickname. The row for another member
         // shows that it does not reach further.
         c.attendee = true;
         c.options = 0x100;
     },
     true, true},
    {"nickname, other, role", 19, kOther, asAssistant, true, true},
    {"nickname, other, plain, option 0x100", 19, kOther,
     [](FakeContext& c) {
         c.attendee = true;
         c.options = 0x100;
     },
     false, true},
    {"switch to phone, own, right 1", 20, kOwn, [](FakeContext& c) { c.rights = {1}; }, true, true},
    {"switch to phone, own, no right", 20, kOwn, asAssistant, false, false},
    {"switch to phone, bound", 20, kOwn,
     [](FakeContext& c) {
         c.rights = {1};
         // A terminal that already has a phone bound to it cannot switch again and is offered
         // hanging up instead.
         c.members[kOwn].boundTermId = 7;
     },
     false, false},
    {"switch to phone, other, host", 20, kOther,
     [](FakeContext& c) {
         // For another member it takes both the host role and right 1; the next row has the right
         // alone and fails.
         c.host = true;
         c.rights = {1};
     },
     true, true},
    {"switch to phone, other, not host", 20, kOther, [](FakeContext& c) { c.rights = {1}; }, false, false},
    {"hang up, own, bound", 21, kOwn, [](FakeContext& c) { c.members[kOwn].boundTermId = 7; }, true, true},
    {"hang up, own, not bound", 21, kOwn, asAssistant, false, false},
    {"hang up, other, host, bound", 21, kOther,
     [](FakeContext& c) {
         // The binding that counts is the target's, here terminal 9 on the other member, and not
         // the own one.
         c.host = true;
         c.members[kOther].boundTermId = 9;
     },
     true, true},
    {"hang up the phone, host", 22, kOther, asHost, false, false},
    {"hang up the phone, own", 22, kOwn, asHost, false, false},
    {"permission, role", 23, kOther, asAssistant, true, true},
    {"permission, plain", 23, kOther, asAttendee, false, false},
    {"remote setting, other, role", 24, kOther, asAssistant, true, true},
    {"remote setting, other, plain", 24, kOther, asAttendee, false, false},
    {"remote setting, own, role", 24, kOwn, asHost, false, false},
    {"my status, own", 25, kOwn, asAttendee, true, true},
    {"my status, other", 25, kOther, asHost, false, false},
    {"user status, other, role", 26, kOther, asPresenter, true, true},
    {"user status, other, plain", 26, kOther, asAttendee, false, false},
    {"watch bridge", 27, kOther, asAttendee, true, true},
    {"output to bridge", 28, kOwn, asAttendee, true, true},
    {"bridge screen share", 29, kOther, asAttendee, true, true},
    {"hide float video", 30, kOther, asAttendee, true, true},
};

TEST_F(ActionMgrTest, MemberActionRules)
{
    for (const MemberRule& rule : kMemberRules) {
        FakeContext fresh;
        // Overwrites the fields in place. The manager keeps the address of this one object, so it
        // must not be replaced by another.
        context = fresh;
        rule.setup(context);
        QAction* action = actions->getMemberAction(rule.id, static_cast<uint16_t>(rule.target));
        ASSERT_NE(action, nullptr) << rule.what;
        EXPECT_EQ(action->isVisible(), rule.visible) << rule.what;
        // A hidden QAction always reports disabled; its enabled value returns with it.
        EXPECT_EQ(action->isEnabled(), rule.visible && rule.enabled) << rule.what;
        // The terminal is noted on the action even when the action ends up hidden.
        EXPECT_EQ(action->property("extLstTermID").toInt(), rule.target) << rule.what;
    }
}

TEST_F(ActionMgrTest, ServiceModeWidensRemoteActionsForPlainAttendees)
{
    context.attendee = true;
    for (int id : {ACT_REMOTE_AV_SETTING, ACT_USER_SYSTEM_STATUS})
        EXPECT_FALSE(actions->getMemberAction(id, kOther)->isVisible()) << id;
    // Service mode takes effect at the next fetch and concerns other members; the own terminal
    // stays excluded, as the second check in the loop shows.
    actions->setServiceMode(true);
    for (int id : {ACT_REMOTE_AV_SETTING, ACT_USER_SYSTEM_STATUS}) {
        EXPECT_TRUE(actions->getMemberAction(id, kOther)->isVisible()) << id;
        EXPECT_FALSE(actions->getMemberAction(id, kOwn)->isVisible()) << id;
    }
}

TEST_F(ActionMgrTest, SwitchToPhoneIsNeverOfferedByTheWelmoEdition)
{
    FakeLauncher welmo;
    welmo.setProduct("WELMO", "ForMeeting");
    const OemInfo welmoOem(welmo.table(), nullptr);
    // Shares the business manager and the context with the fixture's manager, so the product code
    // is all that differs between the two answers below.
    ActionMgr mgr(business.get(), &welmoOem);
    mgr.initActions();
    mgr.setContext(&context);
    // Right 1 is what makes the command visible in the ordinary edition, so its absence here is
    // due to the edition.
    context.rights = {1};
    EXPECT_FALSE(mgr.getMemberAction(ACT_SWITCH_TO_PHONE, kOwn)->isVisible());
    EXPECT_TRUE(actions->getMemberAction(ACT_SWITCH_TO_PHONE, kOwn)->isVisible());
}

TEST_F(ActionMgrTest, OwnTerminalStandsForAllOnes)
{
    context.audio[kOwn] = 2;
    QAction* action = actions->getMemberAction(ACT_REQUEST_SPEAK, ActionMgr::OwnTerminal);
    EXPECT_TRUE(action->isVisible());
    // The property holds the real id, 100, and not the placeholder passed in. A handler can
    // therefore use it directly.
    EXPECT_EQ(action->property("extLstTermID").toInt(), kOwn);
    context.audio[kOwn] = 3;
    // Fetched again for its effect alone: the same QAction is updated, so the pointer from above
    // shows the new state.
    actions->getMemberAction(ACT_REQUEST_SPEAK, ActionMgr::OwnTerminal);
    EXPECT_FALSE(action->isVisible());
}

TEST_F(ActionMgrTest, UnknownTerminalKeepsThePreviousState)
{
    context.host = true;
    QAction* action = actions->getMemberAction(ACT_INVITE_OUT, kOther);
    ASSERT_TRUE(action->isVisible());
    context.host = false;
    // No member 555 exists, so the rules have nothing to work on and the visibility from the last
    // fetch stays, although the host role is gone by now.
    actions->getMemberAction(ACT_INVITE_OUT, 555);
    EXPECT_TRUE(action->isVisible());
    // The terminal is stored all the same, so a handler sees the id that was asked for last.
    EXPECT_EQ(action->property("extLstTermID").toInt(), 555);
}

TEST_F(ActionMgrTest, MemberActionIdsOutsideTheirRangeGiveNothing)
{
    // Checks both edges of the two ranges: 0 to 30 for members, 31 to 79 for the meeting. An id
    // from the other range gives null as well.
    EXPECT_EQ(actions->getMemberAction(-1, kOwn), nullptr);
    EXPECT_EQ(actions->getMemberAction(31, kOwn), nullptr);
    EXPECT_EQ(actions->getAction(30), nullptr);
    EXPECT_EQ(actions->getAction(80), nullptr);
    EXPECT_NE(actions->getAction(31), nullptr);
}

TEST_F(ActionMgrTest, AddMemberActionOnlyVisible)
{
    QMenu menu;
    context.audio[kOwn] = 3; // request to speak hidden
    EXPECT_FALSE(actions->addMemberAction(&menu, ACT_REQUEST_SPEAK, kOwn, true));
    EXPECT_TRUE(menu.actions().isEmpty());
    // With the last argument false the hidden action is added too.
    EXPECT_TRUE(actions->addMemberAction(&menu, ACT_REQUEST_SPEAK, kOwn, false));
    EXPECT_TRUE(actions->addMemberAction(&menu, ACT_MY_SYSTEM_STATUS, kOwn, true));
    // 40 belongs to the meeting commands, so nothing is added and false comes back. That leaves
    // two entries in the menu.
    EXPECT_FALSE(actions->addMemberAction(&menu, 40, kOwn, false));
    EXPECT_EQ(menu.actions().size(), 2);
}

// As MemberRule, but without a target, since these commands concern the meeting as a whole.
struct MeetingRule {
    const char* what;
    int id;
    Setup setup;
    bool visible;
    bool enabled;
};

// Many of these stay visible and merely turn disabled when the role is missing, unlike most member
// commands. The host is not above the others here: screen sharing is open to the presenter and
// disabled for the host.
const MeetingRule kMeetingRules[] = {
    {"mute all, plain", 31, asAttendee, false, false},
    {"mute all, assistant", 31, asAssistant, true, true},
    {"permission setting, plain", 33, asAttendee, false, false},
    {"roll call, presenter", 34, asPresenter, true, true},
    {"chat shield, host", 37, asHost, true, true},
    {"background music, assistant", 68, asAssistant, true, true},
    {"advanced options, plain", 32, asAttendee, false, false},
    {"advanced options, assistant", 32, asAssistant, true, false},
    {"advanced options, host", 32, asHost, true, true},
    {"announcements, host", 35, asHost, true, true},
    {"announcements, presenter", 35, asPresenter, true, false},
    {"announcements, plain", 35, asAttendee, false, false},
    {"invite others, host", 36, asHost, true, true},
    {"invite others, plain", 36, asAttendee, false, false},
    {"applause, assistant", 56, asAssistant, true, false},
    {"end meeting, host", 69, asHost, true, true},
    {"end meeting, plain", 69, asAttendee, false, false},
    {"show virtual, hidden ones exist", 38, [](FakeContext& c) { c.virtualMembers = true; }, true, true},
    {"show virtual, shown", 38,
     [](FakeContext& c) {
         c.virtualMembers = true;
         c.virtualShown = true;
     },
     false, false},
    {"show virtual, plain", 38,
     [](FakeContext& c) {
         // Virtual members exist and are hidden, yet a plain attendee is not offered to show them.
         c.virtualMembers = true;
         c.attendee = true;
     },
     false, false},
    {"show virtual, none exist", 38, asHost, false, false},
    {"hide virtual, shown", 39,
     [](FakeContext& c) {
         c.virtualMembers = true;
         c.virtualShown = true;
     },
     true, true},
    {"hide virtual, hidden", 39, [](FakeContext& c) { c.virtualMembers = true; }, false, false},
    {"enable local video, disabled", 42, [](FakeContext& c) { c.ownVideo = false; }, true, true},
    {"enable local video, enabled", 42, asAttendee, false, false},
    {"disable local video, enabled", 43, asAttendee, true, true},
    {"disable local video, disabled", 43, [](FakeContext& c) { c.ownVideo = false; }, false, false},
    {"create whiteboard, plain", 45, asAttendee, true, true},
    {"import whiteboard, plain", 46, asAttendee, true, true},
    {"create doc, plain", 47, asAttendee, true, true},
    {"hide for screenshots, plain", 55, asAttendee, true, true},
    {"net disk, plain", 63, asAttendee, true, true},
    {"answers, plain", 64, asAttendee, true, true},
    {"info, plain", 65, asAttendee, true, true},
    {"save documents, plain", 66, asAttendee, true, true},
    {"leave, plain", 67, asAttendee, true, true},
    {"doc by photo, right 6", 48, [](FakeContext& c) { c.rights = {6}; }, true, true},
    {"doc by photo, no right", 48, asHost, true, false},
    {"screen sharing, presenter", 49, asPresenter, true, true},
    {"screen sharing, host", 49, asHost, true, false},
    {"vote, presenter", 50, asPresenter, true, true},
    {"vote, plain", 50, asAttendee, true, false},
    {"follow, plain, not following", 51, asAttendee, true, true},
    {"follow, plain, following", 51,
     [](FakeContext& c) {
         // Already following leaves nothing to switch on, so the command is disabled but stays in
         // sight.
         c.attendee = true;
         c.follows = true;
     },
     true, false},
    {"follow, presenter", 51, asPresenter, false, false},
    {"ui follows, plain", 52, asAttendee, true, false},
    {"ui follows, host", 52, asHost, true, true},
    {"ui free, presenter", 53, asPresenter, true, true},
    {"ui free, plain", 53, asAttendee, true, false},
    {"primary video, presenter", 54, asPresenter, true, true},
    {"primary video, assistant", 54, asAssistant, true, false},
    {"lock door, unlocked, host", 71, asHost, true, true},
    {"lock door, unlocked, plain", 71, asAttendee, true, false},
    {"lock door, locked", 71,
     [](FakeContext& c) {
         // Locking and unlocking share one place: the lock state decides which of the two is
         // visible, the role whether it is enabled. Here the host keeps the enabled value behind a
         // hidden action.
         c.locked = true;
         c.host = true;
     },
     false, true},
    {"unlock door, locked, host", 72,
     [](FakeContext& c) {
         c.locked = true;
         c.host = true;
     },
     true, true},
    {"unlock door, unlocked", 72, asHost, false, true},
    {"recording, right 2", 73, [](FakeContext& c) { c.rights = {2}; }, true, true},
    {"recording, no right", 73, asHost, true, false},
};

TEST_F(ActionMgrTest, MeetingActionRules)
{
    for (const MeetingRule& rule : kMeetingRules) {
        FakeContext fresh;
        // The same object is reset for each row, so nothing from an earlier rule leaks into the
        // next.
        context = fresh;
        rule.setup(context);
        QAction* action = actions->getAction(rule.id);
        ASSERT_NE(action, nullptr) << rule.what;
        EXPECT_EQ(action->isVisible(), rule.visible) << rule.what;
        // A hidden QAction always reports disabled; its enabled value returns with it.
        EXPECT_EQ(action->isEnabled(), rule.visible && rule.enabled) << rule.what;
    }
}

TEST_F(ActionMgrTest, PageActionsFollowFreeModeOrTheShownPage)
{
    // Pairs of action id and the page type that enables it.
    const std::pair<int, int> pages[] = {{57, 2}, {58, 4}, {59, 6}, {60, 7}, {61, 8}, {62, 9}};
    // Page type 4 belongs to action 58, so that one alone is enabled while all six stay visible.
    context.page = 4;
    for (const auto& page : pages) {
        QAction* action = actions->getAction(page.first);
        EXPECT_TRUE(action->isVisible()) << page.first;
        EXPECT_EQ(action->isEnabled(), page.first == 58) << page.first;
    }
    for (const auto& page : pages) {
        context.page = page.second;
        EXPECT_TRUE(actions->getAction(page.first)->isEnabled()) << page.first;
    }
    // No action has page type 0, so it is the free mode alone that enables all six below.
    context.page = 0;
    context.freeMode = true;
    for (const auto& page : pages)
        EXPECT_TRUE(actions->getAction(page.first)->isEnabled()) << page.first;
}

TEST_F(ActionMgrTest, SynchronisationModeChecksUiFollowsOrUiFree)
{
    context.sync = 0;
    EXPECT_TRUE(actions->getAction(ACT_UI_FOLLOWS)->isChecked());
    EXPECT_FALSE(actions->getAction(ACT_UI_FREE)->isChecked());
    context.sync = 1;
    EXPECT_FALSE(actions->getAction(ACT_UI_FOLLOWS)->isChecked());
    EXPECT_TRUE(actions->getAction(ACT_UI_FREE)->isChecked());
    // Going back to 0 is read in the opposite order, because the two actions share an exclusive
    // group and the result must not depend on which is fetched first.
    context.sync = 0;
    EXPECT_FALSE(actions->getAction(ACT_UI_FREE)->isChecked());
    EXPECT_TRUE(actions->getAction(ACT_UI_FOLLOWS)->isChecked());
}

TEST_F(ActionMgrTest, SettingsAndHelpActionsKeepTheirStateInAMeeting)
{
    context.own = 0;
    // Establishes the starting point outside a meeting, where these ten are enabled.
    for (int id : {40, 41, 44, 70, 74, 75, 76, 77, 78, 79})
        ASSERT_TRUE(actions->getAction(id)->isEnabled()) << id;
    context.own = kOwn;
    context.attendee = true;
    for (int id : {40, 41, 44, 70, 74, 75, 76, 77, 78, 79}) {
        // The state set here has to survive the next fetch, which runs the rules again. For these
        // ids the rules must leave the enabled value to whoever set it.
        actions->getAction(id)->setEnabled(false);
        EXPECT_FALSE(actions->getAction(id)->isEnabled()) << id;
        actions->getAction(id)->setEnabled(true);
        EXPECT_TRUE(actions->getAction(id)->isEnabled()) << id;
    }
}

TEST_F(ActionMgrTest, OutsideAMeetingOnlySettingsAndHelpAreEnabled)
{
    context.own = 0;
    for (int id = 31; id < ACT_COUNT; ++id) {
        QAction* action = actions->getAction(id);
        // The ten ids of settings and help. All the others stay visible but disabled, so the loop
        // checks each id from 31 to 79.
        const bool enabled = id == 40 || id == 41 || id == 44 || id == 70 || id >= 74;
        EXPECT_TRUE(action->isVisible()) << id;
        EXPECT_EQ(action->isEnabled(), enabled) << id;
    }
    // Without any context the manager behaves the same.
    ActionMgr bare(business.get(), oem.get());
    // No setContext follows, so the manager has nobody to ask and must cope with that.
    bare.initActions();
    EXPECT_TRUE(bare.getAction(ACT_MUTE_ALL)->isVisible());
    EXPECT_FALSE(bare.getAction(ACT_MUTE_ALL)->isEnabled());
    EXPECT_TRUE(bare.getAction(ACT_ABOUT)->isEnabled());
}

// A command whose window the run lacks stays hidden whatever the rules say, and shows by
// itself once its window registers.
TEST_F(ActionMgrTest, CommandsWithoutTheirWindowStayHidden)
{
    // Host role and video state 2 satisfy the rules of all the commands below, so a missing window
    // is the one reason left for hiding them.
    context.host = true;
    context.video[kOwn] = 2;
    videoWindows.reset();
    rollCallPanel.reset();
    inviteDialogs.reset();
    noticeEditor.reset();
    const struct {
        // Each case carries a function for fetching instead of an action, because a new fetch is
        // needed to see the effect of a window that has come or gone.
        const char* what;
        std::function<QAction*()> action;
        std::function<void()> registerWindow; // null: no window exists yet
    } cases[] = {
        {"open camera", [&] { return actions->getMemberAction(ACT_OPEN_CAMERA, kOwn); },
         [&] { videoWindows.emplace(); }},
        {"roll call", [&] { return actions->getAction(ACT_ROLL_CALL); }, [&] { rollCallPanel.emplace(); }},
        {"announcements", [&] { return actions->getAction(ACT_ANNOUNCEMENTS); },
         [&] { noticeEditor.emplace(); }},
        {"invite others", [&] { return actions->getAction(ACT_INVITE_OTHERS); },
         [&] { inviteDialogs.emplace(); }},
        {"primary video", [&] { return actions->getAction(ACT_SETUP_PRIMARY_VIDEO); },
         [&] { videoWindows.emplace(); }},
    };
    for (const auto& c : cases) {
        // The previous case has registered a window, so each one starts by taking all four away
        // again.
        videoWindows.reset();
        rollCallPanel.reset();
        inviteDialogs.reset();
        noticeEditor.reset();
        EXPECT_FALSE(c.action()->isVisible()) << c.what;
        EXPECT_FALSE(c.action()->isEnabled()) << c.what;
        // An empty std::function throws when called, so a case without a window would stop after
        // the hidden checks.
        if (!c.registerWindow)
            continue;
        c.registerWindow();
        EXPECT_TRUE(c.action()->isVisible()) << c.what;
        EXPECT_TRUE(c.action()->isEnabled()) << c.what;
    }
    // Closing the own camera needs no video window.
    videoWindows.reset();
    // State 3 means that the camera is open, and closing it must remain possible without any
    // window.
    context.video[kOwn] = 3;
    EXPECT_TRUE(actions->getMemberAction(ACT_CLOSE_CAMERA, kOwn)->isVisible());
}

TEST_F(ActionMgrTest, UpdateAllPreparesMemberActionsForTheirLastTerminal)
{
    context.host = true;
    // The fetch also stores the terminal 200, which updateAllActions uses later.
    QAction* inviteOut = actions->getMemberAction(ACT_INVITE_OUT, kOther);
    QAction* lock = actions->getAction(ACT_LOCK_DOOR);
    ASSERT_TRUE(inviteOut->isVisible());
    ASSERT_TRUE(lock->isVisible());
    context.host = false;
    context.attendee = true;
    context.locked = true;
    // Runs the rules on every action without a fetch. The two pointers taken above then show the
    // new state: no invite-out for an attendee, and no locking of a door that is locked.
    actions->updateAllActions();
    EXPECT_FALSE(inviteOut->isVisible());
    EXPECT_FALSE(lock->isVisible());
    EXPECT_EQ(inviteOut->property("extLstTermID").toInt(), kOther);
    // Never prepared: -1 finds no member and keeps the state of initActions.
    EXPECT_EQ(actions->getMemberAction(ACT_HIDE_FLOAT_VIDEO, kOther)->property("extLstTermID").toInt(),
              kOther);
}

// A menu shows "&" of a text as the character, not as the underline of a shortcut.
TEST_F(ActionMgrTest, AnAmpersandInATextShowsAsItself)
{
    QAction* remote = actions->getMemberAction(24, kOwn);
    ASSERT_NE(remote, nullptr);
    // The table keeps the plain text with one &; the doubling belongs to the QAction.
    EXPECT_EQ(actions->actionTable()[24].text, "Remote audio & video setting");
    // Qt derives the icon text from the action's text and drops a single & as a shortcut mark. The
    // character survives here just when the text holds it doubled.
    EXPECT_EQ(remote->iconText(), "Remote audio & video setting") << remote->text().toStdString();
    EXPECT_EQ(remote->toolTip(), "Remote audio & video setting");
}

TEST_F(ActionMgrTest, TableTextsIconsToolTipsAndCheckables)
{
    const struct {
        int id;
        const char* text;
        const char* icon;
        const char* toolTip;
    } rows[] = {
        {0, "Request to speak", ":/Res/mic_ask.png", "Request to speak"},
        {8, "Become a Host", ":/Res/becomeHost32.png", "Become a Host"},
        {9, "Set to Presenter", ":/Res/becomeDemo.png", "Set to Presenter"},
        {13, "Set to Assistant", ":/Res/Assitant.png", "Set to Assistant"},
        {18, "Iinvite out the Meeting", "", "Iinvite out the Meeting"},
        {20, "Switch to telephone voice", ":/Res/usePhone.png",
         "Meeting switch to telephone voice automatically"},
        {21, "Hang up", ":/Res/phone_hung.png", "Hang up the phone, and use computer headsets"},
        {28, "Ouput Meeting to the bridge", "", "Ouput Meeting to the bridge"},
        {36, "Invite others", ":/Res/invite32.png",
         "Invite the other to join the Meeting by call or message"},
        {51, "Follow", ":/Res/syncWithDemo_32.png", "Let UI follow the Presenter"},
        {52, "UI follows", ":/Res/syncForce_32.png", "Keep all attendees' UI the same with Presenter"},
        {53, "UI free", ":/Res/syncFree_32.png",
         "Attendees can choose the UI to follow with the Presenter or not"},
        {55, "Hide the Meeting window for screenshots", "", "Hide the Meeting window for screenshots"},
        {65, "Info.", ":/Res/meetInfo.png", "Meeting information"},
        {67, "Leave the Meeting", ":/Res/exit32.png", "Leave the Meeting"},
        {69, "End the Meeting", "", "End the Meeting"},
        {71, "Lock door", ":/Res/lockMeet32.png", "Stop others to join the Meeting"},
        {72, "Unlock door", ":/Res/unlockMeet32.png", "Allow others to jion the Meeting"},
        {79, "Exit Full Screen", "", "Exit Full Screen"},
    };
    const auto& table = actions->actionTable();
    ASSERT_EQ(table.size(), 80u);
    // The position in the table is the id, which is what allows table[id] as a lookup.
    for (int id = 0; id < ACT_COUNT; ++id)
        EXPECT_EQ(table[id].id, id);
    for (const auto& row : rows) {
        EXPECT_EQ(table[row.id].text, row.text) << row.id;
        EXPECT_EQ(table[row.id].icon, row.icon) << row.id;
        QAction* action =
            row.id <= ACT_MEMBER_LAST ? actions->getMemberAction(row.id, kOwn) : actions->getAction(row.id);
        // Equal to the table text because none of these rows contains an &.
        EXPECT_EQ(action->text(), row.text) << row.id;
        EXPECT_EQ(action->toolTip(), row.toolTip) << row.id;
        // The id travels with the action as its data, so a handler can tell which command was
        // triggered.
        EXPECT_EQ(action->data().toInt(), row.id);
    }
    for (int id = 0; id < ACT_COUNT; ++id) {
        QAction* action = id <= ACT_MEMBER_LAST ? actions->getMemberAction(id, kOwn) : actions->getAction(id);
        // 52 and 53 are the pair of synchronisation modes, 57 to 62 the page actions from above.
        // All remaining ids must not be checkable.
        const bool checkable = id == 52 || id == 53 || id == 55 || id == 56 || (id >= 57 && id <= 65);
        EXPECT_EQ(action->isCheckable(), checkable) << id;
    }
    QActionGroup* group = actions->getAction(52)->actionGroup();
    ASSERT_NE(group, nullptr);
    // Exclusive means that checking one of the two modes unchecks the other.
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group, actions->getAction(53)->actionGroup());
}

TEST_F(ActionMgrTest, ClassWordsAreTakenWhenTheTableIsBuilt)
{
    UIBusinessMgr classBusiness(oem.get());
    // Has to come before initActions, since the words are put into the texts there.
    classBusiness.setBusinessType(1);
    ActionMgr mgr(&classBusiness, oem.get());
    mgr.initActions();
    // The same ids read differently by business: entry 8 is "Become a Host" in a meeting, and
    // entry 67 speaks of a classroom instead of a meeting.
    EXPECT_EQ(mgr.actionTable()[8].text, "Become a Administrator");
    EXPECT_EQ(mgr.actionTable()[10].text, "Transfer as Teacher");
    EXPECT_EQ(mgr.actionTable()[14].text, "Take back Teaching assistant");
    EXPECT_EQ(mgr.actionTable()[67].text, "Leave the Classroom");
    // Built once: a later change of business leaves the words of the run.
    classBusiness.setBusinessType(0);
    QAction* before = mgr.getAction(67);
    // A second call must neither rebuild the texts nor replace the actions, because menus and
    // handlers may already hold the pointers.
    mgr.initActions();
    EXPECT_EQ(mgr.getAction(67)->text(), "Leave the Classroom");
    EXPECT_EQ(mgr.getAction(67), before);
}

} // namespace
