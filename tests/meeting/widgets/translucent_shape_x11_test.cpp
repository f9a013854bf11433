// Tips and help balloons on an X server without a compositor (as under openbox): their
// transparent parts would show black, so the windows take the shape of their painting.
#include "WidgetTestSupport.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/MypicsWidget.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/TranslucentShape.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(TranslucentShape, WithoutACompositorTheWindowsTakeTheirShape)
{
    ASSERT_FALSE(translucencyAvailable()) << "the test's X server runs no compositor";

    ToolTipParam style;
    style.showTime = -1;
    // Up and left of the screen's centre: the body hangs below and right of the arrow.
    CToolTip* tip = CToolTip::showTipAt(nullptr, QPoint(100, 100), "A tip on plain X", style);
    ASSERT_TRUE(waitUntil([tip] { return tip->isVisible(); }, 10000));
    const QRegion tipShape = tip->mask();
    ASSERT_FALSE(tipShape.isEmpty());
    EXPECT_TRUE(tipShape.contains(tip->rect().center()));
    EXPECT_FALSE(tipShape.contains(QPoint(tip->width() - 1, tip->height() - 1))) << "the rounded corner";
    EXPECT_FALSE(tipShape.contains(QPoint(tip->width() - 1, 1))) << "beside the arrow";
    tip->close();

    PopupInfoDlg* balloon = PopupInfoDlg::popText(nullptr, nullptr, "A help balloon on plain X", 30);
    ASSERT_TRUE(waitUntil([balloon] { return balloon->isVisible(); }, 10000));
    const QRegion balloonShape = balloon->mask();
    ASSERT_FALSE(balloonShape.isEmpty());
    EXPECT_TRUE(balloonShape.contains(balloon->rect().center()));
    EXPECT_FALSE(balloonShape.contains(QPoint(2, 2))) << "the shadow margin around the balloon";
    balloon->close();
    closeLeftPopups();
}

// The share of nearly black pixels in a rectangle of the screen, in percent.
int blackShare(const QRect& area)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    int black = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            black += screen.pixelColor(x, y).lightness() < 30 ? 1 : 0;
    return black * 100 / std::max(1, area.width() * area.height());
}

// What the screen shows of a balloon anchored in a window, with its "Next" button and
// check box, before and after its text grows: a light body around the text, no black.
TEST(TranslucentShape, TheScreenShowsTheBalloonsBodyLight)
{
    ASSERT_FALSE(translucencyAvailable());
    QWidget window;
    window.setStyleSheet("background: white;");
    window.setGeometry(100, 100, 700, 500);
    auto* anchor = new QPushButton("Mic", &window);
    anchor->setGeometry(450, 60, 60, 30);
    ASSERT_TRUE(showAndWait(&window));

    auto* balloon = new PopupInfoDlg(&window, anchor, 2);
    balloon->setNextCount(2);
    balloon->setNotAgainVisible(true);
    balloon->setShowTime(30);
    balloon->setText("You can click here to close or open the microphone!");
    balloon->setAttribute(Qt::WA_DeleteOnClose);
    balloon->show();
    ASSERT_TRUE(
        waitUntil([balloon] { return balloon->windowHandle() && balloon->windowHandle()->isExposed(); }));
    const auto body = [balloon] { return balloon->geometry().adjusted(24, 24, -24, -24); };
    EXPECT_TRUE(waitUntil([&] { return blackShare(body()) < 10; })) << blackShare(body()) << "% black";
    balloon->setText("A text set while the balloon shows, long enough to wrap onto a third line of the "
                     "balloon's body");
    EXPECT_TRUE(waitUntil([&] { return blackShare(body()) < 10; })) << blackShare(body()) << "% black";
    balloon->close();
    closeLeftPopups();
}

// The share of nearly black pixels of the screen inside a window's shape, in percent.
int blackShareInShape(QWidget* w)
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QRegion shape = w->mask().isEmpty() ? QRegion(w->rect()) : w->mask();
    int black = 0, all = 0;
    for (const QRect& r : shape)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QPoint at = w->mapToGlobal(QPoint(x, y));
                ++all;
                black += screen.pixelColor(at).lightness() < 30 ? 1 : 0;
            }
    return black * 100 / std::max(1, all);
}

// The help on the presenter's pointer (kind 29), as viewers get it while the presenter
// marks: anchored on a small spot of a view, shown for 8 s. Its whole shape, shadow
// included, is light from its first showing on, not black until some later repaint.
TEST(TranslucentShape, ThePointersHelpIsLightFromItsFirstShowing)
{
    ASSERT_FALSE(translucencyAvailable());
    QWidget window;
    window.setStyleSheet("background: white;");
    window.setGeometry(80, 80, 900, 600);
    auto* view = new QWidget(&window);
    view->setGeometry(0, 0, 900, 600);
    ASSERT_TRUE(showAndWait(&window));

    auto* balloon = new PopupInfoDlg(&window, view, 29);
    balloon->setAnchorRect(QRect(400, 300, 20, 20));
    balloon->setCloseVisible(true);
    balloon->setShowTime(8);
    balloon->setText(PopupInfoControl::itemText(29));
    balloon->setAttribute(Qt::WA_DeleteOnClose);
    balloon->show();
    ASSERT_TRUE(
        waitUntil([balloon] { return balloon->windowHandle() && balloon->windowHandle()->isExposed(); }));
    EXPECT_FALSE(balloon->testAttribute(Qt::WA_TranslucentBackground))
        << "an opaque window without a compositor";
    EXPECT_TRUE(waitUntil([&] { return blackShareInShape(balloon) < 5; }, 1500))
        << blackShareInShape(balloon) << "% black";
    balloon->close();
    closeLeftPopups();
}

// The chat's picture viewer: a strip above its panel and another right of it are
// transparent but for the close button. On the screen they show what lies behind, before
// and after a zoom resizes the window.
TEST(TranslucentShape, ThePictureViewersEdgesShowWhatLiesBehind)
{
    ASSERT_FALSE(translucencyAvailable());
    QWidget behind;
    behind.setStyleSheet("background: white;");
    behind.setGeometry(0, 0, 1000, 700);
    ASSERT_TRUE(showAndWait(&behind));

    QTemporaryDir dir;
    QImage picture(QSize(400, 300), QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString path = dir.filePath("green.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    MypicsWidget* viewer = MypicsWidget::showPicture(path, &behind);
    ASSERT_TRUE(
        waitUntil([viewer] { return viewer->windowHandle() && viewer->windowHandle()->isExposed(); }));
    viewer->move(100, 100);
    const auto edges = [viewer] {
        const QRect g = viewer->geometry();
        // Above the panel, left of the close button; and right of the panel, below the button.
        return std::max(blackShare(QRect(g.left() + 4, g.top() + 2, g.width() - 40, 8)),
                        blackShare(QRect(g.right() - 10, g.top() + 30, 8, g.height() - 40)));
    };
    EXPECT_TRUE(waitUntil([&] { return edges() == 0; })) << edges() << "% black";
    EXPECT_TRUE(viewer->mask().contains(viewer->rect().center()));

    viewer->setZoom(150, false);
    EXPECT_TRUE(waitUntil([&] { return viewer->geometry().width() > 600 && edges() == 0; }))
        << edges() << "% black";
    EXPECT_TRUE(viewer->mask().contains(QPoint(viewer->width() - 20, viewer->height() - 10)));
    viewer->close();
}

} // namespace
