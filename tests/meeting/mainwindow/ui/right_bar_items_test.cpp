// The right bar's items: floating and docking with the remembered geometry, collapsing,
// hiding, and the member and chat items' own rules (floating-bar buttons, title buttons,
// own microphone, default geometries).
#include "meeting/core/modules/ChatPanelSource.h"
#include "meeting/core/modules/MemberPanelSource.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/ImItem.h"
#include "meeting/mainwindow/ui/MemberItem.h"
#include "meeting/mainwindow/ui/RightBarItem.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/KWidgetFlashCtrl.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "tests/meeting/widgets/FakeMemberPanel.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The main window as the items reach it: a frameless dialog whose full-screen state they read.
class FakeMainWindow : public fullMeetUi {
  public:
    // Registers itself as the main window for the items. It is declared before them in each test,
    // so it outlives them: its dialog is the parent of their floating windows.
    FakeMainWindow() : dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    {
        fullMeetUi::setInstance(this);
    }
    ~FakeMainWindow() override { fullMeetUi::setInstance(nullptr); }
    QWidget* getMainWidget() override { return &dialog; }
    void showSysMsg(const QString&, uint16_t) override {}
    void stopMeeting() override {}
    void leaveMeeting() override {}
    QNoNCDialog dialog;
};

// Differs from the moved rectangles in both position and size, so a remembered geometry cannot be
// mistaken for the default.
constexpr QRect kDefaultGeometry(100, 100, 300, 200);

// A panel kind with a content of maximum height 100 that floats into a plain dialog.
class PanelItem : public RightBarItem {
  public:
    explicit PanelItem(QWidget* parent = nullptr) : RightBarItem(5, parent), content(new QWidget(this))
    {
        // A known maximum makes the expanded height of the item predictable: 100 plus the 28 of
        // the collapsed item.
        content->setMaximumHeight(100);
        pageLayout()->addWidget(content);
    }
    QWidget* contentWidget() const override { return content; }
    int created = 0;
    // The content moves between the item and the floating window and would be deleted with
    // whichever holds it; the QPointer then turns null instead of dangling.
    QPointer<QWidget> content;

  protected:
    QWidget* createFloatDlg(QWidget* parent) override
    {
        ++created;
        auto* window = new QDialog(parent);
        auto* box = new QVBoxLayout(window);
        // The layout belongs to the window, so adding the content makes it the window's child and
        // takes it out of the item.
        box->addWidget(content);
        return window;
    }
    QRect defaultFloatGeometry() const override { return kDefaultGeometry; }
    void dockContent() override
    {
        RightBarItem::dockContent();
        // The content must leave the floating window before that window is deleted, or it would be
        // deleted as its child.
        content->setParent(this);
        pageLayout()->addWidget(content);
    }
};

TEST(RightBarItem, FloatsOnceRemembersItsGeometryAndDocksTheContentBack)
{
    FakeMainWindow main;
    PanelItem item;
    // The signal's second argument tells the direction: true when the item starts floating, false
    // when it docks.
    QSignalSpy floats(&item, &RightBarItem::s_FloatChanged);
    item.showFloatDlg(&main.dialog);
    ASSERT_TRUE(item.isFloating());
    QPointer<QWidget> window = item.floatDlg();
    EXPECT_EQ(window->geometry(), kDefaultGeometry);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(item.content->window(), window.data());
    ASSERT_EQ(floats.count(), 1);
    EXPECT_TRUE(floats.at(0).at(1).toBool());

    QWidget otherParent;
    item.showFloatDlg(&otherParent);
    EXPECT_EQ(item.floatDlg(), window.data()) << "a second float only re-parents";
    EXPECT_EQ(window->parentWidget(), &otherParent);
    // Changing a widget's parent with a plain setParent clears its window flag and hides it, which
    // would turn the floating window into an invisible child of the new parent.
    EXPECT_TRUE(window->isWindow() && window->isVisible()) << "still the floating window";
    EXPECT_EQ(item.created, 1);
    EXPECT_EQ(floats.count(), 1);

    const QRect moved(50, 60, 320, 210);
    window->setGeometry(moved);
    // Closes the window itself, as its user would, and not through closeFloatDlg: docking and
    // remembering the geometry have to work this way too.
    window->close();
    EXPECT_FALSE(item.isFloating());
    EXPECT_EQ(item.content->parentWidget(), &item);
    ASSERT_EQ(floats.count(), 2);
    EXPECT_FALSE(floats.at(1).at(1).toBool());
    EXPECT_EQ(item.floatGeometry(), moved);
    EXPECT_TRUE(waitUntil(
        [&] {
            // deleteLater only posts an event, which waits for an event loop to take it up. No
            // such loop runs around the test body, so the deletion is sent by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return window.isNull();
        },
        5000))
        << "the finished window is deleted later";

    item.showFloatDlg(&main.dialog);
    EXPECT_EQ(item.floatDlg()->geometry(), moved) << "the geometry is remembered across floats";
    item.closeFloatDlg();
}

