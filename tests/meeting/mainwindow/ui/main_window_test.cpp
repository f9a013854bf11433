/*
 * Drives the main window through its slots, title buttons and modal dialogs, with its surroundings
 * replaced by the callbacks of a MainWindowEnv. The callbacks read or count in the fixture's
 * fields, so a test changes a field and then calls the window again. Dialogs run a nested event
 * loop and block the calling test, so whatever answers them is armed before the call that opens
 * them. The fakes for synchronisation, notices and uploads hold what the window reads and record
 * what it does. Much of the state is process-wide, so the fixture sets its share anew and some
 * tests withdraw their fakes at the end.
 */
#include "FakeBoards.h"
#include "meeting/core/app/ActionContext.h"
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/BgMusicDialog.h"
#include "meeting/core/modules/CNoticeMgr.h"
#include "meeting/core/modules/ChatPanelToggle.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/NoticeBannerControl.h"
#include "meeting/core/modules/ScreenCaptureTool.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/forms/ui_ExitDlg.h"
#include "meeting/mainwindow/ui/CMainTitleBar.h"
#include "meeting/mainwindow/ui/ChatAnswerUi.h"
#include "meeting/mainwindow/ui/ExitDlg.h"
#include "meeting/mainwindow/ui/MainMenuForm.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/MainWindowRegistration.h"
#include "meeting/mainwindow/ui/PlaceholderPages.h"
#include "meeting/mainwindow/ui/RightBar.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar.h"
#include "meeting/mainwindow/ui/bgMusicUi.h"
#include "meeting/mainwindow/ui/meetingMainDlg.h"
#include "meeting/mainwindow/ui/processDUI.h"
#include "meeting/widgets/AutoMeetConfirmDlgs.h"
#include "meeting/widgets/WidgetPeers.h"
#include "meeting/widgets/catchScreen/CCatchDialog.h"
#include "meeting/widgets/ui_autoStopMeetConfirm.h"
#include "tests/meeting/widgets/FakeMemberPanel.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"
#include "tests/support/AnswerNextBox.h"
#include "tests/support/WaitUntil.h"

#include <ice/Control/Notice.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Plays the presenter's side: the window reads the tab, mode and full screen from here.
// setCurrentTab only records, so mainTab stays on kind 1 whatever is clicked, and following again
// leads back to that page.
class FakeSync : public SyncMgr {
  public:
    Conference::TabID mainTab{-1, 1};
    Conference::TabID subTab{0, 0};
    int mode = 1;
    bool full = false;
    QList<std::pair<Conference::TabID, Conference::TabID>> sent;
    int getModuleId() override { return 5; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    // Mode 0 is the synchronised mode; any other value counts as free.
    bool isFreeMode() override { return mode != 0; }
    void getCurrentTab(Conference::TabID& m, Conference::TabID& s) override
    {
        m = mainTab;
        s = subTab;
    }
    Conference::SYNCMODE getSyncMode() override { return Conference::SYNCMODE(mode); }
    bool isCurrentFullScreen() override { return full; }
    void setCurrentTab(const Conference::TabID& m, const Conference::TabID& s) override
    {
        sent.append({m, s});
    }
    void setCurrentFullScreen(bool) override {}
    void setCurrentSyncMode(Conference::SYNCMODE sm) override { mode = static_cast<int>(sm); }
    Conference::TabID saveLastTabValue() override { return {}; }
    Conference::TabID getFixedTabId(int kind) override { return {-1, static_cast<short>(kind)}; }
};

// A meeting in free mode: every page tab can be clicked.
class FreeModeContext : public ActionContext {
  public:
    int ownTermId() const override { return 3; }
    bool ownIsAttendee() const override { return true; }
    bool ownIsHost() const override { return false; }
    bool ownIsPresenter() const override { return false; }
    bool ownHasRight(int) const override { return true; }
    uint32_t meetingOptions() const override { return 0; }
    bool roomLocked() const override { return false; }
    bool hasVirtualMembers() const override { return false; }
    bool virtualMembersShown() const override { return false; }
    bool ownVideoFeatureEnabled() const override { return true; }
    bool findMember(int, MemberView&) const override { return false; }
    int videoState(int) const override { return 0; }
    int voiceAudioState(int) const override { return 1; }
    bool chatBanned(int) const override { return false; }
    bool syncFreeMode() const override { return true; }
    int syncMode() const override { return 1; }
    bool ownViewFollowsPresenter() const override { return true; }
    int shownPageType() const override { return 1; }
};

// The page kind goes into the second part and -1 into the first, the same form that
// getFixedTabId() returns.
Conference::TabID tab(int kind)
{
    return {-1, static_cast<short>(kind)};
}

int kindOf(QWidget* page)
{
    // The cast is unchecked, so the widget must be a page of the window's stack.
    return static_cast<CTabPageBase*>(page)->getMainTabId().index;
}

// The modal dialog open right now (a nested event loop), or null.
template <typename T> T* activeModal()
{
    // A modal widget of another type gives null too, so a watcher for ExitDlg passes over a
    // message box that is open before it.
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The title bar's buttons have these actions as their default actions, so they are created
        // before any window is built.
        ActionMgr::instance().initActions();
        MainWindowEnv env;
        env.myTermId = [] { return short(3); };
        env.myActor = [this] { return actor; };
        // The actor is a set of bits: 2 is the host, 1 the presenter, and 0 a plain attendee.
        // Tests switch roles by writing the field, without building a new window.
        env.isHost = [this] { return (actor & 2) != 0; };
        env.isPresenter = [this] { return (actor & 1) != 0; };
        env.nickname = [](short id) { return QString("member %1").arg(id); };
        // Member 99 is the one who is neither visible nor present; every other id passes.
        env.isMemberVisible = [](short id) { return id != 99; };
        env.memberExists = [](short id) { return id != 99; };
        env.meetingProperties = [this] { return props; };
        env.setAppStatus = [this](bool active) { appStatus.append(active); };
        env.loginState = [] { return 2; };
        env.logout = [this] { ++logouts; };
        env.endMeet = [this] { ++endMeets; };
        env.cancelAutoEnd = [] {};
        env.meetStopedReason = [this] { return stopReason; };
        env.meetStopedOperName = [this] { return stopOper; };
        env.isPdType2 = [this] { return bridge; };
        env.isPdType3 = [] { return false; };
        env.isWifi = [this] { return wifi; };
        env.netState = [this] { return netState; };
        env.audioDevices = [](QStringList&, QStringList&) {};
        env.isMemberTypeChanged = [] { return false; };
        env.startLogin = [] {};
        env.sync = [this] { return &sync; };
        env.bridgeAllowsFollow = [] { return true; };
        env.isSharingScreen = [this] { return sharing; };
        env.idleMs = [this] { return idleMs; };
        // The callbacks look at the fields at each call, so a change after build() counts from the
        // next question on. They hold this fixture's address, so every test sets its own
        // environment.
        MainWindowEnv::set(env);
        // Process-wide values that other tests change, so they are put back to 0 before each test.
        UIBusinessMgr::instance().setBusinessType(0);
        UIBusinessMgr::instance().setSelfFlags(0);
    }

