/*
 * Compares table items by their values and searches the selection.
 */
#include "meeting/files/ui/FileShareItems.h"

bool StringCNOrderItem::operator<(const QTableWidgetItem& other) const
{
    // Case counts: "B.txt" (0x42) sorts before "a.txt" (0x61).
    return qstrcmp(text().toUtf8(), other.text().toUtf8()) < 0;
}

bool fileSizeItem::operator<(const QTableWidgetItem& other) const
{
    const auto* sized = dynamic_cast<const fileSizeItem*>(&other);
    // An item of another class has no byte count, so the base class's comparison decides.
    if (!sized)
        return QTableWidgetItem::operator<(other);
    return m_size < sized->m_size;
}

int firstSelectedRow(const QTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, 0);
        if (item && item->isSelected())
            return row;
    }
    return -1;
}
