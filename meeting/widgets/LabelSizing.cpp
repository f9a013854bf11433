#include "meeting/widgets/LabelSizing.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace {
void invalidateTree(QLayout* layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* sub = layout->itemAt(i)->layout())
            invalidateTree(sub);
    }
}
} // namespace

void refreshLayoutsUpTo(QWidget* widget, QWidget* top)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->layout())
            invalidateTree(w->layout());
        if (w == top)
            break;
        w->updateGeometry();
    }
    if (top && top->layout())
        top->layout()->activate();
}

int naturalTextWidth(QLabel* label)
{
    label->setUpdatesEnabled(false);
    label->setWordWrap(false);
    label->setMinimumSize(0, 0);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
    label->adjustSize();
    const int width = label->sizeHint().width();
    label->setWordWrap(true);
    label->setUpdatesEnabled(true);
    return width;
}

void fixWrappedWidth(QLabel* label, int width, QWidget* top)
{
    label->setFixedWidth(width);
    // Layouts ask a fixed-width label for its height at their own width; its height at
    // its real width is the one that shows every line.
    label->setMinimumHeight(label->heightForWidth(width));
    refreshLayoutsUpTo(label, top);
    label->adjustSize();
    top->adjustSize();
}