    void TearDown() override
    {
        // Still null in a test that builds no window, where the deletion does nothing. The popups
        // are closed after the window is gone.
        delete window;
        closeLeftPopups();
    }

    meetingMainDlg* build()
    {
        // Takes the environment as it is now, so a test replaces callbacks before calling this.
        // The window stays hidden and belongs to the fixture.
        window = new meetingMainDlg(nullptr);
        ActionMgr::instance().setContext(&context);
        // The actions are brought up to date with the free mode context just set; the tab clicks
        // of the tests depend on what it allows.
        ActionMgr::instance().updateAllActions();
        return window;
    }

    CTabPageBase* current() const { return window->currentPage(); }

    FakeSync sync;
    FreeModeContext context;
    unsigned char actor = 0;
    bool sharing = false;
    bool bridge = false;
    bool wifi = false;
    // The value 10 counts as a good network in the advice test, and 6 as a weak one.
    int netState = 10;
    qint64 idleMs = 0;
    int logouts = 0;
    int endMeets = 0;
    std::string stopReason;
    QString stopOper;
    QList<bool> appStatus;
    std::map<std::string, std::string> props;
    // Deleted in TearDown. A test that builds a second window has to delete the first one itself,
    // because build() overwrites the pointer.
    meetingMainDlg* window = nullptr;
};

TEST(MainWindowGeometry, FiveSixthsOfTheWorkAreaCentred)
{
    // 1920 * 5 / 6 = 1600 leaves 320, half of it on the left: 160. 1040 * 5 / 6 is cut to 866 and
    // leaves 174, so the top is 87.
    EXPECT_EQ(meetingMainDlg::restoredGeometry(QRect(0, 0, 1920, 1040)), QRect(160, 87, 1600, 866));
    // The area's own origin is added: 1200 gives 1000 with 100 on each side, so x is 100 + 100 =
    // 200, and y is 40 + 50 = 90.
    EXPECT_EQ(meetingMainDlg::restoredGeometry(QRect(100, 40, 1200, 600)), QRect(200, 90, 1000, 500));
}

TEST_F(MainWindowTest, PagesTitleButtonsAndStartState)
{
    build();
    EXPECT_EQ(window->minimumSize(), QSize(800, 600));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(window->isVisible()) << "hidden until the first login";
    // The cast to the base turns the window's address into that of its fullMeetUi part, which is
    // what the function returns.
    EXPECT_EQ(getFullMeetUi(), static_cast<fullMeetUi*>(window));

    QList<int> kinds;
    for (int i = 0; i < window->pages()->count(); ++i)
        kinds << kindOf(window->pages()->widget(i));
    // The kinds in the order of the stack, which is not the order of the buttons: slot 0 opens
    // kind 2, slot 1 kind 4 and slot 9 kind 1.
    EXPECT_EQ(kinds, QList<int>({6, 4, 2, 7, 8, 11, 10, 1}));
    EXPECT_EQ(kindOf(current()), 1) << "the meeting information shows at start";

    const struct {
        int slot;
        const char* name;
        int actionId;
    } buttons[] = {{0, "BTN_WB", ACT_PAGE_WHITEBOARD}, {1, "BTN_DOC", ACT_PAGE_DOCUMENTS},
                   {2, "BTN_SCREEN", ACT_PAGE_SCREEN}, {3, "BTN_MEDIA", ACT_PAGE_MEDIA},
                   {4, "BTN_VEDIOS", ACT_PAGE_VIDEOS}, {5, "BTN_VOTE", ACT_PAGE_VOTE},
                   {7, "BTN_ANSWERS", ACT_ANSWERS},    {8, "BTN_FILESHARE", ACT_NET_DISK},
                   {9, "BTN_MEETINFO", ACT_INFO}};
    CMainTitleBar* bar = window->mainTitleBar();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QToolButton* button = bar->tabButton(b.slot);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), b.name);
        // The very same action object, so whatever enables or disables the action does so for the
        // button as well.
        EXPECT_EQ(button->defaultAction(), ActionMgr::instance().getAction(b.actionId));
    }
    // A slot without a button answers null, so code that walks through the slots must check the
    // pointer.
    EXPECT_EQ(bar->tabButton(6), nullptr);
    EXPECT_EQ(bar->createTabButton(3), nullptr) << "kinds without a page button";
    EXPECT_EQ(bar->syncWithDemoButton()->defaultAction(), ActionMgr::instance().getAction(ACT_FOLLOW));
    for (int kind : {1, 2, 4}) {
        QAbstractButton* windowButton = bar->getButton(kind);
        ASSERT_NE(windowButton, nullptr) << kind;
        EXPECT_FALSE(windowButton->icon().isNull()) << "window button " << kind << " has a picture";
    }
    EXPECT_TRUE(window->statusBar()->sysMsgs().contains("The Meeting program start successfully!"));
}

