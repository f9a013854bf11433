#include "meeting/portal/ui/LoginMainDlg.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/portal/PortalAccounts.h"
#include "meeting/portal/ui/LoginUI.h"
#include "meeting/portal/ui/advSetting.h"
#include "meeting/portal/ui/logging.h"
#include "meeting/portal/ui/loginMeetingInf.h"
#include "meeting/widgets/GeometryAnimation.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoDlg.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/Process.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

std::unique_ptr<LoginMainDlg>& windowSlot()
{
    static std::unique_ptr<LoginMainDlg> window;
    return window;
}

std::function<bool()>& trayAvailability()
{
    static std::function<bool()> available = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    return available;
}

} // namespace

LoginMainDlg* LoginMainDlg::instance(const RunFacts& facts)
{
    std::unique_ptr<LoginMainDlg>& slot = windowSlot();
    if (!slot)
        slot.reset(new LoginMainDlg(nullptr, facts));
    return slot.get();
}

LoginMainDlg* LoginMainDlg::instance()
{
    return instance(RunFacts());
}

void LoginMainDlg::destroyInstance()
{
    windowSlot().reset();
}

void LoginMainDlg::setTrayAvailability(std::function<bool()> available)
{
    trayAvailability() = std::move(available);
}

bool LoginMainDlg::trayAvailable()
{
    return trayAvailability()();
}

bool LoginMainDlg::mayStartHidden()
{
    slot_changeTrayIconShowState();
    return trayShown();
}

LoginMainDlg::LoginMainDlg(QWidget* parent, const RunFacts& facts)
    : QNoNCDialog(parent, Qt::FramelessWindowHint | Qt::Dialog | Qt::WindowSystemMenuHint),
      m_language(facts.getLanguage())
{
    setObjectName("LoginMainDlg");
    auto* titleBar = new StandardTitleBar(this, 1);
    setTitleBar(titleBar, true);
    m_advBtn = new QToolButton(this);
    m_advBtn->setObjectName("login_advbtn");
    m_advBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_advBtn->setToolTip(tr("Advanced Settings"));
    m_advBtn->setAutoRaise(true);
    m_advBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(m_advBtn, &QToolButton::clicked, this, &LoginMainDlg::slot_advSetting);
    titleBar->addRightWidget(m_advBtn);
    // Where the title bar's button lies, for support sessions and the scripts that drive a run.
    new PlaceLogger(this, "Login window", [this] {
        return QList<QPair<QString, QWidget*>>{{QStringLiteral("Advanced Settings"), m_advBtn}};
    });
    const OemInfo& oem = OemInfo::instance();
    m_title = tr("%1 management").arg(oem.productName());
    titleBar->setIcon(oem.appPixmap(32, 32));

    m_content = new QWidget;
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pageLayout = new QVBoxLayout(m_content);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    m_pageLayout->setSpacing(0);
    m_content->setWindowTitle(m_title);
    setContentWidget(m_content, true);
    setWindowTitle(m_title);

    m_tray.setIcon(oem.appIcon());
    m_tray.setToolTip(m_title);
    connect(&m_tray, &QSystemTrayIcon::activated, this, &LoginMainDlg::slot_trayIconActivated);
    auto* menu = new QMenu(this);
    m_showHide = menu->addAction(QString(), this, &LoginMainDlg::slot_changeDlgShowState);
    menu->addAction(tr("Eixt"), this, &LoginMainDlg::slot_trayMenuExit);
    m_tray.setContextMenu(menu);
    refreshShowHideText();

    connect(httpCmdMgr::instance(), &httpCmdMgr::s_loginPasswordRefused, this,
            &LoginMainDlg::slot_passwordRefused);
    m_account.Role = 3;
    showLoginPage(true);
}

LoginMainDlg::~LoginMainDlg()
{
    m_tray.hide();
}

bool LoginMainDlg::trayShown() const
{
    return m_tray.isVisible() && trayAvailability()();
}

void LoginMainDlg::replacePage(QWidget* page, const QSize& size)
{
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_pageLayout->addWidget(page);
    m_page = page;
    setFixedSize(size);
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    move(screen.left() + (screen.width() - width()) / 2, screen.top() + (screen.height() - height()) / 2);
}

