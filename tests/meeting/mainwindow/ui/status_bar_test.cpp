/*
 * Drives the status bar, its message ticker and the history popup through their own slots, so that
 * clock and scroll steps do not depend on elapsed time. A role written to the shared UIBusinessMgr
 * becomes a bar kind once slot_BusinessChanged runs, while messages from showSysMsg go to a
 * history that outlives a swapped bar. The ticker cases read the timer interval as the sign of the
 * current phase, scrolling or pausing. The business manager and the badge registry are singletons,
 * so values set by one test are still there for the next.
 */
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar_Normal.h"
#include "meeting/mainwindow/ui/StatusBar/StatusBar_Teach1V1.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/RemindItemInfo.h"
#include "meeting/widgets/RemindItemMgr.h"
#include "meeting/widgets/StatusBar/SysInfoHistoryWighet.h"
#include "meeting/widgets/StatusBar/SysInfoWidget.h"
#include "support/HelpAskedAsChildrenGo.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Type and flags choose the bar together: type 1 gives the class bar with flags 0 but the normal
// bar with flags 2. The values stay in the singleton after the test, so a test that depends on
// them sets its own.
void setBusiness(int type, uint8_t selfFlags)
{
    UIBusinessMgr::instance().setSelfFlags(selfFlags);
    UIBusinessMgr::instance().setBusinessType(type);
}

TEST(StatusBar, KindFollowsTheBusinessAndAnUnchangedKindKeepsTheBar)
{
    struct Case {
        const char* who;
        int type;
        uint8_t flags;
        int kind;
    } cases[] = {{"teacher", 1, 2, StatusBar::KindNormal},
                 {"student", 1, 0, StatusBar::KindTeach1V1},
                 {"attendee of a meeting", 0, 0, StatusBar::KindNormal}};
    for (const Case& c : cases) {
        StatusBar bar;
        EXPECT_EQ(bar.kind(), StatusBar::KindNone);
        EXPECT_FALSE(bar.isVisibleTo(nullptr));
        setBusiness(c.type, c.flags);
        bar.slot_BusinessChanged();
        EXPECT_EQ(bar.kind(), c.kind) << c.who;
        ASSERT_NE(bar.bar(), nullptr) << c.who;
        EXPECT_EQ(c.kind == StatusBar::KindNormal, qobject_cast<StatusBar_Normal*>(bar.bar()) != nullptr);
        QPointer<QWidget> first = bar.bar();
        bar.slot_BusinessChanged();
        EXPECT_EQ(bar.bar(), first.data()) << c.who << ": same kind, same bar";
    }
}

TEST(StatusBar, SwappedBarGoesAndTheHistoryStays)
{
    StatusBar bar;
    setBusiness(0, 0);
    bar.slot_BusinessChanged();
    bar.showSysMsg("first");
    QPointer<QWidget> normal = bar.bar();
    setBusiness(1, 0);
    bar.slot_BusinessChanged();
    // Deferred deletes are sent by hand because a test body has no running event loop to return
    // to, which is when Qt would normally carry them out.
    ASSERT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return normal.isNull();
        },
        10000));
    bar.showSysMsg("second");
    // The two messages were shown under different inner bars yet share one list. The list entry
    // carries a bracketed prefix before the text, while lastMessage returns the bare text.
    ASSERT_EQ(bar.history()->list()->count(), 2);
    EXPECT_TRUE(bar.history()->list()->item(1)->text().endsWith("]second"));
    EXPECT_EQ(bar.history()->lastMessage(), "second");
}

