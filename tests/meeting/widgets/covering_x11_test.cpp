// Under a real X server: what the user sees at a point decides whether a pop-up or a
// tip may point at a widget, and the dialog's shape reaches the window.
#include "WidgetTestSupport.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

// Follows one anchor from visible to covered and back. Each step is waited for, because the window
// system applies stacking and moves some time after the call.
TEST(Covering, ACoveredAnchorCountsAsHidden)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto* anchor = new QPushButton(QStringLiteral("anchor"), &window);
    anchor->setGeometry(20, 20, 100, 30);
    ASSERT_TRUE(showAndWait(&window));
    // Taken after the window is on screen, since its global position may differ from the one asked
    // for.
    const QPoint centre = anchor->mapToGlobal(anchor->rect().center());
    ASSERT_TRUE(
        waitUntil([&] { return !PopupInfoDlg::isAnchorHidden(nullptr, anchor, QRect(-1, -1, -1, -1)); }));

    QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The 40x40 cover hides the centre of the 100x30 button but leaves about 30 pixels in view on
    // either side, so a covered centre is enough to count as hidden.
    cover.setGeometry(QRect(centre - QPoint(20, 20), QSize(40, 40)));
    ASSERT_TRUE(showAndWait(&cover));
    EXPECT_TRUE(
        waitUntil([&] { return PopupInfoDlg::isAnchorHidden(nullptr, anchor, QRect(-1, -1, -1, -1)); }));

    ToolTipParam style;
    style.showTime = -1;
    // A tip object comes back even when nothing is shown, so the test asks it for its visibility.
    QPointer<CToolTip> tip = CToolTip::showTipNear(&window, anchor, QStringLiteral("covered"), style);
    EXPECT_FALSE(tip->isVisible()) << "a covered anchor gets no tip";

    // The new place lies clear of the window, which was put at 100 to 399 across and 100 to 299
    // down.
    cover.move(500, 500);
    EXPECT_TRUE(
        waitUntil([&] { return !PopupInfoDlg::isAnchorHidden(nullptr, anchor, QRect(-1, -1, -1, -1)); }));
    tip = CToolTip::showTipNear(&window, anchor, QStringLiteral("seen"), style);
    EXPECT_TRUE(tip->isVisible());
    tip->close();
}

TEST(Covering, TheDialogShapeReachesTheWindow)
{
    QNoNCDialog dialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    dialog.setTitleBar(new StandardTitleBar(&dialog, 3), true);
    dialog.setContentWidget(new QWidget(&dialog), true);
    dialog.setGeometry(200, 200, 320, 200);
    ASSERT_TRUE(showAndWait(&dialog));
    // The mask may arrive after the window is exposed, so it is waited for separately.
    EXPECT_TRUE(waitUntil([&] { return dialog.hwnd() != 0 && !dialog.mask().isEmpty(); }));
    EXPECT_FALSE(dialog.mask().contains(QPoint(0, 0)));
    // Row 199 is the last of 200: the bottom corner stays square while the top one is cut.
    EXPECT_TRUE(dialog.mask().contains(QPoint(0, 199)));
}
