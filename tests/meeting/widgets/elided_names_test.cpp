#include "meeting/widgets/ElidedComboBox.h"
#include "meeting/widgets/ElidedLabel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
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

TEST(ElidedLabel, ANarrowLabelShowsTheStartOfTheNameAndTheWholeNameAsItsTip)
{
    ElidedLabel label;
    label.setText(longName());
    label.setFixedWidth(120);
    label.show();
    QApplication::processEvents();
    EXPECT_TRUE(label.isElided());
    const QString shown = label.shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(longName().startsWith(shown.chopped(1)));
    // The layout may give it less than the name needs.
    EXPECT_LT(label.minimumSizeHint().width(), 40);
    EXPECT_GE(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(longName()));

    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&label, &tip);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), longName());
    QToolTip::hideText();

    label.setText(QStringLiteral("Ann"));
    EXPECT_FALSE(label.isElided());
    EXPECT_EQ(label.shownText(), "Ann");
}
