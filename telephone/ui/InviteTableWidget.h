// The invite page's list of invitees: one row per number with nickname, department,
// position, number, call state and the row buttons (call or hang up, remove). The table
// turns a call state into texts, icons and visible buttons and keeps the telephone
// host's row first with "(Host)" after its nickname; the page decides what a click does.
// Rows are keyed by the number as stored (column 3's user data).
#pragma once

#include <QIcon>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace Conference {
struct InvitedMember;
}

namespace telcon {

class OperateWidget;

// The nickname cell: the host's row sorts before every other, the rest by text.
class nickNameItem : public QTableWidgetItem {
  public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override;
};

class InviteTableWidget : public QTableWidget {
    Q_OBJECT
  public:
    enum Column { ColNickname, ColDepartment, ColPosition, ColNumber, ColStatus, ColOperation };

    explicit InviteTableWidget(QWidget* parent = nullptr);

    static QString hostMark();

    void insertInvitee(int row, const Conference::InvitedMember& member, int state);
    void setRowNickname(int row, const QString& name);
    void setRowNumber(int row, const QString& number);
    void setRowState(int row, int state);
    int rowState(int row) const;
    bool isRowInCall(int row) const;
    bool isHostRow(int row) const;
    QString phoneOfRow(int row) const;
    int findRowByPhone(const QString& number) const;
    QString nicknameWithoutHostMark(int row) const;
    void setRowDetailsAt(int row, const QString& department, const QString& position);
    void refreshRowDetails();
    void clearRows();
    void resizeColumns();
    void showRowCallButtons();

    OperateWidget* operateWidget(int row) const;
    int numberWidth() const { return m_numberWidth; }
    // The vertical scroll bar's width.
    int scrollBarWidth() const;

  signals:
    void s_btnClicked(short index, QString standardPhone);

  public slots:
    void slot_PSTNHostChanged(QString oldPhone, QString newPhone);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The columns follow the table's width.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyHostChange(const QString& number);

    QIcon m_icons[5];
    int m_numberWidth = 0;
};

} // namespace telcon
