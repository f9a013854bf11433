/*
 * Drives the ping-state page and the signal-bar widget with real Qt windows and checks what they
 * show: rating text and colours, delay lines, when the page pops by itself, scrolling, and which
 * bars are lit. The page reads its delay, product type and clock through callbacks bound to
 * fixture fields, so a test steers it by writing a field and then calling a slot. Tests that
 * expect the page to pop activate the window first, because a pop without an active window is
 * refused. Results that depend on layout, activation or timers are polled with a 10-second limit,
 * while the 60-second pause is tested by stepping the fake clock.
 */
#include "meeting/mainwindow/ui/StatusBar/UPingStatePage.h"
#include "meeting/widgets/StatusBar/NetSignalWidget.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

namespace {

// An anchor inside an active window, a page with a stepped clock and a scripted login.
struct PageFixture {
    // The callbacks capture this, so a field changed after construction is seen at the page's next
    // read. For the same reason the fixture must stay where it was built: a copy would leave the
    // page reading the old object.
    PageFixture()
    {
        window.resize(400, 300);
        anchor = new QWidget(&window);
        anchor->setGeometry(10, 260, 40, 30);
        UPingStatePage::Sources s;
        s.accessDelayMs = [this] { return accessDelayMs; };
        s.isPdType2 = [this] { return pdType2; };
        s.clock = [this] { return nowMs; };
        page = new UPingStatePage(anchor, s);
    }
    // Returns false if the window never shows or no window becomes active within 10 seconds.
    // Callers wrap it in ASSERT_TRUE, since later visibility checks would mean nothing without an
    // active window.
    bool activate()
    {
        if (!showAndWait(&window))
            return false;
        window.activateWindow();
        return waitUntil([] { return QApplication::activeWindow() != nullptr; }, 10000);
    }
    // Feeds one ping result straight into the page's slot, with -1 standing for a time-out. The
    // time stamp is the same for each call, so tests tell lines apart by the delay at their end.
    void ping(int16_t delay)
    {
        FlkInc::DelayInfo info;
        info.time = 1700000000;
        info.delay = delay;
        page->slot_UpingRslt(info);
    }
    void hidePage() { page->slot_Time2Hide(); }

