// A stand-in main window for a run whose real window does not exist yet: it only says
// which run this is, so that the run's life cycle (show, event loop, exit code,
// answers to a second start) is complete. To be replaced by the run's real window.
#pragma once

#include "meeting/core/modules/RunWindows.h"

#include <QPointer>
#include <QWidget>

class CLoginMgr;

class QLabel;

class PlaceholderRunWindow : public QWidget, public MeetingLoginHost {
    Q_OBJECT
  public:
    enum class Run { Manager, Meeting };

    PlaceholderRunWindow(Run run, const QString& product, int meetingId);

    Run run() const { return m_run; }
    // A second start asked for this run: bring the window to the front, noting a
    // request for another meeting.
    Q_INVOKABLE void activateForSecondStart(int domain, int meetingId);
    // Starts the login of module 0 and shows its state in plain words; a dropped
    // connection starts it again. With a login dialog registered, the dialog drives the
    // login (shown at the first login, hidden after a drop). No-op without a login module.
    void startLogin(CLoginMgr* login);
    QString loginText() const;

    // MeetingLoginHost
    QWidget* mainDialog() override { return this; }
    void showSysMsg(const QString& message) override;
    void showOnFirstLogin() override;
    void closeMainDialog() override;
    void showLoginFailedExit(const QString& message, bool showSaveDocuments, int autoConfirmMs) override;

  private:
    void onLoginSuccess();
    void onLoginFailed(QString errInfo, QString errName);
    void onSystemDropped();
    void onMeetStoped();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Shown and logged.
    void showLoginText(const QString& text);

    Run m_run;
    int m_meetingId;
    QLabel* m_notice;
    QLabel* m_login = nullptr;
    QPointer<CLoginMgr> m_loginModule;
};