TEST(RightBarItem, MaximisedMinimisedOrFullScreenChangeForgetsTheGeometry)
{
    FakeMainWindow main;
    const QRect moved(50, 60, 320, 210);
    struct Case {
        const char* what;
        Qt::WindowState state;
        bool toggleFullScreen;
    } cases[] = {{"normal close", Qt::WindowNoState, false},
                 {"maximised close", Qt::WindowMaximized, false},
                 {"minimised close", Qt::WindowMinimized, false},
                 {"full-screen change", Qt::WindowNoState, true}};
    for (const Case& c : cases) {
        // A new item for each case, so that no geometry is carried over from the case before.
        PanelItem item;
        item.showFloatDlg(&main.dialog);
        item.floatDlg()->setGeometry(moved);
        // Set before closing, because the state the window has when it closes decides whether its
        // geometry is kept.
        item.floatDlg()->setWindowState(c.state);
        item.closeFloatDlg();
        // The main window changes while the item is docked, so the item has to notice on the next
        // float that the remembered geometry belongs to the other mode.
        if (c.toggleFullScreen)
            main.dialog.setFullScreen(!main.dialog.isFullScreen());
        item.showFloatDlg(&main.dialog);
        const bool forgotten = c.state != Qt::WindowNoState || c.toggleFullScreen;
        EXPECT_EQ(item.floatDlg()->geometry(), forgotten ? kDefaultGeometry : moved) << c.what;
        item.closeFloatDlg();
    }
    main.dialog.setFullScreen(false);
}

TEST(RightBarItem, HidingDocksFirstAndAHiddenItemNeverFloats)
{
    FakeMainWindow main;
    PanelItem item;
    // The item must be shown first, or the isVisible checks below would say nothing about hiding.
    item.show();
    QSignalSpy floats(&item, &RightBarItem::s_FloatChanged);
    item.closeFloatDlg();
    EXPECT_EQ(floats.count(), 0) << "closing a docked item does nothing";

    item.showFloatDlg(&main.dialog);
    item.setItemHidden(true);
    EXPECT_FALSE(item.isFloating());
    // One signal for floating and one for the docking that hiding brings about, so the content is
    // not left behind in a window of its own.
    EXPECT_EQ(floats.count(), 2);
    EXPECT_FALSE(item.isVisible());
    EXPECT_TRUE(item.isItemHidden());

    // The request is dropped, not kept for later: after setItemHidden(false) the item shows
    // docked, and created stays at 1.
    item.showFloatDlg(&main.dialog);
    EXPECT_FALSE(item.isFloating());
    EXPECT_EQ(item.created, 1);
    item.setItemHidden(false);
    EXPECT_TRUE(item.isVisible());
}

TEST(RightBarItem, CollapsedItemIsItsTitlePlusFour)
{
    PanelItem item;
    // isVisible on the content is true only when its parents are shown as well, so the item is
    // shown before anything is checked.
    item.show();
    QSignalSpy drops(&item, &RightBarItem::s_DropDownChanged);
    EXPECT_TRUE(item.isDroppedDown());
    item.dropButton()->click();
    EXPECT_FALSE(item.isDroppedDown());
    // 28 is the title's 24 plus 4. Expanded, the content's maximum of 100 is added, which gives
    // 128.
    EXPECT_EQ(item.maximumHeight(), 28);
    EXPECT_FALSE(item.content->isVisible());
    item.dropButton()->click();
    EXPECT_EQ(item.maximumHeight(), 128);
    EXPECT_TRUE(item.content->isVisible());
    ASSERT_EQ(drops.count(), 2);
    EXPECT_FALSE(drops.at(0).at(1).toBool());
    EXPECT_TRUE(drops.at(1).at(1).toBool());
}

