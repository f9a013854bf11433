// The meeting run's login dialog: drives the meeting login, counts down to a new
// attempt after a failure that a new attempt may cure, ends the run through the exit
// dialog otherwise, shows the main window after the first success, and restarts the
// client when the server asks for another version. The telephone console uses it with
// a profile of its own (its main window is the host).
#pragma once

#include "meeting/core/modules/RunWindows.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QTimer>
#include <functional>

class CLoginMgr;
class Ui_LoginDlg;

class LoginDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // The one dialog, built with the host's main dialog as parent on first use.
    static LoginDlg* instance(MeetingLoginHost* host,
                              const MeetingLoginProfile& profile = MeetingLoginProfile());
    static LoginDlg* current();
    // The starter the application core calls: the dialog of the host, then startLogin.
    static void startMeetingLogin(MeetingLoginHost* host, const MeetingLoginProfile& profile, bool silent);
    // Whether a meeting login of this run ever succeeded.
    static bool hasLoggedIn();
    // Error names a new attempt cannot cure.
    static bool isNoRetryError(const QString& errName);
    // The client restart for an update; tests replace it.
    static void setRestartHook(std::function<void()> restart);

    LoginDlg(QWidget* parent, MeetingLoginHost* host, const MeetingLoginProfile& profile, CLoginMgr* login);
    ~LoginDlg() override;

    void startLogin(bool silent);

    unsigned countdown() const { return m_countdown; }
    Ui_LoginDlg* form() const { return m_ui; }
    const QTimer& silenceTimer() const { return m_silenceTimer; }
    const QTimer& counterTimer() const { return m_counterTimer; }
    QString labelText() const;

  public slots:
    void OnStartLogin();
    void OnClose();
    void OnLoginSuccess();
    void OnLoginFailed(const QString& str, const QString& errname);
    void OnCounterTimeout();
    void slot_needUpdateClientVer(const QString& newVer);
    void OnSilenceTimeout();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void updateUi();
    void fitLabel();
    // announce: say in the system messages that a login starts (not for the attempts
    // the countdown starts by itself: the dialog shows those).
    void startAttempt(bool announce);
    void sysMsg(const QString& text);
    QString meetingWord() const;

    Ui_LoginDlg* m_ui;
    MeetingLoginHost* m_host;
    MeetingLoginProfile m_profile;
    CLoginMgr* m_login;
    unsigned m_countdown = 0;
    QTimer m_counterTimer;
    QTimer m_silenceTimer;
    QString m_lastError;
    // The form's own height of the label; what a longer text adds moves the rows below.
    int m_labelHeight = 0;
    int m_labelGrowth = 0;
};
