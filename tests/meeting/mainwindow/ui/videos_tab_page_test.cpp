// The videos page with a stand-in for the video windows and the view synchronisation:
// full screen and back, the presenter's followers told, the second-monitor item.
#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/DualDisplayMgr.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/mainwindow/ui/VideosTabPage.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "support/FakeSync.h"

#include <QAction>
#include <QMap>
#include <gtest/gtest.h>

namespace {

class FakeVideoUi : public KVideoUiControl {
  public:
    // Not deleted here: the page makes it its child and so destroys it. In full screen it moves to
    // the host dialog, and it has to come back before the page goes.
    QWidget* content = new QWidget;
    QList<bool> fullScreenCalls;
    QWidget* videoTabWidget() override { return content; }
    void setVideoTabFullScreen(bool full) override { fullScreenCalls << full; }
    QWidget* createVideoUI(int, QWidget*, short, signed char) override { return nullptr; }
};

class FakeDual : public DualDisplayMgr {
  public:
    QMap<int, QString> items;
    void registerItem(int item, const QString& name) override { items[item] = name; }
    void unregisterItem(int item) override { items.remove(item); }
    QList<int> getItems() override { return items.keys(); }
    QString getItemName(int item) override { return items.value(item); }
    int getCurrentItem() override { return 0; }
    bool startDualDisplay(int) override { return true; }
};

class VideosTabPageTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        sync.freeMode = false;
        sync.mode = Conference::SYNCMODE();
        KVideoUiControl::setInstance(&videoUi);
        DualDisplayMgr::setInstance(&dual);
        // The lambdas read the fixture when they are called, so a test may set presenter after
        // SetUp has run. They also capture this, which is why TearDown has to restore the default
        // services before the fixture is destroyed.
        VideosTabPage::setServices({[this] { return &sync; }, [this] { return presenter; }});
        host = new QNoNCDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        host->setContentWidget(new QWidget, true);
        QFullScreen::instance()->setHost(host);
    }
    void TearDown() override
    {
        // Full screen ends before the host is deleted, because QFullScreen still works with that
        // dialog.
        QFullScreen::instance()->exitFullScreen();
        delete host;
        VideosTabPage::setServices(VideosTabPage::defaultServices());
        KVideoUiControl::setInstance(nullptr);
        DualDisplayMgr::setInstance(nullptr);
    }

    FakeVideoUi videoUi;
    FakeSync sync;
    FakeDual dual;
    bool presenter = false;
    QNoNCDialog* host = nullptr;
};

TEST_F(VideosTabPageTest, FullScreenAndBackTellsThePresentersFollowers)
{
    presenter = true;
    VideosTabPage page(nullptr);
    EXPECT_TRUE(page.isHidden());
    EXPECT_EQ(videoUi.content->parentWidget(), &page);
    EXPECT_EQ(page.getMainTabId().index, 8);
    EXPECT_EQ(page.getMainTabId().ownerID, -1);

    page.setFullScreen(true);
    EXPECT_TRUE(page.isFullScreen());
    // The content widget itself moves into the host dialog; the page stays where it is and only
    // keeps the full screen state.
    EXPECT_EQ(host->contentWidget(), videoUi.content);
    EXPECT_EQ(sync.fullScreen, QList<bool>{true});
    // A second request ends the first full screen and starts another: one end each time,
    // so one connection.
    page.setFullScreen(true);
    // Each extra connection to the exit signal would add another false here, for example true,
    // false, false, true after a second connect.
    EXPECT_EQ(sync.fullScreen, (QList<bool>{true, false, true}));

    page.setFullScreen(false);
    EXPECT_FALSE(page.isFullScreen());
    EXPECT_EQ(videoUi.content->parentWidget(), &page) << "the content came back to the page";
    EXPECT_EQ(sync.fullScreen, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(videoUi.fullScreenCalls.last(), false);
}

TEST_F(VideosTabPageTest, AnotherPagesExitAndAnAttendeesFullScreenStayLocal)
{
    VideosTabPage page(nullptr);
    QWidget other;
    page.setFullScreen(true);
    // The exit notice names the widget that left full screen, and the page must ignore one that is
    // not its own content.
    page.ss_exitFullScreen(&other);
    EXPECT_TRUE(page.isFullScreen()) << "another widget's exit is not this page's";
    page.setFullScreen(false);
    EXPECT_FALSE(page.isFullScreen());
    EXPECT_TRUE(sync.fullScreen.isEmpty()) << "an attendee's full screen stays on this screen";
}

TEST_F(VideosTabPageTest, SecondMonitorItemFollowsTheTitleTab)
{
    // The actions must exist first, since the item registered for the second monitor takes its
    // name from action 61.
    ActionMgr::instance().initActions();
    QAction* videos = ActionMgr::instance().getAction(61);
    ASSERT_NE(videos, nullptr);
    {
        VideosTabPage page(nullptr);
        page.setTabHidden(false);
        EXPECT_EQ(dual.items.value(VideosTabPage::kDualDisplayItem), videos->text());
        page.setTabHidden(true);
        EXPECT_TRUE(dual.items.isEmpty());
        // Registers the item again so that the page is destroyed with one in place; without this
        // the list would already be empty and the last check would prove nothing about the
        // destructor.
        page.setTabHidden(false);
    }
    EXPECT_TRUE(dual.items.isEmpty()) << "the page takes its item with it";
}

} // namespace
