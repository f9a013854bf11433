/*
 * Finds the operation cell of a selected row and emits that cell's own signals, so commands and
 * double clicks reach the same receivers as the row's links.
 */
#include "meeting/files/ui/FileShareServerTable.h"

#include "meeting/files/ui/FileShareItems.h"

#include <QMouseEvent>

operItem* myTableWidget::operCell(int row) const
{
    // Column 4 holds the operation cell; the cast gives null when it has no widget or another
    // kind.
    return qobject_cast<operItem*>(cellWidget(row, 4));
}

operItem* myTableWidget::firstSelectedOperCell() const
{
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem* item = this->item(row, 0);
        if (!item || !item->isSelected())
            continue;
        if (operItem* cell = operCell(row))
            return cell;
    }
    return nullptr;
}

void myTableWidget::res_downTriggered()
{
    if (operItem* cell = firstSelectedOperCell())
        emit cell->s_beginDownload(cell->fileID());
}

void myTableWidget::res_delTriggered()
{
    if (operItem* cell = firstSelectedOperCell())
        emit cell->s_delFileReq(cell->fileID());
}

void myTableWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        return;
    // Looks in the leftmost column at the height of the click: below the last row there is no
    // item, and a row still selected must not be downloaded.
    if (!itemAt(QPoint(0, event->position().toPoint().y())))
        return;
    const int row = firstSelectedRow(this);
    if (row < 0)
        return;
    if (operItem* cell = operCell(row))
        emit cell->s_beginDownload(cell->fileID());
}