TEST_F(MainWindowTest, TabClicksOfAttendeeAndPresenter)
{
    build();
    // A programmatic switch checks the tab without reaching the click logic.
    window->showPage(tab(2));
    EXPECT_EQ(kindOf(current()), 2);
    EXPECT_TRUE(window->isSyncWithDemo());

    // The attendee's own click leaves the presenter's view.
    window->mainTitleBar()->tabButton(1)->click();
    // Slot 1 is the documents page, kind 4. The click does two things: it changes the page and
    // ends the following.
    EXPECT_EQ(kindOf(current()), 4);
    EXPECT_FALSE(window->isSyncWithDemo());
    EXPECT_TRUE(sync.sent.isEmpty()) << "an attendee leads nobody";

    // A presenter's click leads the others, except to a page that is not shared.
    actor = 1;
    window->mainTitleBar()->tabButton(0)->click();
    EXPECT_EQ(kindOf(current()), 2);
    // The attendee's click above sent nothing, so this is the first entry. Its first part is the
    // main tab that the others are led to.
    ASSERT_EQ(sync.sent.size(), 1);
    EXPECT_EQ(sync.sent.last().first.index, 2);
    window->mainTitleBar()->tabButton(9)->click();
    EXPECT_EQ(kindOf(current()), 1);
    EXPECT_EQ(sync.sent.size(), 1) << "the meeting information is not synchronised";

    // While sharing the screen the video wall is refused.
    window->mainTitleBar()->tabButton(0)->click();
    // The click on slot 0 came first, while it was still allowed, so a refused switch to the
    // videos leaves kind 2 showing.
    sharing = true;
    window->mainTitleBar()->tabButton(4)->click();
    EXPECT_EQ(kindOf(current()), 2);

    // Documents ask first; Cancel stays.
    QTimer::singleShot(0, [] {
        // The click below blocks in the question box. This function was queued before it and runs
        // inside the box's own event loop, where it waits for the box and rejects it.
        waitUntil([] { return activeModal<QDialog>() != nullptr; }, 10000);
        if (QDialog* box = activeModal<QDialog>())
            box->reject();
    });
    window->mainTitleBar()->tabButton(1)->click();
    EXPECT_EQ(kindOf(current()), 2);
}

TEST_F(MainWindowTest, VideoTabFollowsTheVideowallProperty)
{
    const struct {
        // Only the word "true" shows the tab, in any case. "1", an empty value and a missing
        // property all hide it.
        const char* value; // null: missing
        bool shown;
    } cases[] = {{"TRUE", true}, {"true", true}, {"1", false}, {"", false}, {nullptr, false}};
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        // Clearing first is what makes the property really missing in the last row, where nothing
        // is put back.
        props.clear();
        if (c.value)
            props["videowall"] = c.value;
        window->On_BusinessChanged();
        // The window is hidden throughout, so isVisible() would be false in every row.
        // isVisibleTo() asks whether the button would show together with the window.
        EXPECT_EQ(window->mainTitleBar()->tabButton(4)->isVisibleTo(window), c.shown);
    }
}

TEST_F(MainWindowTest, SavePathIsNamedAfterTheMeetingAndCreated)
{
    QTemporaryDir root;
    getAppDataSaveFile()->setString(AppData::lastSavePath, root.path());
    props["scheduletime"] = "2014-05-06 12:00:00";
    props["subject"] = "Plan: Q3/Q4";
    build();
    // The information page takes the meeting's facts at the login.
    window->ss_loginSuccess();
    const QString path = window->getSavePath(2);
    // The date comes from the schedule time, 2014-05-06 giving 20140506. The subject loses the
    // colon and slash that would disturb a path, and kind 2 adds the Docs folder.
    EXPECT_EQ(path, root.path() + "/20140506_Plan Q3Q4/Docs/");
    // Asking for the path also creates the folder, so callers can write into it directly.
    EXPECT_TRUE(QDir(path).exists());
    EXPECT_TRUE(window->getSavePath(9).endsWith("/20140506_Plan Q3Q4/")) << "other kinds add no sub-folder";
}

TEST_F(MainWindowTest, SystemMessagesOnlyForShownMembers)
{
    build();
    // The window has already logged its start message, so the count is compared with this number
    // and not with zero.
    const int before = window->statusBar()->sysMsgs().size();
    // The empty text is dropped although its member is allowed, and the second because member 99
    // is not visible. Only the third call adds a line.
    window->showSysMsg("", 0);
    window->showSysMsg("hidden member", 99);
    window->showSysMsg("<b>shown</b>", 5);
    const QStringList lines = window->statusBar()->sysMsgs();
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.last(), "<b>shown</b>") << "kept as plain text";
}

