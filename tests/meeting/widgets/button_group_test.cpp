// The exclusive button group: one current button, one signal a change.
#include "meeting/widgets/QButtonGrpEx.h"

#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Clicks on a and then b give two signals, and the repeated click on b adds none.
TEST(ButtonGroupEx, OneCurrentButtonAndNoSignalForTheSameOne)
{
    QButtonGrpEx group;
    QToolButton a, b;
    a.setCheckable(true);
    b.setCheckable(true);
    group.addButton(&a);
    group.addButton(&b);
    QSignalSpy changed(&group, &QButtonGrpEx::s_curBtnChanged);
    a.click();
    b.click();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(b.isChecked());
    b.click();
    EXPECT_EQ(changed.count(), 2) << "the current button clicked again";
    EXPECT_TRUE(b.isChecked());
    // Wired to the slot but not added with addButton, so its click reaches the group from a sender
    // that is no member and must leave b current.
    QToolButton stranger;
    QObject::connect(&stranger, &QToolButton::clicked, &group, &QButtonGrpEx::OnBtnClicked);
    stranger.click();
    EXPECT_EQ(group.currentButton(), &b);
}

} // namespace
