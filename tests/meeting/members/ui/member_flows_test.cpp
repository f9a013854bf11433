// The member panel's flows that reach other modules: the presenter switch with running
// media and screen shares, the questions that act on Yes or on everything but No, roll
// calls, the member search and the telephone-conference hint. The modules are fakes
// registered in the module registry, as a run registers the real ones.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CRollCallMgr.h"
#include "meeting/core/modules/MediaMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/RollCallDialogs.h"
#include "meeting/core/modules/VScreenShare.h"
#include "meeting/members/ui/MemberUI.h"
#include "meeting/members/ui/QFindDlg.h"
#include "meeting/members/ui/manageBtnsWidget.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/QFindEdit.h"
#include "meeting/widgets/ZTMsgBox.h"

#include "MemberDlgFixture.h"
#include "MemberUiFixture.h"
#include "support/WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <utility>

using membertest::member;

namespace {

// Media module whose state the test sets through info. The flows under test use only the state and
// closeMedia().
class FakeMedia : public MediaMgr {
  public:
    int getModuleId() override { return MODULE_MEDIA; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void startPlayMedia(const QString&) override {}
    // Also sets the state to idle, so code that looks again after closing sees no running media.
    void closeMedia() override
    {
        ++closed;
        info.state = Conference::MEDIA_IDLE;
    }
    void pausePlayMedia(bool) override {}
    void setPlayPos(int) override {}
    // Hands out the address of info, so a test's change is seen by the next reader without any
    // signal.
    Conference::MediaInfo* getMediaState() override { return &info; }
    void setVDefinition(int) override {}
    int getVDefinition() override { return 1; }
    QString getDefinitionName(int) override { return QString(); }
    bool getMediaFrame(short, MediaFrame&) override { return false; }

    Conference::MediaInfo info{0, Conference::MEDIA_IDLE, ""};
    int closed = 0;
};

// Screen share module reduced to a flag and a counter. The remaining overrides exist because the
// interface demands them and return neutral values.
class FakeScreen : public VScreenShare {
  public:
    int getModuleId() override { return MODULE_SCREEN_SHARE; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    bool isSharing() override { return sharing; }
    bool getCtrlReqState() override { return false; }
    void setCtrlReqState(bool) override {}
    void startScreenShare() override {}
    // Counts the call and ends the share, so a repeated isSharing() agrees with what was done.
    void stopScreenShare() override
    {
        ++stopped;
        sharing = false;
    }
    short getSharerID() override { return 0; }
    void getSharerSrcPic() override {}
    void setShareCfg(const VScreenShare::SSCFG&) override {}
    void requestCtrlRight() override {}
    void cancelCtrlReq() override {}
    void rejectCtrlReq(short, Ice::Byte) override {}
    void giveCtrlRight(short) override {}
    void releaseCtrlRight(short) override {}
    void ctrlMsg(const Ice::ByteSeq&) override {}
    short getCtrlerID() override { return 0; }
    bool isRemoteCtrlTmpStopped() override { return false; }
    void requestMarked() override {}
    void cancelMarkedReq() override {}
    void startMarked() override {}
    void stopMarked() override {}
    void enableOtherMark(bool) override {}
    bool isMarking() override { return false; }
    bool markState() override { return false; }
    void getAllMarkData() override {}
    void sendMarkData(const Conference::MarkData&) override {}
    void clearAllMarks() override {}
    void sendMouseMsg(int, int, const QPoint&) override {}
    QString mouseMsgText(int, int) override { return QString(); }
    void sendKeyMsg(bool, int, bool) override {}
    bool wasSharingAtLineOff() override { return false; }
    // Both values are outputs and must be written, or the caller would read whatever it had there.
    void maxShareSize(int& w, int& h) override { w = h = 0; }
    QImage getScreenImage() override { return QImage(); }

    bool sharing = false;
    int stopped = 0;
};

// Login module that is logged in throughout. Its product type decides how the panel reacts to a
// roll call.
class FakeLogin : public CLoginMgr {
  public:
    int getModuleId() override { return MODULE_LOGIN; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void startLogin() override {}
    void logout() override {}
    void endMeet() override {}
    void cancelAutoEnd() override {}
    int getLoginState() override { return LoggedIn; }
    Ice::ObjectPrx getModuleProxy(int) override { return Ice::ObjectPrx(); }
    int getMeetID() override { return 1; }
    int getMemberID() override { return 10; }
    int getSvrTime() override { return 0; }
    QString getMeetStopedOperName() override { return QString(); }
    // Returns a reference, so it needs a string that lives as long as the module; a temporary
    // would dangle.
    const std::string& getMeetStopedReason() override { return empty; }
    const std::string& getAccessInfo() override { return empty; }
    bool isWifi() override { return false; }
    bool isMemberTypeChanged() override { return false; }
    int getAccessId() override { return 0; }
    std::string getPdType() override { return pdType; }
    // This and the next question are derived from pdType, so setting that one field keeps all
    // three answers consistent.
    bool isPdType2() override { return pdType == "2"; }
    bool isPdType3() override { return pdType == "3"; }
    int getAccessExtraValue() override { return 0; }
    int getAccessDelayMs() override { return -1; }

    std::string pdType = "0";
    std::string empty;
};

// Roll call module that counts confirmations. Tests emit its start signal themselves.
class FakeRollCall : public CRollCallMgr {
  public:
    int getModuleId() override { return MODULE_ROLLCALL; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    short getRollCallState() override { return 0; }
    void startRollCall() override {}
    void stopRollCall() override {}
    void confirmRollCall() override { ++confirmed; }

    int confirmed = 0;
};

// Records the check-ins and panels asked for. runCheckIn() returns at once, so no modal loop holds
// up the test.
class RecordingRollCallDialogs : public RollCallDialogs {
  public:
    void runCheckIn(QWidget* parent, short operId, int passedTime) override
    {
        checkIns.push_back({parent, operId, passedTime});
    }
    void showRollCallUI(QWidget* parent) override { panels.push_back(parent); }