    QWidget window;
    QWidget* anchor = nullptr;
    UPingStatePage* page = nullptr;
    int accessDelayMs = 0;
    bool pdType2 = false;
    uint32_t nowMs = 0xFFFFF000u; // near the wrap, so every pause crosses it
};

TEST(NetStatePage, RatingTextAndColourByLevel)
{
    const char* blue = "color: rgb(0,0,255);";
    const char* orange = "color: rgb(255,85,0);";
    const char* red = "color: rgb(255,0,0);";
    // Text and colour are checked separately because they part ways above the scale: level 11 gets
    // the same text as level 4 and below, yet keeps the blue of 9 and 10.
    struct Case {
        int level;
        const char* text;
        const char* style;
    } cases[] = {{10, "Network is great", blue},    {9, "Network is good", blue},
                 {8, "Network is midding", orange}, {7, "Network is midding", orange},
                 {6, "Network is poor", red},       {5, "Network is poor", red},
                 {4, "Network is unusable", red},   {0, "Network is unusable", red},
                 {-1, "Network is unusable", red},  {11, "Network is unusable", blue}};
    PageFixture f;
    EXPECT_EQ(f.page->stateLabel()->text(), "Network is great");
    for (const Case& c : cases) {
        f.page->setLevel(c.level);
        EXPECT_EQ(f.page->stateLabel()->text(), c.text) << c.level;
        EXPECT_EQ(f.page->stateLabel()->styleSheet(), c.style) << c.level;
    }
}

TEST(NetStatePage, DelayLineTexts)
{
    const QDateTime t(QDate(2024, 3, 1), QTime(9, 5, 7));
    EXPECT_EQ(UPingStatePage::delayLineText(t, -1), "09:05:07 time out!");
    EXPECT_EQ(UPingStatePage::delayLineText(t, 0), "09:05:07 delay <10ms");
    // 16 and 17 are the two sides of the switch: up to 16 the line reads "<10ms", and from 17 on
    // it gives the measured number.
    EXPECT_EQ(UPingStatePage::delayLineText(t, 16), "09:05:07 delay <10ms");
    EXPECT_EQ(UPingStatePage::delayLineText(t, 17), "09:05:07 delay =17ms");
}

TEST(NetStatePage, ThreeTimeoutsPopOncePerMinuteAndAnAnswerResetsTheRun)
{
    PageFixture f;
    ASSERT_TRUE(f.activate());
    f.ping(-1);
    f.ping(-1);
    f.ping(30); // an answer ends the run
    f.ping(-1);
    // Four time-outs have arrived by now, but only two since the answer, so the page must still be
    // hidden.
    f.ping(-1);
    EXPECT_FALSE(f.page->isVisible());
    f.ping(-1);
    EXPECT_TRUE(f.page->isVisible());
    EXPECT_TRUE(f.page->noAutoPopBox()->isVisible());

    f.hidePage();
    EXPECT_FALSE(f.page->noAutoPopBox()->isVisible());
    // The clock goes from 0xFFFFF000 to 55903 after wrapping. Only an unsigned 32-bit difference
    // still gives 59999 ms, one short of the pause; the next millisecond completes it.
    f.nowMs += 59999; // across the 32-bit wrap
    f.ping(-1);
    EXPECT_FALSE(f.page->isVisible()) << "a fourth time-out within the minute";
    f.nowMs += 1;
    f.ping(-1);
    EXPECT_TRUE(f.page->isVisible());
}

TEST(NetStatePage, AutoPopRules)
{
    // States 4 and 5 mark the edge of popping. The last case uses state 0, which would otherwise
    // pop, so only the product type can hold it back.
    struct Case {
        const char* what;
        int state;
        bool noAutoPop;
        bool pdType2;
        bool pops;
    } cases[] = {
        {"state 4 pops", 4, false, false, true},
        {"state 5 does not", 5, false, false, false},
        {"the user's choice holds", 4, true, false, false},
        {"product type 2 never pops", 0, false, true, false},
    };
    for (const Case& c : cases) {
        // A new page for each case, because a pop starts the 60-second pause and would silence the
        // cases after it.
        PageFixture f;
        ASSERT_TRUE(f.activate());
        f.pdType2 = c.pdType2;
        f.page->noAutoPopBox()->setChecked(c.noAutoPop);
        f.page->slot_NetStateValue(c.state);
        EXPECT_EQ(f.page->isVisible(), c.pops) << c.what;
    }
}

// The rating is the page's headline: popped by itself with the delay and the box beside
// it, the longest rating still shows whole.
TEST(NetStatePage, TheRatingIsNeverCut)
{
    PageFixture f;
    ASSERT_TRUE(f.activate());
    // A four-digit delay takes up room in the row, making it harder for the longest rating to fit.
    f.accessDelayMs = 1234;
    f.page->slot_NetStateValue(0);
    ASSERT_TRUE(f.page->isVisible());
    ASSERT_TRUE(f.page->noAutoPopBox()->isVisible());
    QLabel* rating = f.page->stateLabel();
    ASSERT_EQ(rating->text(), "Network is unusable");
    // The label gets its final width only once the layout has run, so the width is polled instead
    // of read at once.
    ASSERT_TRUE(waitUntil([&] { return rating->width() >= rating->sizeHint().width(); }, 10000))
        << rating->width() << " < " << rating->sizeHint().width();
    EXPECT_GE(f.page->width(), 230);
    EXPECT_EQ(f.page->height(), 160);
}

TEST(NetStatePage, RefusedPopWithoutActiveWindowStillStartsThePause)
{
    PageFixture f;
    f.window.show(); // shown but never activated: the program is in the background
    ASSERT_TRUE(waitUntil([&] { return f.window.isVisible(); }, 10000));
    // With a window already active the pop would not be refused, and the case under test could not
    // arise.
    if (QApplication::activeWindow())
        GTEST_SKIP() << "the platform activated the window by itself";
    f.page->slot_NetStateValue(2);
    EXPECT_FALSE(f.page->isVisible());
    f.window.activateWindow();
    ASSERT_TRUE(waitUntil([] { return QApplication::activeWindow() != nullptr; }, 10000));
    // Now a window is active and just one second has passed, so the pause is the only thing left
    // that can stop this pop.
    f.nowMs += 1000;
    f.page->slot_NetStateValue(2);
    EXPECT_FALSE(f.page->isVisible()) << "the refused pop started the 60 s pause";
    f.page->showPage(); // hovering still shows it, with the box kept from the refused pop
    EXPECT_TRUE(f.page->isVisible());
    EXPECT_TRUE(f.page->noAutoPopBox()->isVisible());
}

// A proxy that refuses the media link: the page pops with the refusal as a line that
// wraps inside the page, and rates the network unusable.
TEST(NetStatePage, AProxysRefusalPopsAsAWholeLine)
{
    PageFixture f;
    ASSERT_TRUE(f.activate());
    // Gives the list an ordinary one-line row to measure against. It arrives while the page is
    // hidden and enters the list when the page pops, hence the count of two.
    f.ping(20);
    f.page->slot_ProxyRefused("127.0.0.1:3128", "127.0.0.1:5000", 403);
    ASSERT_TRUE(f.page->isVisible());
    EXPECT_EQ(f.page->stateLabel()->text(), "Network is unusable");
    QListWidget* list = f.page->list();
    ASSERT_EQ(list->count(), 2);
    const QString line = list->item(1)->text();
    EXPECT_EQ(line, "The proxy 127.0.0.1:3128 refused the media link to 127.0.0.1:5000 (status 403): its "
                    "CONNECT rules must allow that port.");
    EXPECT_EQ(f.page->stateLabel()->toolTip(), line);
    ASSERT_TRUE(waitUntil([&] { return list->visualItemRect(list->item(1)).height() > 0; }, 10000));
    const QRect shown = list->visualItemRect(list->item(1));
    EXPECT_LE(shown.right(), list->viewport()->width()) << "the line runs past the page";
    // More than twice the height of the one-line row means the refusal takes up at least three
    // lines.
    EXPECT_GT(shown.height(), 2 * list->visualItemRect(list->item(0)).height()) << "the line is not wrapped";
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

TEST(NetStatePage, DelayLabelPlacementAndHideTimer)
{
    PageFixture f;
    ASSERT_TRUE(f.activate());
    // Zero and negative delays leave the label empty; only 42 is printed.
    for (int delay : {0, -5, 42}) {
        f.accessDelayMs = delay;
        f.page->showPage();
        EXPECT_EQ(f.page->delayLabel()->text(), delay > 0 ? QString::number(delay) : QString()) << delay;
        const QPoint anchorTop = f.anchor->mapToGlobal(QPoint(0, 0));
        // The page's left edge lines up with the anchor's, and its top is 160 pixels higher. As
        // the page is 160 high, it sits directly on top of the anchor.
        EXPECT_EQ(f.page->pos(), QPoint(anchorTop.x(), anchorTop.y() - 160));
        f.hidePage();
    }
    f.page->showPage();
    QEvent leave(QEvent::Leave);
    // The events go to the anchor, not the page, and sendEvent delivers them before returning, so
    // the timer can be checked on the next line. The second leave is left to run out and must
    // really hide the page.
    QApplication::sendEvent(f.anchor, &leave);
    EXPECT_TRUE(f.page->hideTimerActive());
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.anchor, &enter);
    EXPECT_FALSE(f.page->hideTimerActive()) << "entering again cancels the hide";
    QApplication::sendEvent(f.anchor, &leave);
    EXPECT_TRUE(waitUntil([&] { return !f.page->isVisible(); }, 10000));
}

TEST(NetStatePage, KeepsTheLastHundredLinesAndTheReadersPlace)
{
    PageFixture f;
    ASSERT_TRUE(f.activate());
    f.page->showPage();
    // Delays start at 20 to stay above the "<10ms" range, so each line ends in its own number and
    // shows which one was dropped.
    for (int i = 0; i < 100; ++i)
        f.ping(int16_t(20 + i));
    ASSERT_EQ(f.page->list()->count(), 100);
    EXPECT_TRUE(f.page->list()->item(0)->text().endsWith("=20ms"));
    f.ping(200);
    EXPECT_EQ(f.page->list()->count(), 100);
    EXPECT_TRUE(f.page->list()->item(0)->text().endsWith("=21ms")) << "the oldest line goes";

    QScrollBar* bar = f.page->list()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 10; }, 10000));
    EXPECT_EQ(bar->value(), bar->maximum()) << "a reader at the end follows new lines";
    // Five steps off the end is enough to count as reading older lines. The list is already full,
    // so the next ping removes one line and adds one, and the bar's value must not move.
    bar->setValue(bar->maximum() - 5);
    const int reading = bar->value();
    f.ping(300);
    EXPECT_EQ(bar->value(), reading) << "a reader of older lines keeps the place";
}

