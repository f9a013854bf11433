// The items of the net-disk page's tables: they carry the row records and decide how the
// name and size columns sort.
#pragma once

#include "meeting/files/ui/FileShareRecords.h"

#include <QTableWidget>
#include <QTableWidgetItem>

// Orders file names byte by byte in UTF-8, the system's 8-bit encoding here.
class StringCNOrderItem : public QTableWidgetItem {
  public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override;
};

class SvrFileNameItem : public StringCNOrderItem {
  public:
    explicit SvrFileNameItem(const SvrFileInfo& info) : m_info(info) {}
    const SvrFileInfo& info() const { return m_info; }
    void setInfo(const SvrFileInfo& info) { m_info = info; }

  private:
    SvrFileInfo m_info;
};

class ClientFileNameItem : public StringCNOrderItem {
  public:
    explicit ClientFileNameItem(const ClientFileInfo& info) : m_info(info) {}
    const ClientFileInfo& info() const { return m_info; }

  private:
    ClientFileInfo m_info;
};

// The size column: sorts by the byte count, not by its text.
class fileSizeItem : public QTableWidgetItem {
  public:
    void setSize(qint64 size) { m_size = size; }
    qint64 size() const { return m_size; }
    bool operator<(const QTableWidgetItem& other) const override;

  private:
    qint64 m_size = 0;
};

// The first row from the top whose column-0 item is selected; -1 when none is.
int firstSelectedRow(const QTableWidget* table);
