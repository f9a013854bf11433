#include "meeting/core/app/PlaceholderRunWindow.h"

#include "meeting/core/modules/CLoginMgr.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/report/LogRWTF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

PlaceholderRunWindow::PlaceholderRunWindow(Run run, const QString& product, int meetingId)
    : m_run(run), m_meetingId(meetingId)
{
    const bool meeting = run == Run::Meeting;
    setObjectName(meeting ? "PlaceholderMeetingRunWindow" : "PlaceholderManagerRunWindow");
    setWindowTitle(meeting ? QString("%1 - meeting %2").arg(product).arg(meetingId) : product);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(
        meeting ? QString("Meeting run: meeting %1").arg(meetingId) : QString("Meeting manager run"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(new QLabel(
        meeting ? "This window stands in for the main meeting window. Close it to leave the meeting."
                : "This window stands in for the login and meeting-list window. Close it to quit.",
        this));
    m_login = new QLabel(this);
    m_login->setObjectName("loginState");
    m_login->setWordWrap(true);
    layout->addWidget(m_login);
    m_notice = new QLabel(this);
    layout->addWidget(m_notice);
    layout->addStretch();
    resize(520, 200);
}

void PlaceholderRunWindow::activateForSecondStart(int domain, int meetingId)
{
    if (m_run == Run::Meeting && meetingId != m_meetingId)
        m_notice->setText(
            QString("Another meeting was asked for (domain %1, meeting %2).").arg(domain).arg(meetingId));
    showNormal();
    raise();
    activateWindow();
}

void PlaceholderRunWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    QApplication::quit();
}

void PlaceholderRunWindow::startLogin(CLoginMgr* login)
{
    if (!login)
        return;
    if (m_loginModule != login) {
        m_loginModule = login;
        connect(login, &CLoginMgr::s_loginSuccess, this, &PlaceholderRunWindow::onLoginSuccess);
        connect(login, &CLoginMgr::s_loginFailed, this, &PlaceholderRunWindow::onLoginFailed);
        connect(login, &CLoginMgr::s_systemDropped, this, &PlaceholderRunWindow::onSystemDropped);
        connect(login, &CLoginMgr::s_meetStoped, this, &PlaceholderRunWindow::onMeetStoped);
    }
    showLoginText("Logging in...");
    if (MeetingLoginStarter starter = meetingLoginStarter()) {
        // After the window is up, as the main window does it.
        QMetaObject::invokeMethod(
            this,
            [this, starter] {
                // This window stays usable: closing it leaves the meeting at any time.
                MeetingLoginProfile profile;
                profile.modal = false;
                starter(this, profile, false);
            },
            Qt::QueuedConnection);
        return;
    }
    // After the window is up, as the login dialog does it.
    QMetaObject::invokeMethod(
        login, [login] { login->startLogin(); }, Qt::QueuedConnection);
}

void PlaceholderRunWindow::showSysMsg(const QString& message)
{
    showLoginText(message);
}

void PlaceholderRunWindow::showOnFirstLogin()
{
    showNormal();
    raise();
    activateWindow();
}

void PlaceholderRunWindow::closeMainDialog()
{
    close();
}

void PlaceholderRunWindow::showLoginFailedExit(const QString& message, bool, int autoConfirmMs)
{
    showLoginText(message);
    QMessageBox box(QMessageBox::Critical, "Logining failed", message, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    if (autoConfirmMs > 0)
        QTimer::singleShot(autoConfirmMs, &box, &QMessageBox::accept);
    box.exec();
    close();
}

void PlaceholderRunWindow::showLoginText(const QString& text)
{
    zlog::Main.info("run window: %s", text.toUtf8().constData());
    m_login->setText(text);
}

QString PlaceholderRunWindow::loginText() const
{
    return m_login->text();
}

void PlaceholderRunWindow::onLoginSuccess()
{
    const int member = m_loginModule ? m_loginModule->getMemberID() : 0;
    showLoginText(QString("Logged in as member %1 in meeting %2.").arg(member).arg(m_meetingId));
}

void PlaceholderRunWindow::onLoginFailed(QString errInfo, QString errName)
{
    showLoginText(errName.isEmpty() ? QString("Login failed: %1").arg(errInfo)
                                    : QString("Login failed: %1 (%2)").arg(errInfo, errName));
}

void PlaceholderRunWindow::onSystemDropped()
{
    emit logRWTF::instance()->s_lastErrRep();
    if (MeetingLoginStarter starter = meetingLoginStarter()) {
        starter(this, MeetingLoginProfile(), true);
        showLoginText("The connection to the meeting was lost. Logging in again...");
        return;
    }
    startLogin(m_loginModule);
    showLoginText("The connection to the meeting was lost. Logging in again...");
}

void PlaceholderRunWindow::onMeetStoped()
{
    showLoginText("The meeting has ended.");
}
