// The receiving view: its buttons and state text through a share's life, the notices of
// grants, releases and refusals, failed commands and the mark layer's coming and going.
#include "ViewTestSupport.h"
#include "meeting/screenshare/ui/ImageWidget.h"
#include "meeting/screenshare/ui/ReceiveScreen.h"
#include "meeting/screenshare/ui/ScreenMarkDlg.h"
#include "meeting/widgets/KFloatBar.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test drives a shown view from a fake meeting: it changes the fake share's state, emits its
// signals or clicks buttons, then compares what the view shows with what the fake recorded. Own
// terminal is 1 and the sharer is 2.
class ReceiveScreenTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // A failed login is fatal here, so the test body doesn't run against a view without a
        // session.
        ASSERT_TRUE(world.login());
        view = std::make_unique<ReceiveScreen>(nullptr, world.services());
        view->resize(800, 600);
        view->show();
    }
    // The control buttons shown and enabled: "req", "cancel", "stop", each with "+" when enabled.
    QString buttons() const
    {
        // Names are joined by a space in table order, so a shown but disabled request button reads
        // "req" and an enabled one "req+". The two marking buttons are in the table too, so an
        // exact match with "req+" also proves that they are hidden.
        QStringList out;
        const std::pair<const char*, const char*> names[] = {{"reqCtlBtn", "req"},
                                                             {"cancelReqCtlBtn", "cancel"},
                                                             {"stopCtlBtn", "stop"},
                                                             {"reqMarkBtn", "reqMark"},
                                                             {"cancelReqMarkBtn", "cancelMark"}};
        for (const auto& [object, shortName] : names) {
            // The result is used at once, so each name in the table must belong to a button the
            // view has.
            QPushButton* b = view->button(object);
            // Asked relative to the view, so a button inside a hidden panel counts as hidden,
            // whatever the state of the view's own window.
            if (b->isVisibleTo(view.get()))
                out << QString(shortName) + (b->isEnabled() ? "+" : "");
        }
        return out.join(' ');
    }
    ImageWidget* image() const { return view->imageWidget(); }

    // Declared before the view, so it is destroyed after it: the view is built on the services of
    // this object.
    ViewWorld world;
    std::unique_ptr<ReceiveScreen> view;
};

TEST_F(ReceiveScreenTest, ButtonsAndTextFollowTheShare)
{
    EXPECT_EQ(view->stateLabel()->text(), "(Currently no screen sharing)");
    // Without a share the request button stays visible but disabled, hence no "+".
    EXPECT_EQ(buttons(), "req");
    EXPECT_TRUE(view->findChild<QWidget*>("reqDemoBtn")->isVisibleTo(view.get()));
    EXPECT_TRUE(view->findChild<QWidget*>("scrnDsecWidget")->isVisibleTo(view.get()));
    EXPECT_FALSE(view->viewer()->isVisibleTo(view.get()));

    // The steps form one story on one view: each starts from the state the step before it left, so
    // a row can't be moved or removed without changing the results expected after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        QString buttons;
        QString text;
    } steps[] = {
        {"share starts, requests allowed", [&] { world.share.started(2); }, "req+",
         "Screen owner:other  Controler:other"},
        {"requests forbidden",
         [&] {
             // The state is written before the signal goes out, so a slot that reads the share's
             // info while handling the signal finds the new value. The grant and release steps
             // keep the same order.
             world.share.info.ctrlReqState = false;
             emit world.share.s_notifyCtrlReqState(false);
         },
         "req", "Screen owner:other  Controler:other"},
        {"requests allowed again",
         [&] {
             world.share.info.ctrlReqState = true;
             emit world.share.s_notifyCtrlReqState(true);
         },
         "req+", "Screen owner:other  Controler:other"},
        {"own request", [&] { view->button("reqCtlBtn")->click(); }, "cancel+",
         "Screen owner:other  Controler:other"},
        {"cancelled", [&] { view->button("cancelReqCtlBtn")->click(); }, "req+",
         "Screen owner:other  Controler:other"},
        {"granted to me",
         [&] {
             // Controller 1 is the own terminal, which turns the label's controller into "me"; the
             // signal's arguments are the giver, 2, and the receiver, 1.
             world.share.info.controller = 1;
             emit world.share.s_notifyGiveCtrlRight(2, 1);
         },
         "stop+", "Screen owner:other  Controler:me"},
        {"failed release keeps control",
         [&] { emit world.share.s_callFailed(VScreenShare::SC_RELEASECTRL, "busy"); }, "stop+",
         "Screen owner:other  Controler:me"},
        {"released",
         [&] {
             // With controller 0 nobody has been granted control, and the label names the sharer
             // as controller again. The first argument is who ended the grant: 1 here reads as
             // giving up, while 2 in the next test reads as a withdrawal.
             world.share.info.controller = 0;
             emit world.share.s_notifyReleaseCtrlRight(1, 1);
         },
         "req+", "Screen owner:other  Controler:other"},
        {"share ends", [&] { world.share.stopped(2); }, "req", "(Currently no screen sharing)"},
    };
    for (const Step& s : steps) {
        s.act();
        // These checks don't stop the loop, so the step's name is added to tell which one failed.
        EXPECT_EQ(buttons(), s.buttons) << s.what;
        EXPECT_EQ(view->stateLabel()->text(), s.text) << s.what;
    }
    // Just the two clicks send a command; an exact list shows that none of the notices makes the
    // view send anything back.
    EXPECT_EQ(world.share.calls, QStringList({"requestCtrl", "cancelCtrl"}));
    // Nine steps leave seven messages, since forbidding and allowing requests change the button
    // silently.
    EXPECT_EQ(world.messages, QStringList({"\"other\" has started screen sharing",
                                           "Remote control request has been submitted.",
                                           "Cancellation of remote control request has been submitted.",
                                           "\"other\" granted the remote control permissions to the \"me\".",
                                           "Failed to give up remote control, busy",
                                           "\"me\" has given up the remote control permissions.",
                                           "\"other\" has ended screen sharing"}));
}

