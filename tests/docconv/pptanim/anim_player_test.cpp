// Step building, timing and drawing of the animation player, on an injected clock.
#include "docconv/pptanim/PPTAnimDisplay.h"
#include "docconv/support/DocconvFixtures.h"

#include <QSignalSpy>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The clock is declared before the display because members are built in that order, and the
// display may ask for the time as soon as it exists. The lambda holds this, so a Player must not
// be copied or moved.
struct Player {
    qint64 clockMs = 1000000;
    PPTAnimDisplay display{[this] { return clockMs; }};

    // The clock moves first, so the slot sees the new time. The direct connection runs the slot
    // before tick returns, which makes each frame predictable without an event loop.
    void tick(qint64 elapsedMs)
    {
        clockMs += elapsedMs;
        QMetaObject::invokeMethod(&display, "slot_AnimTimeout", Qt::DirectConnection);
    }
};

// Effects with trigger types 1, 2, 3, 1 and durations 1.0, 0.5, 2.0 and 0.3 s.
QByteArray exampleSteps()
{
    fixtures::PtaBuilder builder;
    builder.effect(0, 1, 1.0f);
    builder.effect(1, 2, 0.5f);
    builder.effect(2, 3, 2.0f);
    builder.effect(3, 1, 0.3f);
    return builder.bytes();
}

TEST(AnimPlayer, GroupsEffectsIntoClickSteps)
{
    Player player;
    ASSERT_TRUE(player.display.load(0, exampleSteps(), 25));
    // Steps are looked up from 1; step 0 is the page before any effect. Trigger 1 opens a step, 2
    // joins the current group and 3 opens a new group in the same step. A group lasts as long as
    // its longest effect (1.0 and 0.5 s give 1000 ms) and a step is the sum of its groups: 1000 +
    // 2000 = 3000.
    const auto& steps = player.display.steps();
    ASSERT_EQ(steps.size(), 2u);
    const auto& first = steps.at(1);
    ASSERT_EQ(first.groups.size(), 2);
    EXPECT_EQ(first.groups[0].effects.size(), 2);
    EXPECT_EQ(first.groups[0].length, 1000u);
    EXPECT_EQ(first.groups[1].length, 2000u);
    EXPECT_EQ(first.length, 3000u);
    // The step's trigger is not that of its first effect: step 1 opens with a 1 but ends up with
    // the 3 of its later group. The next test relies on this to start the step without a click.
    EXPECT_EQ(first.trigger, 3);
    const auto& second = steps.at(2);
    EXPECT_EQ(second.length, 300u);
    EXPECT_EQ(second.trigger, 1);
    // The last argument of load is frames per second: 1000 / 25 = 40 ms.
    EXPECT_EQ(player.display.timerIntervalMs(), 40);
}

TEST(AnimPlayer, AStepThatDoesNotWaitForAClickStartsByItself)
{
    Player player;
    ASSERT_TRUE(player.display.load(0, exampleSteps(), 25));
    QSignalSpy finished(&player.display, &PPTAnimDisplayBase::s_AnimFnished);
    QSignalSpy updated(&player.display, &PPTAnimDisplayBase::s_AnimUpdate);
    player.display.play();
    EXPECT_TRUE(player.display.isPlaying());
    player.tick(40);
    EXPECT_EQ(player.display.currentStep(), 1);
    EXPECT_EQ(player.display.stepTime(), 41u); // play() starts at 1 ms
    EXPECT_EQ(updated.count(), 1);
    player.tick(3000);
    EXPECT_EQ(finished.count(), 0);
    player.tick(40); // the step ended on the previous tick; this one sees it
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(player.display.isPlaying());
    // Step 2 has trigger 1, so playing stops at the end of step 1 and does not run on into it.
    EXPECT_EQ(player.display.currentStep(), 1);
}

