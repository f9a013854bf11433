// The only top-level window of the manager run: one page at a time (portal login, login
// progress, meeting list), the tray icon, the advanced settings, and the start of a
// meeting run from a chosen meeting's blob.
#pragma once

#include "meeting/core/modules/RunWindows.h"
#include "meeting/core/settings/RunFacts.h"
#include "meeting/portal/HttpCmdMgr.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QAction;
class QToolButton;
class QVBoxLayout;
class LoginUI;

class LoginMainDlg : public QNoNCDialog, public ManagerRunWindow {
    Q_OBJECT
  public:
    // The process-wide window, made by the first call with the run's facts (the manager
    // run's factory); later calls return it as it is.
    static LoginMainDlg* instance(const RunFacts& facts);
    static LoginMainDlg* instance();
    // Destroys the process-wide window (tests build a fresh one each time).
    static void destroyInstance();
    // Whether the desktop shows tray icons; tests replace the answer.
    static void setTrayAvailability(std::function<bool()> available);
    static bool trayAvailable();

    explicit LoginMainDlg(QWidget* parent, const RunFacts& facts = RunFacts());
    ~LoginMainDlg() override;

    // The language the run shows, as the portal's requests name it.
    const QString& language() const { return m_language; }
    QString userName() const { return m_userName; }
    QString userPswd() const { return m_userPswd; }
    QString nickName() const { return m_account.NickName; }
    QString phoneNumber() const { return m_account.PhoneNumber; }
    bool canCreateMeet() const { return m_account.Role == 1 || m_account.Role == 2; }

    QWidget* currentPage() const { return m_page; }
    QSystemTrayIcon& trayIcon() { return m_tray; }
    // The tray icon shows (and so closing hides the window instead of ending the run).
    bool trayShown() const;
    QAction* showHideAction() const { return m_showHide; }
    QToolButton* advancedButton() const { return m_advBtn; }

    // ManagerRunWindow
    QWidget* widget() override { return this; }
    void showAndActivate() override;
    bool mayStartHidden() override;
    // Message 1424 of a second manager start.
    Q_INVOKABLE void activateForSecondStart(int domain, int meetingId);

  public slots:
    void slot_advSetting();
    void slot_netCfgChanged();
    void slot_baseSetChanged();
    void slot_startLogin(const QString& name, const QString& pswd);
    void slot_cancelLogin();
    void slot_loginSuccess(const httpCmdMgr::LoginResp& rsp);
    void slot_loginFailed(const QString& errInfo);
    void slot_enterMeeting(const QString& selectMeetZTMT);
    void slot_trayIconActivated(QSystemTrayIcon::ActivationReason reason);
    void slot_changeTrayIconShowState();
    void slot_trayMenuExit();
    void slot_changeDlgShowState();
    void slot_logout();
    // The portal refused this digest of this account: when it is the account's remembered
    // one, it is forgotten, so no later start logs in with it again. A refusal that comes
    // late never touches another account or a password remembered since.
    void slot_passwordRefused(const QString& account, const QString& digest);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void showLoginPage(bool autoLogin);
    void showLoggingPage();
    void showMeetingListPage(const QList<httpCmdMgr::MeetInfo>& meetings);
    void replacePage(QWidget* page, const QSize& size);
    void refreshShowHideText();

    QToolButton* m_advBtn;
    QSystemTrayIcon m_tray;
    QWidget* m_content;
    QVBoxLayout* m_pageLayout;
    QPointer<QWidget> m_page;
    QString m_title;
    QString m_language;
    QString m_userName;
    QString m_userPswd;
    httpCmdMgr::AccountInfo m_account;
    QAction* m_showHide = nullptr;
};