TEST_F(ReceiveScreenTest, AGrantMakesThePictureForwardOnlyForTheTarget)
{
    world.share.started(2);
    // The start of the share may leave help entries of its own; clearing them lets the grant's two
    // be compared exactly.
    world.help.clear();
    world.share.info.controller = 1;
    emit world.share.s_notifyGiveCtrlRight(2, 1);
    EXPECT_EQ(image()->ctrlMode(), ImageWidget::Controlling);
    // A grant settles help item 26 and pops up 25; the withdrawal further down does the reverse.
    EXPECT_EQ(world.help, QStringList({"acted 26", "pop 25 3s"}));

    // A pause keeps the grant: the picture stops forwarding, then goes back to Controlling when
    // the flag is false, with no new grant.
    emit world.share.s_notifyTmpSetRemoteCtrlState(2, true);
    EXPECT_EQ(image()->ctrlMode(), ImageWidget::ControlPaused);
    emit world.share.s_notifyTmpSetRemoteCtrlState(2, false);
    EXPECT_EQ(image()->ctrlMode(), ImageWidget::Controlling);

    // The click sends the release and changes nothing on screen. The stop button goes away with
    // the server's release notice, so a refused release needs no rollback.
    view->button("stopCtlBtn")->click();
    EXPECT_EQ(world.share.calls.last(), "releaseCtrl 1");
    EXPECT_EQ(buttons(), "stop+") << "the buttons wait for the server";

    // The sharer takes control back and hands it to somebody else.
    world.help.clear();
    emit world.share.s_notifyReleaseCtrlRight(2, 1);
    EXPECT_EQ(world.messages.last(), "\"other\" has withdrawn the remote control permissions.");
    EXPECT_EQ(world.help, QStringList({"acted 25", "pop 26 3s"}));
    world.help.clear();
    // Control goes to terminal 3, so this view may just look on, yet it can ask for control again.
    world.share.info.controller = 3;
    emit world.share.s_notifyGiveCtrlRight(2, 3);
    EXPECT_EQ(image()->ctrlMode(), ImageWidget::ViewOnly);
    EXPECT_EQ(buttons(), "req+");
    EXPECT_TRUE(world.help.isEmpty()) << "no help pop-up for another member's grant";
    // The end of a pause must not switch forwarding on by itself; the view has to be the
    // controller as well.
    emit world.share.s_notifyTmpSetRemoteCtrlState(2, false);
    EXPECT_EQ(image()->ctrlMode(), ImageWidget::ViewOnly) << "not the controller";
}