TEST(StatusBar, SyncModeByRoleAndStyle)
{
    struct Case {
        const char* who;
        int type;
        uint8_t flags;
        uchar actor;
        bool visible;
        bool enabled;
    } cases[] = {{"presenter", 0, 0, 1, true, true},
                 {"host", 0, 0, 2, true, true},
                 {"attendee", 0, 0, 0, true, false},
                 {"teacher in a class", 1, 2, 2, false, true}};
    for (const Case& c : cases) {
        setBusiness(c.type, c.flags);
        StatusBar bar;
        bar.slot_BusinessChanged();
        auto* normal = qobject_cast<StatusBar_Normal*>(bar.bar());
        ASSERT_NE(normal, nullptr) << c.who;
        bar.updateSyncMode(c.actor);
        // The bar is never shown, so isVisible() would be false in every row; isVisibleTo asks
        // whether the button would appear if its bar did. Visibility and enabling are separate
        // answers: the teacher's button is hidden but still enabled.
        EXPECT_EQ(normal->syncModeButton()->isVisibleTo(normal), c.visible) << c.who;
        EXPECT_EQ(normal->syncModeButton()->isEnabled(), c.enabled) << c.who;
    }
    setBusiness(1, 0);
    StatusBar classBar;
    classBar.slot_BusinessChanged();
    classBar.updateSyncMode(1); // nothing to do for the class bar
    classBar.showSysMsg("kept");
    EXPECT_EQ(classBar.history()->lastMessage(), "kept");
}

TEST(StatusBar, ClassClock)
{
    // Seconds become hours and minutes: 3900 is 1 hour with 300 seconds left, hence 5 minutes.
    // Hours grow a third digit instead of wrapping, as 360000 / 3600 = 100 shows.
    EXPECT_EQ(StatusBar_Teach1V1::clockText(0), "00:00");
    EXPECT_EQ(StatusBar_Teach1V1::clockText(3900), "01:05");
    EXPECT_EQ(StatusBar_Teach1V1::clockText(360000), "100:00");
    StatusBar_Teach1V1 bar;
    EXPECT_EQ(bar.clockTimer().interval(), 1000);
    EXPECT_TRUE(bar.clockTimer().isActive());
    // Each call counts one second, so 65 calls make 1 minute 5 seconds, and the label drops the 5.
    for (int i = 0; i < 65; ++i)
        bar.updateTime();
    EXPECT_EQ(bar.clockLabel()->text(), "00:01");
}

TEST(StatusBar, ClassBarChatButtonCarriesTheChatUnreadBadge)
{
    setBusiness(1, 0);
    StatusBar bar;
    bar.slot_BusinessChanged();
    ASSERT_EQ(bar.kind(), StatusBar::KindTeach1V1);
    auto* chat = bar.bar()->findChild<QToolButton*>("ST1v1_chat");
    ASSERT_NE(chat, nullptr);
    RemindItemInfo* badge = RemindItemMgr::instance().find(4);
    ASSERT_NE(badge, nullptr) << "the chat page counts unread messages on badge 4";
    EXPECT_EQ(badge->parentWidget(), chat);

    RemindItemMgr::instance().setRemindCount(4, 3);
    EXPECT_EQ(badge->count(), 3);
    EXPECT_TRUE(badge->isVisibleTo(chat));
    RemindItemMgr::instance().setRemindCount(4, 0);
    EXPECT_FALSE(badge->isVisibleTo(chat));

    // A teacher's bar replaces the class bar, and its badge goes with it.
    QPointer<RemindItemInfo> gone = badge;
    setBusiness(1, 2);
    bar.slot_BusinessChanged();
    ASSERT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return gone.isNull();
        },
        10000));
    // The registry must forget a badge once it is deleted; otherwise find would return a dangling
    // pointer and the next setRemindCount would write through it.
    EXPECT_EQ(RemindItemMgr::instance().find(4), nullptr);
    RemindItemMgr::instance().setRemindCount(4, 2); // nobody left to count
    setBusiness(0, 0);
}

