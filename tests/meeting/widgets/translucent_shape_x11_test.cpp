// Tips and help balloons on an X server without a compositor (as under openbox): their
// transparent parts would show black, so the windows take the shape of their painting.
#include "WidgetTestSupport.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/TranslucentShape.h"

#include <gtest/gtest.h>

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

} // namespace
