// The screen-sharing page: the view follows the own role, full screen carries the
// presenter's flag to the view synchronisation, and after a login the presenter whose
// share the line-off ended is offered a restart (some products restart without asking).
#include "../../screenshare/ui/FakeScreenShare.h"
#include "PageTestSupport.h"
#include "meeting/core/modules/ScreenShareViewSource.h"
#include "meeting/mainwindow/ui/ScreenShareUI.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Plain widgets named after their kind; records the full-screen calls.
class FakeViews : public ScreenShareViewSource {
  public:
    QStringList calls;
    // Holds the callback handed over by the latest createView, so a test can play the view and ask
    // the page for full screen itself.
    std::function<void(bool)> pageFullScreen;

    QWidget* createView(int kind, QWidget* page, bool fullScreen,
                        std::function<void(bool on)> toPage) override
    {
        // The page's widget becomes the parent and Qt deletes the view along with it. The fake
        // keeps no pointer, so the page is free to delete a view earlier.
        auto* w = new QWidget(page);
        w->setObjectName(kind == ReceiveView ? "receive" : "sharer");
        calls << QString("create %1 full=%2").arg(w->objectName()).arg(fullScreen);
        pageFullScreen = std::move(toPage);
        return w;
    }
    void setViewFullScreen(QWidget* view, bool on) override
    {
        // A bool passed to arg comes out as 0 or 1, which is why the expected lists read "full
        // sharer 1" and not "true".
        calls << QString("full %1 %2").arg(view->objectName()).arg(on);
    }
};

class ScreenShareUITest : public ::testing::Test {
  protected:
    // The login comes before the page is built, so the page finds the own role in place. An ASSERT
    // that fails here leaves this helper but not the calling test.
    void open(Ice::Byte actor)
    {
        ASSERT_TRUE(members.loginAs(actor));
        ScreenShareUI::Services s;
        s.share = [this] { return &share; };
        s.members = [this] { return &members; };
        s.sync = [this] { return &sync; };
        s.views = [this] { return &views; };
        s.restartsUnasked = [this] { return productRestarts; };
        s.askRestart = [this] {
            ++questions;
            return answerYes;
        };
        s.triggerAction = [this](int id) { actions << id; };
        // On a repeated open the new page is built before the old one is destroyed, so for a
        // moment both exist on the same fakes.
        page = std::make_unique<ScreenShareUI>(nullptr, s);
        page->resize(800, 600);
        page->show();
    }

    TestMembers members;
    FakeScreenShare share;
    FakeSync sync;
    FakeViews views;
    bool productRestarts = false;
    bool answerYes = true;
    int questions = 0;
    QList<int> actions;
    // Declared last and therefore destroyed first, while the members and fakes that its services
    // point to are still alive.
    std::unique_ptr<ScreenShareUI> page;
};

TEST_F(ScreenShareUITest, ARoleChangeReplacesTheView)
{
    open(Conference::NORMAL_AT);
    EXPECT_EQ(page->getMainTabId().index, 6);
    EXPECT_EQ(page->view(ScreenShareUI::ReceiveView), nullptr) << "no view before the reset";
    page->resetPage();
    // A QPointer turns null when its widget is deleted, which lets the test see the old view go
    // after the role change.
    QPointer<QWidget> receive = page->view(ScreenShareUI::ReceiveView);
    ASSERT_TRUE(receive);
    EXPECT_EQ(receive->parentWidget(), page->popWidget());
    page->resetPage();
    EXPECT_EQ(page->view(ScreenShareUI::ReceiveView), receive) << "the same role keeps its view";

    members.actorChangedSyncSlot(1, 1, Conference::DEMO_AT);
    ASSERT_TRUE(waitUntil([&] { return page->view(ScreenShareUI::SharerPanel) != nullptr; }, 30000));
    EXPECT_EQ(page->viewKind(), ScreenShareUI::SharerPanel);
    EXPECT_EQ(page->view(ScreenShareUI::ReceiveView), nullptr);
    EXPECT_TRUE(waitUntil([&] { return receive.isNull(); }, 30000)) << "the old view goes once the loop runs";

    // Another member's role change leaves the view alone.
    QPointer<QWidget> panel = page->view(ScreenShareUI::SharerPanel);
    members.actorChangedSyncSlot(2, 1, Conference::DEMO_AT);
    // One pass of the event loop gives a wrongly queued replacement the chance to run before the
    // panel is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(page->view(ScreenShareUI::SharerPanel), panel);
    // Two creations for the whole test: the second resetPage and the other member's role change
    // must not have added one.
    EXPECT_EQ(views.calls, QStringList({"create receive full=0", "create sharer full=0"}));
}

