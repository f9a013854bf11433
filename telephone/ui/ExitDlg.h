// The console's exit dialog: a participant confirms leaving, a host chooses between
// leaving and ending the meeting for everybody, and a run that the server ended says
// why. OK leaves (or ends the meeting and waits for the answer); Cancel returns to the
// meeting. Built on the opener's stack and run with exec().
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace telcon {

// What the dialog shows for one exit type.
struct DlgInfo {
    QString title;
    QString msg;
    int type = 0; // preselected: 0 leave, 1 end the meeting
    bool bShowChoice = false;
    bool bShowCancel = false;
};

class ExitDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // Exit types: 0 the user leaves, 1 the user ends the meeting, 2 the meeting was
    // ended, 3 removed, 4 logged in elsewhere, 5 no free seat, 6 login failed, 7 idle.
    static void getDlgInfo(int type, DlgInfo& info);
    // Whether the meeting property "isfixed" reads as true (any letter case).
    static bool isFixedMeeting();

    ExitDlg(const DlgInfo& info, QWidget* parent);
    ~ExitDlg() override;

    QLabel* infoLabel() const { return m_labInfo; }
    QWidget* choiceRow() const { return m_leftTypeWidget; }
    QRadioButton* quitButton() const { return m_quitBtn; }
    QRadioButton* stopButton() const { return m_stopBtn; }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }
    QString titleText() const;

  public slots:
    void uiCfg(const DlgInfo& info);
    void OnRadionBtnClicked();
    void exitMeeting();
    void stopMeeting();
    void slot_OkBtn();
    void slot_CancelBtn();
    void OnStopMeetingResult(bool bSuccess, const QString& errInfo);

  private:
    void setTitleText(const QString& text);
    // Hides the dialog and ends the run through the main window.
    void finishRun();

    QLabel* m_labInfo = nullptr;
    QWidget* m_leftTypeWidget = nullptr;
    QRadioButton* m_quitBtn = nullptr;
    QRadioButton* m_stopBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QString m_title;
};

} // namespace telcon