TEST(MemberItem, FloatsTheMemberPageIntoANarrowWindowAndBack)
{
    FakeMainWindow main;
    // The item is not handed this panel but finds it by itself, so the panel has to exist before
    // the item and outlive it.
    FakeMemberPanel panel;
    MemberItem item(1, nullptr);
    item.show();
    EXPECT_EQ(item.objectName(), "memberPage");
    ASSERT_NE(item.contentWidget(), nullptr);
    EXPECT_EQ(item.titleLayout()->itemAt(0)->widget(), item.manageButtons());
    EXPECT_EQ(KFloatBar::instance()->itemWidget(7), item.floatBarMemberButton());
    EXPECT_EQ(KFloatBar::instance()->itemWidget(10), item.floatBarMicButton());
    item.floatBarMicButton()->click();
    EXPECT_EQ(panel.micClicks, 1);

    item.showFloatDlg(&main.dialog);
    auto* window = qobject_cast<QNoNCDialog*>(item.floatDlg());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->contentWidget(), item.contentWidget());
    // Equal minimum and maximum fix the width of the window at that of the right bar; only its
    // height can change.
    EXPECT_EQ(window->minimumWidth(), rightBarWidth());
    EXPECT_EQ(window->maximumWidth(), rightBarWidth());
    EXPECT_FALSE(item.isVisible()) << "the panel hides while the page floats";
    EXPECT_EQ(panel.titleAnnounced, 1);
    EXPECT_EQ(panel.lastListMode, 1);
    EXPECT_NE(window->findChild<QWidget*>("popDlgClose"), nullptr);
    auto* pin = window->findChild<QToolButton*>("DlgTitlePin");
    ASSERT_NE(pin, nullptr);
    // The pin button is hidden while the item counts as pinned, so the window cannot be unpinned
    // from its title. The next test calls slot_pinBtnChanged for that.
    EXPECT_TRUE(pin->isHidden());
    EXPECT_TRUE(item.isPinned());

    const QRect a = item.screen()->availableGeometry();
    const int w = rightBarWidth();
    // QRect::right() is left + width - 1. With an available area of 1920 x 1080 at the origin and
    // a bar of 300, the window is at x = 1919 - 600 = 1319 and y = 1080 / 8 = 135, and is 810
    // high.
    EXPECT_EQ(window->geometry(), QRect(a.right() - 2 * w, a.top() + a.height() / 8, w, a.height() * 3 / 4));

    // Pinned, the window stays open when it loses the activation.
    item.slot_PopDlgAcitveChanged(false);
    item.closeFloatDlg();
    EXPECT_EQ(item.contentWidget()->parentWidget(), &item);
    EXPECT_TRUE(item.isVisible());
    // The title is announced once on floating and once more on docking.
    EXPECT_EQ(panel.titleAnnounced, 2);
}

TEST(MemberItem, UnpinnedWindowClosesWhenItLosesTheActivation)
{
    FakeMainWindow main;
    FakeMemberPanel panel;
    MemberItem item(1, nullptr);
    item.showFloatDlg(&main.dialog);
    item.slot_pinBtnChanged(false);
    item.slot_PopDlgAcitveChanged(true);
    item.slot_PopDlgAcitveChanged(false);
    // No event loop has run since the loss of activation, so the delayed close cannot have
    // happened yet, however slow the machine is.
    EXPECT_TRUE(item.isFloating()) << "closed 200 ms later, not at once";
    EXPECT_TRUE(waitUntil([&] { return !item.isFloating(); }, 5000));
}

TEST(MemberItem, OwnMicrophoneFollowsOnlyTheOwnAndTheVoiceTerminal)
{
    FakeMemberPanel panel;
    // Job numbers by terminal. A look that is applied leaves "job N" in the tooltip, and job 15
    // also disables the button.
    panel.jobs = {{1, 10}, {2, 9}, {3, 15}, {4, 3}};
    struct Case {
        const char* what;
        short termId;
        short voiceTermId;
        bool updated;
        bool enabled;
    } cases[] = {{"own terminal", 1, 1, true, true},
                 {"telephone carrying the own voice", 2, 2, true, true},
                 {"another member", 4, 2, false, true},
                 {"own voice with nothing to do (job 15)", 3, 3, true, false}};
    for (const Case& c : cases) {
        // A new item starts with an empty tooltip, which is how a call that was ignored can be
        // told from one that was applied.
        MemberItem item(1, nullptr);
        // The second argument is the own terminal, 1 in each case. Terminal 2 counts when it is
        // also the voice terminal and gives "job 9"; terminal 4 matches neither and changes
        // nothing.
        item.applyOwnMicLook(c.termId, 1, c.voiceTermId);
        const QString tip = item.floatBarMicButton()->toolTip();
        EXPECT_EQ(!tip.isEmpty(), c.updated) << c.what;
        if (c.updated) {
            EXPECT_EQ(tip, QString("job %1").arg(panel.jobs[c.termId])) << c.what;
        }
        EXPECT_EQ(item.floatBarMicButton()->isEnabled(), c.enabled) << c.what;
    }
}

