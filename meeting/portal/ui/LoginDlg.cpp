#include "meeting/portal/ui/LoginDlg.h"

#include <QTimer>

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/portal/ui/ui_LoginDlg.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "platform/FileHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

LoginDlg* g_loginDlg = nullptr;

std::function<void()>& restartHook()
{
    static std::function<void()> restart = [] { MeetingApp::instance().reStartApp(false); };
    return restart;
}

const char* const kNoRetryErrors[] = {
    "Conference::ConfIdError",
    "Conference::AuthError",
    "Conference::NicknameError",
    "Conference::ConferenceEndError",
    "Conference::PINError",
    "Conference::InviteeNotFoundError",
    "Conference::InvalidTermTypeError",
    "Ice::ObjectNotExistException",
    "Conference::RoomLockedError",
    // The start parameters name no access server: no later attempt can find one.
    "NoAccess",
};

} // namespace

LoginDlg* LoginDlg::instance(MeetingLoginHost* host, const MeetingLoginProfile& profile)
{
    if (!g_loginDlg)
        g_loginDlg = new LoginDlg(host ? host->mainDialog() : nullptr, host, profile,
                                  moduleAs<CLoginMgr>(MODULE_LOGIN));
    return g_loginDlg;
}

LoginDlg* LoginDlg::current()
{
    return g_loginDlg;
}

void LoginDlg::startMeetingLogin(MeetingLoginHost* host, const MeetingLoginProfile& profile, bool silent)
{
    if (!g_loginDlg)
        g_loginDlg = new LoginDlg(host ? host->mainDialog() : nullptr, host, profile,
                                  moduleAs<CLoginMgr>(MODULE_LOGIN));
    LoginDlg* dialog = g_loginDlg;
    // The first login holds the user until it ends; a re-login runs behind the window.
    dialog->setWindowModality(silent || !profile.modal ? Qt::NonModal : Qt::ApplicationModal);
    dialog->startLogin(silent && profile.allowSilent);
}

bool LoginDlg::hasLoggedIn()
{
    return meetingLoginSuccessCount() > 0;
}

bool LoginDlg::isNoRetryError(const QString& errName)
{
    for (const char* name : kNoRetryErrors) {
        if (errName == QLatin1String(name))
            return true;
    }
    return false;
}

void LoginDlg::setRestartHook(std::function<void()> restart)
{
    restartHook() = std::move(restart);
}

LoginDlg::LoginDlg(QWidget* parent, MeetingLoginHost* host, const MeetingLoginProfile& profile,
                   CLoginMgr* login)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_ui(new Ui_LoginDlg), m_host(host),
      m_profile(profile), m_login(login)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* titleBar = new StandardTitleBar(this, 1);
    titleBar->setIcon(OemInfo::instance().appPixmap(32, 32));
    setTitleBar(titleBar, true);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    if (QAbstractButton* close = titleBar->getButton(1)) {
        close->disconnect(this);
        disconnect(close, nullptr, this, nullptr);
        connect(close, &QAbstractButton::clicked, this, &LoginDlg::OnClose);
    }
    // A long failure text wraps instead of running out of the dialog.
    m_ui->labInfo->setWordWrap(true);
    m_labelHeight = m_ui->labInfo->height();
    updateUi();
    m_ui->progressBar->setRange(0, 0);
    m_countdown = 0;
    if (m_login) {
        connect(m_login, &CLoginMgr::s_loginSuccess, this, &LoginDlg::OnLoginSuccess);
        connect(m_login, &CLoginMgr::s_loginFailed, this, &LoginDlg::OnLoginFailed);
        connect(m_login, &CLoginMgr::s_needUpdateClientVer, this, &LoginDlg::slot_needUpdateClientVer);
    }
    connect(m_ui->reConnBtn, &QAbstractButton::clicked, this, &LoginDlg::OnStartLogin);
    connect(m_ui->exitMeetBtn, &QAbstractButton::clicked, this, &LoginDlg::OnClose);
    m_counterTimer.setInterval(1000);
    connect(&m_counterTimer, &QTimer::timeout, this, &LoginDlg::OnCounterTimeout);
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &LoginDlg::OnSilenceTimeout);
}

void LoginDlg::closeEvent(QCloseEvent* event)
{
    // A closed dialog waits for its deletion; the next login gets a fresh one at once.
    if (g_loginDlg == this)
        g_loginDlg = nullptr;
    QNoNCDialog::closeEvent(event);
    // The user closing the dialog before the meeting was ever entered leaves, as "Leave"
    // does: the main window is still hidden, and nothing else could end the run.
    if (event->spontaneous() && m_host && meetingLoginSuccessCount() == 0) {
        MeetingLoginHost* host = m_host;
        QTimer::singleShot(0, [host] { host->closeMainDialog(); });
    }
}

LoginDlg::~LoginDlg()
{
    delete m_ui;
    if (g_loginDlg == this)
        g_loginDlg = nullptr;
}

QString LoginDlg::labelText() const
{
    return m_ui->labInfo->text();
}

QString LoginDlg::meetingWord() const
{
    return m_profile.placeWord.isEmpty() ? UIBusinessMgr::instance().meetingText() : m_profile.placeWord;
}

void LoginDlg::sysMsg(const QString& text)
{
    if (isVisible() && m_host)
        m_host->showSysMsg(text);
}

