#include "meeting/invite/ui/TableInviteItem.h"

#include <QBrush>

TableInviteItem::TableInviteItem(const QString& text, const QColor& foreground, int type)
    : QTableWidgetItem(text, type)
{
    setForeground(QBrush(foreground, Qt::SolidPattern));
}

bool TableInviteItem::operator<(const QTableWidgetItem& other) const
{
    const QColor mine = foreground().color();
    const QColor theirs = other.foreground().color();
    if (mine == theirs)
        return QTableWidgetItem::operator<(other);
    return mine.rgb() < theirs.rgb();
}