TEST_F(ReceiveScreenTest, RefusalsReadByReasonAndOnlyForTheRequester)
{
    world.share.started(2);
    // An empty text marks a row in which the refusal belongs to somebody else and must leave no
    // trace.
    struct Case {
        short target;
        Ice::Byte reason;
        QString text;
    } cases[] = {
        {1, 1, "Your remote-control request failed! (Someone is requesting.)"},
        {1, 2, "Your remote-control request was rejected!"},
        {3, 2, ""},
    };
    // The first two rows end the request, so the next click starts a new one. The row for terminal
    // 3 leaves its request pending, so a row added after it would begin at "cancel+" instead of
    // "req+".
    for (const Case& c : cases) {
        view->button("reqCtlBtn")->click();
        // Cleared after the click, because the click itself reports that the request was
        // submitted.
        world.messages.clear();
        world.boxes.clear();
        emit world.share.s_notifyRejctCtrlReq(2, c.target, c.reason);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(world.messages.isEmpty());
            EXPECT_EQ(buttons(), "cancel+") << "another member's refusal changes nothing";
        } else {
            EXPECT_EQ(world.messages, QStringList({c.text}));
            // The requester gets the same words twice, as a message and as an information box.
            EXPECT_EQ(world.boxes, QStringList({"info Tip: " + c.text}));
            EXPECT_EQ(buttons(), "req+");
        }
    }
}

TEST_F(ReceiveScreenTest, FailedCommandsReadAsTheirOwnText)
{
    world.share.started(2);
    view->button("reqCtlBtn")->click();
    world.messages.clear();
    emit world.share.s_callFailed(VScreenShare::SC_REQCTRL, "no");
    emit world.share.s_callFailed(VScreenShare::SC_REQMARK, "no");
    // This command has no text in the receiving view, so three failures give two messages.
    emit world.share.s_callFailed(VScreenShare::SC_GIVECTRL, "not mine");
    EXPECT_EQ(world.messages, QStringList({"Failed to request remote control, no",
                                           "Failed to request for marking screen , no"}));
    // The failed request is no longer pending: the cancel button gives way to the request button,
    // and the user can try again.
    EXPECT_EQ(buttons(), "req+");
}

TEST_F(ReceiveScreenTest, FollowingTheShareTakesThePageFullScreen)
{
    QList<bool> page;
    // The callback stands in for the page around the view and records each switch to or from full
    // screen that the view asks for.
    view->setHostPage([&](bool on) { page << on; });
    // A user who isn't following keeps the page as it is through the whole share and gets one tip
    // instead.
    world.following = false;
    world.share.started(2);
    world.share.stopped(2);
    EXPECT_TRUE(page.isEmpty());
    // Fatal, since the next line reads the first entry.
    ASSERT_EQ(world.help.size(), 1);
    EXPECT_TRUE(world.help[0].startsWith("follow tip: ")) << world.help[0].toStdString();
    world.following = true;
    world.share.started(2);
    world.share.stopped(2);
    // Exactly one pair: the start of the share asks for full screen and its end takes it back.
    EXPECT_EQ(page, QList<bool>({true, false}));
}

// A share that ends takes its view out of full screen, whether the user follows the
// presenter or chose full screen: through the main window's "Exit Full Screen" (79), so
// that the next page does not open full screen.
TEST_F(ReceiveScreenTest, TheShareEndLeavesFullScreenThroughTheMainWindow)
{
    // Both rounds use the same view, so the page list, the callback and the recorded actions are
    // renewed at the top and full screen is left at the bottom.
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following ? "following" : "free");
        QList<bool> page;
        view->setHostPage([&](bool on) { page << on; });
        world.following = following;
        world.actions.clear();
        world.share.started(2);
        view->setFullScreen(true); // as the page does when it goes full screen
        world.share.stopped(2);
        // One action and no more, although the page is also told to leave full screen.
        EXPECT_EQ(world.actions, QList<int>({79}));
        EXPECT_EQ(page.last(), false);
        view->setFullScreen(false);
    }
}

