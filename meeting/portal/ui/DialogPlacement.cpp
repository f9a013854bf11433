#include "meeting/portal/ui/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void placeOverOwner(QWidget* dialog)
{
    dialog->adjustSize();
    QRect area;
    if (QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr)
        area = owner->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}
