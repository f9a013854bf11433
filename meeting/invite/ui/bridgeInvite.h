// The "Invite bridge terminals" page: the bridges online with their state (in this
// meeting, in another one, invited, idle) and an "Invite" link for an idle one. The
// list is loaded again each time the page is shown.
#pragma once

#include "meeting/core/modules/VMeetingBridge.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

class bridgeInvite : public QWidget {
    Q_OBJECT
  public:
    explicit bridgeInvite(QWidget* parent);

    QTableWidget* table() const { return m_table; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* refreshButton() const { return m_refresh; }

  public slots:
    void refreshBtnClicked();
    void slot_entered(int bridgeID);
    void slot_left(int bridgeID);
    void slot_getOnlineBridgeRslt(bool bSuccess, QString errInfo);
    void slot_linkClicked(QString text);
    void slot_inviteRslt(int bridgeID, bool bSuccess, QString errDesc);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void showMessage(const QString& text);
    void addBridgeRow(const OnlineBridgeRecord& record);
    void updateRow(int row, const OnlineBridgeRecord& record);
    void updateRowById(int row, int bridgeID);
    int findRow(int bridgeID) const;
    QLabel* linkAt(int row) const;

    QTableWidget* m_table = nullptr;
    QPushButton* m_refresh = nullptr;
    QLabel* m_message = nullptr;
};
