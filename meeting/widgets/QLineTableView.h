// A table view without grid lines, and its cell delegate.
#pragma once

#include <QPen>
#include <QStyledItemDelegate>
#include <QTableView>

class QLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    // Keeps a pen of the view's grid colour and style for lines a subclass may draw.
    explicit QLineDelegate(QTableView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    QPen m_pen;
};

class QLineTableView : public QTableView {
    Q_OBJECT
  public:
    explicit QLineTableView(QWidget* parent = nullptr);
};
