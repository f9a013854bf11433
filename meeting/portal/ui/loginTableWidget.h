// The meeting table of the login pages: history (mode 0, three columns) and the
// meeting list after a portal login (mode 1, five columns).
#pragma once

#include "meeting/portal/HttpCmdMgr.h"
#include "meeting/portal/ui/loginOperCell.h"

#include <QTableWidget>

class QLabel;

class MeetTimeItem : public QTableWidgetItem {
  public:
    explicit MeetTimeItem(int startTime) : m_startTime(startTime) {}
    bool operator<(const QTableWidgetItem& other) const override;
    int startTime() const { return m_startTime; }

  private:
    int m_startTime;
};

class OperatorItem : public QTableWidgetItem {
  public:
    explicit OperatorItem(int status) : m_status(status) {}
    bool operator<(const QTableWidgetItem& other) const override;
    int status() const { return m_status; }

  private:
    int m_status;
};

class loginTableWidget : public QTableWidget {
    Q_OBJECT
  public:
    explicit loginTableWidget(QWidget* parent = nullptr);

    void setMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    void setupHeader();
    static QString columnTitle(int column);
    void addMeetingRow(const httpCmdMgr::MeetInfo& info);
    void addHistoryRow(const httpCmdMgr::MeetInfo& info);
    void clearRows();
    int meetIdOfRow(int row) const;
    void adjustColumnWidths();
    void showTip(bool visible);
    void setTipLoading(bool loading);
    // "Failed to load!" with the cause below it, in plain text.
    void setTipFailed(const QString& cause);
    QLabel* tip() const { return m_tip; }
    bool scaleHidden() const { return m_scaleHidden; }
    static QString timeText(int startTime);
    static QString timeText(int startTime, const QDate& today);

  signals:
    void s_lableClicked(int meetId, loginOperCell::labelType type);

  public slots:
    void slot_sortIndicatorChanged(int logicalIndex, Qt::SortOrder order);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    static void initItem(QTableWidgetItem* item, bool centred);
    QLabel* greyLabel(const QString& text);
    loginOperCell* operationCell(int meetId);

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QLabel* m_tip;
    int m_mode = 0;
    bool m_scaleHidden = false;
};
