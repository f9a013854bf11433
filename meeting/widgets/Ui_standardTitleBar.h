// Form "standardTitleBar": icon, title text and the window buttons of the standard title
// bar, with a layout each side of the title for extra buttons.
#pragma once

#include "meeting/widgets/WindowButtonIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

// Gives access to the parts of a title bar after setupUi; the widgets are owned by the bar passed
// in, not by this object.
class Ui_standardTitleBar {
  public:
    QHBoxLayout* horizontalLayout;
    // Stands left of the icon, not between the icon and the title.
    QHBoxLayout* lexBtnsLayout;
    QLabel* titleIcon;
    QLabel* titleText;
    QHBoxLayout* rexBtnsLayout;
    QToolButton* titleMinBtn;
    // Restore and maximise are separate buttons, and setupUi hides neither; showing the one that
    // fits the window's state is up to the owner of the form.
    QToolButton* titleRestoreBtn;
    QToolButton* titleMaxBtn;
    QToolButton* titleCloseBtn;

    // Call once per bar, before any member is used; items are added from left to right.
    void setupUi(QWidget* standardTitleBar)
    {
        if (standardTitleBar->objectName().isEmpty())
            standardTitleBar->setObjectName(QStringLiteral("standardTitleBar"));
        // Of the starting 560 pixels, the margins take 5 + 3 and the buttons 3 * 25 + 40, which
        // leaves 437 for the icon, the title and extra buttons.
        standardTitleBar->resize(560, 54);
        horizontalLayout = new QHBoxLayout(standardTitleBar);
        horizontalLayout->setSpacing(0);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(5, 0, 3, 0);
        lexBtnsLayout = new QHBoxLayout();
        lexBtnsLayout->setSpacing(0);
        lexBtnsLayout->setObjectName(QStringLiteral("lexBtnsLayout"));
        horizontalLayout->addLayout(lexBtnsLayout);
        titleIcon = new QLabel(standardTitleBar);
        titleIcon->setObjectName(QStringLiteral("titleIcon"));
        horizontalLayout->addWidget(titleIcon);
        titleText = new QLabel(standardTitleBar);
        titleText->setObjectName(QStringLiteral("titleText"));
        // The one expanding widget made here: it takes the spare width and so holds the window
        // buttons at the right edge.
        titleText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout->addWidget(titleText);
        rexBtnsLayout = new QHBoxLayout();
        rexBtnsLayout->setSpacing(0);
        rexBtnsLayout->setObjectName(QStringLiteral("rexBtnsLayout"));
        horizontalLayout->addLayout(rexBtnsLayout);
        titleMinBtn = windowButton(standardTitleBar, "titleMinBtn", 25, WindowButton::Minimise);
        horizontalLayout->addWidget(titleMinBtn);
        titleRestoreBtn = windowButton(standardTitleBar, "titleRestoreBtn", 25, WindowButton::Restore);
        horizontalLayout->addWidget(titleRestoreBtn);
        titleMaxBtn = windowButton(standardTitleBar, "titleMaxBtn", 25, WindowButton::Maximise);
        horizontalLayout->addWidget(titleMaxBtn);
        titleCloseBtn = windowButton(standardTitleBar, "titleCloseBtn", 40, WindowButton::Close);
        horizontalLayout->addWidget(titleCloseBtn);
        QWidget::setTabOrder(titleMinBtn, titleRestoreBtn);
        QWidget::setTabOrder(titleRestoreBtn, titleMaxBtn);
        QWidget::setTabOrder(titleMaxBtn, titleCloseBtn);
        // Has to follow the creation of the four buttons, whose pointers it uses.
        retranslateUi(standardTitleBar);
        QMetaObject::connectSlotsByName(standardTitleBar);
    }

    // Replaces the four tool tips and leaves titleText alone, so a language change keeps the title
    // that was set.
    void retranslateUi(QWidget*)
    {
        titleMinBtn->setToolTip(QApplication::translate("standardTitleBar", "Minimize"));
        titleRestoreBtn->setToolTip(QApplication::translate("standardTitleBar", "Restoration"));
        titleMaxBtn->setToolTip(QApplication::translate("standardTitleBar", "Maximize"));
        titleCloseBtn->setToolTip(QApplication::translate("standardTitleBar", "Close"));
    }

  private:
    // The style sheet may give the buttons other pictures by object name.
    static QToolButton* windowButton(QWidget* parent, const char* name, int width, WindowButton icon)
    {
        auto* button = new QToolButton(parent);
        // connectSlotsByName finds the button by this name too, so a new name can cut off a slot.
        button->setObjectName(QString::fromLatin1(name));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setMinimumSize(width, 18);
        // Together with the minimum this fixes the width, while the height follows the bar from 18
        // pixels up.
        button->setMaximumWidth(width);
        button->setAutoRaise(true);
        button->setIcon(windowButtonIcon(icon));
        return button;
    }
};
