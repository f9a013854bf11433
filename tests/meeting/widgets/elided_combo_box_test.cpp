#include "meeting/widgets/ElidedComboBox.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Thirty characters of a Chinese name, none of them cut in half when the box is narrow.
QString longName()
{
    QString name;
    for (int i = 0; i < 30; ++i)
        name += QChar(0x5f20 + i);
    return name;
}
} // namespace

TEST(ElidedComboBox, ANarrowBoxEndsTheEntryInAnEllipsisAndNamesItInFull)
{
    ElidedComboBox box;
    box.addItem(QStringLiteral("All"));
    box.addItem(longName());
    box.setCurrentIndex(1);
    box.setFixedWidth(160);
    box.show();
    QApplication::processEvents();

    const QString shown = box.shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(longName().startsWith(shown.chopped(1))) << "whole characters, the start of the name";
    EXPECT_LT(shown.size(), longName().size());
    EXPECT_EQ(box.toolTip(), longName());

    // Room for the whole entry: shown as it is.
    box.setCurrentIndex(0);
    EXPECT_EQ(box.shownText(), "All");
    EXPECT_EQ(box.toolTip(), "All");
    box.setCurrentIndex(1);
    box.setFixedWidth(box.fontMetrics().horizontalAdvance(longName()) + 80);
    QApplication::processEvents();
    EXPECT_EQ(box.shownText(), longName());
}