TEST(AnimPlayer, ClickStepsWaitAtTheStart)
{
    fixtures::PtaBuilder builder;
    // Three effects with trigger 1 make three steps, and each keeps trigger 1. Playing therefore
    // ends on the first tick, still at step 0, with the finished signal sent.
    builder.effect(0, 1, 1.0f);
    builder.effect(1, 1, 1.0f);
    builder.effect(2, 1, 1.0f);
    Player player;
    ASSERT_TRUE(player.display.load(0, builder.bytes(), 25));
    EXPECT_EQ(player.display.stepCount(), 3);
    QSignalSpy finished(&player.display, &PPTAnimDisplayBase::s_AnimFnished);
    player.display.play();
    player.tick(40);
    EXPECT_EQ(player.display.currentStep(), 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(player.display.isPlaying());
}

TEST(AnimPlayer, PositionOperations)
{
    Player player;
    ASSERT_TRUE(player.display.load(0, exampleSteps(), 25));
    PPTAnimDisplay& d = player.display;
    EXPECT_TRUE(d.atStart());
    EXPECT_FALSE(d.prevStep());
    EXPECT_TRUE(d.nextStep()); // step 0 has length 0: on to step 1
    EXPECT_EQ(d.currentStep(), 1);
    EXPECT_EQ(d.stepTime(), 0u);
    // nextStep first completes the step being shown and moves on only when that step is already at
    // its end.
    EXPECT_TRUE(d.nextStep()); // shows step 1 finished
    EXPECT_EQ(d.stepTime(), 3000u);
    d.setStepTime(UINT_MAX);
    EXPECT_EQ(d.stepTime(), 3000u);
    // Rewinding stays inside the current step: 3000 - 500 = 2500, and a larger amount stops at 0.
    // At 0 it returns false and does not fall back to the step before.
    EXPECT_TRUE(d.rewind(500));
    EXPECT_EQ(d.stepTime(), 2500u);
    EXPECT_TRUE(d.rewind(100000));
    EXPECT_EQ(d.stepTime(), 0u);
    EXPECT_FALSE(d.rewind(1));
    d.gotoEnd();
    EXPECT_TRUE(d.atEnd());
    EXPECT_EQ(d.currentStep(), 2);
    EXPECT_EQ(d.stepTime(), 300u);
    EXPECT_FALSE(d.nextStep());
    // Going back lands on the finished state of the earlier step, at 3000 ms, not on its
    // beginning.
    EXPECT_TRUE(d.prevStep());
    EXPECT_EQ(d.currentStep(), 1);
    EXPECT_EQ(d.stepTime(), 3000u);
    // A step number past the end is held to the last step, while the length of step 0 or of an
    // unknown step is 0.
    d.gotoStep(99);
    EXPECT_EQ(d.currentStep(), 2);
    EXPECT_EQ(d.stepLength(0), 0u);
    EXPECT_EQ(d.stepLength(7), 0u);
}

TEST(AnimPlayer, PageWithoutEffectsIsAlwaysAtItsEnd)
{
    fixtures::PtaBuilder builder;
    Player player;
    ASSERT_TRUE(player.display.load(0, builder.bytes(), 0));
    EXPECT_EQ(player.display.stepCount(), 0);
    EXPECT_TRUE(player.display.atEnd());
    EXPECT_FALSE(player.display.nextStep());
    // A rate of 0 must not end in a division by zero; the timer falls back to one tick a second.
    EXPECT_EQ(player.display.timerIntervalMs(), 1000);
}

TEST(AnimPlayer, LoadRefusesMissingPagesAndDamagedData)
{
    // The only page has index 2, so asking for page 0 fails although the data is good. The same
    // data with one byte cut off fails for the right page too.
    fixtures::PtaBuilder builder(800, 600, 2);
    const QByteArray bytes = builder.bytes();
    Player player;
    EXPECT_FALSE(player.display.load(0, bytes, 25));
    EXPECT_EQ(player.display.page(), -1);
    EXPECT_FALSE(player.display.load(2, bytes.left(bytes.size() - 1), 25));
    EXPECT_TRUE(player.display.load(2, bytes, 25));
    EXPECT_EQ(player.display.page(), 2);
    EXPECT_FALSE(player.display.load(2, QByteArray(), 25));
}

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST(AnimPlayer, EntranceFliesInFromTheLeftAndExitLeavesToTheRight)
{
    fixtures::PtaBuilder builder(800, 600);
    builder.page->background = fixtures::pictureBytes(fixtures::filledImage(QSize(80, 60), Qt::blue), "PNG");
    builder.shape(1, QRectF(300, 100, 200, 100),
                  fixtures::pictureBytes(fixtures::filledImage(QSize(20, 10), Qt::red), "PNG"));
    builder.shape(2, QRectF(300, 400, 100, 100),
                  fixtures::pictureBytes(fixtures::filledImage(QSize(10, 10), Qt::green), "PNG"));
    // The second effect has trigger 2, so both run in step 1 at the same time, and at 500 of 1000
    // ms both shapes are halfway. The last argument marks it as an exit.
    builder.effect(1, 1, 1.0f);
    builder.effect(2, 2, 1.0f, true);
    Player player;
    ASSERT_TRUE(player.display.load(0, builder.bytes(), 25));
    QImage frame(800, 600, QImage::Format_RGB32);
    // Filling with black first shows which pixels the player leaves alone; the check outside the
    // halved view depends on it. The painter ends with the lambda, so the frame is complete when
    // its pixels are read.
    auto paint = [&] {
        frame.fill(Qt::black);
        QPainter painter(&frame);
        player.display.paint(&painter);
    };

    paint(); // step 0: the entering shape is not there yet, the leaving one still is
    EXPECT_EQ(pixel(frame, 400, 150), QColor(Qt::blue));
    EXPECT_EQ(pixel(frame, 350, 450), QColor(Qt::green));
    EXPECT_TRUE(player.display.drawnRect(1).isNull());

    player.display.gotoStep(1);
    player.display.setStepTime(500);
    paint(); // halfway: from -200 towards 300
    // The shape starts one full width (200) left of the slide, so halfway is (-200 + 300) / 2 =
    // 50. Its right edge is then at 250, which is why x = 260 still shows the background.
    EXPECT_EQ(player.display.drawnRect(1), QRect(50, 100, 200, 100));
    EXPECT_EQ(pixel(frame, 60, 150), QColor(Qt::red));
    EXPECT_EQ(pixel(frame, 260, 150), QColor(Qt::blue));
    EXPECT_EQ(player.display.drawnRect(2).left(), 550); // from 300 towards 800

    player.display.setStepTime(1000);
    paint();
    EXPECT_EQ(pixel(frame, 400, 150), QColor(Qt::red));
    EXPECT_EQ(pixel(frame, 350, 450), QColor(Qt::blue));

    player.display.setViewSize(QSize(400, 300)); // half size: everything scales
    paint();
    // The slide point (400, 150) lands on (200, 75) at half size, and (500, 400) is now outside
    // the 400 x 300 view.
    EXPECT_EQ(pixel(frame, 200, 75), QColor(Qt::red));
    EXPECT_EQ(pixel(frame, 500, 400), QColor(Qt::black));
}

TEST(AnimPlayer, FileRealsAreClampedBeforeUse)
{
    fixtures::PtaBuilder builder(0, std::numeric_limits<float>::infinity());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    builder.shape(1, QRectF(nan, 1e30, 1e30, 50),
                  fixtures::pictureBytes(fixtures::filledImage(QSize(4, 4), Qt::red), "PNG"));
    builder.effect(1, 1, nan);
    builder.effect(1, 1, 1e30f);
    builder.effect(1, 1, -5);
    Player player;
    ASSERT_TRUE(player.display.load(0, builder.bytes(), 25));
    // A duration that is not a number or is negative counts as 0, and a huge one is held to
    // 3600000 ms, one hour.
    EXPECT_EQ(player.display.steps().at(1).length, 0u);
    EXPECT_EQ(player.display.steps().at(2).length, 3600000u);
    EXPECT_EQ(player.display.steps().at(3).length, 0u);
    // The view is set to a small fixed size because the slide's own size is unusable here. Going
    // to the end matters too: an entering shape is not drawn at step 0, so the huge rectangle
    // would never be tried.
    player.display.setViewSize(QSize(100, 100));
    player.display.gotoEnd();
    QImage frame(100, 100, QImage::Format_RGB32);
    QPainter painter(&frame);
    player.display.paint(&painter); // huge shapes are skipped, not allocated
    player.display.setKeepCache(true);
}

TEST(AnimPlayer, SlideOfWidthZeroIsOnePixelWide)
{
    fixtures::PtaBuilder builder(0, 300);
    Player player;
    ASSERT_TRUE(player.display.load(0, builder.bytes(), 25));
    // Width 0 is raised to 1 while the valid height 300 is kept.
    EXPECT_EQ(player.display.viewSize(), QSize(1, 300));
}

} // namespace
