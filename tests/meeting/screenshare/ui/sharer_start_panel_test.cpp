// The presenter's start panel: it starts and stops the whole screen through the module,
// its buttons follow the module's notices, not the clicks, and the module's start and stop
// failures become system messages.
#include "ViewTestSupport.h"
#include "meeting/screenshare/ui/SharerStartPanel.h"

#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The panel is driven from both ends: clicks on its buttons must appear as calls in the module's
// log, and notices played by the test must change its buttons, label and messages. Login comes
// first, since the notices name terminal 1 as "me".
class SharerStartPanelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.login(Conference::DEMO_AT));
        panel = std::make_unique<SharerStartPanel>(nullptr, world.services());
        panel->resize(800, 600);
        panel->show();
    }
    // Asks whether the button would show within the panel, so the answer does not depend on the
    // state of the panel's own window.
    bool shown(QToolButton* b) const { return b->isVisibleTo(panel.get()); }

    ViewWorld world;
    std::unique_ptr<SharerStartPanel> panel;
};

TEST_F(SharerStartPanelTest, StartsTheWholeScreenAndTheButtonsFollowTheNotices)
{
    ASSERT_TRUE(shown(panel->startButton()));
    EXPECT_FALSE(shown(panel->stopButton()));
    EXPECT_EQ(panel->stateLabel()->text(), "There is no screen sharing currently!");

    panel->startButton()->click();
    // Zero areas and zero programs stand for the whole screen, and the configuration must reach
    // the module before the start.
    EXPECT_EQ(world.share.calls, QStringList({"cfg monitor=0 areas=0 programs=0", "start"}));
    EXPECT_TRUE(shown(panel->startButton())) << "the click alone changes nothing";

    world.share.started(1);
    EXPECT_FALSE(shown(panel->startButton()));
    EXPECT_TRUE(shown(panel->stopButton()));
    EXPECT_EQ(panel->stateLabel()->text(), "Your screen is being shared ...  Controller:me");
    EXPECT_EQ(world.messages, QStringList({"\"me\" started the screen sharing"}));

    panel->stopButton()->click();
    EXPECT_EQ(world.share.calls.last(), "stop");
    // The stop call alone is not the end: the panel returns to its first state with this notice.
    world.share.stopped(1);
    EXPECT_TRUE(shown(panel->startButton()));
    EXPECT_FALSE(shown(panel->stopButton()));
    EXPECT_EQ(panel->stateLabel()->text(), "There is no screen sharing currently!");
    EXPECT_EQ(world.messages.last(), "\"me\" ended the screen sharing");
}

TEST_F(SharerStartPanelTest, StartAndStopFailuresBecomeSystemMessages)
{
    emit world.share.s_callFailed(VScreenShare::SC_START, "no share today");
    emit world.share.s_callFailed(VScreenShare::SC_STOP, "still no");
    // This panel hands over no control, so a failed SC_GIVECTRL adds no message; the exact list
    // below would show one.
    emit world.share.s_callFailed(VScreenShare::SC_GIVECTRL, "ignored here");
    EXPECT_EQ(world.messages,
              QStringList({"Failed to start sharing, no share today", "Failed to end sharing, still no"}));
}

} // namespace