TEST_F(MainWindowTest, IdleAttendeeReturnsToThePresenter)
{
    build();
    // The attendee's own click ends the following, which is the state that the idle timer is meant
    // to undo.
    window->mainTitleBar()->tabButton(0)->click();
    ASSERT_FALSE(window->isSyncWithDemo());
    sync.mode = 1;
    // The limit of 120000 ms is inclusive: one millisecond less changes nothing, and exactly
    // 120000 brings the attendee back.
    idleMs = 119999;
    window->slot_SyncTimerOut();
    EXPECT_FALSE(window->isSyncWithDemo()) << "input less than 120 s ago";
    idleMs = 120000;
    window->slot_SyncTimerOut();
    EXPECT_TRUE(window->isSyncWithDemo());
    // Kind 1 is what the fake gives as the presenter's main tab, so the window took the page from
    // there.
    EXPECT_EQ(kindOf(current()), 1) << "back on the presenter's page";
}

TEST_F(MainWindowTest, SynchronisedModeNoticeForHostAndAttendee)
{
    build();
    const struct {
        unsigned char actor;
        short opId;
        // An attendee follows whoever set the mode. A host is not pulled along by member 7, but
        // does follow when the id is 3, the window's own.
        bool follows;
    } cases[] = {{0, 7, true}, {2, 7, false}, {2, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << int(c.actor) << " op " << c.opId);
        actor = c.actor;
        // Every round has to start without following, or the follows column could not tell a
        // change from the old state.
        window->mainTitleBar()->tabButton(0)->click();
        ASSERT_FALSE(window->isSyncWithDemo());
        // The fake is switched before the notice, so the window finds the same mode if it asks
        // while handling it.
        sync.mode = 0;
        window->ss_setSyncMode(Conference::SYNCMODE(0), c.opId);
        EXPECT_EQ(window->isSyncWithDemo(), c.follows);
        EXPECT_EQ(window->statusBar()->sysMsgs().last(),
                  QString("\"member %1\" setted the interfacial synchronization mode").arg(c.opId));
        // The way back to free mode gives its own message and must leave the idle timer running,
        // since only free mode lets an attendee wander off.
        window->ss_setSyncMode(Conference::SYNCMODE(1), c.opId);
        EXPECT_EQ(window->statusBar()->sysMsgs().last(),
                  QString("\"member %1\" setted the interface free mode").arg(c.opId));
        EXPECT_TRUE(window->syncIdleTimer()->isActive());
        // Following again restores the starting point, so that the click of the next round has
        // something to end.
        window->onSyncWithDemo();
    }
}

TEST_F(MainWindowTest, LocalFullScreenIgnoresThePresenterUntilFollowingAgain)
{
    build();
    window->onUISetFullScreen();
    EXPECT_TRUE(window->fullScreenState());
    // The presenter leaves full screen, but the window went there by the user's own choice, which
    // cuts it off from such notices.
    window->ss_syncSetFullScreen(false, 7);
    EXPECT_TRUE(window->fullScreenState()) << "the local choice holds";
    // The presenter counts as full screen now, so following again keeps the window as it is. The
    // next notice then shows that it obeys once more.
    sync.full = true;
    window->onSyncWithDemo();
    EXPECT_TRUE(window->isFullScreenFollowsSync());
    window->ss_syncSetFullScreen(false, 7);
    EXPECT_FALSE(window->fullScreenState());
}

TEST_F(MainWindowTest, ExitDialogTextsAndHeights)
{
    // Goes into the text for type 2, where the environment is asked who ended the meeting.
    stopOper = "Alice";
    const struct {
        int type;
        unsigned char actor;
        const char* title;
        const char* message;
        int height;
        bool cancel;
    } cases[] = {
        {0, 2, "Leave the Meeting", "Please select your operation:", 176, true},
        {0, 0, "Leave the Meeting", "Are you sure, you wanna leave this Meeting?", 150, true},
        {1, 0, "End the Meeting", "Are you sure, you wanna end this Meeting?", 150, true},
        {2, 0, "The Meeting is alread over", "The Meeting is ended by \"Alice\".", 150, false},
        {3, 0, "Leave the Meeting", "You have been invited out the Meeting.", 148, false},
        {5, 0, "Leave the Meeting",
         "Sorry, there is not enough seats, please contact the Host of the Meeting!", 148, false},
        {6, 0, "Logining failed", "Reason:", 148, false},
        {7, 0, "Leave the Meeting",
         "As long time with no operation,  your program has been disconnected with the Meeting!", 150, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // getDlgInfo() asks the environment for the role, so the field has to be set first.
        actor = c.actor;
        DlgInfo info;
        ExitDlg::getDlgInfo(c.type, info);
        EXPECT_EQ(info.title, c.title);
        EXPECT_EQ(info.message, c.message);
        ExitDlg dialog(info, nullptr);
        EXPECT_EQ(dialog.height(), c.height);
        // The dialog is never shown here, hence isVisibleTo(). The rows for a meeting that is
        // already over for the user offer no way back.
        EXPECT_EQ(dialog.form()->cancelBtn->isVisibleTo(&dialog), c.cancel);
        // Outlined, so that it does not melt into the window of its own grey behind it.
        const QImage shot = dialog.grab().toImage();
        // grab() paints the hidden dialog into a picture. One point on the left edge and the
        // bottom right corner must both have the outline's colour.
        EXPECT_EQ(shot.pixelColor(0, shot.height() / 2), QColor(72, 88, 116));
        EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 1), QColor(72, 88, 116));
        // Ticking the box opens one more row and makes the dialog 24 higher, for example from 150
        // to 174.
        if (info.showSave) {
            dialog.form()->ckSave->setChecked(true);
            EXPECT_EQ(dialog.height(), c.height + 24);
            EXPECT_TRUE(dialog.form()->widget_7->isVisibleTo(&dialog));
        }
    }
    // With this reason the text for the automatic end wins, although stopOper still holds a name.
    stopReason = "auto";
    DlgInfo info;
    ExitDlg::getDlgInfo(2, info);
    EXPECT_EQ(info.message, "As long time with no operation, the Meeting ends automatically!");
}