TEST(StatusBar, KnockMessages)
{
    setBusiness(0, 0);
    const QString meeting = UIBusinessMgr::instance().meetingText();
    StatusBar_Normal bar;
    Conference::Contact knocker{};
    // Markup in the name separates the two outputs: the returned string keeps it as typed, while
    // pop.text is rich text and has to escape it.
    knocker.name = "<b>Eve</b>";
    // The same record goes through the calls without being cleared, so stale values would show:
    // the anchor set for room_locked must be null again after seat_less.
    PopupInfoDat pop;

    EXPECT_TRUE(bar.knockMessage(knocker, "room_locked", pop).isEmpty()) << "unlock button hidden";
    bar.unlockButton()->show();
    const QString locked = bar.knockMessage(knocker, "room_locked", pop);
    EXPECT_EQ(locked, QString("The %1 has been locked, '<b>Eve</b>' entered the %1 failed!").arg(meeting));
    EXPECT_EQ(pop.type, 47);
    EXPECT_EQ(pop.anchor, bar.unlockButton());
    EXPECT_FALSE(pop.text.contains("<b>")) << "the name shows literally in the pop-up";
    EXPECT_TRUE(pop.text.contains("&lt;b&gt;Eve"));

    const QString seats = bar.knockMessage(knocker, "seat_less", pop);
    EXPECT_EQ(seats, QString("There is not enough seats, '<b>Eve</b>' entered the %1 failed!").arg(meeting));
    EXPECT_EQ(pop.type, 48);
    EXPECT_EQ(pop.anchor, nullptr);
    EXPECT_TRUE(pop.text.contains("<a href=\"http://"));
    EXPECT_FALSE(pop.text.contains("<b>Eve"));

    bar.knockMessage(knocker, "balance_less", pop);
    EXPECT_EQ(pop.type, 49);
    EXPECT_EQ(pop.showTime, 20);

    EXPECT_TRUE(bar.knockMessage(knocker, "other", pop).isEmpty());

    Conference::Contact phoneOnly{};
    phoneOnly.phone = "13800138000";
    EXPECT_TRUE(bar.knockMessage(phoneOnly, "seat_less", pop).contains("'13800138000'"));
}

// A pop-up among the bar's children that closes as they go asks the owners again: the bar,
// its own part gone, no longer answers for the music tip.
TEST(StatusBar, AHelpQuestionWhileTheChildrenGoReachesNoHalfOfTheBar)
{
    setBusiness(0, 0);
    auto* bar = new StatusBar_Normal;
    // Starts true so that the final false has to come from the question asked during the delete.
    // Children are deleted by the base class destructor, after ~StatusBar_Normal has finished, so
    // an answer at that point would use members already destroyed.
    bool answered = true;
    new testsupport::HelpAskedAsChildrenGo(bar, 43, answered);
    delete bar;
    EXPECT_FALSE(answered);
}

// The ticker is driven by calling its timer slot: every step is one timeout.
struct Ticker {
    Ticker() { w.resize(300, 22); }
    // Runs scroll steps until the pause phase begins; the number of steps.
    int scrollIn()
    {
        int steps = 0;
        // The interval tells the phase, since a pause uses other values than a scroll step. The
        // limit of 1000 makes a ticker that never pauses fail an expectation instead of hanging
        // the run.
        while (w.scrollTimer().interval() == SysInfoWidget::kScrollStepMs && steps < 1000) {
            w.slot_scrollTxt();
            ++steps;
        }
        return steps;
    }
    SysInfoWidget w;
};

TEST(Ticker, ScrollAndPauseTimings)
{
    Ticker t;
    EXPECT_FALSE(t.w.scrollTimer().isActive());
    t.w.addMessage("one");
    EXPECT_EQ(t.w.currentText(), "one") << "an idle ticker starts at once";
    EXPECT_EQ(t.w.scrollTimer().interval(), 20);
    t.w.addMessage("two");
    EXPECT_EQ(t.w.currentText(), "one") << "waits while the first scrolls";
    const int lineHeight = QFontMetrics(t.w.font()).height();
    // The text enters with its top at 22 - 1 = 21 and rises one pixel a step to the centred
    // position. With a line height of 16 that is (22 - 16) / 2 = 3, so 21 - 3 = 18 steps.
    EXPECT_EQ(t.scrollIn(), 22 - 1 - (22 - lineHeight) / 2);
    EXPECT_EQ(t.w.scrollTimer().interval(), 150) << "one waiting";
    t.w.slot_scrollTxt();
    EXPECT_EQ(t.w.currentText(), "two");
    EXPECT_EQ(t.w.previousText(), "one");
    t.scrollIn();
    EXPECT_EQ(t.w.scrollTimer().interval(), 1500) << "none waiting";
    t.w.addMessage("three");
    EXPECT_EQ(t.w.scrollTimer().interval(), 150) << "the pause restarts with the new length";
    t.w.addMessage("four");
    // The pause shrinks as the queue grows, but 21 still differs from the scroll step of 20, which
    // scrollIn needs to tell the phases apart.
    EXPECT_EQ(t.w.scrollTimer().interval(), 21) << "two or three waiting";
    t.w.slot_scrollTxt();
    EXPECT_EQ(t.w.currentText(), "three");
    t.scrollIn();
    t.w.slot_scrollTxt();
    t.scrollIn();
    EXPECT_EQ(t.w.currentText(), "four");
    t.w.slot_scrollTxt(); // an empty queue keeps the last message in place
    EXPECT_EQ(t.w.currentText(), "four");
    EXPECT_FALSE(t.w.scrollTimer().isActive()) << "nothing waits: the ticker rests";
    EXPECT_TRUE(t.w.isResting());
    // Resting is not the same as the idle start: the very first message appeared at once, but now
    // "four" is on display and keeps its place for a short pause.
    t.w.addMessage("five");
    EXPECT_EQ(t.w.currentText(), "four") << "a message on a resting ticker waits the pause";
    EXPECT_EQ(t.w.scrollTimer().interval(), 150);
    EXPECT_TRUE(t.w.scrollTimer().isActive());
    t.w.slot_scrollTxt();
    EXPECT_EQ(t.w.currentText(), "five");
}

