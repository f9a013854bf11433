/*
 * Switches off the table's own grid and gives the view a delegate that paints cells in the
 * standard way.
 */
#include "meeting/widgets/QLineTableView.h"

#include <QApplication>

QLineDelegate::QLineDelegate(QTableView* view)
{
    // The style returns the colour as an int holding an ARGB value. Pen width 0 means one pixel at
    // any scale.
    const int gridHint = view->style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, view);
    m_pen = QPen(QColor::fromRgba(static_cast<QRgb>(gridHint)), 0, view->gridStyle());
}

void QLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

QLineTableView::QLineTableView(QWidget* parent) : QTableView(parent)
{
    setShowGrid(false);
    // The delegate has no Qt parent of its own; the view owns it.
    auto* delegate = new QLineDelegate(this);
    delegate->setParent(this);
    setItemDelegate(delegate);
}
