/*
 * Runs the login as a loop of attempt, failure, countdown and next attempt. startLogin hands the
 * work to the login module, whose signals lead back to OnLoginSuccess, which accepts the dialog,
 * or to OnLoginFailed, which starts the countdown or gives up. m_countdown holds the state: 0
 * means an attempt is running, any other value is the seconds left. updateUi draws the dialog from
 * it and has to be called after each change.
 */
#include "telephone/core/ui/LoginDlg.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/FileHelpers.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/report/LogRWTF.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace telcon {

namespace {

// Becomes null by itself when the main window deletes the dialog as its child, so instance then
// makes a new one and never returns a dangling pointer.
QPointer<LoginDlg> g_instance;
// Kept outside the dialog, so the count survives a new instance.
int g_successCount = 0;

// Failures a new attempt cannot cure.
const char* const kFinalErrors[] = {
    "Conference::ConfIdError",          "Conference::AuthError",        "Conference::NicknameError",
    "Conference::ConferenceEndError",   "Conference::PINError",         "Conference::InviteeNotFoundError",
    "Conference::InvalidTermTypeError", "Ice::ObjectNotExistException", "Conference::RoomLockedError",
};

void showSysMsg(const QString& text)
{
    if (UIInterface* ui = getFullMeetUi())
        ui->showSysMsg(text, 0);
}

} // namespace

// The argument matters only when a dialog has to be made; an existing one keeps its parent.
LoginDlg* LoginDlg::instance(QWidget* mainWindow)
{
    if (!g_instance) {
        QWidget* parent = mainWindow;
        if (!parent)
            if (UIInterface* ui = getFullMeetUi())
                parent = ui->getMainWidget();
        g_instance = new LoginDlg(parent);
    }
    return g_instance;
}

int LoginDlg::successCount()
{
    return g_successCount;
}

LoginDlg::LoginDlg(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    // Only the close button, which leaves through OnClose instead of closing the dialog.
    auto* bar = new StandardTitleBar(this, 1);
    bar->setIcon(OemInfo::instance().appIcon().pixmap(32, 32));
    setTitleBar(bar, true);
    QAbstractButton* closeBtn = bar->getButton(1);
    // Removes the button's connections to this dialog made so far. The connect to OnClose must
    // therefore come after it, or it would be removed too.
    if (closeBtn)
        QObject::disconnect(closeBtn, nullptr, this, nullptr);
    setupUi();
    // An empty range makes Qt show a busy bar without a percentage, as the length of a login is
    // not known.
    m_progressBar->setRange(0, 0);
    m_countdown = 0;
    updateUi();
    m_timer.setInterval(1000);
    // The signals are connected just here, so the login module has to exist before the dialog is
    // made.
    if (CLoginMgr* l = login()) {
        connect(l, &CLoginMgr::s_loginSuccess, this, &LoginDlg::OnLoginSuccess);
        connect(l, &CLoginMgr::s_loginFailed, this, &LoginDlg::OnLoginFailed);
        connect(l, &CLoginMgr::s_needUpdateClientVer, this, &LoginDlg::slot_needUpdateClientVer);
    }
    connect(m_reConnBtn, &QPushButton::clicked, this, &LoginDlg::OnStartLogin);
    connect(m_exitMeetBtn, &QPushButton::clicked, this, &LoginDlg::OnClose);
    connect(&m_timer, &QTimer::timeout, this, &LoginDlg::OnCounterTimeout);
    if (closeBtn)
        connect(closeBtn, &QAbstractButton::clicked, this, &LoginDlg::OnClose);
}

LoginDlg::~LoginDlg() = default;

// Gives null when the module is missing or of another type; callers check.
CLoginMgr* LoginDlg::login() const
{
    return dynamic_cast<CLoginMgr*>(getModel(MODULE_LOGIN));
}

void LoginDlg::setupUi()
{
    setObjectName("LoginDlg");
    auto* content = new QWidget(this);
    content->setObjectName("content");
    content->setWindowTitle(tr("Form"));
    content->setFixedSize(425, 90);
    m_labInfo = new QLabel(tr("..."), content);
    m_labInfo->setObjectName("labInfo");
    m_labInfo->setGeometry(20, 22, 381, 16);
    m_progressBar = new QProgressBar(content);
    m_progressBar->setObjectName("progressBar");
    m_progressBar->setGeometry(36, 44, 367, 24);
    m_progressBar->setValue(24);
    m_progressBar->setAlignment(Qt::AlignCenter);
    m_progressBar->setTextDirection(QProgressBar::TopToBottom);
    m_reConnBtn = new QPushButton(tr("Relogin immediately"), content);
    m_reConnBtn->setObjectName("reConnBtn");
    // The buttons lie in the same band as the progress bar, which works because updateUi never
    // shows both.
    m_reConnBtn->setGeometry(108, 45, 77, 21);
    m_exitMeetBtn = new QPushButton(tr("Leave the meeting"), content);
    m_exitMeetBtn->setObjectName("exitMeetBtn");
    m_exitMeetBtn->setGeometry(252, 46, 77, 21);
    setContentWidget(content, true);
}

