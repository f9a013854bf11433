// Form "PopupInfoDlg": title row, help text, and the bottom row with the two "No longer
// show" check boxes, room for a caller's widget and the "Next" button.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// Holds plain pointers that have no value until setupUi has run. The widgets belong to the Qt
// parent tree under the dialog, so this object deletes nothing, and its pointers dangle once the
// dialog is gone.
class Ui_PopupInfoDlg {
  public:
    QVBoxLayout* verticalLayout;
    QWidget* popTitle;
    QHBoxLayout* horizontalLayout;
    QLabel* popTitleIcon;
    QLabel* popTitleTxt;
    QToolButton* popCloseBtn;
    // Takes the height the dialog has to spare; the rows above and below it are fixed.
    QLabel* PopupInfoLabel;
    QWidget* operWidget;
    QHBoxLayout* operWidgetLayout;
    QCheckBox* notdisplayedNext;
    QCheckBox* notdisplayedNextThisMt;
    // Stretch that keeps the check boxes at the left and pushes userDefWidgets and next_btn to the
    // right edge.
    QSpacerItem* horizontalSpacer;
    // Empty after setupUi; a widget added here lands directly left of next_btn.
    QHBoxLayout* userDefWidgets;
    QToolButton* next_btn;

    // Call once per dialog, before any member is used. The order of the addWidget calls is the
    // order on the screen.
    void setupUi(QWidget* PopupInfoDlg)
    {
        // A name the caller gave stays, so style rules and lookups by that name go on working.
        if (PopupInfoDlg->objectName().isEmpty())
            PopupInfoDlg->setObjectName(QStringLiteral("PopupInfoDlg"));
        // Only a starting size: 90 high less 24 and 31 for the fixed rows leaves 35 for the help
        // text.
        PopupInfoDlg->resize(631, 90);
        verticalLayout = new QVBoxLayout(PopupInfoDlg);
        verticalLayout->setSpacing(0);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        popTitle = new QWidget(PopupInfoDlg);
        popTitle->setObjectName(QStringLiteral("popTitle"));
        popTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        popTitle->setMinimumSize(QSize(0, 24));
        // Minimum and maximum height agree, which pins the row at 24. The top margin of 4 and the
        // 18 pixel icon and button need 22 of it.
        popTitle->setMaximumSize(QSize(QWIDGETSIZE_MAX, 24));
        horizontalLayout = new QHBoxLayout(popTitle);
        horizontalLayout->setSpacing(2);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(6, 4, 6, 0);
        popTitleIcon = new QLabel(popTitle);
        popTitleIcon->setObjectName(QStringLiteral("popTitleIcon"));
        popTitleIcon->setFixedSize(18, 18);
        // A pixmap is stretched to the full 18 by 18, whatever its proportions.
        popTitleIcon->setScaledContents(true);
        horizontalLayout->addWidget(popTitleIcon);
        popTitleTxt = new QLabel(popTitle);
        popTitleTxt->setObjectName(QStringLiteral("popTitleTxt"));
        popTitleTxt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout->addWidget(popTitleTxt);
        popCloseBtn = new QToolButton(popTitle);
        popCloseBtn->setObjectName(QStringLiteral("popCloseBtn"));
        popCloseBtn->setFixedSize(18, 18);
        // A click here leaves the keyboard focus where it was, and Tab passes the button by.
        popCloseBtn->setFocusPolicy(Qt::NoFocus);
        popCloseBtn->setAutoRaise(true);
        popCloseBtn->setIcon(PopupInfoDlg->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        horizontalLayout->addWidget(popCloseBtn);
        verticalLayout->addWidget(popTitle);

        PopupInfoLabel = new QLabel(PopupInfoDlg);
        PopupInfoLabel->setObjectName(QStringLiteral("PopupInfoLabel"));
        PopupInfoLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // With word wrap the height the text needs depends on the width: a narrower dialog needs a
        // taller label.
        PopupInfoLabel->setWordWrap(true);
        PopupInfoLabel->setMargin(9);
        verticalLayout->addWidget(PopupInfoLabel);

        operWidget = new QWidget(PopupInfoDlg);
        operWidget->setObjectName(QStringLiteral("operWidget"));
        operWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        operWidget->setMinimumSize(QSize(0, 31));
        operWidget->setMaximumSize(QSize(QWIDGETSIZE_MAX, 31));
        operWidgetLayout = new QHBoxLayout(operWidget);
        operWidgetLayout->setSpacing(2);
        operWidgetLayout->setObjectName(QStringLiteral("operWidgetLayout"));
        // A margin of -1 keeps the style's default; only the top one is forced to 0.
        operWidgetLayout->setContentsMargins(-1, 0, -1, -1);
        notdisplayedNext = new QCheckBox(operWidget);
        notdisplayedNext->setObjectName(QStringLiteral("notdisplayedNext"));
        notdisplayedNext->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
        notdisplayedNext->setLayoutDirection(Qt::LeftToRight);
        operWidgetLayout->addWidget(notdisplayedNext);
        notdisplayedNextThisMt = new QCheckBox(operWidget);
        notdisplayedNextThisMt->setObjectName(QStringLiteral("notdisplayedNextThisMt"));
        notdisplayedNextThisMt->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
        notdisplayedNextThisMt->setLayoutDirection(Qt::LeftToRight);
        operWidgetLayout->addWidget(notdisplayedNextThisMt);
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        operWidgetLayout->addItem(horizontalSpacer);
        // Made without a parent; addLayout below hands it to operWidgetLayout.
        userDefWidgets = new QHBoxLayout();
        userDefWidgets->setSpacing(0);
        userDefWidgets->setObjectName(QStringLiteral("userDefWidgets"));
        operWidgetLayout->addLayout(userDefWidgets);
        next_btn = new QToolButton(operWidget);
        next_btn->setObjectName(QStringLiteral("next_btn"));
        next_btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        next_btn->setMinimumSize(QSize(65, 0));
        // Equal minimum and maximum keep the button 65 pixels wide, however long a translated
        // caption is.
        next_btn->setMaximumSize(QSize(65, QWIDGETSIZE_MAX));
        operWidgetLayout->addWidget(next_btn);
        verticalLayout->addWidget(operWidget);

        QWidget::setTabOrder(notdisplayedNext, notdisplayedNextThisMt);
        QWidget::setTabOrder(notdisplayedNextThisMt, next_btn);
        retranslateUi(PopupInfoDlg);
        // Connects slots of the dialog named after its children, such as on_next_btn_clicked, so
        // it has to follow the naming of the objects; a renamed object loses its slot.
        QMetaObject::connectSlotsByName(PopupInfoDlg);
    }

    // Can run again after a language change, as it replaces captions and leaves the check states
    // alone. It also sets the window title, overwriting one given before.
    void retranslateUi(QWidget* PopupInfoDlg)
    {
        PopupInfoDlg->setWindowTitle(QApplication::translate("PopupInfoDlg", "PopupInfoDlg"));
        notdisplayedNext->setText(QApplication::translate("PopupInfoDlg", "No longer show next time"));
        notdisplayedNextThisMt->setText(
            QApplication::translate("PopupInfoDlg", "No longer show in this xxx"));
        next_btn->setText(QApplication::translate("PopupInfoDlg", "Next"));
    }
};
