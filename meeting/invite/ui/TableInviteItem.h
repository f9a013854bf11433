// A cell of the invitee tables: a text in a foreground colour. Tables sorted on it
// group their rows by colour (by the colour's ARGB number), each group in text order.
#pragma once

#include <QColor>
#include <QTableWidgetItem>

class TableInviteItem : public QTableWidgetItem {
  public:
    TableInviteItem(const QString& text, const QColor& foreground, int type = 0);

    bool operator<(const QTableWidgetItem& other) const override;
};