    struct CheckIn {
        QWidget* parent;
        short operId;
        int passedTime;
    };
    std::vector<CheckIn> checkIns;
    std::vector<QWidget*> panels;
};

// The member module with the requests these flows end in recorded instead of sent.
class FlowMemberLib : public ScriptedMemberLib {
  public:
    using ScriptedMemberLib::ScriptedMemberLib;
    // Requests are kept as text in one list, so a test can compare their kind, target and order in
    // a single step.
    void setDemoActorSync(short termID) override { requests << QString("setDemoActor %1").arg(termID); }
    void kickout(short termID) override { requests << QString("kickout %1").arg(termID); }
    // The flag is written as a number: "lockRoom 1" locks and "lockRoom 0" unlocks.
    void lockRoom(bool lock) override { requests << QString("lockRoom %1").arg(lock); }

    QStringList requests;
};

// These objects are global because the registry's factories return their addresses and the fixture
// does not remove the factories again. They keep their values from test to test, so the
// constructor resets what the tests read.
FakeMedia g_media;
FakeScreen g_screen;
FakeLogin g_login;
FakeRollCall g_rollCall;
// The member module belongs to each fixture, so its factory reads this pointer when createAll()
// runs instead of holding an address. Null means that no member module is registered.
CModelBase* g_flowMembers = nullptr;

// Combines the member widgets and the member dialogs on one module. Each registration made in the
// constructor is a pointer to a member of the fixture or to a global, and the destructor undoes
// those to the fixture.
class MemberFlows : public ProgramDirTest {
  protected:
    MemberFlows() : lib(membertest::loggedInPeers())
    {
        ActionMgr::instance().initActions();
        memberui::setMembersForTest(&lib);
        memberdlg::TestModules modules;
        modules.members = &lib;
        modules.invite = &invite;
        memberdlg::setModulesForTest(modules);
        fullMeetUi::setInstance(&mainUi);
        RollCallDialogs::setInstance(&dialogs);
        // Must be set before createAll(), which calls the factories.
        g_flowMembers = &lib;
        ModuleRegistry& registry = ModuleRegistry::instance();
        registry.addFactory(MODULE_LOGIN, [] { return static_cast<CModelBase*>(&g_login); });
        registry.addFactory(MODULE_MEMBER, [] { return g_flowMembers; });
        registry.addFactory(MODULE_MEDIA, [] { return static_cast<CModelBase*>(&g_media); });
        registry.addFactory(MODULE_SCREEN_SHARE, [] { return static_cast<CModelBase*>(&g_screen); });
        registry.addFactory(MODULE_ROLLCALL, [] { return static_cast<CModelBase*>(&g_rollCall); });
        registry.createAll();
        // The globals may still hold the values of an earlier test.
        g_media.info.state = Conference::MEDIA_IDLE;
        g_media.closed = 0;
        g_screen.sharing = false;
        g_screen.stopped = 0;
        g_login.pdType = "0";
        g_rollCall.confirmed = 0;
    }
    ~MemberFlows() override
    {
        // The search dialog goes first, while the main window that is its parent and the member
        // module still exist.
        delete QFindDlg::instance();
        g_flowMembers = nullptr;
        // Runs the factories again with the null pointer, so the registry does not keep the
        // address of this fixture's lib, which is about to be destroyed.
        ModuleRegistry::instance().createAll();
        RollCallDialogs::setInstance(nullptr);
        fullMeetUi::setInstance(nullptr);
        memberdlg::setModulesForTest({});
        memberui::setMembersForTest(nullptr);
    }

