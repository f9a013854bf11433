// A stand-in for the console's main window until the real one exists, to be replaced
// by it: it records itself as the run's main window, lists the system messages, answers
// a second start, hosts the meeting run's login dialog with the console's profile (modal
// at start, non-modal after a lost connection) and shows the exit dialog's failure box.
// Closing it logs out and quits.
#pragma once

#include "meeting/core/modules/RunWindows.h"
#include "meeting/core/modules/fullMeetUi.h"

#include <QWidget>

class QListWidget;

namespace telcon {

class StandInConsoleWindow : public QWidget, public fullMeetUi, public MeetingLoginHost {
    Q_OBJECT
  public:
    StandInConsoleWindow();
    ~StandInConsoleWindow() override;

    // How the login dialog behaves in the console: 30 seconds to a new attempt, never
    // hidden, every success shows this window; its texts say "meeting room".
    static MeetingLoginProfile loginProfile();
    static QString loginPlaceWord();

    // MeetingLoginHost
    QWidget* mainDialog() override { return this; }
    void showSysMsg(const QString& message) override { showSysMsg(message, 0); }
    void showOnFirstLogin() override { show(); }
    void closeMainDialog() override { close(); }
    void showLoginFailedExit(const QString& message, bool, int) override { runExitDlg(6, message); }

    // UIInterface
    QWidget* getMainWidget() override { return this; }
    void showSysMsg(const QString& message, uint16_t termId) override;
    void stopMeeting() override;
    void leaveMeeting() override;
    void runExitDlg(int type, const QString& message) override;

    QStringList messages() const;
    static const char* secondMeetingText();

  public slots:
    void OnDlgInit();
    void slot_DoLogin(bool bFirstLogin);
    void slot_DoLogin() { slot_DoLogin(false); }
    void slot_systemAutoExit();
    // A second start of a meeting run asked for this window.
    Q_INVOKABLE void activateForSecondStart(int domain, int meetingId);
    void exitMeeting(int type);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void onSystemDropped();
    // Logs out, arms the exit watchdog and ends the event loop with 0.
    void endRun();

    QListWidget* m_messages = nullptr;
};

} // namespace telcon
