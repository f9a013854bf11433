#include "WidgetTestSupport.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/QClickedLabel.h"
#include "meeting/widgets/QFullScreen.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Host {
    Host()
    {
        dialog.reset(
            new QNoNCDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint));
        dialog->setTitleBar(new StandardTitleBar(dialog.get(), 5), true);
        content = new QWidget(dialog.get());
        dialog->setContentWidget(content, true);
        dialog->resize(400, 300);
    }
    std::unique_ptr<QNoNCDialog> dialog;
    QWidget* content;
};

} // namespace

TEST(FullScreen, HandsWidgetsBackInOrder)
{
    QFullScreen* fs = QFullScreen::instance();
    QWidget loose;
    fs->enterFullScreen(&loose, false);
    EXPECT_EQ(fs->fullScreenWidget(), nullptr) << "no host yet: nothing happens";

    Host host;
    fs->setHost(host.dialog.get());
    ASSERT_TRUE(showAndWait(host.dialog.get()));
    QSignalSpy leaving(fs, &QFullScreen::s_exitFullScreen);
    fs->exitFullScreen();
    EXPECT_EQ(leaving.count(), 0) << "leaving while off emits nothing";

    auto* first = new QWidget(host.dialog.get());
    auto* second = new QWidget(host.dialog.get());
    fs->enterFullScreen(first, false);
    EXPECT_EQ(fs->fullScreenWidget(), first);
    EXPECT_TRUE(host.dialog->isFullScreen());
    EXPECT_EQ(host.dialog->contentWidget(), first);
    fs->enterFullScreen(second, true);
    ASSERT_EQ(leaving.count(), 1);
    EXPECT_EQ(leaving.first().first().value<QWidget*>(), first);
    EXPECT_EQ(fs->fullScreenWidget(), second);

    QSignalSpy exitClicked(fs, &QFullScreen::s_exitClicked);
    KFloatBar::instance()->exitButton()->click();
    EXPECT_EQ(exitClicked.count(), 1) << "the bar's exit is connected once";

    fs->exitFullScreen();
    ASSERT_EQ(leaving.count(), 2);
    EXPECT_EQ(leaving.last().first().value<QWidget*>(), second);
    EXPECT_EQ(host.dialog->contentWidget(), host.content);
    EXPECT_FALSE(host.dialog->isFullScreen());
    EXPECT_TRUE(host.dialog->isMaximized()) << "leaving keeps the window maximised to the work area";
    fs->setHost(nullptr);
}

TEST(FullScreen, EscRequestsLeavingAndKeysOnTheBarReachThePage)
{
    QFullScreen* fs = QFullScreen::instance();
    Host host;
    fs->setHost(host.dialog.get());
    ASSERT_TRUE(showAndWait(host.dialog.get()));
    auto* page = new QLineEdit(host.dialog.get());
    fs->enterFullScreen(page, false);
    page->setFocus();
    ASSERT_TRUE(waitUntil([&] { return host.dialog->focusWidget() == page; }));

    QSignalSpy exitClicked(fs, &QFullScreen::s_exitClicked);
    QTest::keyClick(host.dialog.get(), Qt::Key_Escape);
    QTest::keyClick(KFloatBar::instance(), Qt::Key_Escape);
    EXPECT_EQ(exitClicked.count(), 2) << "once per press, on the host and on the bar";
    EXPECT_EQ(fs->fullScreenWidget(), page) << "Esc only asks; the window leaves";

    QTest::keyClicks(KFloatBar::instance(), QStringLiteral("ab"));
    EXPECT_EQ(page->text(), QStringLiteral("ab")) << "keys typed on the bar reach the page";

    fs->exitFullScreen();
    fs->setHost(nullptr);
}

TEST(FullScreen, HintIsNotShownAfterAQuickExit)
{
    QFullScreen* fs = QFullScreen::instance();
    Host host;
    fs->setHost(host.dialog.get());
    ASSERT_TRUE(showAndWait(host.dialog.get()));
    auto* page = new QWidget(host.dialog.get());
    fs->enterFullScreen(page, false);
    fs->exitFullScreen();
    bool later = false;
    QTimer::singleShot(50, [&] { later = true; });
    ASSERT_TRUE(waitUntil([&] { return later; }));
    EXPECT_TRUE(!fs->escTip() || !fs->escTip()->isVisible());

    fs->enterFullScreen(page, true);
    EXPECT_TRUE(waitUntil([&] { return fs->escTip() && fs->escTip()->isVisible(); }));
    EXPECT_TRUE(fs->escTip()->label()->text().contains(QStringLiteral("Double-click")));
    fs->exitFullScreen();
    fs->setHost(nullptr);
}

TEST(FullScreen, TaskbarEdgeIsWatchedOnlyInFullScreen)
{
    QFullScreen* fs = QFullScreen::instance();
    EXPECT_FALSE(fs->isWatchingEdge()) << "no window covers the task bar";
    Host host;
    fs->setHost(host.dialog.get());
    ASSERT_TRUE(showAndWait(host.dialog.get()));
    auto* page = new QWidget(host.dialog.get());
    fs->enterFullScreen(page, false);
    EXPECT_TRUE(fs->isWatchingEdge());
    fs->exitFullScreen();
    EXPECT_FALSE(fs->isWatchingEdge());
    fs->setHost(nullptr);
}

TEST(FullScreen, TaskbarEdgeNeedsTwoChecksInTheStrip)
{
    const struct {
        int edge;
        QRect bar;
        QRect zone;
    } cases[] = {
        {kTaskbarBottom, QRect(0, 1040, 1920, 40), QRect(0, 1077, 1920, 3)},
        {kTaskbarTop, QRect(0, 0, 1920, 40), QRect(0, 0, 1920, 3)},
        {kTaskbarLeft, QRect(0, 0, 60, 1080), QRect(0, 0, 3, 1080)},
        {kTaskbarRight, QRect(1860, 0, 60, 1080), QRect(1917, 0, 3, 1080)},
    };
    for (const auto& c : cases) {
        TaskbarInfo taskbar;
        taskbar.edge = c.edge;
        taskbar.rect = c.bar;
        EXPECT_EQ(QFullScreen::edgeZone(taskbar), c.zone) << c.edge;
    }
    TaskbarInfo bottom;
    bottom.rect = QRect(0, 1040, 1920, 40);
    QFullScreen* fs = QFullScreen::instance();
    fs->checkEdge(QPoint(5, 5), bottom);
    EXPECT_FALSE(fs->checkEdge(QPoint(500, 1079), bottom)) << "one check alone";
    EXPECT_TRUE(fs->checkEdge(QPoint(600, 1078), bottom)) << "two checks in a row";
    EXPECT_FALSE(fs->checkEdge(QPoint(600, 1070), bottom));
}