// The first login refused: the main window was never shown, so the exit dialog is all the
// user has to end the run with.
TEST_F(MainWindowTest, RefusedFirstLoginShowsItsExitDialogAsAWindowOfItsOwn)
{
    build();
    ASSERT_FALSE(window->isVisible());
    bool found = false;
    bool topLevel = false;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ExitDlg* dialog = nullptr;
        waitUntil(
            [&] {
                // Searches all widgets and not only the windows, so that a dialog embedded in the
                // hidden main window would be found as well and then fail the checks on isWindow()
                // and isVisible().
                for (QWidget* w : QApplication::allWidgets())
                    if ((dialog = qobject_cast<ExitDlg*>(w)) && dialog->isVisibleTo(dialog->parentWidget()))
                        return true;
                return false;
            },
            10000);
        if (!dialog)
            return;
        found = true;
        topLevel = dialog->isWindow();
        shown = dialog->isVisible();
        // showLoginFailedExit() is waiting in the dialog's event loop and returns only when the
        // dialog is done.
        dialog->done(QDialog::Rejected);
    });
    // No ss_loginSuccess() came before this, so the main window is still hidden when the refusal
    // arrives.
    window->showLoginFailedExit("Logining failed(the room is locked)!", false, 0);
    ASSERT_TRUE(found);
    EXPECT_TRUE(topLevel);
    EXPECT_TRUE(shown);
}

TEST_F(MainWindowTest, ADropIsSaidAtOnceAndSoIsTheReconnection)
{
    build();
    window->ss_loginSuccess();
    window->ss_systemDropped();
    EXPECT_EQ(window->statusBar()->sysMsgs().last(), "Connection to the Meeting lost, reconnecting...");
    // The same slot serves the first login and the reconnection. The drop reported in between is
    // what turns this one into a reconnection.
    window->ss_loginSuccess();
    EXPECT_EQ(window->statusBar()->sysMsgs().last(), "Reconnected to the Meeting.");
    // The remembered drop must be used up by the first reconnection, so a further login leaves the
    // number of lines alone.
    const int lines = window->statusBar()->sysMsgs().size();
    window->ss_loginSuccess();
    EXPECT_EQ(window->statusBar()->sysMsgs().size(), lines) << "a login without a drop says nothing";
}

TEST_F(MainWindowTest, AMutedSpeakerIsPointedOut)
{
    FakeMemberPanel panel;
    QString muted;
    MainWindowEnv env = mainEnv();
    // Added to a copy of the fixture's environment, so the other callbacks remain. The variable is
    // captured by reference, and a later assignment counts at the next call.
    env.mutedSpeaker = [&muted] { return muted; };
    MainWindowEnv::set(env);
    build();
    // An empty name means that no speaker is muted: no prompt, and the result false lets the next
    // advice have its turn.
    EXPECT_FALSE(window->checkSpeakerMuted());
    EXPECT_TRUE(panel.mutePrompts.empty());
    muted = "Speakers (USB)";
    EXPECT_TRUE(window->checkSpeakerMuted()) << "the next advice waits for this one";
    EXPECT_EQ(panel.mutePrompts, std::vector<QString>{"Speakers (USB)"});
}

TEST_F(MainWindowTest, LeavingWhileDocumentsUploadAsksWhetherToDropThem)
{
    FakeBoards boards;
    // Registers an object on the test's stack, so the pointer has to be withdrawn before the test
    // returns.
    KBoardUiControl::setInstance(&boards);
    build();
    // Without a first login there would be no exit dialog at all, as the test of leaving before it
    // shows.
    window->ss_loginSuccess();
    struct Case {
        const char* name;
        bool closeButton;
        bool uploading;
        int answer; // 0: no box expected
        int closed;
    };
    // The answer decides only about the uploads: "No" keeps them, "Yes" drops them once, and both
    // go on to the exit dialog. With nothing uploading no box may appear.
    const Case cases[] = {
        {"no keeps them", false, true, ZTMsgBox::No, 0},
        {"yes drops them", false, true, ZTMsgBox::Yes, 1},
        {"the close button asks too", true, true, ZTMsgBox::Yes, 1},
        {"nothing uploading", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boards.uploading = c.uploading;
        boards.closedUploads = 0;
        QString said;
        if (c.answer)
            answerNextBox(c.answer, &said);
        // Every case goes on to the exit dialog, which stays in the meeting here.
        bool exitShown = false;
        // The exit dialog comes only after the box has been answered, so a repeating timer looks
        // for it every 5 ms from within whichever event loop is running.
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* dialog = activeModal<ExitDlg>()) {
                exitShown = true;
                watch.stop();
                // Rejecting means staying in the meeting, which is why the logouts are still 0
                // after each case.
                dialog->done(QDialog::Rejected);
            }
        });
        watch.start();
        // Closing the window and leaving through its method must ask the same question.
        if (c.closeButton)
            window->close();
        else
            window->leaveMeeting();
        watch.stop();
        // The text is filled in by the answered box, so it stays empty if none came up.
        EXPECT_EQ(said, c.answer ? "Presentation docs is uploading ,leave the Meeting now , docs will be "
                                   "deleted, close whether or not ?"
                                 : "");
        EXPECT_EQ(boards.closedUploads, c.closed);
        EXPECT_TRUE(exitShown);
        EXPECT_EQ(logouts, 0);
    }
    KBoardUiControl::setInstance(nullptr);
}