void LoginMainDlg::showLoginPage(bool autoLogin)
{
    auto* page = new LoginUI(autoLogin, m_language, this);
    connect(page, &LoginUI::s_advSetting, this, &LoginMainDlg::slot_advSetting);
    connect(page, &LoginUI::s_startLogin, this, &LoginMainDlg::slot_startLogin);
    connect(page, &LoginUI::s_enterMeet, this, &LoginMainDlg::slot_enterMeeting);
    replacePage(page, QSize(500, 336));
}

void LoginMainDlg::showLoggingPage()
{
    auto* page = new logging(this);
    connect(page, &logging::s_cancelLogin, this, &LoginMainDlg::slot_cancelLogin);
    connect(page, &logging::s_loginSuccess, this, &LoginMainDlg::slot_loginSuccess);
    connect(page, &logging::s_loginFailed, this, &LoginMainDlg::slot_loginFailed);
    replacePage(page, QSize(500, 336));
    // Bound to the page: a cancel before it fires sends nothing.
    QTimer::singleShot(300, page, &logging::doLogin);
}

void LoginMainDlg::showMeetingListPage(const QList<httpCmdMgr::MeetInfo>& meetings)
{
    setUpdatesEnabled(false);
    auto* page = new loginMeetingInf(m_language, this);
    page->slot_setMeetList(meetings);
    connect(page, &loginMeetingInf::s_logout, this, &LoginMainDlg::slot_logout);
    connect(page, &loginMeetingInf::s_enterMeet, this, &LoginMainDlg::slot_enterMeeting);
    replacePage(page, QSize(640, 480));
    setUpdatesEnabled(true);
}

void LoginMainDlg::slot_advSetting()
{
    advSetting dialog(this);
    connect(&dialog, &advSetting::s_netCfgChanged, this, &LoginMainDlg::slot_netCfgChanged);
    connect(&dialog, &advSetting::s_baseSetChanged, this, &LoginMainDlg::slot_baseSetChanged);
    dialog.exec();
}

void LoginMainDlg::slot_netCfgChanged()
{
    httpCmdMgr::instance()->reselectServer();
}

void LoginMainDlg::slot_baseSetChanged()
{
    if (!m_page)
        return;
    slot_changeTrayIconShowState();
    if (auto* list = qobject_cast<loginMeetingInf*>(m_page.data()))
        list->applyBridgeTimer();
}

void LoginMainDlg::slot_startLogin(const QString& name, const QString& pswd)
{
    m_userName = name;
    m_userPswd = pswd;
    showLoggingPage();
}

void LoginMainDlg::slot_cancelLogin()
{
    showLoginPage(false);
}

void LoginMainDlg::slot_loginSuccess(const httpCmdMgr::LoginResp& rsp)
{
    m_account = rsp;
    showMeetingListPage(rsp.MeetList);
    slot_changeTrayIconShowState();
}

void LoginMainDlg::slot_loginFailed(const QString& errInfo)
{
    zlog::MainLogin.detail("slot_loginFailed. (%s)", errInfo.toUtf8().constData());
    showLoginPage(false);
    if (getAppDataSaveFile()->getInt(AppData::isMeetingBridge, 0) != 0) {
        PopupInfoDlg::popText(this, nullptr, portal::literalText(errInfo), 3);
        // A bridge terminal logs in again by itself every 30 seconds.
        QPointer<QWidget> page = m_page;
        QTimer::singleShot(30000, page, [page] {
            if (auto* login = qobject_cast<LoginUI*>(page.data()))
                login->slot_LoginClicked();
        });
    } else {
        ZTMsgBox::critical(this, tr("Err"), portal::literalText(errInfo), ZTMsgBox::Ok, 0, -1);
    }
}

