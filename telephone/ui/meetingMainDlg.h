// The telephone console's one window: title bar, client area (pane column,
// participant list, meeting information) and status bar. It is the console's main-UI
// object and the login dialog's host: it logs in behind the modal login dialog at
// start and behind a modeless one after a drop, turns the meeting's end, removal and
// the user's own requests into the exit dialog (one at a time), answers a second start
// and ends the run.
#pragma once

#include "meeting/core/modules/RunWindows.h"
#include "meeting/core/settings/RunFacts.h"
#include "meeting/widgets/QNoNCDialog.h"
#include "telephone/ui/ExitDlg.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include <QPointer>
#include <memory>
#include <string>

#include <ice/Control/Conference.h>

class StandardTitleBar;

namespace telcon {

class ClientWidget;
class StatusBarWidget;

class meetingMainDlg : public QNoNCDialog, public pstnMeetUIInterface, public MeetingLoginHost {
    Q_OBJECT
  public:
    // facts: the run's, as the modules share them (a test may hand none).
    explicit meetingMainDlg(QWidget* parent = nullptr, std::shared_ptr<SharedRunFacts> facts = nullptr);
    ~meetingMainDlg() override;

    // How the login dialog behaves in the console: 30 seconds to a new attempt, never
    // hidden, every success shows this window, its texts say "meeting room".
    static MeetingLoginProfile loginProfile();
    static const char* secondMeetingText();

    ClientWidget* clientWidget() const { return m_client; }
    StatusBarWidget* statusBar() const { return m_statusBar; }
    // The open exit dialog and its type; null when none is open.
    ExitDlg* openExitDialog() const { return m_exitDlg; }
    int openExitType() const { return m_exitType; }

    // Accepts the window and ends the run's event loop.
    void stopApp();
    virtual void setStatusText(const QString& text);

    // UIInterface
    QWidget* getMainWidget() override { return this; }
    void showSysMsg(const QString& message, uint16_t termId) override;
    void stopMeeting() override { exitMeeting(1); }
    void leaveMeeting() override { exitMeeting(0); }
    void runExitDlg(int type, const QString& message) override;

    // MeetingLoginHost
    QWidget* mainDialog() override { return this; }
    void showSysMsg(const QString& message) override { showSysMsg(message, 0); }
    void showOnFirstLogin() override { show(); }
    void closeMainDialog() override { close(); }
    void showLoginFailedExit(const QString& message, bool, int) override { runExitDlg(6, message); }

  signals:
    void s_AcitveMainDlg(const QString& strInfo);

  public slots:
    void OnDlgInit();
    void OnLoginSuccess() {}
    void OnConnectErr();
    void OnLogonOtherPC() { exitMeeting(4); }
    void OnConfirmAutoEnd(int nSecond);
    void OnConfirmAutoEnd() { OnConfirmAutoEnd(180); }
    void OnBeenKickout(short operID, const std::string& reason);
    void OnMeetStoped() { exitMeeting(2); }
    void OnOpenMicErr(short id, const QString& errReason);
    void getInfoSlot();
    void slot_systemAutoExit();
    void slot_exeCmd(const Conference::AMD_ConferenceCallback_exeCmdPtr& cmdCB, const std::string& cmd);
    void OnAcitveMainDlg(const QString& strInfo);
    void slot_DoLogin(bool bFirstLogin);
    void slot_DoLogin() { slot_DoLogin(false); }
    void exitMeeting(int type);
    // A second start of a meeting run asked for this window.
    Q_INVOKABLE void activateForSecondStart(int domain, int meetingId);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<SharedRunFacts> m_runFacts;
    StandardTitleBar* m_titleBar = nullptr;
    StatusBarWidget* m_statusBar = nullptr;
    ClientWidget* m_client = nullptr;
    QPointer<ExitDlg> m_exitDlg;
    int m_exitType = -1;
};

} // namespace telcon
