// The first page of the manager run's window: the history of meetings taken part in,
// joining by a meeting link, and the portal account login with remembered accounts.
#pragma once

#include "meeting/portal/HttpCmdMgr.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/loginOperCell.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class loginTableWidget;

class LoginUI : public QWidget {
    Q_OBJECT
  public:
    // Ten blanks: the password field's stand-in for a remembered digest.
    static const QString pswdPlaceholder;

    // language: the run's, as the portal's requests name it.
    LoginUI(bool autoLogin, const QString& language, QWidget* parent);

    // The widgets, for the window and for tests.
    QTabWidget* tabWidget() const { return m_tabs; }
    loginTableWidget* table() const { return m_table; }
    QComboBox* accountBox() const { return m_account; }
    QLineEdit* passwordEdit() const { return m_password; }
    QCheckBox* rememberBox() const { return m_remember; }
    QCheckBox* autoLoginBox() const { return m_autoLogin; }
    QLineEdit* linkEdit() const { return m_link; }
    QLineEdit* nicknameEdit() const { return m_nickname; }
    QPushButton* loginButton() const { return m_loginBtn; }
    QPushButton* joinButton() const { return m_joinBtn; }
    QPushButton* advancedButton() const { return m_advBtn; }
    QLabel* passwordNote() const { return m_pswdNote; }
    QLabel* hotlineLabel() const { return m_service; }

    static QList<SavedAccount> loadAccounts();
    // (MeetID, MeetKey) of the first 20 meetings taken part in.
    static QList<httpCmdMgr::HistoryMeeting> loadRecentMeetings();
    const httpCmdMgr::MeetInfo* findMeeting(int meetId) const;

  signals:
    void s_advSetting();
    void s_startLogin(const QString& name, const QString& pswd);
    void s_enterMeet(const QString& meetZTMT);

  public slots:
    void slot_LoginClicked();
    void slot_currentChanged(int index);
    void slot_forgetLinkClicked(const QString& link);
    void slot_registerLinkClicked(const QString& link);
    void slot_serviceLinkClicked(const QString& link);
    void slot_currentAccountChanged(int index);
    void slot_RPwStateChanged(int state);
    void slot_autoLStateChanged(int state);
    void slot_cellDoubleClicked(int row, int column);
    void slot_lableClicked(int meetId, loginOperCell::labelType type);
    void slot_UrlJoin();
    void slot_historyRsp(const httpCmdMgr::LoginResp& loginRsp, const QVariant& cookie);
    void slot_historyFailed(const QString& errDesc, const QVariant& cookie);
    void slot_startRsp(const httpCmdMgr::startResponse& rsp, const QVariant& cookie);
    void slot_startFailed(const QString& errDesc, const QVariant& cookie);
    void slot_startNeedPSWD(const QVariant& cookie);
    void slot_linkJoinRsp(const httpCmdMgr::startResponse& startRsp, const QVariant& cookie);
    void slot_linkJoinFailed(const QString& errDesc, const QVariant& cookie);
    void slot_linkJoinNeedPSWD(const QVariant& cookie);

  private:
    QString m_language;
    struct PendingStart {
        int meetId = 0;
        QString meetKey;
        int memberType = 0;
        int memberId = 0;
        QString nickName;
    };
    void buildForm();
    void restoreLoginState(bool autoLogin);
    void setAccountItem(const SavedAccount& entry);
    void saveAccount(const SavedAccount& entry);
    void sendStart(const PendingStart& start, const QString& meetPswd);
    void openPortalPage(const QString& url);
    // Asks for a meeting password (saying the last one was wrong when again); false when
    // cancelled.
    bool askPassword(QString& digest, bool again = false);

    QString m_accountName;
    QString m_pswd;
    QList<httpCmdMgr::MeetInfo> m_meetings;
    QList<SavedAccount> m_accounts;
    PendingStart m_lastStart;
    // Whether the last start or link join carried a password: asked once more, it was wrong.
    bool m_startHadPswd = false;
    bool m_joinHadPswd = false;

    QTabWidget* m_tabs = nullptr;
    loginTableWidget* m_table = nullptr;
    QComboBox* m_account = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_remember = nullptr;
    QCheckBox* m_autoLogin = nullptr;
    QLineEdit* m_link = nullptr;
    QLineEdit* m_nickname = nullptr;
    QPushButton* m_loginBtn = nullptr;
    QPushButton* m_joinBtn = nullptr;
    QPushButton* m_advBtn = nullptr;
    QLabel* m_linkLabel = nullptr;
    QLabel* m_register = nullptr;
    QLabel* m_forget = nullptr;
    QLabel* m_home = nullptr;
    QLabel* m_home2 = nullptr;
    QLabel* m_service = nullptr;
    QLabel* m_service2 = nullptr;
    QLabel* m_pswdNote = nullptr;
    QLabel* m_publicity = nullptr;
    QLabel* m_publicity2 = nullptr;
};