TEST(MemberItem, FloatingBarButtonsActOnlyWhileTheBarShows)
{
    FakeMainWindow main;
    FakeMemberPanel panel;
    MemberItem item(1, nullptr);
    // The bar is a singleton and may still be showing from earlier, so it is hidden explicitly
    // before the first half.
    KFloatBar::instance()->hide();
    item.OnFullBar_PopMember();
    EXPECT_FALSE(item.isFloating());
    panel.onEvent();
    EXPECT_FALSE(KWidgetFlashCtrl::instance()->isFlashing(item.floatBarMemberButton()));

    // From here on the bar shows, and the same two calls that did nothing above now take effect.
    FloatBarShown shown(&main.dialog);
    panel.onEvent();
    EXPECT_TRUE(KWidgetFlashCtrl::instance()->isFlashing(item.floatBarMemberButton()))
        << "the docked page wants attention";
    item.OnFullBar_PopMember();
    ASSERT_TRUE(item.isFloating());
    EXPECT_EQ(item.floatDlg()->parentWidget(), &main.dialog) << "floats over the floating bar's parent";
    EXPECT_FALSE(KWidgetFlashCtrl::instance()->isFlashing(item.floatBarMemberButton()));
    panel.onEvent();
    EXPECT_FALSE(KWidgetFlashCtrl::instance()->isFlashing(item.floatBarMemberButton()))
        << "in sight while floating";
    // The same button toggles: with the page already floating, it docks it again.
    item.OnFullBar_PopMember();
    EXPECT_FALSE(item.isFloating());
}

// The combined panel as a plain widget that records the tab asked for.
class FakeChatPanel : public ChatPanelSource {
  public:
    // Registers itself as the source of the chat panel, so it must be created before the ImItem
    // that asks for it.
    FakeChatPanel() { ChatPanelSource::setInstance(this); }
    ~FakeChatPanel() override { ChatPanelSource::setInstance(nullptr); }
    QWidget* chatPanel(QWidget* parent, bool withQuestions) override
    {
        questions = withQuestions;
        return new QWidget(parent);
    }
    void showTab(QWidget*, int index) override { tab = index; }
    void watchReceivedMessages(QWidget*, QObject*, std::function<void()> received) override
    {
        // Kept so that a test can play an arriving message by calling onMessage.
        onMessage = std::move(received);
    }
    void setChatFloating(QWidget*, bool floating) override { chatFloating = floating; }
    bool isCatchingScreen(QWidget*) override { return catching; }
    void clearUnreadCount(QWidget*) override {}

    bool questions = false;
    int tab = -1;
    bool chatFloating = false;
    bool catching = false;
    std::function<void()> onMessage;
};

TEST(ImItem, TitleButtonsShowWhileCollapsedAndQuestionsOnlyOutsideEducation)
{
    FakeChatPanel chat;
    struct Case {
        int business;
        bool dropped;
        bool im, pubQa, myQa;
    } cases[] = {{0, true, false, false, false},
                 {0, false, true, true, true},
                 {1, true, false, false, false},
                 {1, false, true, false, false}};
    for (const Case& c : cases) {
        // Set before the item is made, because the constructor already asks for the panel with or
        // without questions.
        UIBusinessMgr::instance().setBusinessType(c.business);
        ImItem item(2, nullptr);
        EXPECT_EQ(chat.questions, c.business != 1);
        // setChecked signals nothing when the value stays the same. Going to the opposite first
        // makes the second call a real change: for an expanded case the button goes to false, then
        // to true.
        item.dropButton()->setChecked(!c.dropped);
        item.dropButton()->setChecked(c.dropped);
        EXPECT_EQ(!item.imButton()->isHidden(), c.im) << c.business << c.dropped;
        EXPECT_EQ(!item.pubQaButton()->isHidden(), c.pubQa) << c.business << c.dropped;
        EXPECT_EQ(!item.myQaButton()->isHidden(), c.myQa) << c.business << c.dropped;
        if (!c.dropped) {
            // click() also works on a hidden button, so this holds for the education case too,
            // where the question button is not shown.
            item.pubQaButton()->click();
            EXPECT_EQ(chat.tab, 1);
            EXPECT_TRUE(item.isDroppedDown()) << "a title button expands the item";
            EXPECT_TRUE(item.imButton()->isHidden());
        }
    }
    UIBusinessMgr::instance().setBusinessType(0);
}

