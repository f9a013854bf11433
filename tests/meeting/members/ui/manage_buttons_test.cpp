// The buttons beside the member list by own role and audio state, and the mute prompt.
#include "meeting/members/ui/MutePrompt.h"
#include "meeting/members/ui/manageBtnsWidget.h"

#include "MemberUiFixture.h"
#include "support/FakeAudio.h"
#include "support/HelpAskedAsChildrenGo.h"

#include "meeting/core/modules/InviteDialogs.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QPushButton>
#include <QToolButton>

using membertest::member;

namespace {

// Notes the parent of each call and opens nothing, so a click on the invite button returns at
// once.
class RecordingInviteDialogs : public InviteDialogs {
  public:
    void showInviteDlg(QWidget* parent) override { parents.push_back(parent); }
    std::vector<QWidget*> parents;
};

// Adds fake audio and an invite dialog to the logged-in member module. Both are registered as
// plain pointers to members of this fixture.
class ManageButtons : public MemberUiTest {
  protected:
    void SetUp() override
    {
        memberui::setAudioForTest(&audio);
        InviteDialogs::setInstance(&inviteDialogs);
    }
    // Runs before the fixture's members are destroyed, so neither registration is left pointing at
    // a dead object.
    void TearDown() override
    {
        InviteDialogs::setInstance(nullptr);
        memberui::setAudioForTest(nullptr);
    }
    FakeAudio audio;
    RecordingInviteDialogs inviteDialogs;
};

// Invite and telephone buttons exclude each other: the host gets the first, everyone else in the
// table the second. Asking to speak is offered only to an attendee whose flag allows it; for the
// other roles the flag being true does not bring the button.
TEST_F(ManageButtons, VisibilityByRole)
{
    struct Case {
        const char* name;
        Ice::Byte actor;
        bool micAllowed;
        bool manage, invite, pstn, ask;
    };
    const Case cases[] = {
        {"host", Conference::HOST_AT, true, true, true, false, false},
        {"presenter", Conference::DEMO_AT, true, true, false, true, false},
        {"assistant", Conference::ASSISTANT_AT, true, true, false, true, false},
        {"attendee with the flag", 0, true, false, false, true, true},
        {"attendee without the flag", 0, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Logging in again replaces the own record, so each row starts with just its role.
        login(1, {member(1, "Me", c.actor)});
        manageBtnsWidget w;
        w.updateButtons(c.micAllowed);
        // isHidden() tells whether the button itself was hidden. The parent widget is not shown
        // here, so isVisible() would be false for every button.
        EXPECT_EQ(!w.button("conf_control_btn")->isHidden(), c.manage) << c.name;
        EXPECT_EQ(!w.button("invite_btn")->isHidden(), c.invite) << c.name;
        EXPECT_EQ(!w.button("pstn_control_btn")->isHidden(), c.pstn) << c.name;
        EXPECT_EQ(!w.button("ask_speak_btn")->isHidden(), c.ask) << c.name;
    }
}

// The invite button (and the "Invite others" command) open the registered invite dialog;
// a run without one hides the button.
TEST_F(ManageButtons, InviteOpensTheRegisteredDialog)
{
    login(1, {member(1, "Me", Conference::HOST_AT)});
    {
        manageBtnsWidget w;
        w.updateButtons(true);
        ASSERT_FALSE(w.button("invite_btn")->isHidden());
        w.button("invite_btn")->click();
        EXPECT_EQ(inviteDialogs.parents.size(), 1u);
    }
    // The second widget is made after the dialog is taken out, and updateButtons() must notice
    // that even for a host.
    InviteDialogs::setInstance(nullptr);
    manageBtnsWidget w;
    w.updateButtons(true);
    EXPECT_TRUE(w.button("invite_btn")->isHidden());
}

// The own audio status picks the text, whether the button is enabled, and what a click does.
// Status 2 opens the microphone; 3, 4 and 1 lead to a close.
TEST_F(ManageButtons, MicrophoneButtonFollowsTheOwnVoice)
{
    struct Case {
        int status;
        const char* text;
        bool enabled;
        bool opens;
    };
    const Case cases[] = {
        {2, "Req. mic", true, true},
        {3, "Close mic", true, false},
        {4, "Cancel", true, false},
        {1, "Req. mic", false, false},
    };
    for (const Case& c : cases) {
        login(1, {withAudio(member(1, "Me"), c.status)});
        manageBtnsWidget w;
        w.updateButtons(true);
        QToolButton* ask = w.button("ask_speak_btn");
        EXPECT_EQ(ask->text(), c.text) << c.status;
        EXPECT_EQ(ask->isEnabled(), c.enabled) << c.status;
        audio.opened.clear();
        audio.closed.clear();
        // The slot is called directly because a disabled button ignores click(), and status 1
        // disables it. The slot's choice between opening and closing is still checked for that
        // row.
        QMetaObject::invokeMethod(&w, "askSpeakClicked");
        EXPECT_EQ(audio.opened.size(), c.opens ? 1u : 0u) << c.status;
        EXPECT_EQ(audio.closed.size(), c.opens ? 0u : 1u) << c.status;
    }
    // No record at all: the buttons go, the clicks do nothing.
    login(1, {member(1, "Me")});
    // The widget below is built and updated with no member module at all, which must hide the
    // button rather than fail. The module is put back afterwards.
    memberui::setMembersForTest(nullptr);
    manageBtnsWidget w;
    w.updateButtons(true);
    EXPECT_TRUE(w.button("ask_speak_btn")->isHidden());
    memberui::setMembersForTest(&lib);
}

// bindID 2 ties the own computer to telephone terminal 2. The telephone button then offers to end
// that call instead of starting one.
TEST_F(ManageButtons, BoundComputerOffersHangUp)
{
    Conference::Member me = member(1, "Me");
    me.bindID = 2;
    login(1, {me, member(2, "Me phone", 0, Conference::TERM_PHONE)});
    manageBtnsWidget w;
    w.updateButtons(true);
    EXPECT_EQ(w.button("pstn_control_btn")->text(), "Hang up");
}

// Video windows whose main video has a focus tile, or none.
class MainVideoWindows : public KVideoUiControl {
  public:
    QWidget* videoTabWidget() override { return nullptr; }
    void setVideoTabFullScreen(bool) override {}
    QWidget* createVideoUI(int, QWidget*, short, signed char) override { return nullptr; }
    // The test sets the tile before each question. The other overrides have no effect on this
    // help.
    QWidget* mainVideoFocusTile() override { return tile; }
    QWidget* tile = nullptr;
};

// The help on choosing the main video (kind 4) points at the main video's focus tile,
// and only while that tile is shown.
TEST_F(ManageButtons, MainVideoHelpPointsAtTheFocusTileWhileItIsShown)
{
    login(1, {member(1, "Me", Conference::HOST_AT)});
    PopupInfoControl* pop = PopupInfoControl::instance();
    ASSERT_NE(pop, nullptr);
    manageBtnsWidget w;
    MainVideoWindows windows;
    QWidget tile;
    struct Case {
        const char* what;
        bool windows;
        bool tile;
        bool shown;
    };
    // Each row meets one condition more than the one before: windows registered, tile present,
    // tile visible. Only the last may show the help.
    const Case cases[] = {
        {"no video windows", false, false, false},
        {"no focus tile", true, false, false},
        {"the tile hidden", true, true, false},
        {"the tile shown", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KVideoUiControl::setInstance(c.windows ? &windows : nullptr);
        windows.tile = c.tile ? &tile : nullptr;
        tile.setVisible(c.shown);
        // The listeners write their answer into this object, so a new one is needed per row to
        // keep an earlier answer from showing through.
        PopupInfoDat dat(nullptr, 4);
        emit pop->s_updatePopInfo(dat);
        EXPECT_EQ(dat.show, c.shown);
        if (c.shown) {
            // The buttons widget owns the help, while the tile is where it points.
            EXPECT_EQ(dat.popFor, &w);
            EXPECT_EQ(dat.anchor, &tile);
            EXPECT_TRUE(dat.anchorRequired);
            EXPECT_EQ(dat.anchorRect, QRect(-1, -1, -1, -1));
        }
    }
    // The registered windows object is a local of this test and must not stay registered after it.
    KVideoUiControl::setInstance(nullptr);
}

// A pop-up among the buttons' children that closes as they go asks the owners again: the
// buttons, their own part gone, no longer answer for the invitation help.
TEST_F(ManageButtons, AHelpQuestionWhileTheChildrenGoReachesNoHalfOfTheButtons)
{
    login(1, {member(1, "Me", Conference::HOST_AT)});
    // On the heap, so that the delete below decides when the destructor runs. Child widgets are
    // deleted by the base class destructor, after the derived part of the object has ended.
    auto* w = new manageBtnsWidget;
    // Starts as true, so the test passes only if the question was really asked and came back
    // unanswered.
    bool answered = true;
    new testsupport::HelpAskedAsChildrenGo(w, 5, answered);
    delete w;
    EXPECT_FALSE(answered);
}

// While the prompt exists, a second call returns it and keeps its first device name: asking for
// "mic-b" still gives "mic-a". Cancel only hides the dialog, hence the delete at the end.
TEST_F(ManageButtons, MutePromptIsOneDialog)
{
    MutePrompt* first = MutePrompt::instance("mic-a", nullptr);
    EXPECT_EQ(MutePrompt::instance("mic-b", nullptr), first);
    EXPECT_EQ(first->deviceName(), "mic-a");
    first->show();
    first->cancelButton()->click();
    EXPECT_FALSE(first->isVisible());
    delete first;
}

} // namespace
