/*
 * Builds the console window, then turns login, member and audio signals into status messages, new
 * login attempts or the exit dialog. OnDlgInit() starts the first login. After a drop,
 * OnConnectErr() comes back to slot_DoLogin(), which this time asks for a modeless dialog. The
 * exit routes here, from the close button to removal by the server, meet in runExitDlg(), where an
 * int type selects the dialog's content. That dialog runs its own event loop, so another exit
 * request can enter runExitDlg() while an earlier call is still waiting; m_exitDlg and m_exitType
 * carry the state between such calls.
 */
#include "telephone/ui/meetingMainDlg.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/app/QMeetingApplication.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/widgets/AutoMeetConfirmDlgs.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/ShareMemory.h"
#include "telephone/ui/ClientWidget.h"
#include "telephone/ui/ConfInfo.h"
#include "telephone/ui/ExitDlg.h"
#include "telephone/ui/HelpItemTable.h"
#include "telephone/ui/StatusBarWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace telcon {

namespace {

constexpr int kReLoginDelayMs = 100;

// A user's own request (leave, end) gives way to what the server decided.
bool isUserExit(int type)
{
    // 0 is what leaveMeeting() and closeEvent() pass, 1 what stopMeeting() passes. A new type
    // counts as a server decision unless it is added here.
    return type == 0 || type == 1;
}

} // namespace

const char* meetingMainDlg::secondMeetingText()
{
    // The macro marks the text for translation but returns it unchanged; tr() in
    // activateForSecondStart() translates it. The context must stay the full class name, or that
    // lookup finds nothing.
    return QT_TRANSLATE_NOOP("telcon::meetingMainDlg",
                             "You can't join more than one meeting at the same time. if necessary please "
                             "leave the current meeting first!");
}

MeetingLoginProfile meetingMainDlg::loginProfile()
{
    // The modal flag is left alone here because slot_DoLogin() sets it for each attempt.
    MeetingLoginProfile profile;
    profile.retrySeconds = 30;
    profile.allowSilent = false;
    profile.bridgeNoRetry = false;
    profile.showOnEverySuccess = true;
    profile.placeWord = QCoreApplication::translate("meetingMainDlg", "meeting room");
    return profile;
}

// Without facts the window makes its own set, so m_runFacts is never null and
// activateForSecondStart() can read it unchecked.
meetingMainDlg::meetingMainDlg(QWidget* parent, std::shared_ptr<SharedRunFacts> facts)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_runFacts(facts ? std::move(facts) : std::make_shared<SharedRunFacts>())
{
    QFile style(":/Res/stylesheet.qss");
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromLocal8Bit(style.readAll()));
    setObjectName("meetingMainDlg");
    // Registered before the child widgets are built, so code running in their constructors can
    // already reach this window.
    fullMeetUi::setInstance(this);

    resize(800, 600);
    // Example: with 1920x1080 available at the origin the centre is (959, 539), the 800x600
    // window's is (399, 299), and the window moves to (560, 240).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setMinimumSize(800, 600);
    m_titleBar = new StandardTitleBar(this, 7);
    setTitleBar(m_titleBar, true);
    auto* content = new QWidget(this);
    auto* clientLayout = new QVBoxLayout(content);
    clientLayout->setSpacing(0);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    setContentWidget(content, true);
    m_statusBar = new StatusBarWidget(this);
    setBottomWidget(m_statusBar, true);
    m_client = new ClientWidget(this, m_runFacts);
    m_client->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    clientLayout->addWidget(m_client);

    if (auto* app = qobject_cast<QMeetingApplication*>(qApp))
        connect(app, &QMeetingApplication::s_systemAutoExit, this, &meetingMainDlg::slot_systemAutoExit);
    connect(this, &meetingMainDlg::s_AcitveMainDlg, this, &meetingMainDlg::OnAcitveMainDlg,
            Qt::QueuedConnection);
    // Each module may be absent; its signals are then left unconnected and the window still opens.
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN)) {
        connect(login, &CLoginMgr::s_loginSuccess, this, &meetingMainDlg::OnLoginSuccess);
        connect(login, &CLoginMgr::s_systemDropped, this, &meetingMainDlg::OnConnectErr);
        connect(login, &CLoginMgr::s_meetStoped, this, &meetingMainDlg::OnMeetStoped);
        connect(login, &CLoginMgr::s_loginOnOtherPC, this, &meetingMainDlg::OnLogonOtherPC);
        connect(login, &CLoginMgr::s_beenKickout, this, &meetingMainDlg::OnBeenKickout);
        connect(login, &CLoginMgr::s_confirmAutoEnd, this, qOverload<int>(&meetingMainDlg::OnConfirmAutoEnd));
    }
    if (CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER)) {
        connect(members, &CMemberMgr::s_getInfo, this, &meetingMainDlg::getInfoSlot);
        connect(members, &CMemberMgr::s_exeCmd, this, &meetingMainDlg::slot_exeCmd);
    }
    if (auto* audio = moduleAs<AudioMgr>(MODULE_AUDIO))
        connect(audio, &AudioMgr::s_openMicErr, this, &meetingMainDlg::OnOpenMicErr);

    // F1: the advice for a quiet telephone meeting.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    // Needs m_client, so this must stay below its creation.
    connect(help, &QShortcut::activated, m_client->confInfo(), &ConfInfo::helpSlot);

    setWindowTitle(OemInfo::instance().productName());
    setWindowState(windowState() | Qt::WindowMaximized);
    useConsoleHelpItems();
    PopupInfoControl::instance()->init();

    // A meeting run that finds this one running waits for the event.
    CNamedEvent idle;
    if (idle.create(L"ZTMAINIDEL", true, false))
        idle.set();
}

