/*
 * Exercises CToolTip from four sides: the label's width, where the balloon and its arrow lie, how
 * one static tip replaces another, and when a tip watches its parent. Three tests drive a tip on
 * the stack through showAt. The static calls instead hand out tips that get deleted after closing,
 * so that test holds them in QPointer and waits for the pointer to turn null.
 */
#include "WidgetTestSupport.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QClickedLabel.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

TEST(ToolTip, LabelWidthFollowsTheTextsNaturalWidth)
{
    // The pairs sit on both sides of each switch: up to 149 gives 180, 150 to 209 keeps the
    // natural width, 210 to 999 gives 180 again, and from 1000 on it is a quarter, as in 1200 / 4
    // = 300.
    const struct {
        int natural;
        int width;
    } cases[] = {{100, 180}, {149, 180}, {150, 150}, {200, 200},  {209, 209},
                 {210, 180}, {400, 180}, {999, 180}, {1000, 250}, {1200, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(CToolTip::labelWidthFor(c.natural), c.width) << c.natural;

    CToolTip tip;
    tip.showAt(QPoint(10, 10), QStringLiteral("Hi"));
    EXPECT_EQ(tip.label()->width(), 180);
    EXPECT_TRUE(tip.label()->alignment().testFlag(Qt::AlignHCenter));
    tip.showAt(QPoint(10, 10), QStringLiteral("Two\nlines"));
    EXPECT_TRUE(tip.label()->alignment().testFlag(Qt::AlignLeft)) << "a line break aligns left";
}

TEST(ToolTip, BalloonLiesOnTheScreenCentresSideOfThePoint)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint topLeft = screen.topLeft() + QPoint(50, 50);
    const QPoint bottomRight = screen.bottomRight() - QPoint(50, 50);
    ToolTipParam style;
    style.showTime = -1;

    CToolTip tip;
    tip.setStyleInfo(style);
    tip.showAt(topLeft, QStringLiteral("hint"));
    EXPECT_EQ(tip.pos(), topLeft) << "right of and below the point";
    // The triangle is in the tip's own coordinates, so (0, 0) is the point itself. Its base at y =
    // 21 reaches just past the 20 pixel top margin, which leaves no gap between arrow and body.
    EXPECT_EQ(tip.triangle()[0], QPoint(0, 0));
    EXPECT_EQ(tip.triangle()[1], QPoint(10, 21));
    EXPECT_EQ(tip.triangle()[2], QPoint(40, 21));
    EXPECT_EQ(tip.contentsMargins().top(), 20);

    tip.showAt(bottomRight, QStringLiteral("hint"));
    // QRect::bottomRight() is left + width - 1 and top + height - 1, so (1, 1) is added to get the
    // outer corner.
    EXPECT_EQ(tip.frameGeometry().bottomRight() + QPoint(1, 1), bottomRight) << "left of and above the point";
    EXPECT_EQ(tip.triangle()[0], QPoint(tip.width(), tip.height()));
    EXPECT_EQ(tip.contentsMargins().bottom(), 20);

    style.showArrow = false;
    tip.setStyleInfo(style);
    tip.showAt(topLeft, QStringLiteral("centred"));
    EXPECT_EQ(tip.pos(), topLeft - QPoint(tip.width() / 2, tip.height() / 2))
        << "no arrow: centred on the point";
}

TEST(ToolTip, OneStaticTipAtATime)
{
    QWidget window;
    window.resize(300, 200);
    auto* anchor = new QPushButton(QStringLiteral("anchor"), &window);
    anchor->move(20, 20);
    ASSERT_TRUE(showAndWait(&window));
    ToolTipParam style;
    style.showTime = -1;
    style.closeOnClick = false;

    QPointer<CToolTip> first = CToolTip::showTipAt(&window, QPoint(100, 100), QStringLiteral("one"), style);
    EXPECT_TRUE(first->isVisible());
    QPointer<CToolTip> second = CToolTip::showTipNear(&window, anchor, QStringLiteral("two"), style);
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); })) << "the first tip is closed and deleted";
    EXPECT_EQ(CToolTip::current(), second.data());
    QTest::mouseClick(second->label(), Qt::LeftButton);
    EXPECT_TRUE(second->isVisible()) << "no close on click";

    anchor->hide();
    // A tip object comes back even though nothing is shown, so the result can be dereferenced and
    // still has to be removed later.
    QPointer<CToolTip> hidden = CToolTip::showTipNear(&window, anchor, QStringLiteral("three"), style);
    EXPECT_FALSE(hidden->isVisible()) << "a hidden anchor shows nothing";
    EXPECT_TRUE(waitUntil([&] { return second.isNull(); }));
    QPointer<CToolTip> fourth = CToolTip::showTipAt(&window, QPoint(50, 50), QStringLiteral("four"), style);
    // Called from the test's own level, not from an event: deletions wait for a loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&] { return hidden.isNull(); })) << "the next static call still removes it";

    style.closeOnClick = true;
    // The style changes on a tip that is already showing; the same click that left the second tip
    // open must now close and delete it.
    fourth->setStyleInfo(style);
    QTest::mouseClick(fourth->label(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return fourth.isNull(); }));

    QPointer<CToolTip> watched = CToolTip::showTipAt(&window, QPoint(50, 50), QStringLiteral("five"), style);
    window.hide();
    EXPECT_TRUE(waitUntil([&] { return watched.isNull(); })) << "closes when its parent is hidden";
}

TEST(ToolTip, WatchesItsParentOnlyWhileShown)
{
    QWidget window;
    window.resize(300, 200);
    ASSERT_TRUE(showAndWait(&window));
    ToolTipParam style;
    style.showTime = -1;
    // Declared after the window so that it is destroyed first: a Qt parent deletes the children it
    // still has, which must not happen to an object on the stack.
    CToolTip tip(&window);
    tip.setStyleInfo(style);
    EXPECT_FALSE(tip.isWatching()) << "not shown yet";
    tip.showAt(QPoint(50, 50), QStringLiteral("shown"));
    EXPECT_TRUE(tip.isWatching());
    tip.close();
    EXPECT_FALSE(tip.isWatching()) << "closed";

    // The same object is shown a second time, so watching has to start anew with each showing, not
    // just once at construction.
    tip.showAt(QPoint(50, 50), QStringLiteral("again"));
    ASSERT_TRUE(tip.isWatching());
    window.hide();
    EXPECT_TRUE(waitUntil([&] { return tip.isHidden(); })) << "closed with its parent";
    EXPECT_FALSE(tip.isWatching());
}
