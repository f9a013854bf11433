// Polling of the private monitor wall: the dialog starts and stops its own timer, each
// expiry one polling step of the wall. Nothing goes to the server; closing the dialog
// keeps polling.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QTimer>

class QPushButton;
class QSpinBox;

class MonitorPollingSetDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    explicit MonitorPollingSetDlg(QWidget* parent);

    const QTimer& pollingTimer() const { return m_timer; }
    QSpinBox* spinBox() const { return m_spinBox; }
    QPushButton* pollingButton() const { return m_pollingBtn; }

  signals:
    void s_startPolling();
    void s_stopPolling();
    void s_Timeout2Polling();

  public slots:
    void OnPollingBtnClicked();

  private:
    QTimer m_timer;
    QSpinBox* m_spinBox = nullptr;
    QPushButton* m_pollingBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
};