QString LoginDlg::infoText() const
{
    return m_labInfo->text();
}

QString LoginDlg::titleText() const
{
    return m_titleText;
}

void LoginDlg::updateUi()
{
    const bool waiting = m_countdown == 0;
    m_progressBar->setVisible(waiting);
    m_reConnBtn->setVisible(!waiting);
    m_exitMeetBtn->setVisible(!waiting);
    m_titleText = tr("Logining in the meeting room");
    if (TitleBar* bar = titleBar())
        bar->setTitle(m_titleText);
    m_labInfo->setText(
        waiting ? tr("Logining in the meeting room...")
                : tr("Logining failed(%1), %2 seconds later retry!").arg(m_lastFailure).arg(m_countdown));
}

void LoginDlg::OnStartLogin()
{
    startLogin();
}

void LoginDlg::startLogin()
{
    // Resetting the count and stopping the timer come before the login, so a click on the relogin
    // button during the countdown does not lead to a second attempt when the time runs out.
    m_countdown = 0;
    updateUi();
    m_timer.stop();
    zlog::Main.detail("LoginDlg::StartLogin...");
    showSysMsg(tr("Login in the meeting room..."));
    if (CLoginMgr* l = login())
        l->startLogin();
}

void LoginDlg::OnLoginSuccess()
{
    ++g_successCount;
    zlog::Main.info("%s", MeetingApp::instance().getClientInfoText().toUtf8().constData());
    showSysMsg(tr("Login in successfully!"));
    QDialog::accept();
}

// Compares the error name exactly with kFinalErrors: "Conference::PINError" ends the attempts,
// while a name not in the list, even an empty one, leads to a retry.
void LoginDlg::OnLoginFailed(QString str, QString errname)
{
    bool canRetry = true;
    for (const char* name : kFinalErrors)
        canRetry = canRetry && errname != QLatin1String(name);
    zlog::Main.detail("LoginDlg::OnLoginFailed(bCanretry:%d)", canRetry ? 1 : 0);
    emit logRWTF::instance()->s_lastErrRep();
    if (canRetry) {
        m_lastFailure = str;
        showSysMsg(tr("Logining failed(%1), %2 seconds later retry!").arg(str).arg(kRetrySeconds));
        m_countdown = kRetrySeconds;
        // Starting a running timer restarts it, so the first of the 30 seconds is a full one.
        m_timer.start(1000);
        updateUi();
        return;
    }
    hide();
    if (UIInterface* ui = getFullMeetUi())
        ui->runExitDlg(6, tr("Logining failed(%1)!").arg(str));
}

// Counts 30, 29 and so on; the thirtieth tick reaches 0 and starts the next attempt. The check
// before the decrement keeps the count from going negative, which updateUi would show as a
// countdown.
void LoginDlg::OnCounterTimeout()
{
    if (m_countdown != 0)
        --m_countdown;
    updateUi();
    if (m_countdown == 0) {
        m_timer.stop();
        startLogin();
    }
}

// Closes the main window and leaves the decision to its close handling; without a main window
// nothing happens.
void LoginDlg::OnClose()
{
    if (UIInterface* ui = getFullMeetUi())
        if (QWidget* main = ui->getMainWidget())
            main->close();
}

void LoginDlg::slot_needUpdateClientVer(QString newVer)
{
    QString value;
    readIniString("CFG", "UnupdateWhenLogin", value, getExeDir() + "DevelopCfgs.ini");
    // A value of 1 or more turns the restart off. Text that is not a number converts to 0 and does
    // not.
    if (value.toInt() >= 1)
        return;
    zlog::Main.key("CurVer:%s, CtrlNeedVer:%s, start udpate!", getClientVersion().toUtf8().constData(),
                   newVer.toUtf8().constData());
    MeetingApp::instance().reStartApp(false);
}

} // namespace telcon
