#include "meeting/widgets/LayoutRefresh.h"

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