// Without a share the page's line stays in full screen; the floating bar's tab, slid up
// over the page's top edge, must not cover it.
TEST_F(ReceiveScreenTest, InFullScreenTheNoShareLineLiesBelowTheFloatingBarsTab)
{
    view->resize(1200, 700);
    view->show();
    auto* line = view->findChild<QLabel*>("screenShareState");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "(Currently no screen sharing)");
    // Full screen comes first, so the second round also proves that the extra room above the line
    // is given back.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full screen" : "back");
        view->setFullScreen(full);
        QApplication::processEvents();
        // Layouts normally settle later. Both are activated here, the view's first because it
        // sizes the tool bar in which the second one places the line, so the position measured
        // below is current.
        view->layout()->activate();
        view->findChild<QWidget*>("screenToolBar")->layout()->activate();
        EXPECT_TRUE(line->isVisibleTo(view.get()));
        // Measured in the view's coordinates, where 0 is the top edge that the tab hangs over.
        const int top = line->mapTo(view.get(), QPoint(0, 0)).y();
        if (full)
            EXPECT_GE(top, KFloatBar::slidUpDepth());
        else
            EXPECT_LT(top, 10);
    }
}

TEST_F(ReceiveScreenTest, FullScreenLendsTheButtonsToTheFloatingBar)
{
    world.share.started(2);
    // Looked up while the page still sits in the tool bar; afterwards its parent tells where it
    // has been moved.
    QWidget* buttonsPage = view->findChild<QWidget*>("btnsPage");
    view->setFullScreen(true);
    EXPECT_FALSE(view->findChild<QWidget*>("screenToolBar")->isVisibleTo(view.get()));
    EXPECT_NE(buttonsPage->parentWidget()->objectName(), "screenToolBar");
    // The same widget must come back, visible, or the normal view would be left without its
    // control buttons.
    view->setFullScreen(false);
    EXPECT_EQ(buttonsPage->parentWidget()->objectName(), "screenToolBar");
    EXPECT_TRUE(buttonsPage->isVisibleTo(view.get()));
    // Choosing the second entry changes how the picture is fitted and also settles help item 21.
    view->showModeBox()->setCurrentIndex(1);
    EXPECT_EQ(image()->showMode(), ImageWidget::FullDisplay);
    EXPECT_TRUE(world.help.contains("acted 21"));
}

TEST_F(ReceiveScreenTest, TheMarkLayerReplacesThePictureWhileSomebodyMarks)
{
    world.share.started(2);
    // The frame comes before marking starts, so the new layer has a picture to take its size from.
    world.share.frame({640, 360});
    // Set before the announcement, because the layer takes its first permission from the share;
    // the later signal changes it on the open layer.
    world.share.othersMayMark = false;
    emit world.share.s_notifyStartMark(2);
    emit world.share.s_notifyStartMark(2);
    ASSERT_NE(view->markDialog(), nullptr);
    EXPECT_EQ(view->findChildren<ScreenMarkDlg*>().size(), 1) << "one layer however often it is announced";
    // The second announcement is still reported, though it opens no second layer.
    EXPECT_EQ(world.messages.filter("has started screen mark.").size(), 2);
    EXPECT_FALSE(view->viewer()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->markDialog()->view()->isMarkEnabled());
    EXPECT_EQ(view->markDialog()->view()->size(), QSize(640, 360));
    // A picture larger than the view scrolls inside the layer; the layer stays in the view.
    world.share.frame({1920, 1080});
    // Lets the larger picture's resizing take effect before heights and positions are compared.
    QCoreApplication::processEvents();
    EXPECT_LE(view->markDialog()->height(), view->height());
    EXPECT_GE(view->markDialog()->view()->mapTo(view.get(), QPoint(0, 0)).y(), 0);
    world.share.frame({640, 360});

    emit world.share.s_notifyEnableOtherMarked(2, true);
    EXPECT_TRUE(view->markDialog()->view()->isMarkEnabled());
    world.share.frame({800, 450});
    EXPECT_EQ(view->markDialog()->view()->size(), QSize(800, 450)) << "new pictures reach the layer";

    // The guarded pointer turns null when the layer is really deleted, which happens later than
    // the moment the view forgets it.
    QPointer<ScreenMarkDlg> layer = view->markDialog();
    emit world.share.s_notifyStopMark(2);
    EXPECT_EQ(view->markDialog(), nullptr);
    EXPECT_TRUE(view->viewer()->isVisibleTo(view.get()));
    // Deferred deletes are sent by name because no event loop runs here to carry them out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(layer.isNull());
    // A permission notice that arrives after the layer is gone must be harmless and silent, so the
    // stop message stays the last one.
    emit world.share.s_notifyEnableOtherMarked(2, true);
    EXPECT_EQ(world.messages.last(), "\"other\" has stopped screen mark.");
}

} // namespace