TEST(ImItem, DefaultGeometryIsCentredButClearOfTheBarOrAStripInFullScreen)
{
    // In full screen the strip is as wide as the bar: x = 1920 - 460 = 1460, with an eighth of the
    // height above it. Otherwise x = (1920 - 756) / 2 = 582, plus the screen's own left edge. On
    // the narrow screen centring gives 222, which would end at 978, inside the bar's 300; the
    // window moves left to end at 1199 - 300 = 899, so x = 143.
    struct Case {
        const char* what;
        QRect screen;
        int barWidth;
        bool fullScreen;
        QRect expected;
    } cases[] = {
        {"full screen: strip at the right edge", QRect(0, 0, 1920, 1080), 460, true,
         QRect(1460, 135, 460, 810)},
        {"centred", QRect(0, 0, 1920, 1080), 460, false, QRect(582, 216, 756, 648)},
        {"second screen, centred", QRect(1920, 0, 1920, 1080), 460, false, QRect(2502, 216, 756, 648)},
        {"narrow screen: kept clear of the last bar width", QRect(0, 0, 1200, 1080), 300, false,
         QRect(143, 216, 756, 648)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chatDefaultFloatGeometry(c.screen, c.barWidth, c.fullScreen), c.expected) << c.what;
}

TEST(ImItem, ChatActionPopsTheChatOnlyForItsOwnDataAndAMember)
{
    FakeMainWindow main;
    FakeChatPanel chat;
    ImItem item(2, nullptr);
    FloatBarShown shown(&main.dialog);
    struct Case {
        const char* what;
        int data;
        int term;
        bool pops;
    } cases[] = {
        {"another action", 14, 3, false}, {"no member", 15, -1, false}, {"chat with a member", 15, 3, true}};
    for (const Case& c : cases) {
        QAction action;
        action.setData(c.data);
        action.setProperty("extLstTermID", c.term);
        // The slot finds the action as the sender of the signal, so the action has to be connected
        // and triggered. Calling the slot directly, as further down, leaves it without a sender.
        QObject::connect(&action, &QAction::triggered, &item, &ImItem::chatActionTriggeredSlot);
        // Reset for each case, so that the 0 checked below comes from this trigger.
        chat.tab = -1;
        action.trigger();
        EXPECT_EQ(item.isFloating(), c.pops) << c.what;
        if (c.pops) {
            EXPECT_EQ(chat.tab, 0) << "the chat tab first";
            EXPECT_TRUE(chat.chatFloating);
        }
        item.closeFloatDlg();
    }
    EXPECT_FALSE(chat.chatFloating);
    item.chatActionTriggeredSlot(true);
    EXPECT_FALSE(item.isFloating()) << "no sender, no action";

    // The chat is docked again and the bar is showing, so a message makes the bar's chat button
    // flash until the chat is popped out.
    chat.onMessage();
    EXPECT_TRUE(KWidgetFlashCtrl::instance()->isFlashing(item.floatBarChatButton()));
    item.OnFullBar_PopIM();
    EXPECT_FALSE(KWidgetFlashCtrl::instance()->isFlashing(item.floatBarChatButton()));
    EXPECT_NE(item.floatDlg()->windowFlags() & Qt::Tool, 0);

    item.slot_pinBtnChanged(false);
    chat.catching = true;
    item.slot_PopDlgAcitveChanged(false);
    QTest::qWait(0);
    EXPECT_TRUE(item.isFloating()) << "a capture running in the chat keeps the window";
    item.closeFloatDlg();
}

} // namespace
