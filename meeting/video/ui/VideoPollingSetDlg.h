// Video polling of the shared wall: the dialog sets the interval and starts or stops
// polling, and its timer computes each next watch list. Local polling changes only this
// client's wall; synchronised polling sends the lists to the server, which hands them to
// every wall and announces start and stop to everybody. Closing the dialog keeps polling.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QStringList>
#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class VideoPollingSetDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    enum PollingState { NotPolling = 0, LocalPolling = 1, SyncPolling = 2 };

    explicit VideoPollingSetDlg(QWidget* parent);

    void onServerPolling(bool on, int interval, short opId);
    void stopPolling();

    int pollingState() const { return m_pollingState; }
    int interval() const { return m_interval; }
    const QStringList& watchList() const { return m_watchList; }
    const QTimer& countdownTimer() const { return m_countdownTimer; }
    QSpinBox* spinBox() const { return m_spinBox; }
    QCheckBox* syncBox() const { return m_sync; }
    QPushButton* pollingButton() const { return m_pollingBtn; }
    QLabel* stateLabel() const { return m_state; }

  public slots:
    void actorTypeChangedSlot(short terminalId, char oldActor, char newActor);
    void OnPollingBtnClicked();
    void OnCountDown();

  private:
    void buildForm(QWidget* content);
    void updateTexts(bool notPolling, short termId);
    void stopTimer(bool tellServer);

    int m_pollingState = NotPolling;
    QStringList m_watchList;
    // Shown by a stop report that comes before any start: the spin box's own start value.
    int m_interval = 30;
    short m_pollerTermId = 0;
    QTimer m_countdownTimer;

    QLabel* m_state = nullptr;
    QLabel* m_timeLabel = nullptr;
    QSpinBox* m_spinBox = nullptr;
    QLabel* m_syncLabel = nullptr;
    QCheckBox* m_sync = nullptr;
    QPushButton* m_pollingBtn = nullptr;
    QPushButton* m_closeBtn = nullptr;
};
