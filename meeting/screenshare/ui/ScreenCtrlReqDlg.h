// The sharer's answer to a remote-control request: grant or refuse, and whether further
// requests are allowed (written back only with the answer). One dialog at a time program-
// wide; a bridge terminal grants at once, unattended by design. Refusal reasons sent: 2
// when the sharer refuses here, 1 when the panel refuses a second requester.
#pragma once

#include "meeting/screenshare/ui/ScreenViewServices.h"
#include "meeting/widgets/QNoNCDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

class ScreenCtrlReqDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    static constexpr unsigned char kReasonBusy = 1;
    static constexpr unsigned char kReasonRefused = 2;

    ScreenCtrlReqDlg(short operID, ScreenViewServices services = ScreenViewServices::runDefaults());
    ~ScreenCtrlReqDlg() override;
    short operatorId() const { return m_operID; }
    QCheckBox* allowBox() const { return m_allow; }
    QPushButton* giveButton() const { return m_give; }
    QPushButton* rejectButton() const { return m_reject; }

  public slots:
    void slot_giveRight();
    void slot_rejectRight();
    void slot_cbStateChane(bool bcheck);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    ScreenViewServices m_services;
    short m_operID = 0;
    QLabel* m_label = nullptr;
    QCheckBox* m_allow = nullptr;
    QPushButton* m_give = nullptr;
    QPushButton* m_reject = nullptr;
};

// The open dialog for a requester, or the one already open (its requester unchanged).
ScreenCtrlReqDlg* showCtrlReqDlg(short operID,
                                 ScreenViewServices services = ScreenViewServices::runDefaults());
void closeCtrlReqDlg();
ScreenCtrlReqDlg* currentCtrlReqDlg();

// The hint that the picture travels slowly, offering speed priority.
class NotifyChangeImgModeDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    NotifyChangeImgModeDlg();
    ~NotifyChangeImgModeDlg() override;
    QPushButton* changeButton() const { return m_change; }
    QPushButton* keepButton() const { return m_keep; }

  signals:
    void s_change2SpeedPriority();

  public slots:
    void slot_changeImgMode();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    QPushButton* m_change = nullptr;
    QPushButton* m_keep = nullptr;
};

NotifyChangeImgModeDlg* showNotifyChangeImgModeDlg();
NotifyChangeImgModeDlg* currentNotifyChangeImgModeDlg();
