// The dialog every way out of a meeting passes: leave, or for a host end the meeting
// for everybody, optionally saving the meeting's files first.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QString>

class Ui_ExitDlg;

struct DlgInfo {
    QString title;
    QString message;
    uint32_t choice = 0; // 0 leave, 1 end
    uint8_t showChoice = 0;
    uint8_t showSave = 0;
    uint8_t showCancel = 0;
};

class ExitDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // Exit types: 0 the user leaves, 1 the user ends the meeting, 2 the meeting was
    // ended, 3 removed by a host, 4 logged in elsewhere, 5 no free seat, 6 login failed,
    // 7 disconnected after no operation.
    static void getDlgInfo(int type, DlgInfo& info);

    ExitDlg(DlgInfo& info, QWidget* parent);
    ~ExitDlg() override;

    Ui_ExitDlg* form() const { return m_ui; }

  public slots:
    void uiCfg(DlgInfo info);
    void OnRadionBtnClicked();
    void exitMeeting();
    void stopMeeting();
    void slot_OkBtn();
    void slot_CancelBtn();
    void OnStopMeetingResult(bool bSuccess, QString errInfo);
    void slot_setting();
    void slot_pathChange();
    void slot_saveChecked(int state);

  private:
    void initUi();

    Ui_ExitDlg* m_ui;
};
