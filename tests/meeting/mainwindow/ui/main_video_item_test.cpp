// The main-video item and its floating window: the "video" property, the panel hidden
// under the video wall, folding that keeps the right edge, and closing with or without the
// fold into the floating bar.
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/MainVideoItem.h"
#include "meeting/mainwindow/ui/QFloatVideoDlg.h"
#include "meeting/widgets/KFloatBar.h"
#include "settings/SettingsFakes.h"
#include "tests/meeting/widgets/WidgetTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Leaves the rest of FakeVideo as it is and lets a test switch the video wall on and off between
// two notifications.
class WallVideo : public FakeVideo {
  public:
    bool isVideoWallAllowed() override { return wallAllowed; }
    bool wallAllowed = false;
};

// Filled by the factory below, which gives the test a way to reach the object that the registry
// asked for.
WallVideo* g_video = nullptr;

// The video windows: a main video of 16:9 plus a 20 pixel caption, and the videos page.
class FakeVideoUi : public KVideoUiControl {
  public:
    // The fake is the process-wide instance exactly as long as it lives. It must exist before an
    // item that uses it is built and must outlive that item.
    FakeVideoUi() { KVideoUiControl::setInstance(this); }
    ~FakeVideoUi() override { KVideoUiControl::setInstance(nullptr); }
    QWidget* videoTabWidget() override { return nullptr; }
    void setVideoTabFullScreen(bool) override {}
    QWidget* createVideoUI(int, QWidget*, short, signed char) override { return nullptr; }
    QWidget* mainVideo() override { return main; }
    // A width of 288 gives 288 * 9 / 16 = 162 for the picture plus 20 for the caption, so 182.
    QSize mainVideoSizeForWidth(int width) override { return QSize(width, width * 9 / 16 + 20); }
    QString mainVideoCaption() override { return caption; }
    void watchMainVideo(QObject*, std::function<void()>, std::function<void()> contextChanged) override
    {
        // Only the second callback is kept. Changing caption does nothing by itself; the test
        // calls onContext to report the change.
        onContext = std::move(contextChanged);
    }
    bool isVideoPageCurrent() override { return videoPageCurrent; }
    void watchVideoPage(QObject*, std::function<void(bool)> changed) override
    {
        onVideoPage = std::move(changed);
    }

    // The fake does not delete this widget, and the item only borrows it. The tests delete it
    // themselves at the end.
    QPointer<QWidget> main = new QWidget;
    QString caption;
    bool videoPageCurrent = false;
    std::function<void()> onContext;
    std::function<void(bool)> onVideoPage;
};

