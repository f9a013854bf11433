// The attendee's check-in dialog: who leads the running roll call, the time since it
// started, and "Response", which answers it. It runs modally once; the roll call's stop
// or a dropped connection end it without an answer.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QTimer>

class QLabel;
class QPushButton;

class CheckInDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    CheckInDlg(QWidget* parent, short operId, int passedTime);
    ~CheckInDlg() override;

  protected slots:
    void clickConfirmBtnSlot();
    void timeOutSlot();
    void rollCallStopSlot(short operId);
    void slot_systemDropped();

  private:
    QWidget* buildForm();

    QLabel* m_operator = nullptr;
    QLabel* m_time = nullptr;
    QPushButton* m_response = nullptr;
    QTimer m_timer;
    int m_counter = 0;
};