meetingMainDlg::~meetingMainDlg()
{
    // Another window may have registered itself since; its entry must not be cleared.
    if (fullMeetUi::instance() == this)
        fullMeetUi::setInstance(nullptr);
}

void meetingMainDlg::showSysMsg(const QString& message, uint16_t)
{
    zlog::Main.info("sysmsg: %s", message.toUtf8().constData());
    m_statusBar->showSysMsg(message);
}

void meetingMainDlg::setStatusText(const QString& text)
{
    m_statusBar->setStatusText(text);
}

void meetingMainDlg::OnDlgInit()
{
    // The frameless base places a maximised window itself, once the window is shown.
    if (isVisible() && (windowState() & Qt::WindowMaximized)) {
        // The state flag is cleared first, so that the base's own maximise step starts from a
        // normal window. The call goes by name, so renaming that slot breaks it without a compile
        // error. Being direct, it finishes before the login starts.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        QMetaObject::invokeMethod(this, "OnMaxBtnClicked", Qt::DirectConnection);
    }
    slot_DoLogin(true);
}

void meetingMainDlg::slot_DoLogin(bool bFirstLogin)
{
    MeetingLoginStarter start = meetingLoginStarter();
    // With no starter registered there is no login attempt, and the window stays as it is.
    if (!start)
        return;
    MeetingLoginProfile profile = loginProfile();
    profile.modal = bFirstLogin;
    start(this, profile, false);
}

void meetingMainDlg::OnConnectErr()
{
    showSysMsg(tr("Meeting disconnect for exception!"), 0);
    // The timer lets the signal handler return before a login dialog opens, and it is dropped if
    // the window is destroyed first.
    QTimer::singleShot(kReLoginDelayMs, this, qOverload<>(&meetingMainDlg::slot_DoLogin));
}

void meetingMainDlg::OnConfirmAutoEnd(int nSecond)
{
    AutoStopMeetConfirmDlg::showCountdown(nSecond);
}

void meetingMainDlg::OnBeenKickout(short, const std::string& reason)
{
    // "extrude" ends with the same type as a logon on another PC; an empty or unknown reason falls
    // to 3.
    if (reason == "extrude")
        exitMeeting(4);
    else if (reason == "seat")
        exitMeeting(5);
    else
        exitMeeting(3);
}

void meetingMainDlg::OnOpenMicErr(short id, const QString& errReason)
{
    CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    MemberInfo* info = members ? members->getMemberInfo(id) : nullptr;
    if (!info)
        return;
    showSysMsg(tr("Open microphone for \"%1\" failed! (%2)")
                   .arg(QString::fromStdString(info->member.nickname), errReason),
               0);
}

