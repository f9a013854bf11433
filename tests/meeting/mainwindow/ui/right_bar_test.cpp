// The right bar's sections and visibility.
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/ui/RightBar.h"

#include <QSplitter>
#include <gtest/gtest.h>

namespace {

TEST(RightBarSections, SizesByWidthHeightAndBusiness)
{
    // A 1,600 pixel screen gives a 384 pixel bar; without a main video view s0 is 240.
    const int w = static_cast<int>(1600 * 0.24);
    // The cast truncates, so a product just under 384 would become 383 and shift the figures
    // below; the assertion ends the test before they are compared.
    ASSERT_EQ(w, 384);
    const QList<int> meeting = RightBar::sectionSizes(w, 900, -1, false);
    // a = 360, t = 188, tile = 119.5, x = 399, rows = 2, s1 = 289.
    EXPECT_EQ(meeting, QList<int>({240, 289, 900 - 240 - 289, 0}));
    // Changing only the last argument drops s1 from 289 to 135. The third section takes what is
    // left, 900 - 240 - 135 = 525, so the four sizes still add up to the height.
    EXPECT_EQ(RightBar::sectionSizes(w, 900, -1, true), QList<int>({240, 135, 900 - 240 - 135, 0}));
    EXPECT_EQ(RightBar::sectionSizes(w, 900, 300, true).first(), 300) << "the main video view's own height";
}

TEST(RightBarVisibility, HidesWhenEveryItemFloats)
{
    UIBusinessMgr::instance().setBusinessType(0);
    RightBar bar(nullptr);
    bar.show();
    EXPECT_EQ(RightBar::instance(), &bar);
    for (int id : {0, 1, 2})
        bar.getItem(id)->showFloatDlg(nullptr);
    EXPECT_FALSE(bar.isVisible());
    bar.getItem(1)->closeFloatDlg();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.getItem(0)->objectName(), "mainVideoPage");
    EXPECT_EQ(bar.getItem(1)->objectName(), "memberPage");
    EXPECT_EQ(bar.getItem(2)->objectName(), "communionPage");
    bar.closeFloatingItems();
    // Items 0 and 2 were still floating, since only item 1 had been closed. Afterwards the
    // splitter must hold four widgets, one for each size that sectionSizes returns.
    EXPECT_EQ(bar.splitter()->count(), 4);
    EXPECT_EQ(bar.spacer()->objectName(), "RightBarSpcer");
}

} // namespace