TEST_F(MainWindowTest, LeavingBeforeTheFirstLoginShowsNoDialog)
{
    build();
    // Nothing is armed to answer a dialog here. If one opened, the call would wait in it instead
    // of returning.
    window->exitMeeting(0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(logouts, 0);
}

TEST_F(MainWindowTest, BridgeTerminalConfirmsLeavingByItself)
{
    bridge = true;
    build();
    window->ss_loginSuccess();
    // No timer rejects the dialog, so the call comes back only because the bridge terminal accepts
    // its dialog unaided. The single logout shows that it was accepted, not cancelled.
    window->ss_beenKickout(1, "seat");
    EXPECT_EQ(logouts, 1) << "the dialog confirmed itself and left";
}

TEST_F(MainWindowTest, WifiAdviceAtMostThreeTimesTenMinutesApart)
{
    build();
    QTimer* timer = window->adviceTimer();
    // A wired network: nothing, the timer keeps its pace.
    timer->start(10000);
    window->slot_PopWifiNet();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    // Wireless but good: look again in 10 s.
    wifi = true;
    window->slot_PopWifiNet();
    EXPECT_EQ(timer->interval(), 10000);
    // Wireless and weak: advice, then 600 s until the next; after the third, no more.
    netState = 6;
    for (int i = 0; i < 2; ++i) {
        window->slot_PopWifiNet();
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 600000);
    }
    // The third advice is the last one: the timer stops and is not set to a new interval.
    window->slot_PopWifiNet();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowTest, ActivityIsReportedOnlyWhenItChanges)
{
    build();
    // The first report says false and the second finds the same state, so only one entry arrives.
    window->reportAppStatus();
    window->reportAppStatus();
    EXPECT_EQ(appStatus, QList<bool>({false})) << "no active window in the test";
}

TEST_F(MainWindowTest, ExitDialogOfTheCountdowns)
{
    build();
    QString exitTitle;
    QString exitText;
    QTimer::singleShot(0, [&] {
        // A failed ASSERT returns from this function only, not from the test. The wait is needed
        // because the function may run before the dialog is open.
        ASSERT_TRUE(waitUntil([] { return activeModal<ExitDlg>() != nullptr; }, 10000));
        ExitDlg* exitDlg = activeModal<ExitDlg>();
        // The texts are copied while the dialog is still open, since it may be gone once
        // runExitDlg() returns.
        exitTitle = exitDlg->windowTitle();
        exitText = exitDlg->form()->labInfo->text();
        exitDlg->done(QDialog::Rejected);
    });
    // The idle countdown ran out: the window's own dialog of type 7.
    window->runExitDlg(7, QString());
    EXPECT_EQ(exitTitle, "Leave the Meeting");
    EXPECT_TRUE(exitText.startsWith("As long time with no operation")) << exitText.toStdString();
}

// The window hears of the meeting's end or of the member's removal before the countdowns
// do: the exit dialog it opens finds them closed.
TEST_F(MainWindowTest, TheMeetingsEndClosesTheCountdownsBeforeItsExitDialog)
{
    build();
    window->ss_loginSuccess();
    WidgetPeers peers;
    peers.mainWidget = [this] { return static_cast<QWidget*>(window); };
    peers.loginState = [] { return 2; };
    peers.ownActor = [] { return static_cast<unsigned char>(2); };
    // Process-wide, with callbacks that hold this test's window, so empty peers are set again at
    // the end.
    setWidgetPeers(peers);
    // Both ways to end are crossed with both countdowns, which makes four rounds, each with its
    // own flags and watcher.
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"meeting stopped", [this] { window->ss_meetStoped(); }},
        {"member removed", [this] { window->ss_beenKickout(1, "kick"); }},
    };
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> current;
    } countdowns[] = {
        {"automatic end", [] { AutoStopMeetConfirmDlg::showCountdown(30); },
         []() -> QWidget* { return AutoStopMeetConfirmDlg::current(); }},
        {"automatic exit", [] { AutoExitMeetConfirmDlg::showDialog(); },
         []() -> QWidget* { return AutoExitMeetConfirmDlg::current(); }},
    };
    for (const auto& end : ends) {
        for (const auto& countdown : countdowns) {
            SCOPED_TRACE(testing::Message() << end.name << ", " << countdown.name);
            bool exitShown = false;
            bool countdownShown = false;
            QTimer watch;
            watch.setInterval(5);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto* dialog = activeModal<ExitDlg>();
                if (!dialog)
                    return;
                exitShown = true;
                watch.stop();
                // Looks at the countdown at the moment the exit dialog is open. By then it must be
                // closed or at least invisible.
                QWidget* open = countdown.current();
                countdownShown = open && open->isVisible();
                // Reached only when the check is going to fail. Closing the countdown here lets
                // its event loop end, so the test reports the failure and does not hang.
                if (countdownShown)
                    open->close();
                dialog->done(QDialog::Rejected);
            });
            QTimer::singleShot(0, [&] {
                if (!countdown.current())
                    return;
                // The watcher must run before the end is announced, because that call opens the
                // exit dialog and does not return until it is answered.
                watch.start();
                end.end();
            });
            // Blocks in the countdown's own event loop, in which the function queued above runs
            // and ends the meeting.
            countdown.open();
            watch.stop();
            EXPECT_TRUE(exitShown);
            EXPECT_FALSE(countdownShown);
            // The countdown object may go a little later than its window, and the next round must
            // not find an old one as current().
            EXPECT_TRUE(waitUntil([&] { return countdown.current() == nullptr; }));
        }
    }
    setWidgetPeers(WidgetPeers());
}