TEST(NetStatePage, LinesWaitWhileHiddenAndShowInOrder)
{
    PageFixture f;
    ASSERT_TRUE(f.activate());
    // Delays 20 to 124 arrive while hidden. Keeping the last hundred drops 20 to 24, so the first
    // line shown is 25.
    for (int i = 0; i < 105; ++i)
        f.ping(int16_t(20 + i));
    EXPECT_EQ(f.page->list()->count(), 0) << "a hidden list is left alone";
    f.page->showPage();
    ASSERT_EQ(f.page->list()->count(), 100);
    EXPECT_TRUE(f.page->list()->item(0)->text().endsWith("=25ms")) << "the last hundred";
    EXPECT_TRUE(f.page->list()->item(99)->text().endsWith("=124ms"));
    f.hidePage();
    // Joins the hundred lines already in the list at the next show: the count holds and the new
    // line comes last.
    f.ping(7);
    f.page->showPage();
    EXPECT_EQ(f.page->list()->count(), 100);
    EXPECT_TRUE(f.page->list()->item(99)->text().endsWith("<10ms"));
}

TEST(NetStatePage, ScrollToLastAndHideAll)
{
    PageFixture f;
    ASSERT_TRUE(f.activate());
    for (int i = 0; i < 60; ++i)
        f.ping(-1); // the third time-out pops the page with its no-auto-pop box
    ASSERT_TRUE(f.page->isVisible());
    ASSERT_TRUE(f.page->noAutoPopBox()->isVisible());

    QScrollBar* bar = f.page->list()->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 10; }, 10000));
    bar->setValue(0);
    f.page->scrollToLast();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(f.page->list()->viewport()->rect().contains(
        f.page->list()->visualItemRect(f.page->list()->item(59)).bottomLeft()))
        << "the last line shows at the bottom";

    f.page->hideAll();
    // isVisible would be false for any child of a hidden page. isVisibleTo asks whether the box
    // itself was hidden, so it would not reappear with the page.
    EXPECT_FALSE(f.page->noAutoPopBox()->isVisibleTo(f.page));
    EXPECT_FALSE(f.page->isVisible());
}