void LoginMainDlg::slot_enterMeeting(const QString& selectMeetZTMT)
{
    const QString launcher = MeetingApp::launcherPath();
    zlog::Main.detail("run selected meeting: %s",
                      QString("\"%1\" %2")
                          .arg(MeetingApp::getExeName(), portal::redactBlob(selectMeetZTMT))
                          .toLocal8Bit()
                          .constData());
    const QStringList args = portal::meetingStartArguments(launcher, selectMeetZTMT);
    // A blob that is not well formed never reaches a command line: a failed start.
    const uint32_t err = args.isEmpty() ? EINVAL : platform::spawnProcess(args, nullptr);
    if (err != 0) {
        zlog::Main.error("run selected meeting failed! (err:%d)", static_cast<int>(err));
        // The window stays, so the user can try again or choose another.
        const QString meeting = UIBusinessMgr::instance().meetingText();
        const QString text =
            args.isEmpty()
                ? tr("The server's answer cannot start the %1: it is not a valid %1 link. Please tell the "
                     "server's operator.")
                      .arg(meeting)
                : tr("The %1 cannot be started: the program %2 did not start (error %3).")
                      .arg(meeting, MeetingApp::getExeName())
                      .arg(err);
        // A bridge terminal enters meetings unattended: a box would stop it.
        if (getAppDataSaveFile()->getInt(AppData::isMeetingBridge, 0) != 0)
            PopupInfoDlg::popText(this, nullptr, portal::literalText(text), 3);
        else
            ZTMsgBox::critical(this, tr("Err"), portal::literalText(text), ZTMsgBox::Ok, 0, -1);
        return;
    }
    if (trayShown())
        hide();
    else
        slot_trayMenuExit();
}

void LoginMainDlg::slot_trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::DoubleClick)
        setVisible(!isVisible());
}

void LoginMainDlg::slot_changeTrayIconShowState()
{
    m_tray.setVisible(getAppDataSaveFile()->getInt(AppData::showMgrInSysTray, 0) != 0 &&
                      trayAvailability()());
}

void LoginMainDlg::slot_trayMenuExit()
{
    zlog::MainLogin.detail("start to exit app...");
    hide();
    m_tray.hide();
    QApplication::quit();
}

void LoginMainDlg::slot_changeDlgShowState()
{
    if (isVisible())
        hide();
    else
        showAndActivate();
}

void LoginMainDlg::slot_logout()
{
    httpCmdMgr::instance()->cancelAllCmds();
    m_tray.hide();
    showLoginPage(false);
}

void LoginMainDlg::slot_passwordRefused(const QString& account, const QString& digest)
{
    QList<SavedAccount> accounts = LoginUI::loadAccounts();
    bool changed = false;
    for (SavedAccount& entry : accounts) {
        if (entry.account == account && !entry.digest.isEmpty() && entry.digest == digest) {
            entry.digest.clear();
            changed = true;
        }
    }
    if (changed) {
        zlog::MainLogin.detail("password refused: the remembered password is forgotten");
        getAppDataSaveFile()->setString(AppData::loginUsers, portal::formatLoginUsers(accounts));
    }
}

void LoginMainDlg::showAndActivate()
{
    show();
    raise();
    activateWindow();
    if (auto* list = qobject_cast<loginMeetingInf*>(m_page.data()))
        list->slot_refresh();
}

void LoginMainDlg::activateForSecondStart(int, int)
{
    showAndActivate();
}

void LoginMainDlg::refreshShowHideText()
{
    if (m_showHide)
        m_showHide->setText((isVisible() ? tr("Hide %1") : tr("Show %1")).arg(m_title, 0, QLatin1Char(' ')));
}

void LoginMainDlg::showEvent(QShowEvent* event)
{
    QNoNCDialog::showEvent(event);
    refreshShowHideText();
}

void LoginMainDlg::hideEvent(QHideEvent* event)
{
    QNoNCDialog::hideEvent(event);
    refreshShowHideText();
}

void LoginMainDlg::closeEvent(QCloseEvent* event)
{
    if (!trayShown()) {
        slot_trayMenuExit();
        return;
    }
    event->ignore();
    hide();
    QFrame* frame = innerFrame();
    if (!frame)
        return;
    auto* label = new QLabel(this, Qt::FramelessWindowHint | Qt::Window);
    const QRect from(pos(), frame->size());
    label->setGeometry(from);
    QPixmap picture(frame->size());
    frame->render(&picture);
    label->setPixmap(picture);
    label->setScaledContents(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->show();
    animateGeometry(label, from, m_tray.geometry(), 250, QEasingCurve::Linear, label, "deleteLater()");
}
