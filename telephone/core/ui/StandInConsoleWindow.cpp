/*
 * Main window of a console run: lists system messages, starts the login and ends the run. It
 * registers itself as the fullMeetUi instance, through which other code reaches showSysMsg and
 * runExitDlg. Logins go through slot_DoLogin, first from OnDlgInit and again after a dropped
 * connection. Closing the window, leaving, an automatic exit and the exit dialog end in
 * exitMeeting or endRun, which make the application's event loop quit.
 */
#include "telephone/core/ui/StandInConsoleWindow.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppParameter.h"
#include "meeting/portal/ui/LoginDlg.h"
#include "platform/ShareMemory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

namespace telcon {

namespace {

CLoginMgr* login()
{
    return moduleAs<CLoginMgr>(MODULE_LOGIN);
}

} // namespace

const char* StandInConsoleWindow::secondMeetingText()
{
    return "You can't join more than one meeting at the same time. if necessary please leave the current "
           "meeting first!";
}

StandInConsoleWindow::StandInConsoleWindow()
{
    setObjectName("meetingMainDlg");
    setWindowTitle(MeetingApp::productName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Telephone conference %1").arg(getAppParameter()->getMeetID()), this));
    m_messages = new QListWidget(this);
    m_messages->setObjectName("sysMsgList");
    layout->addWidget(m_messages);
    resize(640, 400);
    // Registered only after the message list exists, since showSysMsg writes to it without a
    // check.
    fullMeetUi::setInstance(this);

    // A meeting run that finds this one running waits for the event.
    CNamedEvent idle;
    if (idle.create(L"ZTMAINIDEL", true, false))
        idle.set();
    if (auto* app = qobject_cast<QMeetingApplication*>(qApp))
        connect(app, &QMeetingApplication::s_systemAutoExit, this,
                &StandInConsoleWindow::slot_systemAutoExit);
    if (CLoginMgr* l = login())
        connect(l, &CLoginMgr::s_systemDropped, this, &StandInConsoleWindow::onSystemDropped);
}

StandInConsoleWindow::~StandInConsoleWindow()
{
    // Clears the registration only if it is still this window's, so another window registered
    // since then stays.
    if (fullMeetUi::instance() == this)
        fullMeetUi::setInstance(nullptr);
}

void StandInConsoleWindow::showSysMsg(const QString& message, uint16_t)
{
    zlog::Main.info("sysmsg: %s", message.toUtf8().constData());
    m_messages->addItem(message);
    m_messages->scrollToBottom();
}

QStringList StandInConsoleWindow::messages() const
{
    QStringList out;
    for (int i = 0; i < m_messages->count(); ++i)
        out.append(m_messages->item(i)->text());
    return out;
}

MeetingLoginProfile StandInConsoleWindow::loginProfile()
{
    MeetingLoginProfile profile;
    profile.retrySeconds = 30;
    profile.allowSilent = false;
    profile.showOnEverySuccess = true;
    return profile;
}

QString StandInConsoleWindow::loginPlaceWord()
{
    return tr("meeting room");
}

void StandInConsoleWindow::OnDlgInit()
{
    slot_DoLogin(true);
}

// The flag is inverted on the way: a first login passes false, a repeated one true.
void StandInConsoleWindow::slot_DoLogin(bool bFirstLogin)
{
    LoginDlg::startMeetingLogin(this, loginProfile(), !bFirstLogin, loginPlaceWord());
}

void StandInConsoleWindow::onSystemDropped()
{
    showSysMsg(tr("Meeting disconnect for exception!"), 0);
    // Runs from the event loop, so the new login starts after the handling of s_systemDropped has
    // returned. Tied to this window, the timer does nothing once the window is destroyed.
    QTimer::singleShot(100, this, qOverload<>(&StandInConsoleWindow::slot_DoLogin));
}

void StandInConsoleWindow::slot_systemAutoExit()
{
    exitMeeting(0);
}

// Brings the running window forward and adds the message only if domain or meeting differs. With 1
// and 500 running, a start for 1 and 501 shows it, one for 1 and 500 does not.
void StandInConsoleWindow::activateForSecondStart(int domain, int meetingId)
{
    showNormal();
    raise();
    activateWindow();
    CAppParameter* params = getAppParameter();
    if (domain != params->getDomain() || meetingId != params->getMeetID())
        showSysMsg(tr(secondMeetingText()), 0);
}

void StandInConsoleWindow::closeEvent(QCloseEvent* event)
{
    // Qt must not close the window by itself; exitMeeting decides how the run ends.
    event->ignore();
    exitMeeting(0);
}

// Without a successful login there is no session to leave, so the logout in endRun is skipped. The
// type is only logged.
void StandInConsoleWindow::exitMeeting(int type)
{
    zlog::Main.detail("exitMeeting(%d)", type);
    if (meetingLoginSuccessCount() == 0) {
        zlog::Main.detail("app start stopping!");
        QApplication::exit(0);
        return;
    }
    endRun();
}

// Logs out while the application is still running. QApplication::exit only asks the event loop to
// end and then returns, so it comes last.
void StandInConsoleWindow::endRun()
{
    if (CLoginMgr* l = login())
        l->logout();
    QMonitorExitThread::instance()->exitProcessAfter(10000);
    hide();
    QApplication::exit(0);
}

// Ends the meeting through the login module but not this run; the window stays open.
void StandInConsoleWindow::stopMeeting()
{
    if (CLoginMgr* l = login())
        l->endMeet();
}

void StandInConsoleWindow::leaveMeeting()
{
    endRun();
}

void StandInConsoleWindow::runExitDlg(int type, const QString& message)
{
    // Type 6 is the failed login: a box whose confirmation ends the run.
    QMessageBox box(QMessageBox::Warning, type == 6 ? tr("Logining failed") : windowTitle(), message,
                    QMessageBox::Ok, this);
    box.setObjectName("exitDlg");
    // Blocks in its own event loop until the box is closed. The run ends afterwards for each type,
    // however the box was closed; the type only picks the title.
    box.exec();
    endRun();
}

} // namespace telcon