class FakeNotices : public CNoticeMgr {
  public:
    static FakeNotices& instance()
    {
        // Created at the first use and deliberately kept without a delete here, so the factory and
        // the test get the same object.
        static FakeNotices* n = new FakeNotices();
        return *n;
    }
    static CModelBase* create() { return &instance(); }
    int getModuleId() override { return 15; }
    bool reInit(const Conference::LoginResponse&) override { return true; }
    void lineOff(int) override {}
    void unInit() override {}
    void getNoticeMsg() override {}
    void startNoticeMsg(const Conference::NoticeInfo&) override {}
    void stopNoticeMsg() override {}
    const Conference::NoticeInfo& getNoticeInfo() override { return notice; }

    void deliver(int index, bool closable, const std::string& text)
    {
        // The signal carries no data and receivers fetch the notice through getNoticeInfo(), so it
        // must be complete before the signal is emitted.
        notice.index = index;
        notice.bAllowClose = closable;
        notice.content = text;
        emit s_noticeReceived();
    }
    Conference::NoticeInfo notice{};
};

class FakeBanners : public NoticeBannerControl {
  public:
    QWidget* currentNotify() override { return banner.get(); }
    QWidget* createNotify(QWidget* parent) override
    {
        // Qt::Tool makes the banner a window of its own although it has a parent. The fake owns it
        // as well, and deleting it first takes it off the parent's list.
        banner = std::make_unique<QWidget>(parent, Qt::Tool);
        ++created;
        return banner.get();
    }
    void setNoticeInfo(QWidget*, const Conference::NoticeInfo& notice) override
    {
        // Only the text is recorded, which is enough to count the showings and to see that markup
        // arrives unchanged.
        shown << QString::fromStdString(notice.content);
    }
    void closeNotify(QWidget*) override
    {
        banner.reset();
        ++closed;
    }
    std::unique_ptr<QWidget> banner;
    QStringList shown;
    int created = 0, closed = 0;
};

TEST_F(MainWindowTest, PublicNoticeShownOnceUnlessItCannotBeClosed)
{
    ModuleRegistry::instance().addFactory(MODULE_NOTICE, &FakeNotices::create);
    ModuleRegistry::instance().createAll();
    FakeBanners banners;
    NoticeBannerControl::setInstance(&banners);
    // The index of the last notice shown is kept in the saved settings. Starting from 0 makes
    // notice 4 a new one whatever was stored before.
    getAppDataSaveFile()->setInt(AppData::noticeIndex, 0);
    // The modules are created first, so the window finds the notice manager when it is built.
    build();
    FakeNotices& notices = FakeNotices::instance();
    auto lastMessage = [this] {
        // On an empty list value() gets the index -1 and returns an empty string, where last()
        // would not be allowed.
        return window->statusBar()->sysMsgs().value(window->statusBar()->sysMsgs().size() - 1);
    };

    notices.deliver(4, true, "Break at <b>10</b>");
    EXPECT_EQ(banners.shown, QStringList({"Break at <b>10</b>"}));
    EXPECT_NE(banners.banner, nullptr);
    EXPECT_EQ(banners.banner->parentWidget(), window);
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::noticeIndex, 0), 4);
    EXPECT_EQ(lastMessage(), "Public tips:Break at <b>10</b>");

    // The rows build on each other. The first closes the banner of notice 4 and shows none, the
    // second shows it again because it cannot be closed, the third replaces it, and the fourth
    // only closes it.
    const struct {
        const char* what;
        int index;
        bool closable;
        const char* text;
        bool shows;
    } cases[] = {
        {"the same closable notice again, as after a re-login", 4, true, "Break at <b>10</b>", false},
        {"the same notice that cannot be closed", 4, false, "Break at <b>10</b>", true},
        {"a new notice", 5, true, "Lunch", true},
        {"an empty notice", 6, true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each row, as the lists and counters go on growing through the whole test.
        const int before = banners.shown.size();
        const int closedBefore = banners.closed;
        const bool onScreen = banners.banner != nullptr;
        notices.deliver(c.index, c.closable, c.text);
        EXPECT_EQ(banners.shown.size(), before + (c.shows ? 1 : 0));
        EXPECT_EQ(banners.closed, closedBefore + (onScreen ? 1 : 0)) << "a banner on screen closes first";
        EXPECT_EQ(banners.banner != nullptr, c.shows);
        if (c.shows) {
            EXPECT_EQ(lastMessage(), QString("Public tips:%1").arg(c.text));
        }
    }
    // Row three stored 5. The empty notice 6 must not overwrite it, or a later notice 6 with text
    // would pass for one already shown.
    EXPECT_EQ(getAppDataSaveFile()->getInt(AppData::noticeIndex, 0), 5)
        << "the empty notice is not remembered";

    notices.deliver(7, true, "Back at 2");
    ASSERT_NE(banners.banner, nullptr);
    // Emitted by hand, as it comes when the notice is withdrawn; the window has to close the
    // banner itself.
    emit notices.s_noticeStoped();
    EXPECT_EQ(banners.banner, nullptr) << "withdrawn by the server";
    NoticeBannerControl::setInstance(nullptr);
}

TEST(MainMenuLabels, SplitNearTheMiddle)
{
    // The space nearest the middle becomes the line break. "abcd efg hijklmn" has 16 characters
    // with spaces at 4 and 8, so it breaks at 8; "Voice settings" has its only space at 5. Ten
    // characters stay on one line, and a space at the very start is no place to break.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Short text", "Short text"},
        {"abcd efg hijklmn", "abcd efg\nhijklmn"},
        {"Nospacesatalltext", "Nospacesatalltext"},
        {" leadingspaceonly", " leadingspaceonly"},
        {"Voice settings", "Voice\nsettings"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainMenuForm::splitLabel(c.in), c.out) << c.in;
}

