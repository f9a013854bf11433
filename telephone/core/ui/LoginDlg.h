// The console's login progress dialog over its main window: shows the login running,
// why it failed and the countdown to the next attempt; offers to log in again at once
// or to leave; failures a new attempt cannot cure go to the exit dialog. Drives the
// login module (module 0).
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QTimer>

class CLoginMgr;
class QLabel;
class QProgressBar;
class QPushButton;

namespace telcon {

class LoginDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    // The dialog of the run, made on first use over the main window (its Qt parent).
    static LoginDlg* instance(QWidget* mainWindow = nullptr);
    explicit LoginDlg(QWidget* parent);
    ~LoginDlg() override;

    void startLogin();
    // Successful logins in this run.
    static int successCount();
    static constexpr int kRetrySeconds = 30;

    int countdown() const { return m_countdown; }
    QString infoText() const;
    QString titleText() const;
    QTimer& timer() { return m_timer; }

  public slots:
    void OnStartLogin();
    void OnClose();
    void OnLoginSuccess();
    void OnLoginFailed(QString str, QString errname);
    void OnCounterTimeout();
    void slot_needUpdateClientVer(QString newVer);

  private:
    void setupUi();
    void updateUi();
    CLoginMgr* login() const;

    QString m_titleText;
    QLabel* m_labInfo = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_reConnBtn = nullptr;
    QPushButton* m_exitMeetBtn = nullptr;
    int m_countdown = 0;
    QTimer m_timer;
    QString m_lastFailure;
};

} // namespace telcon
