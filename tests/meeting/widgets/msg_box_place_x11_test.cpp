// Where a message box opens on an X server: over the window that asked, as a Qt dialog
// with a parent does, also when the window lies far from the screen's top-left and when
// the parent given is a page inside it.
#include "WidgetTestSupport.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

TEST(MsgBoxPlace, TheBoxOpensOverTheWindowThatAsked)
{
    QNoNCDialog window(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    auto* page = new QLabel(QStringLiteral("a page of the window"), &window);
    // The dialog lays out its own content (a layout of the test's would be refused and lost).
    window.setContentWidget(page, true);
    window.setGeometry(670, 280, 640, 420);
    ASSERT_TRUE(showAndWait(&window));
    const QRect over = window.frameGeometry();

    for (QWidget* parent : {static_cast<QWidget*>(&window), static_cast<QWidget*>(page)}) {
        SCOPED_TRACE(parent == &window ? "the window" : "a page inside it");
        ZTMsgBox box(parent);
        box.setIcon(ZTMsgBox::Information);
        box.setStandardButtons(ZTMsgBox::Ok);
        box.setText(QStringLiteral("Tip"),
                    QStringLiteral("Currently you do not have the permission of call out"));
        ASSERT_TRUE(showAndWait(&box));
        EXPECT_TRUE(waitUntil(
            [&] { return (box.frameGeometry().center() - over.center()).manhattanLength() <= 2; }, 3000))
            << "box at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        box.close();
    }

    // One asked to centres on the screen instead.
    {
        ZTMsgBox box(&window);
        box.setText(QStringLiteral("Tip"), QStringLiteral("over the screen"));
        box.setCentredOnScreen(true);
        ASSERT_TRUE(showAndWait(&box));
        const QPoint centre = window.screen()->geometry().center();
        EXPECT_TRUE(
            waitUntil([&] { return (box.frameGeometry().center() - centre).manhattanLength() <= 2; }, 3000))
            << "box at " << box.x() << "," << box.y();
    }
}

TEST(MsgBoxPlace, TheBoxStaysOnTheScreensFreeArea)
{
    const QRect screen(0, 0, 1600, 870);
    const struct {
        const char* what;
        QRect over;
        QPoint topLeft;
    } cases[] = {
        {"centred over the window", QRect(670, 280, 640, 420), QPoint(790, 390)},
        {"window off the right edge", QRect(1400, 280, 640, 420), QPoint(1200, 390)},
        {"window above the top", QRect(100, -300, 400, 200), QPoint(100, 0)},
        {"a box wider than the screen keeps its left edge on it", QRect(0, 0, 10, 10), QPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QSize size = QString(c.what).startsWith("a box wider") ? QSize(2000, 200) : QSize(400, 200);
        EXPECT_EQ(ZTMsgBox::placement(size, c.over, screen).topLeft(), c.topLeft);
    }
}

} // namespace
