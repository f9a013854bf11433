#include "WidgetTestSupport.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/Ui_PopupInfoDlg.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const QString kLongText = QStringLiteral(
    "If all attendees use phones, you can use our telephone conferencing soft, which is more convenient.");
}

TEST(PopupWindow, WrappedTextIsNeverClipped)
{
    auto* popup = new PopupInfoDlg(nullptr, nullptr, 36);
    popup->setNotAgainVisible(true);
    popup->setText(kLongText);
    ASSERT_TRUE(showAndWait(popup));
    QLabel* label = popup->form()->PopupInfoLabel;
    EXPECT_EQ(label->width(), 230);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()))
        << popup->width() << "x" << popup->height() << " label " << label->width() << "x" << label->height();
    delete popup;
}