TEST(Ticker, FourWaitingCutTheScrollShort)
{
    Ticker t;
    t.w.addMessage("a");
    t.w.slot_scrollTxt();
    for (const char* m : {"b", "c", "d"})
        t.w.addMessage(m);
    EXPECT_EQ(t.w.currentText(), "a");
    // With "a" on display and b, c and d queued, this is the fourth waiting message. The scroll of
    // "a" is cut off after its single step, b enters at the bottom (22 - 1 = 21), and c, d and e
    // stay queued.
    t.w.addMessage("e");
    EXPECT_EQ(t.w.currentText(), "b") << "four waiting start the oldest at once";
    EXPECT_EQ(t.w.currentTop(), 21);
    EXPECT_EQ(t.w.queuedCount(), 3);
}

TEST(Ticker, HistoryKeeps301LinesAndANewTickerShowsTheLast)
{
    SysInfoHistoryWighet history;
    // The 302 messages m0 to m301 exceed the limit by one, so m0 is dropped and m1 becomes the
    // first line.
    for (int i = 0; i < 302; ++i)
        history.addMessage(QString("m%1").arg(i));
    ASSERT_EQ(history.list()->count(), 301);
    EXPECT_TRUE(history.list()->item(0)->text().endsWith("]m1"));
    EXPECT_TRUE(history.list()->item(0)->text().startsWith("["));
    Ticker t;
    t.w.setHistory(&history);
    // Giving the same history twice must not show or queue its last message again.
    t.w.setHistory(&history);
    EXPECT_EQ(t.w.currentText(), "m301");
    EXPECT_EQ(t.w.currentTop(), 0);
    EXPECT_FALSE(t.w.scrollTimer().isActive());
}

TEST(Ticker, PressOpensHistoryAndAPressWhileOpenOnlyClosesIt)
{
    QWidget window;
    window.resize(320, 300);
    auto* w = new SysInfoWidget(&window);
    w->setGeometry(10, 270, 300, 22);
    // A child on the stack has to be declared after its parent: it is destroyed first and leaves
    // the window's child list, so the window does not delete it again.
    SysInfoHistoryWighet history(&window);
    w->setHistory(&history);
    ASSERT_TRUE(showAndWait(&window));

    QTest::mouseClick(w, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return history.isVisible(); }, 10000));
    EXPECT_EQ(history.size(), QSize(500, 200)) << "at least 500 wide";
    // Two pixels above the ticker (the platform may add a frame of its own around it).
    const QPoint tickerTop = w->mapToGlobal(QPoint(0, 0));
    EXPECT_LE(history.frameGeometry().bottom(), tickerTop.y());
    EXPECT_GE(history.geometry().bottom(), tickerTop.y() - 4);
    EXPECT_NEAR(history.geometry().left(), tickerTop.x(), 2);
    EXPECT_TRUE(w->historyArrowDown());

    // The popup closes on the press outside it; the same press then reaches the ticker.
    QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
    history.hide();
    EXPECT_FALSE(w->historyArrowDown());
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(history.isVisible()) << "the closing press does not reopen";
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return history.isVisible(); }, 10000)) << "the next press opens again";
    history.hide();
}

} // namespace
