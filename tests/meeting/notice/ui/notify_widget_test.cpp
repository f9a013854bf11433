// The notice banner offscreen: size and speed of each notice, the passes it runs, what a
// press does on a closable and a fixed notice, the cut of a long text, who may open the
// editor from it, and where it stands on the main window's screen.
#include "NoticeUiFixture.h"

#include "meeting/notice/ui/NotifyWidget.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace C = Conference;

namespace {

// The tests make a notice with this function, whose defaults give a closable one that runs
// endlessly, and put it on a banner through the fixture's show(). They scroll by calling
// slot_MovieTimeout themselves, so passes are measured in steps and not in time. NotifyWidget
// keeps one current banner, and createNotify puts a new one in its place, so after a second show()
// the first pointer is only compared. Closing takes effect on the current banner at once, while
// the object itself goes with a later DeferredDelete event.
C::NoticeInfo notice(const std::string& text, bool closable = true, int playTimes = 0, int fontSize = 1,
                     int speed = 1)
{
    return C::NoticeInfo{7, static_cast<C::FONT_SIZE_TYPE>(fontSize), closable, speed, playTimes, text};
}

class NotifyWidgetTest : public NoticeUiTest {
  protected:
    // A banner still current is closed and deleted here, before the base fixture takes the fakes
    // away.
    ~NotifyWidgetTest() override
    {
        if (NotifyWidget* banner = NotifyWidget::currentNotify())
            banner->closeNotify();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    NotifyWidget* show(const C::NoticeInfo& info)
    {
        NotifyWidget* banner = NotifyWidget::createNotify(nullptr);
        banner->setNoticeInfo(info);
        banner->show();
        return banner;
    }
};

TEST_F(NotifyWidgetTest, SizeAndSpeedFollowTheNotice)
{
    // One value is tried as a size and as a speed. The 5 lies beyond the known range and gets the
    // same result as 2.
    const struct {
        int value;
        int points;
        int stepMs;
    } cases[] = {{0, 16, 60}, {1, 22, 30}, {2, 28, 15}, {5, 28, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NotifyWidget::pointSizeFor(c.value), c.points);
        EXPECT_EQ(NotifyWidget::stepIntervalFor(c.value), c.stepMs);
    }
    // Size 2 and speed 0 differ on purpose: with the two mixed up, the banner would show 16 points
    // and 15 ms instead of 28 and 60.
    NotifyWidget* banner = show(notice("Hello", true, 0, 2, 0));
    EXPECT_EQ(banner->textFont().pointSize(), 28);
    EXPECT_EQ(banner->stepIntervalMs(), 60);
    EXPECT_TRUE(banner->isScrolling());
    // The period is the text's width and 200 pixels of gap.
    EXPECT_EQ(banner->period(), QFontMetrics(banner->textFont()).boundingRect("Hello").width() + 200);
}

TEST_F(NotifyWidgetTest, OnePassHidesAfterPeriodAndOneStepsAndZeroNeverStops)
{
    NotifyWidget* once = show(notice("Once", true, 1));
    // With a period of 260, for example, 260 steps leave the banner visible at offset 260, and
    // step 261 ends the only pass and hides it.
    const int period = once->period();
    for (int i = 0; i < period; ++i)
        once->slot_MovieTimeout();
    EXPECT_TRUE(once->isVisible());
    EXPECT_EQ(once->offset(), period);
    once->slot_MovieTimeout();
    EXPECT_FALSE(once->isVisible());
    EXPECT_FALSE(once->isScrolling());
    // Hidden, it stays the current banner until replaced or stopped.
    EXPECT_EQ(NotifyWidget::currentNotify(), once);

    NotifyWidget* endless = show(notice("Forever", true, 0));
    EXPECT_FALSE(NotifyWidget::currentNotify() == once);
    // A pass takes period + 1 steps, so this runs three whole passes.
    for (int i = 0; i < 3 * (endless->period() + 1); ++i)
        endless->slot_MovieTimeout();
    EXPECT_TRUE(endless->isVisible());
    // A negative number of passes left marks a notice without end, so counting down can't bring it
    // to a stop.
    EXPECT_LT(endless->passesLeft(), 0);
}

TEST_F(NotifyWidgetTest, APressClosesOnlyAClosableNoticeElseDragsUpAndDown)
{
    NotifyWidget* fixed = show(notice("Fixed", false));
    const QPoint link = fixed->linkRect().center();
    const QPoint start = fixed->pos();
    QTest::mousePress(fixed, Qt::LeftButton, Qt::NoModifier, link);
    EXPECT_EQ(NotifyWidget::currentNotify(), fixed);
    // Built by hand to set the global position apart from the local one: 40 pixels right and 30
    // up, with the left button held. The banner follows only the vertical part, so it ends at
    // start + (0, -30).
    QMouseEvent move(QEvent::MouseMove, QPointF(link), QPointF(fixed->mapToGlobal(link) + QPoint(40, -30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fixed, &move);
    EXPECT_EQ(fixed->pos(), start + QPoint(0, -30));
    EXPECT_FALSE(fixed->isOverLink()) << "a fixed notice's link is not tracked";
    QTest::mouseRelease(fixed, Qt::LeftButton, Qt::NoModifier, link);

    NotifyWidget* closable = show(notice("Closable", true));
    // No button is held in this move, so it tests hovering and not dragging.
    QMouseEvent hover(QEvent::MouseMove, QPointF(closable->linkRect().center()),
                      QPointF(closable->mapToGlobal(closable->linkRect().center())), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(closable, &hover);
    EXPECT_TRUE(closable->isOverLink());
    QTest::mousePress(closable, Qt::LeftButton, Qt::NoModifier, closable->linkRect().center());
    EXPECT_EQ(NotifyWidget::currentNotify(), nullptr);
    // The closed banner may still be asked, since its deletion waits for the event loop.
    EXPECT_FALSE(closable->isVisible());
}

TEST_F(NotifyWidgetTest, ALongTextIsCutAndAnEmptyOneChangesNothing)
{
    NotifyWidget* banner = show(notice(std::string(600, 'x')));
    // Of the 600 characters 499 stay, and the ellipsis makes the length exactly 500.
    EXPECT_EQ(banner->shownText(), QString(499, 'x') + QChar(0x2026));
    banner->setNoticeInfo(notice(""));
    EXPECT_EQ(banner->shownText().size(), 500);
}

TEST_F(NotifyWidgetTest, OnlyAHostsDoubleClickOpensTheEditor)
{
    NotifyWidget* banner = show(notice("Hi"));
    // Only the bit of value 2 counts: 2 and 3 open the editor, while 0, 1 and 8 do not.
    for (unsigned char actor : {0, 1, 8, 2, 3}) {
        modules.members.myActor = actor;
        // The counter runs on through the loop, so each round compares the difference.
        const int before = modules.actions.triggered;
        QTest::mouseDClick(banner, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(modules.actions.triggered - before, (actor & 2) ? 1 : 0) << int(actor);
    }
}

TEST_F(NotifyWidgetTest, StandsAlongTheBottomOfTheMainWindowsScreen)
{
    NotifyWidget* banner = show(notice("Where"));
    const QRect area = modules.mainUi.window.screen()->availableGeometry();
    const QRect at = banner->geometry();
    // The margin is 100 pixels on either side: an area 1000 wide gives a banner 800 wide.
    EXPECT_EQ(at.left(), area.left() + 100);
    EXPECT_EQ(at.width(), area.width() - 200);
    EXPECT_LT(at.bottom(), area.bottom());
    // y grows downwards, so these two checks place the banner in the lower half, above the bottom
    // edge.
    EXPECT_GT(at.top(), area.center().y());
}

} // namespace