void LoginDlg::updateUi()
{
    m_ui->progressBar->setVisible(m_countdown == 0);
    m_ui->reConnBtn->setVisible(m_countdown > 0);
    m_ui->exitMeetBtn->setVisible(m_countdown > 0);
    const QString title = tr("Logining in the %1").arg(meetingWord());
    setWindowTitle(title);
    if (titleBar())
        titleBar()->setTitle(title);
    // The error text is the login module's own wording, never markup.
    m_ui->labInfo->setTextFormat(Qt::PlainText);
    m_ui->labInfo->setText(
        m_countdown == 0
            ? tr("Logining in the %1...").arg(meetingWord())
            : tr("Logining failed(%1), %2 seconds later retry!").arg(m_lastError).arg(m_countdown));
    fitLabel();
}

void LoginDlg::fitLabel()
{
    QLabel* label = m_ui->labInfo;
    const int growth = std::max(0, label->heightForWidth(label->width()) - m_labelHeight);
    if (growth == m_labelGrowth)
        return;
    const int shift = growth - m_labelGrowth;
    m_labelGrowth = growth;
    label->resize(label->width(), m_labelHeight + growth);
    for (QWidget* below : {static_cast<QWidget*>(m_ui->progressBar), static_cast<QWidget*>(m_ui->reConnBtn),
                           static_cast<QWidget*>(m_ui->exitMeetBtn)})
        below->move(below->x(), below->y() + shift);
    if (QWidget* content = contentWidget()) {
        content->setMinimumHeight(content->minimumHeight() + shift);
        content->resize(content->width(), content->height() + shift);
    }
    adjustSize();
}

void LoginDlg::startLogin(bool silent)
{
    if (silent) {
        hide();
        m_silenceTimer.start(m_profile.silenceMs);
    } else {
        show();
        if (QWidget* owner = parentWidget(); owner && owner->isVisible())
            move(owner->geometry().center() - rect().center());
    }
    OnStartLogin();
}

void LoginDlg::OnStartLogin()
{
    startAttempt(true);
}

void LoginDlg::startAttempt(bool announce)
{
    m_countdown = 0;
    updateUi();
    m_counterTimer.stop();
    zlog::Main.detail("LoginDlg::StartLogin...");
    if (announce)
        sysMsg(tr("Login in the %1...").arg(meetingWord()));
    if (m_login)
        m_login->startLogin();
}

void LoginDlg::OnCounterTimeout()
{
    if (m_countdown > 0)
        --m_countdown;
    updateUi();
    if (m_countdown == 0) {
        m_counterTimer.stop();
        startAttempt(false);
    }
}

void LoginDlg::OnLoginSuccess()
{
    noteMeetingLoginSuccess();
    // Logged after the login module has written its own lines about the success; the
    // dialog itself closes now, so that a drop right after the login finds no open one.
    QTimer::singleShot(0, qApp, [] {
        zlog::Main.info("%s", MeetingApp::instance().getClientInfoText().toLocal8Bit().constData());
    });
    sysMsg(tr("Login in successfully!"));
    m_silenceTimer.stop();
    if ((meetingLoginSuccessCount() == 1 || m_profile.showOnEverySuccess) && m_host)
        m_host->showOnFirstLogin();
    close();
}

void LoginDlg::OnLoginFailed(const QString& str, const QString& errname)
{
    bool retry = true;
    if (isNoRetryError(errname)) {
        retry = false;
        zlog::Main.detail("LoginDlg::OnLoginFailed(errname:%s)", errname.toLocal8Bit().constData());
    } else if (m_profile.bridgeNoRetry && m_login && (m_login->isPdType2() || m_login->isPdType3())) {
        retry = false;
        zlog::Main.detail("LoginDlg::OnLoginFailed\xef\xbc\x8c"
                          "bridge not retry!");
    }
    emit logRWTF::instance()->s_lastErrRep();
    if (retry) {
        zlog::Main.detail("LoginDlg::OnLoginFailed, retry in %d s", m_profile.retrySeconds);
        m_lastError = str;
        // One message per failed attempt, without a number: the dialog counts the seconds
        // down, a status line posted once would contradict it a moment later.
        sysMsg(tr("Logining failed(%1)!").arg(str));
        m_countdown = static_cast<unsigned>(m_profile.retrySeconds);
        m_counterTimer.start(1000);
        updateUi();
        return;
    }
    const bool bridge = m_login && (m_login->isPdType2() || m_login->isPdType3());
    MeetingLoginHost* host = m_host;
    const QString message = tr("Logining failed(%1)!").arg(str);
    const bool entered = meetingLoginSuccessCount() != 0;
    close();
    if (host)
        host->showLoginFailedExit(message, entered, bridge && m_profile.bridgeNoRetry ? 2000 : 0);
}

void LoginDlg::slot_needUpdateClientVer(const QString& newVer)
{
    QString value;
    readIniString("CFG", "UnupdateWhenLogin", value, getExeDir() + "DevelopCfgs.ini");
    if (value.trimmed().toInt() > 0)
        return;
    zlog::Main.write(LogKey, "CurVer:%s, CtrlNeedVer:%s, start udpate!",
                     getClientVersion().toLocal8Bit().constData(), newVer.toLocal8Bit().constData());
    restartHook()();
}

void LoginDlg::OnSilenceTimeout()
{
    show();
    sysMsg(tr("%1 disconnect for exception!").arg(meetingWord()));
}

void LoginDlg::OnClose()
{
    MeetingLoginHost* host = m_host;
    close();
    if (host)
        host->closeMainDialog();
}
