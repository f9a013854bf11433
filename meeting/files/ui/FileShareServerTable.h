// The net-disk page's server list.
#pragma once

#include "meeting/files/ui/FileShareOperCells.h"

#include <QTableWidget>

// The server list: a double click (not with the right button) on a row downloads it.
class myTableWidget : public QTableWidget {
    Q_OBJECT
  public:
    using QTableWidget::QTableWidget;
    // The operation cell of a row; null for a row without one.
    operItem* operCell(int row) const;
    // The operation cell of the first selected row that has one; null for none.
    operItem* firstSelectedOperCell() const;

  public slots:
    void res_downTriggered();
    void res_delTriggered();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