TEST(MainVideoItem, VideoPropertyShowsTheItem)
{
    // An empty property counts as shown, as does "true" in any mix of case, while other values
    // hide the item. The ad flag overrides even "false".
    struct Case {
        const char* property;
        bool ad;
        bool shown;
    } cases[] = {{"", false, true},       {"true", false, true}, {"TrUe", false, true},
                 {"false", false, false}, {"yes", false, false}, {"false", true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(MainVideoItem::showsVideo(c.property, c.ad), c.shown) << c.property << " ad " << c.ad;
}

TEST(MainVideoItem, LendsTheMainVideoAndHidesUnderTheVideoWall)
{
    ModuleRegistry::instance().addFactory(MODULE_VIDEO, []() -> CModelBase* {
        g_video = new WallVideo;
        return g_video;
    });
    // The factory has to be registered before this call, and the item is built after it, so that
    // the video module is there to be asked about the wall.
    ModuleRegistry::instance().createAll();
    ASSERT_NE(g_video, nullptr);
    FakeVideoUi videoUi;
    videoUi.caption = "Alice";
    QPointer<QWidget> lent = videoUi.main;
    {
        // The block ends the item's life before the test does, so that the borrowed video can be
        // checked afterwards.
        MainVideoItem item(0, nullptr);
        item.show();
        EXPECT_EQ(item.objectName(), "mainVideoPage");
        EXPECT_EQ(item.contentWidget(), lent.data());
        EXPECT_EQ(lent->size(), QSize(rightBarWidth(), rightBarWidth() * 9 / 16 + 20));
        EXPECT_EQ(item.titleLabel()->text(), "Main video: Alice");
        videoUi.caption.clear();
        videoUi.onContext();
        EXPECT_EQ(item.titleLabel()->text(), "Main video");
        EXPECT_EQ(KFloatBar::instance()->itemWidget(8), item.floatBarButton());
        EXPECT_TRUE(item.floatBarButton()->isHidden());

        // The item hides only when both hold: the wall is allowed and the videos page is current.
        // Either one alone leaves it visible.
        struct Case {
            bool wall;
            bool videoPage;
            bool visible;
        } cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
        for (const Case& c : cases) {
            g_video->wallAllowed = c.wall;
            videoUi.videoPageCurrent = c.videoPage;
            // The notification is what makes the item decide anew, so both fakes must carry the
            // new values before it is called.
            videoUi.onVideoPage(c.videoPage);
            EXPECT_EQ(item.isVisible(), c.visible) << "wall " << c.wall << " page " << c.videoPage;
        }
        // The last row left the item hidden. It has to be visible again before it floats, or its
        // hiding then would prove nothing.
        g_video->wallAllowed = false;
        videoUi.onVideoPage(false);

        item.showFloatDlg(nullptr);
        auto* window = qobject_cast<QFloatVideoDlg*>(item.floatDlg());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(lent->parentWidget(), window);
        const QSize floating(288, 288 * 9 / 16 + 20);
        EXPECT_EQ(window->size(), floating);
        EXPECT_EQ(lent->size(), floating);
        const QRect a = item.screen()->availableGeometry();
        // On a work area 1920 wide starting at 0, right() is 1919, so x is 1601 and the window of
        // 288 ends about 30 pixels before the edge.
        EXPECT_EQ(window->pos(), QPoint(a.right() - 318, a.top() + 60));
        EXPECT_FALSE(item.isVisible());

        // The float bar's video button is invisible: the close button docks at once.
        window->closeButton()->click();
        EXPECT_FALSE(item.isFloating());
        EXPECT_EQ(lent->parentWidget(), &item);
        EXPECT_EQ(lent->size(), QSize(rightBarWidth(), rightBarWidth() * 9 / 16 + 20));
        EXPECT_TRUE(item.isVisible());
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_NE(w->objectName(), "mainVideoFoldSnapshot") << "no fold without the bar's button";
    }
    EXPECT_FALSE(lent.isNull()) << "the video windows keep their main video";
    delete lent.data();
}

TEST(MainVideoItem, ClosingWithTheBarsButtonFoldsASnapshotThatDeletesItself)
{
    FakeVideoUi videoUi;
    MainVideoItem item(0, nullptr);
    QWidget host;
    // The float bar is shared by the whole process, so the button is hidden again at the end.
    // isVisible() is true only if the bar and its host are shown as well.
    KFloatBar::instance()->setItemVisible(8, true);
    FloatBarShown shown(&host);
    ASSERT_TRUE(item.floatBarButton()->isVisible());
    item.showFloatDlg(nullptr);
    qobject_cast<QFloatVideoDlg*>(item.floatDlg())->closeButton()->click();
    EXPECT_FALSE(item.isFloating()) << "the video goes back to the bar";
    // The snapshot is a top-level window of its own, so the fold can play on after the real video
    // is already back in the item.
    QPointer<QWidget> snapshot;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "mainVideoFoldSnapshot")
            snapshot = w;
    ASSERT_FALSE(snapshot.isNull());
    EXPECT_TRUE(waitUntil(
        [&] {
            // The snapshot goes by a deferred deletion, which has to be asked for by type here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return snapshot.isNull();
        },
        10000))
        << "deleted when the 300 ms animation ends";
    KFloatBar::instance()->setItemVisible(8, false);
    delete videoUi.main.data();
}

TEST(QFloatVideoDlg, FoldingKeepsTheRightEdgeAndOnlyAClassAttendeeFolds)
{
    // Both settings are process-wide. They are set before the window is built, as its buttons are
    // checked right after construction.
    UIBusinessMgr::instance().setSelfFlags(0);
    UIBusinessMgr::instance().setBusinessType(1);
    QFloatVideoDlg dlg(nullptr);
    EXPECT_TRUE(dlg.closeButton()->isHidden());
    EXPECT_FALSE(dlg.dropDownButton()->isHidden());
    QWidget video;
    dlg.attachContent(&video);
    dlg.setVideoSize(QSize(288, 182));
    dlg.move(500, 100);
    dlg.show();
    // Measured as x plus width: 500 + 288 = 788. Folded to a width of 100 the window must move to
    // x 688, and unfolding brings it back to 500.
    const int right = dlg.x() + dlg.width();
    dlg.dropDownButton()->click();
    EXPECT_EQ(dlg.size(), QSize(100, 22));
    EXPECT_EQ(dlg.x() + dlg.width(), right);
    EXPECT_FALSE(video.isVisible());
    EXPECT_FALSE(dlg.moveLabel()->isHidden());
    // Folded, the window is no larger than the strip, which therefore starts at 0. Unfolded it
    // starts at 288 - 100 = 188.
    EXPECT_EQ(dlg.toolStrip()->pos(), QPoint(0, 0));
    dlg.dropDownButton()->click();
    EXPECT_EQ(dlg.size(), QSize(288, 182));
    EXPECT_EQ(dlg.x() + dlg.width(), right);
    EXPECT_TRUE(video.isVisible());
    EXPECT_EQ(dlg.toolStrip()->pos(), QPoint(188, 0)) << "the strip sits at the top-right corner";
    // Attaching null does not take the present content away.
    dlg.attachContent(nullptr);
    EXPECT_EQ(dlg.content(), &video);

    // The second window is built after the change and shows the opposite set: the close button,
    // without the drop-down button and the move label.
    UIBusinessMgr::instance().setBusinessType(0);
    QFloatVideoDlg meeting(nullptr);
    EXPECT_FALSE(meeting.closeButton()->isHidden());
    EXPECT_TRUE(meeting.dropDownButton()->isHidden());
    EXPECT_TRUE(meeting.moveLabel()->isHidden());
    QSignalSpy closing(&meeting, &QFloatVideoDlg::s_closeVideo);
    meeting.closeButton()->click();
    EXPECT_EQ(closing.count(), 1);
}

} // namespace