TEST(NetSignal, BarsForEveryScore)
{
    // Indexed by score: 0 and 1 light no bar, each pair up to 7 adds one, 8 gives four, and 9 and
    // 10 give all five. A negative score counts as none.
    const int expected[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 5};
    NetSignalWidget w;
    w.setNetState(-1);
    EXPECT_EQ(w.level(), 0);
    for (int score = 0; score <= 10; ++score) {
        w.setNetState(score);
        EXPECT_EQ(w.level(), expected[score]) << score;
    }
}

TEST(NetSignal, PaintsOnlyTheLitBars)
{
    // Columns of the 25-pixel picture: five pixels per bar, lit from the left.
    NetSignalWidget w;
    w.resize(25, 16);
    const QImage full = QPixmap(":/Res/net_max.png").toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage empty = QPixmap(":/Res/net_min.png").toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(full.isNull());
    const QPoint lastBarBase(22, 15);
    // If both pictures had the same pixel here, the comparison below would pass whichever one was
    // drawn.
    ASSERT_NE(full.pixel(lastBarBase), empty.pixel(lastBarBase));
    for (int score : {6, 10}) {
        w.setNetState(score);
        QImage shot(w.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        // Passing DrawChildren alone leaves out the window background, so the shot holds just what
        // the widget paints over the transparent fill.
        w.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        // Score 6 lights three bars, 15 columns, so column 22 must come from the empty picture.
        // Score 10 lights 25 columns and takes it from the full one. Column 2 lies in the first
        // bar, lit both times.
        const int lit = w.level() * 5;
        EXPECT_EQ(shot.pixel(2, 15), full.pixel(2, 15)) << score;
        EXPECT_EQ(shot.pixel(lastBarBase),
                  lit > lastBarBase.x() ? full.pixel(lastBarBase) : empty.pixel(lastBarBase))
            << score;
    }
}

} // namespace