    // Can be called while a panel is open, even from within a question, to replace the member
    // table. A failed ASSERT leaves only this function.
    void login(short self, const Conference::MemberSeq& members,
               const Conference::StringStringMap& properties = {})
    {
        Conference::LoginResponse rsp = membertest::loginResponse(self, members);
        rsp.properties = properties;
        ASSERT_TRUE(lib.reInit(rsp));
    }

    // Imitates a click in the member menu. The panel reads the action id from the data and the
    // terminal from the property, so both must be set before the call. The action is a local and
    // is valid only during it.
    static void trigger(MemberUI& panel, int id, short termID)
    {
        QAction action;
        action.setData(id);
        action.setProperty("extLstTermID", int(termID));
        panel.onTriggered(&action);
    }

    // Runs action while each modal box it opens is answered with the next code (0 closes
    // the window); returns every box as "title|message". whileOpen runs once inside the
    // first box's event loop, before that box is answered.
    template <typename F>
    static QStringList answerBoxes(std::vector<int> codes, F action, std::function<void()> whileOpen = {})
    {
        QStringList seen;
        size_t next = 0;
        // The timer can tick again while an answered box is still the active modal widget; this
        // keeps it from being answered twice. A QPointer turns null when the box is destroyed, so
        // a new box at the same address still counts as new.
        QPointer<QWidget> answered;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // Gives null for no modal widget and for one of another class; both wait for the next
            // tick.
            auto* box = qobject_cast<ZTMsgBox*>(QApplication::activeModalWidget());
            if (!box || box == answered.data())
                return;
            // Marked before whileOpen runs, so that a tick arriving during it does not take the
            // same box again.
            answered = box;
            if (whileOpen)
                std::exchange(whileOpen, nullptr)();
            auto* title = box->findChild<QLabel*>("titleText");
            seen << (title ? title->text() : QString()) + "|" + box->messageLabel()->text();
            // A box beyond the given codes is closed by its window. An unexpected question
            // therefore shows up in the returned list instead of blocking the test for good.
            const int code = next < codes.size() ? codes[next] : 0;
            ++next;
            if (code == 0)
                box->close();
            else
                box->button(code)->click();
        });
        // Ticks are delivered only by an event loop, so nothing happens until action opens a box
        // and that box runs its own.
        timer.start(10);
        // Returns after the last box is answered. If no box opens, the list stays empty.
        action();
        return seen;
    }

