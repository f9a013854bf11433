/*
 * One routine, doLayout, both measures and places: heightForWidth runs it without moving anything
 * and setGeometry runs it for real, so the reported height and the rows shown agree. The layout
 * owns its items from addItem until takeAt hands one back or the destructor deletes it. Hidden
 * widgets take no room in the rows.
 */
#include "meeting/whiteboard/ui/FlowLayout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpace(hSpacing), m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->widget() && item->widget()->isHidden())
            continue;
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + m_hSpace;
        // The last item of a row needs no spacing after it: with 100 pixels, spacing 10 and items
        // 45 wide, the second ends at exactly 100 and stays. The rowHeight test keeps an item
        // wider than the area from wrapping out of an empty row.
        if (nextX - m_hSpace > area.right() + 1 && rowHeight > 0) {
            x = area.x();
            y += rowHeight + m_vSpace;
            nextX = x + hint.width() + m_hSpace;
            rowHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        rowHeight = qMax(rowHeight, hint.height());
    }
    return y + rowHeight - rect.y() + m.bottom();
}

void FlowLayout::centreRows(int width, int itemWidth)
{
    // With width 500, items 90 wide and spacing 10 this gives 4 columns, a rest of 100 and side
    // margins of 50.
    const int columns = qMax(1, (width - m_hSpace) / (itemWidth + m_hSpace));
    const int rest = qMax(0, width - (itemWidth + m_hSpace) * columns);
    setContentsMargins(rest / 2, m_vSpace, rest / 2, m_vSpace);
}