TEST_F(ScreenShareUITest, FullScreenCarriesThePresentersFlag)
{
    struct Case {
        Ice::Byte actor;
        QList<bool> synced;
    } cases[] = {{Conference::DEMO_AT, {true, false}}, {Conference::NORMAL_AT, {}}};
    for (const Case& c : cases) {
        // The fakes outlive the page, so their records are emptied before each case; otherwise the
        // second case would also see the presenter's true and false.
        sync.fullScreen.clear();
        views.calls.clear();
        open(c.actor);
        page->resetPage();
        const QString kind = c.actor == Conference::DEMO_AT ? "sharer" : "receive";
        page->setFullScreen(true);
        EXPECT_TRUE(page->isFullScreen());
        page->ss_exitFullScreen(nullptr);
        EXPECT_TRUE(page->isFullScreen()) << "another widget's exit";
        page->ss_exitFullScreen(page->popWidget());
        EXPECT_FALSE(page->isFullScreen());
        // Whatever parent popWidget had during full screen, leaving must hand it back to the page.
        EXPECT_EQ(page->popWidget()->parentWidget(), page.get());
        EXPECT_EQ(sync.fullScreen, c.synced);
        // The view is created once and then told on and off. The refused exit with a null widget
        // must leave no entry, or the list would be longer.
        EXPECT_EQ(views.calls,
                  QStringList({"create " + kind + " full=0", "full " + kind + " 1", "full " + kind + " 0"}));
    }
}

TEST_F(ScreenShareUITest, TheViewAsksThePageForFullScreen)
{
    open(Conference::NORMAL_AT);
    page->resetPage();
    // Calling an empty std::function throws, so the test stops here if the page passed no
    // callback.
    ASSERT_TRUE(views.pageFullScreen);
    views.pageFullScreen(true);
    EXPECT_TRUE(page->isFullScreen());
}

TEST_F(ScreenShareUITest, ALoginAfterALostShareOffersARestart)
{
    struct Case {
        const char* what;
        Ice::Byte actor;
        bool lost;
        bool productRestarts;
        bool answerYes;
        int questions;
        bool restarts;
    } cases[] = {
        {"asked, yes", Conference::DEMO_AT, true, false, true, 1, true},
        {"asked, no", Conference::DEMO_AT, true, false, false, 1, false},
        {"product restarts unasked", Conference::DEMO_AT, true, true, false, 0, true},
        {"no share was lost", Conference::DEMO_AT, false, false, true, 0, false},
        {"not the presenter", Conference::NORMAL_AT, true, false, true, 0, false},
    };
    for (const Case& c : cases) {
        questions = 0;
        actions.clear();
        share.calls.clear();
        share.sharingAtLineOff = c.lost;
        productRestarts = c.productRestarts;
        answerYes = c.answerYes;
        open(c.actor);
        // The slot is called directly, which skips the delay that resetPage puts before the offer
        // and keeps the five cases quick.
        page->slot_CheckLastIsScreenShare();
        EXPECT_EQ(questions, c.questions) << c.what;
        EXPECT_EQ(share.calls.contains("start"), c.restarts) << c.what;
        // The action has to go together with the start of the share: a case that ends without a
        // restart must trigger no action at all.
        EXPECT_EQ(actions, c.restarts ? QList<int>({59}) : QList<int>()) << c.what;
    }
}

TEST_F(ScreenShareUITest, TheRestartOfferWaitsForTheWindowToSettle)
{
    share.sharingAtLineOff = true;
    open(Conference::DEMO_AT);
    QElapsedTimer clock;
    // The clock starts before resetPage, so the measured time covers the whole delay. Only a lower
    // bound is checked, and a slow machine cannot fail it.
    clock.start();
    page->resetPage();
    EXPECT_EQ(questions, 0);
    ASSERT_TRUE(waitUntil([&] { return share.calls.contains("start"); }, 30000));
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_EQ(questions, 1);
}

} // namespace