    FlowMemberLib lib;
    RecordingInvite invite;
    RecordingMainUi mainUi;
    RecordingRollCallDialogs dialogs;
};

// Written as answerBoxes() reports a box: title, bar, message.
const QString kMediaQuestion =
    "The Presenter switch|Switch the Presenter role will stop current media sharing. Continue?";
const QString kScreenQuestion =
    "The Presenter switch|Switch the Presenter role will stop current screen sharing. Continue?";

// The media question comes first and the screen question second, each only if that share is
// running. A refusal ends the flow there, and the request goes out only when every question asked
// was answered with Ok.
TEST_F(MemberFlows, PresenterSwitchStopsSharesOnlyOnOk)
{
    struct Case {
        const char* what;
        Conference::MEDIA_STATE media;
        bool screen;
        std::vector<int> answers;
        QStringList boxes;
        int mediaClosed;
        int screenStopped;
        bool sent;
    };
    // An Ok takes effect at once and is not undone by a later refusal. In "both, Ok then Cancel"
    // the media is closed (1), the screen share stays (0) and no switch is sent. Paused media
    // counts as running.
    const Case cases[] = {
        {"nothing shared", Conference::MEDIA_IDLE, false, {}, {}, 0, 0, true},
        {"media, Ok", Conference::MEDIA_PLAYING, false, {ZTMsgBox::Ok}, {kMediaQuestion}, 1, 0, true},
        {"paused media, Cancel leaves the screen unasked",
         Conference::MEDIA_PAUSED,
         true,
         {ZTMsgBox::Cancel},
         {kMediaQuestion},
         0,
         0,
         false},
        {"media closed by its window", Conference::MEDIA_PLAYING, false, {0}, {kMediaQuestion}, 0, 0, false},
        {"both, Ok and Ok",
         Conference::MEDIA_PLAYING,
         true,
         {ZTMsgBox::Ok, ZTMsgBox::Ok},
         {kMediaQuestion, kScreenQuestion},
         1,
         1,
         true},
        {"both, Ok then Cancel",
         Conference::MEDIA_PLAYING,
         true,
         {ZTMsgBox::Ok, ZTMsgBox::Cancel},
         {kMediaQuestion, kScreenQuestion},
         1,
         0,
         false},
        {"screen only, Ok", Conference::MEDIA_IDLE, true, {ZTMsgBox::Ok}, {kScreenQuestion}, 0, 1, true},
    };
    // The own member is host and presenter at once, so the shares to be stopped are the own ones.
    login(1, {member(1, "Me", Conference::HOST_AT | Conference::DEMO_AT), member(2, "Amy")});
    MemberUI panel;
    for (const Case& c : cases) {
        // Set again for each row, because an Ok in the row before has changed the fakes.
        g_media.info.state = c.media;
        g_media.closed = 0;
        g_screen.sharing = c.screen;
        g_screen.stopped = 0;
        lib.requests.clear();
        // Action 9 on terminal 2 must end in "setDemoActor 2" when nothing stands in the way.
        const QStringList boxes = answerBoxes(c.answers, [&] { trigger(panel, 9, 2); });
        EXPECT_EQ(boxes, c.boxes) << c.what;
        EXPECT_EQ(g_media.closed, c.mediaClosed) << c.what;
        EXPECT_EQ(g_screen.stopped, c.screenStopped) << c.what;
        EXPECT_EQ(lib.requests, c.sent ? QStringList{"setDemoActor 2"} : QStringList()) << c.what;
    }
}

// While a member with product type 2 is presenter, the switch stops at a tip and even Ok does not
// let it continue.
TEST_F(MemberFlows, BridgePresenterMustBeSetToOutputFirst)
{
    Conference::Member bridge = member(3, "Room Bridge", Conference::DEMO_AT);
    bridge.properties["client_pdType"] = "2";
    Conference::Member terminal = member(4, "Desk Terminal", Conference::DEMO_AT);
    terminal.properties["client_pdType"] = "3";
    login(1, {member(1, "Me", Conference::HOST_AT), member(2, "Amy"), bridge});
    MemberUI panel;
    // Both shares are running, so the single box proves that the bridge is checked before the
    // share questions and that no share is stopped for a switch that will not happen.
    g_media.info.state = Conference::MEDIA_PLAYING;
    g_screen.sharing = true;
    // Both switch actions must be held back in the same way.
    for (int id : {9, 10}) {
        const QStringList boxes = answerBoxes({ZTMsgBox::Ok}, [&] { trigger(panel, id, 2); });
        EXPECT_EQ(boxes.join("\n").toStdString(),
                  "Tip|You must first set room bridge to 'Ouput Meeting to the bridge'");
    }
    EXPECT_TRUE(lib.requests.isEmpty());
    EXPECT_EQ(g_media.closed, 0);
    EXPECT_EQ(g_screen.stopped, 0);

    // Another kind of bridge terminal as presenter does not stop the switch.
    login(1, {member(1, "Me", Conference::HOST_AT), member(2, "Amy"), terminal});
    // With nothing shared there is no question left, so an empty list of boxes means the tip did
    // not appear either.
    g_media.info.state = Conference::MEDIA_IDLE;
    g_screen.sharing = false;
    EXPECT_TRUE(answerBoxes({}, [&] { trigger(panel, 10, 2); }).isEmpty());
    EXPECT_EQ(lib.requests, QStringList{"setDemoActor 2"});
}

// Every question is answered three ways: Yes, No and by closing its window. The last must never
// send anything, since it counts as No.
TEST_F(MemberFlows, QuestionsActOnYesOrOnAllButNo)
{
    // Terminal 5 is a telephone. Its call is cancelled by contact id, which is why the request
    // reads 50 and not 5.
    Conference::Member phone = member(5, "Pat phone", 0, Conference::TERM_PHONE);
    phone.phoneNumber = "13800000000";
    login(1, {member(1, "Me", Conference::HOST_AT), member(2, "Amy"), phone});
    MemberUI panel;
    struct Case {
        int id;
        short term;
        int answer; // 0: the box's window closed
        const char* request;
    };
    // Removal and unlock act only on Yes; lock and hang-up on everything but No. Closing
    // the window answers with the escape button, No.
    const Case cases[] = {
        {18, 2, ZTMsgBox::Yes, "kickout 2"},     {18, 2, ZTMsgBox::No, ""}, {18, 2, 0, ""},
        {72, 0, ZTMsgBox::Yes, "lockRoom 0"},    {72, 0, ZTMsgBox::No, ""}, {72, 0, 0, ""},
        {71, 0, ZTMsgBox::Yes, "lockRoom 1"},    {71, 0, ZTMsgBox::No, ""}, {71, 0, 0, ""},
        {22, 5, ZTMsgBox::Yes, "cancelCall 50"}, {22, 5, ZTMsgBox::No, ""}, {22, 5, 0, ""},
    };
    for (const Case& c : cases) {
        lib.requests.clear();
        // Hang-ups go to the invitation module, the rest to the member module, so both recorders
        // are emptied.
        invite.cancels.clear();
        const QStringList boxes = answerBoxes({c.answer}, [&] { trigger(panel, c.id, c.term); });
        EXPECT_EQ(boxes.size(), 1) << c.id;
        QStringList sent = lib.requests;
        // Adds the cancelled calls to the member requests, so one comparison also shows that no
        // second request went out by the other way.
        for (const Conference::ContactIdType& id : invite.cancels)
            sent << QString("cancelCall %1").arg(id.id);
        // An empty text in the row means that nothing may be sent.
        EXPECT_EQ(sent, *c.request ? QStringList{c.request} : QStringList())
            << c.id << " answer " << c.answer;
    }
    // Hanging up a member that is no telephone asks nothing.
    EXPECT_TRUE(answerBoxes({}, [&] { trigger(panel, 22, 2); }).isEmpty());
}

// The hang-up questions run their own event loop: the member may leave, or the table be
// rebuilt by a new login, before the answer. Yes then hangs up only a member still there
// with the same contact.
TEST_F(MemberFlows, HangUpAfterTheMemberWentWhileAskedSendsNothing)
{
    const char* hangUp = "Tip|Are you sure hang up the phone?";
    const char* headsets =
        "Tip|After hanging up the phone, voice will switch to computer headsets. Continue? ";
    const Conference::Member self = member(1, "Me", Conference::HOST_AT);
    // Computer 2 and telephone 5 refer to each other through bindID, while telephone 6 stands
    // alone.
    Conference::Member pc = member(2, "Amy");
    pc.bindID = 5;
    Conference::Member bound = member(5, "Amy phone", 0, Conference::TERM_PHONE);
    bound.bindID = 2;
    const Conference::Member phone = member(6, "Pat phone", 0, Conference::TERM_PHONE);
    // Takes terminal 6 like Pat's telephone but has contact 99. Comparing terminal numbers alone
    // would hang up the wrong person.
    Conference::Member stranger = member(6, "Stranger phone", 0, Conference::TERM_PHONE);
    stranger.contactId.id = 99;
    const Conference::MemberSeq everybody{self, pc, bound, phone};
    // The own computer bound to a telephone; a new login gives it another terminal.
    Conference::Member me = self;
    me.bindID = 7;
    Conference::Member myPhone = member(7, "My phone", 0, Conference::TERM_PHONE);
    myPhone.bindID = 1;
    const Conference::MemberSeq ownPhone{me, myPhone};

    // The rows below keep references to these functions and to the member tables, so all of them
    // are named locals that outlive the loop.
    const std::function<void()> stays = [] {};
    const std::function<void()> telephoneLeaves = [&] { lib.leftSyncSlot(0, 6, "cat", ""); };
    const std::function<void()> computerLeaves = [&] { lib.leftSyncSlot(0, 2, "cat", ""); };
    const std::function<void()> boundPhoneLeaves = [&] { lib.leftSyncSlot(0, 5, "cat", ""); };
    // Replaces every record with an equal one. The hang-up must still go out, because terminal and
    // contact are the same as before.
    const std::function<void()> rebuiltAlike = [&] { login(1, everybody); };
    const std::function<void()> rebuiltWithoutThem = [&] { login(1, {self}); };
    // The terminal is never missing when the answer arrives, yet its contact has changed from 60
    // to 99.
    const std::function<void()> terminalTakenOver = [&] {
        lib.leftSyncSlot(0, 6, "cat", "");
        lib.enteredSyncSlot(stranger);
    };
    // The new login makes 8 the own terminal. The telephone still names terminal 1 as its partner,
    // but no such member is left.
    const std::function<void()> loggedInAgain = [&] {
        login(8, {member(8, "Me", Conference::HOST_AT), myPhone});
    };
    // The same question can be reached from the member menu, from the headset button in a list row
    // and from the telephone button beside the list.
    enum Via { MemberAction, RowHeadsetsButton, OwnTelephoneButton };
    struct Case {
        const char* what;
        Via via;
        int action;
        short term;
        // References, so the value named in a row must not be a temporary.
        const Conference::MemberSeq& table;
        const std::function<void()>& whileOpen;
        const char* box;
        const char* sent;
    };
    // The request names a contact, not a terminal. Action 22 on telephone 6 cancels 60 and action
    // 21 on computer 2 cancels 20, but the row's headset button on the same computer cancels 50,
    // the bound telephone. The own telephone button cancels 10, the own contact.
    const Case cases[] = {
        {"telephone stays", MemberAction, 22, 6, everybody, stays, hangUp, "cancelCall 60"},
        {"telephone left", MemberAction, 22, 6, everybody, telephoneLeaves, hangUp, ""},
        {"table rebuilt with the telephone", MemberAction, 22, 6, everybody, rebuiltAlike, hangUp,
         "cancelCall 60"},
        {"table rebuilt without the telephone", MemberAction, 22, 6, everybody, rebuiltWithoutThem, hangUp,
         ""},
        {"terminal now another contact's", MemberAction, 22, 6, everybody, terminalTakenOver, hangUp, ""},
        {"bound computer stays", MemberAction, 21, 2, everybody, stays, headsets, "cancelCall 20"},
        {"bound computer left", MemberAction, 21, 2, everybody, computerLeaves, headsets, ""},
        {"table rebuilt without the computer", MemberAction, 20, 2, everybody, rebuiltWithoutThem, headsets,
         ""},
        {"row's headsets, telephone stays", RowHeadsetsButton, 0, 2, everybody, stays, headsets,
         "cancelCall 50"},
        {"row's headsets, telephone left", RowHeadsetsButton, 0, 2, everybody, boundPhoneLeaves, headsets,
         ""},
        {"own computer stays", OwnTelephoneButton, 0, 1, ownPhone, stays, headsets, "cancelCall 10"},
        {"own terminal gone with a new login", OwnTelephoneButton, 0, 1, ownPhone, loggedInAgain, headsets,
         ""},
    };
    // Both widgets are built once and stay through all the logins, so they also have to cope with
    // tables that are replaced under them.
    MemberUI panel;
    manageBtnsWidget buttons;
    for (const Case& c : cases) {
        // Restores the table, which the row before may have changed while its box was open.
        login(1, c.table);
        invite.cancels.clear();
        // A single Yes for a single box. The table changes after the question has appeared and
        // before the button is clicked.
        const QStringList boxes = answerBoxes(
            {ZTMsgBox::Yes},
            [&] {
                if (c.via == MemberAction)
                    trigger(panel, c.action, c.term);
                else if (c.via == RowHeadsetsButton)
                    panel.audioBtnClick(c.term, MemberList::JOB_USE_HEADSET);
                else
                    buttons.button("pstn_control_btn")->click();
            },
            c.whileOpen);
        // Checked for the rows that send nothing as well: the question was asked, so the missing
        // request comes from the check after the answer.
        EXPECT_EQ(boxes.join("\n").toStdString(), c.box) << c.what;
        QStringList sent;
        for (const Conference::ContactIdType& id : invite.cancels)
            sent << QString("cancelCall %1").arg(id.id);
        EXPECT_EQ(sent.join("\n").toStdString(), c.sent) << c.what;
    }
}

// A roll call started by someone else opens the check-in dialog, or is confirmed at once on the
// product types 2 and 3. The own roll call does neither, whatever the product type.
TEST_F(MemberFlows, RollCallStart)
{
    login(1, {member(1, "Me"), member(2, "Lead", Conference::HOST_AT)});
    // The panel is what listens to the roll call signal, so it must exist before the signal is
    // emitted.
    MemberUI panel;
    struct Case {
        const char* what;
        std::string pdType;
        short oper;
        bool dialogsRegistered;
        int confirmed;
        int checkIns;
    };
    // Terminal 1 is the own one, so an operator of 1 means the own roll call. The last row has no
    // dialog registered, and the start must then pass without a confirmation.
    const Case cases[] = {
        {"another member's roll call", "0", 2, true, 0, 1},
        {"the own roll call", "0", 1, true, 0, 0},
        {"meeting-room bridge answers at once", "2", 2, true, 1, 0},
        {"desk terminal answers at once", "3", 2, true, 1, 0},
        {"bridge, own roll call", "2", 1, true, 0, 0},
        {"no check-in dialog in the run", "0", 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        g_login.pdType = c.pdType;
        g_rollCall.confirmed = 0;
        dialogs.checkIns.clear();
        RollCallDialogs::setInstance(c.dialogsRegistered ? &dialogs : nullptr);
        // Through the module's signal, as a run delivers it.
        emit g_rollCall.s_rollCallStart(c.oper, 7);
        EXPECT_EQ(g_rollCall.confirmed, c.confirmed) << c.what;
        // ASSERT, because the checks below read the first entry.
        ASSERT_EQ(int(dialogs.checkIns.size()), c.checkIns) << c.what;
        if (c.checkIns) {
            // The check-in belongs to the main window, not to the panel.
            EXPECT_EQ(dialogs.checkIns[0].parent, &mainUi.main) << c.what;
            EXPECT_EQ(dialogs.checkIns[0].operId, c.oper) << c.what;
            // The second value of the signal reaches the dialog unchanged.
            EXPECT_EQ(dialogs.checkIns[0].passedTime, 7) << c.what;
        }
    }
    // The last row left no dialog registered.
    RollCallDialogs::setInstance(&dialogs);
    // Action 34 concerns no single member, hence terminal -1. Here the panel itself becomes the
    // parent, unlike for the check-in.
    trigger(panel, 34, -1);
    EXPECT_EQ(dialogs.panels, std::vector<QWidget*>{&panel});
}

// Follows the search from the button to the selected row, then does it a second time on the same
// dialog.
TEST_F(MemberFlows, SearchButtonOpensTheSearchAndSelectsTheFoundMember)
{
    login(1, {member(1, "Me"), member(2, "Amy"), member(3, "Zed")});
    MemberUI panel;
    panel.resize(300, 400);
    // The panel is placed and shown because the dialog takes its position from the button's place
    // on the screen.
    panel.move(400, 200);
    panel.show();
    panel.initFinishSlot();
    auto* find = panel.findChild<QToolButton*>("find_btn");
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(find->isVisible());
    find->click();
    QFindDlg* dlg = QFindDlg::instance();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->parentWidget(), &mainUi.main);
    const QPoint at = find->mapToGlobal(QPoint(0, 0));
    // The dialog's corner lies 220 to the left of the button's corner and 40 below it: a button at
    // (600, 210) puts it at (380, 250).
    EXPECT_EQ(dlg->pos(), QPoint(at.x() - 220, at.y() + 40));
    EXPECT_TRUE(dlg->findEdit()->wordList().contains("Zed"));

    // Stands for the user picking a name. The signal is handled directly, so the dialog is already
    // hidden on the next line.
    emit dlg->findEdit()->s_findFinished("Zed");
    EXPECT_FALSE(dlg->isVisible());
    const QModelIndexList selected = panel.memberList()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    // The row is turned back into a terminal number, so the test does not depend on how the list
    // is sorted.
    EXPECT_EQ(panel.memberList()->termIdOfRow(selected[0].row()), 3);

    // Opening it again keeps one answer per search.
    find->click();
    // The same dialog is used again. The answer must move the selection to Amy and leave one row
    // selected, not add to the earlier one.
    emit dlg->findEdit()->s_findFinished("Amy");
    ASSERT_EQ(panel.memberList()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(panel.memberList()->termIdOfRow(panel.memberList()->selectionModel()->selectedRows()[0].row()),
              2);
}

// The hint appears when the fourth telephone joins, only for a host. Members of other kinds do not
// count.
TEST_F(MemberFlows, TelephoneConferenceHintForTheFourthTelephone)
{
    PopupInfoControl* pop = PopupInfoControl::instance();
    ASSERT_NE(pop, nullptr);
    // The control is shared by the whole run, so hints left from earlier have to be removed by
    // hand.
    pop->init();
    // Tells three cases apart: no dialog gives an empty text, the expected label gives its text,
    // and a dialog without that label gives a marker that fails both kinds of check.
    auto hintText = [pop]() -> QString {
        PopupInfoDlg* dlg = pop->dialogOf(36);
        if (!dlg)
            return QString();
        for (QLabel* label : dlg->findChildren<QLabel*>())
            if (label->text().contains("telephone conferencing"))
                return label->text();
        return "(shown without its text)";
    };
    for (bool host : {true, false}) {
        // Removes a hint left from the round before or from another test, which would otherwise
        // look like a new one.
        if (PopupInfoDlg* old = pop->dialogOf(36))
            delete old;
        Conference::MemberSeq members{member(1, "Me", host ? Conference::HOST_AT : 0)};
        // Terminals 2 to 4 make three telephones, one short of the limit.
        for (short id = 2; id <= 4; ++id)
            members.push_back(member(id, "phone" + std::to_string(id), 0, Conference::TERM_PHONE));
        // The hotline contains angle brackets to test the escaping further down.
        login(1, members, {{"hotline", "400-<800>"}});
        MemberUI panel;
        panel.show();
        panel.initFinishSlot();
        EXPECT_EQ(hintText(), QString()) << "three telephones";
        // Five members, but still three telephones, so the hint must stay away.
        lib.enteredSyncSlot(member(6, "pc6"));
        EXPECT_EQ(hintText(), QString()) << "a computer is no telephone";
        // The fourth telephone enters through the module's own slot, so the panel learns of it as
        // it would in a meeting.
        lib.enteredSyncSlot(member(5, "phone5", 0, Conference::TERM_PHONE));
        const QString text = hintText();
        if (!host) {
            EXPECT_EQ(text, QString()) << "a non-host never sees it";
            // The remaining checks concern the hint's wording, which exists only for the host.
            continue;
        }
        EXPECT_TRUE(text.startsWith("<html><body>If all attendees use phones")) << text.toStdString();
        // The label shows rich text, so the brackets of the hotline must arrive as entities.
        // Unescaped, they would be taken for a tag and part of the number would vanish.
        EXPECT_TRUE(text.contains("\"> 400-&lt;800&gt;</a>")) << text.toStdString();
    }
    // The dialog belongs to the shared control and would otherwise still be there for later tests.
    if (PopupInfoDlg* old = pop->dialogOf(36))
        delete old;
}

} // namespace