TEST(MachineCheck, WeakMachines)
{
    // Either value is enough for a weak machine: 1 in the first place in spite of 4096, or 799 in
    // the second in spite of 2.
    EXPECT_TRUE(meetingMainDlg::isMachineTooWeak(1, 4096));
    EXPECT_TRUE(meetingMainDlg::isMachineTooWeak(2, 799));
    EXPECT_FALSE(meetingMainDlg::isMachineTooWeak(2, 1024));
}

// The start of the run offers to end bandwidth-heavy programs before it logs in; with none
// running it logs in at once.
TEST_F(MainWindowTest, BandwidthHeavyProgramsAreOfferedBeforeTheLogin)
{
    // Only the second process of the first row is on the list of offered programs; the shell next
    // to it must not cause an offer.
    const struct {
        const char* name;
        QList<RunningProcess> processes;
        QStringList steps;
    } cases[] = {
        {"one running", {{4100, {"bash"}}, {4101, {"qqdownload.exe"}}}, {"offer", "login"}},
        {"none running", {{4100, {"bash"}}}, {"login"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList steps;
        MainWindowEnv env = mainEnv();
        env.runningProcesses = [&c] { return c.processes; };
        env.startLogin = [&steps] { steps << "login"; };
        MainWindowEnv::set(env);
        // Each row needs a window built with its own environment. The one before is deleted here
        // because build() would only overwrite the pointer.
        delete window;
        build();
        QTimer watch;
        watch.setInterval(5);
        // The offer may appear after startRun() has returned, so the watcher keeps looking until
        // it is visible.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            processDUI* offer = processDUI::current();
            if (!offer || !offer->isVisible())
                return;
            watch.stop();
            steps << "offer";
            // Declining the offer must still lead to the login, which the order "offer", "login"
            // shows.
            offer->findChild<QPushButton*>("push_cancel")->click();
        });
        watch.start();
        window->startRun();
        EXPECT_TRUE(waitUntil([&] { return steps.contains("login"); }));
        watch.stop();
        EXPECT_EQ(steps, c.steps);
        EXPECT_FALSE(window->isVisible()) << "the window shows only after the first login";
    }
}

TEST_F(MainWindowTest, RightBarItemsAndTheMusicButtonReachTheirPanels)
{
    // Makes the chat toggle, the music dialog and the capture tool known to the process, which the
    // lookups below depend on.
    registerMainWindow();
    build();
    RightBar* bar = window->rightBar();
    RightBarItem* chat = bar->getItem(RightBar::ChatItem);
    ASSERT_NE(chat, nullptr);
    // The panel is one shared object that is moved between parents, not made again for each place.
    EXPECT_EQ(chat->contentWidget(), ChatAnswerUi::instance());
    EXPECT_EQ(bar->getItem(RightBar::MainVideoItem)->objectName(), "mainVideoPage");

    // The class bar's chat button floats the panel over the main window and docks it again.
    ChatPanelToggle* toggle = ProcessInstance<ChatPanelToggle>::instance();
    ASSERT_NE(toggle, nullptr);
    toggle->toggleChatPanel();
    ASSERT_TRUE(chat->isFloating());
    EXPECT_EQ(chat->floatDlg()->parentWidget(), window);
    // The panel's window is now the floating dialog, so the panel itself moved over and was not
    // copied.
    EXPECT_EQ(ChatAnswerUi::instance()->window(), chat->floatDlg());
    toggle->toggleChatPanel();
    EXPECT_FALSE(chat->isFloating());
    EXPECT_EQ(ChatAnswerUi::instance()->parentWidget(), chat);

    // The music dialog belongs to the main window, whichever bar button asks.
    BgMusicDialog* music = ProcessInstance<BgMusicDialog>::instance();
    ASSERT_NE(music, nullptr);
    QWidget statusBarButton;
    // The asking button has no parent and is not shown. The dialog is still a child of the main
    // window, so it does not depend on which button asked.
    music->showBgMusicDialog(&statusBarButton);
    ASSERT_NE(bgMusicUi::current(), nullptr);
    EXPECT_EQ(bgMusicUi::current()->parentWidget(), window);
    EXPECT_TRUE(bgMusicUi::current()->isVisible());
    bgMusicUi::current()->close();

    // The problem report's screenshot opens the shared capture tool, on top.
    ScreenCaptureTool* capture = ScreenCaptureTool::instance();
    ASSERT_NE(capture, nullptr);
    bool opened = false;
    bool onTop = false;
    // catchScreenImage() does not return until the capture ends, so its cancelling is queued
    // beforehand and waits for the capture window to appear.
    QTimer::singleShot(0, [&] {
        waitUntil([] { return CCatchDialog::current() != nullptr; }, 10000);
        if (CCatchDialog* catching = CCatchDialog::current()) {
            opened = true;
            onTop = catching->windowFlags() & Qt::WindowStaysOnTopHint;
            // Without this the call below would go on waiting. A cancelled capture is returned as
            // a null image.
            catching->CancelCatch();
        }
    });
    EXPECT_TRUE(capture->catchScreenImage(nullptr, window, true).isNull()) << "cancelled";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(onTop);
}

TEST_F(MainWindowTest, PopUpsMadeWithTheWindowPaint)
{
    build();
    // The window builds itself with painting switched off; its pop-up windows (network
    // page, message history...) keep a switch of their own and must come out painting.
    int windows = 0;
    // findChildren() goes through all levels and includes windows that have a parent. Ordinary
    // children are skipped, because they follow the window's own switch.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isWindow())
            continue;
        ++windows;
        EXPECT_TRUE(w->updatesEnabled())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // Without a single pop-up the loop would have checked nothing and the test would pass without
    // meaning.
    EXPECT_GT(windows, 0);
}

} // namespace
