/*
 * Small helpers around a floating window: they prepare its title bar, tell whether it holds the
 * activation, close it after a delay and give the parent to float over.
 */
#include "meeting/widgets/RightBarPopWindow.h"

#include "meeting/widgets/KFloatBar.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

QToolButton* addPopWindowPin(StandardTitleBar* title, bool pinned)
{
    if (QAbstractButton* close = title->getButton(1)) {
        close->setObjectName("popDlgClose");
        close->setStyleSheet("#err{}");
    }
    auto* pin = new QToolButton;
    pin->setObjectName("DlgTitlePin");
    pin->setToolTip(QApplication::translate("RightBarItem", "Automatic close"));
    pin->setCheckable(true);
    pin->setChecked(pinned);
    pin->setFocusPolicy(Qt::NoFocus);
    pin->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Hidden: the pin keeps its first state, and an unpinned window is never asked for.
    pin->hide();
    // The pin is made without a parent; adding it to the title bar's layout gives it one.
    title->addRightWidget(pin);
    return pin;
}

bool floatWindowHoldsActiveWindow(QWidget* floatWindow)
{
    // Following the parents means that a dialog opened over the floating window counts as inside
    // it too. With no active window the answer is false.
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (w == floatWindow)
            return true;
    return false;
}

void closeWindowLater(QWidget* window)
{
    QPointer<QWidget> guard(window);
    QTimer::singleShot(200, window, [guard] {
        if (guard)
            guard->close();
    });
}

QWidget* floatBarParent()
{
    return KFloatBar::instance()->parentWidget();
}