void meetingMainDlg::getInfoSlot()
{
    CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    if (!members)
        return;
    const Conference::StringStringMap& props = members->getMeetingProperties();
    const auto it = props.find("subject");
    const QString subject = it == props.end() ? QString() : QString::fromStdString(it->second);
    // A missing or empty subject keeps the present title, at first the product name.
    if (subject.isEmpty())
        return;
    m_titleBar->setTitle(subject);
    setWindowTitle(subject);
}

void meetingMainDlg::slot_systemAutoExit()
{
    AutoExitMeetConfirmDlg::showDialog();
}

void meetingMainDlg::slot_exeCmd(const Conference::AMD_ConferenceCallback_exeCmdPtr& cmdCB,
                                 const std::string& cmd)
{
    // The command is logged but never run. The call is asynchronous, so the caller gets its answer
    // through the callback object, here a fixed refusal.
    zlog::Main.detail("exeCmd:%s", QString::fromStdString(cmd).toLocal8Bit().constData());
    if (cmdCB)
        cmdCB->ice_response("PSTN Meeting, not support!");
}

void meetingMainDlg::activateForSecondStart(int domain, int meetingId)
{
    const RunFacts facts = m_runFacts->get();
    // Both numbers must match: meeting 200 in domain 1 is a different meeting from 100 in domain
    // 1. An empty text tells OnAcitveMainDlg() to bring the window forward without a box.
    const bool same = domain == facts.getDomain() && meetingId == facts.getMeetID();
    // Queued: the second start gets its answer before any box opens.
    emit s_AcitveMainDlg(same ? QString() : tr(secondMeetingText()));
}

void meetingMainDlg::OnAcitveMainDlg(const QString& strInfo)
{
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    if (!strInfo.isEmpty())
        ZTMsgBox::information(this, OemInfo::instance().productName(), strInfo, ZTMsgBox::Ok, 0, -1);
}

void meetingMainDlg::closeEvent(QCloseEvent* event)
{
    // The close is refused whatever follows, because the decision belongs to the exit dialog;
    // stopApp() is what takes the window away.
    event->ignore();
    exitMeeting(0);
}

void meetingMainDlg::exitMeeting(int type)
{
    runExitDlg(type, QString());
}

void meetingMainDlg::runExitDlg(int type, const QString& message)
{
    zlog::Main.detail("exitMeeting(%d)", type);
    // Before the first successful login there is no meeting to leave, so the run ends without a
    // question. Type 6 is the failed login itself, whose message must still be shown.
    if (meetingLoginSuccessCount() == 0 && type != 6) {
        stopApp();
        return;
    }
    // One exit dialog at a time: what the server decided replaces the user's own open
    // question; anything else brings the open dialog forward.
    if (m_exitDlg) {
        // Example: with type 0 open, an arriving 2 passes this test and replaces the dialog. With
        // 2 open, an arriving 0 or 3 just raises it, so the first server decision stays on screen.
        if (isUserExit(type) || !isUserExit(m_exitType)) {
            m_exitDlg->raise();
            m_exitDlg->activateWindow();
            return;
        }
        m_exitDlg->hide();
        // This ends the older dialog's exec(), but the runExitDlg() call that opened it lies
        // further down the stack and resumes only after the new dialog below has finished. That
        // call deletes its own dialog, so it must not be deleted here.
        m_exitDlg->done(QDialog::Rejected);
    }
    DlgInfo info;
    ExitDlg::getDlgInfo(type, info);
    if (!message.isEmpty())
        info.msg = message;
    // The guarded pointer becomes null if the dialog is destroyed while exec() runs, and deleting
    // null does nothing.
    QPointer<ExitDlg> dialog = new ExitDlg(info, this);
    m_exitDlg = dialog;
    m_exitType = type;
    dialog->exec();
    // A replaced call arrives here after its successor, when m_exitDlg no longer names its dialog;
    // without the test it could wipe the state of another one.
    if (m_exitDlg == dialog) {
        m_exitDlg = nullptr;
        m_exitType = -1;
    }
    delete dialog;
}

void meetingMainDlg::stopApp()
{
    zlog::Main.detail("app start stopping!");
    // Uses accept() and not close(), which closeEvent() would turn into another exit request.
    QDialog::accept();
    MeetingApp::endEventLoop();
}

} // namespace telcon
