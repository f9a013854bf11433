/*
 * Runs two modal countdown dialogs, one ahead of the meeting's automatic end and one ahead of the
 * client's automatic exit. showCountdown() and showDialog() build a dialog and block in exec(),
 * while a one-second timer drives OnCoutDown(), which rewrites the text, lowers the count and acts
 * once it falls below zero. Actions on the meeting go through the functions in widgetPeers(),
 * which are tested before use because they may be unset. Two file-level pointers, set in the
 * constructors and cleared in the destructors, let a second request find the dialog that already
 * exists.
 */
#include "meeting/widgets/AutoMeetConfirmDlgs.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/WidgetPeers.h"
#include "meeting/widgets/ui_AutoExitMeetConfirmDlg.h"
#include "meeting/widgets/ui_autoStopMeetConfirm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {

AutoStopMeetConfirmDlg* g_stopDlg = nullptr;
AutoExitMeetConfirmDlg* g_exitDlg = nullptr;
// A mask, not a role number: an actor value of 3 passes the test and a value of 1 does not.
constexpr unsigned char kHostBit = 2;
constexpr int kLoggedIn = 2;
// Seconds of countdown that a participant without the host role is shown at most.
constexpr int kNonHostMaxSeconds = 60;

QWidget* mainWidget()
{
    const WidgetPeers& peers = widgetPeers();
    return peers.mainWidget ? peers.mainWidget() : nullptr;
}

// The countdowns stay on top of other windows, and they are frameless because they bring their own
// title bar.
Qt::WindowFlags countdownFlags()
{
    return Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint;
}

unsigned char myActor()
{
    const WidgetPeers& peers = widgetPeers();
    return peers.ownActor ? peers.ownActor() : 0;
}

// The library's own exit dialog, through its main window.
void runExitDialog(int type)
{
    if (const auto& run = widgetPeers().runExitDialog)
        run(type);
}

// Calls the peer function when the run has it.
void callPeer(const std::function<void()>& peer)
{
    if (peer)
        peer();
}

void closeWithMeeting(QWidget* dialog, bool alsoOnAutoEndCancel)
{
    if (const auto& close = widgetPeers().closeWithMeeting)
        close(dialog, alsoOnAutoEndCancel);
}

} // namespace

// 59 gives "59 seconds" and 120 gives "2 minutes0 seconds". arg() fills the lowest-numbered
// placeholder left, so the lone %2 takes the seconds.
QString countdownTimeText(int seconds)
{
    const int m = seconds / 60;
    const int s = seconds % 60;
    QString text;
    if (m > 0)
        text = QObject::tr("%1 minutes").arg(m);
    return text + QObject::tr("%2 seconds").arg(s);
}

void closeCountdowns()
{
    // An automatic exit that ran out stays as it is, hidden.
    if (AutoStopMeetConfirmDlg* autoEnd = AutoStopMeetConfirmDlg::current(); autoEnd && autoEnd->isVisible())
        autoEnd->close();
    if (AutoExitMeetConfirmDlg* autoExit = AutoExitMeetConfirmDlg::current();
        autoExit && autoExit->isVisible())
        autoExit->close();
}

AutoStopMeetConfirmDlg* AutoStopMeetConfirmDlg::current()
{
    return g_stopDlg;
}

// Blocks until the countdown closes, unless a dialog is already open or the role rules one out.
void AutoStopMeetConfirmDlg::showCountdown(int seconds)
{
    if (g_stopDlg) {
        // The new count appears at the next tick; the modal loop of the first call goes on.
        g_stopDlg->m_remaining = seconds;
        return;
    }
    // A participant without the host bit sees nothing for 61 seconds but gets the dialog for 60.
    // An open dialog has taken its new count above, before this limit applies.
    if (!(myActor() & kHostBit) && seconds > kNonHostMaxSeconds)
        return;
    auto* dlg = new AutoStopMeetConfirmDlg(seconds, mainWidget());
    // The dialog has WA_DeleteOnClose, so it is gone when exec() returns and must not be touched
    // afterwards.
    dlg->exec();
}

AutoStopMeetConfirmDlg::AutoStopMeetConfirmDlg(int seconds, QWidget* parent)
    : QNoNCDialog(parent, countdownFlags()), m_ui(new Ui_autoStopMeetConfirm), m_remaining(seconds)
{
    g_stopDlg = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setTitleBar(new StandardTitleBar(this, 0), false);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    const QString title = tr("%1 end countdown").arg(UIBusinessMgr::instance().meetingText());
    setWindowTitle(title);
    titleBar()->setTitle(title);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &AutoStopMeetConfirmDlg::OnCoutDown);
    m_timer.start();
    connect(m_ui->cancelBtn, &QPushButton::clicked, this, &AutoStopMeetConfirmDlg::OnCancelBtnClicked);
    connect(m_ui->stopMeetBtn, &QPushButton::clicked, this, &AutoStopMeetConfirmDlg::OnStopMeetClicked);
    connect(m_ui->iknowBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_ui->leftMeetBtn, &QPushButton::clicked, this, &AutoStopMeetConfirmDlg::OnLeftMeetClicked);
    closeWithMeeting(this, true);
    // The role picks the buttons once, at construction: a host may cancel the end or stop the
    // meeting, others may acknowledge or leave.
    const bool host = (myActor() & kHostBit) != 0;
    m_ui->cancelBtn->setVisible(host);
    m_ui->stopMeetBtn->setVisible(host);
    m_ui->iknowBtn->setVisible(!host);
    m_ui->leftMeetBtn->setVisible(!host);
    // Fills in the text before the dialog shows and uses up the first count. Started with 2, it
    // shows 2 here, 1 after one second and 0 after two, when the count reaches -1 and it closes.
    OnCoutDown();
}

AutoStopMeetConfirmDlg::~AutoStopMeetConfirmDlg()
{
    // Only the registered dialog clears the pointer, so destroying another instance cannot
    // unregister it.
    if (g_stopDlg == this)
        g_stopDlg = nullptr;
    delete m_ui;
}

void AutoStopMeetConfirmDlg::OnCancelBtnClicked()
{
    callPeer(widgetPeers().cancelAutoEnd);
    close();
}

void AutoStopMeetConfirmDlg::OnStopMeetClicked()
{
    // Closing first stops the timer through closeEvent() and takes this topmost window away before
    // the meeting's own dialog can appear. The object is still alive for the call, as it is
    // deleted only when its modal run ends.
    close();
    callPeer(widgetPeers().stopMeeting);
}

void AutoStopMeetConfirmDlg::OnLeftMeetClicked()
{
    close();
    callPeer(widgetPeers().leaveMeeting);
}

// Runs once from the constructor and then on each tick. The words and the host test are fetched
// anew every time, so the second sentence follows a change of role.
void AutoStopMeetConfirmDlg::OnCoutDown()
{
    const UIBusinessMgr& words = UIBusinessMgr::instance();
    const QString meeting = words.meetingText();
    QString text = tr("Due to a long time only you in the %1, %2 later the %3 will be over! ")
                       .arg(meeting, countdownTimeText(m_remaining), meeting);
    const WidgetPeers& peers = widgetPeers();
    if (!(peers.isHost && peers.isHost()))
        text += "\n" + tr("In this case only the %1 role to keep %2 will not be closed automatically.")
                           .arg(words.hostText(), meeting);
    m_ui->label_time->setText(text);
    fitText();
    --m_remaining;
    if (m_remaining < 0)
        close();
}

void AutoStopMeetConfirmDlg::showEvent(QShowEvent* event)
{
    QNoNCDialog::showEvent(event);
    // The constructor's call of fitText() did nothing, because the dialog was not visible yet.
    fitText();
}

void AutoStopMeetConfirmDlg::closeEvent(QCloseEvent* event)
{
    // A closed countdown counts no further: its modal run, and the object, last until the
    // exit dialog that "End" or "Leave" opened returns.
    m_timer.stop();
    QNoNCDialog::closeEvent(event);
}

void AutoStopMeetConfirmDlg::fitText()
{
    // Only a laid-out label knows the width its text wraps at.
    const QLabel* label = m_ui->label_time;
    if (!isVisible())
        return;
    // A label 40 pixels high whose text needs 60 at its present width makes the dialog 20 pixels
    // taller. A negative difference is ignored, so the dialog does not shrink when the text gets
    // shorter.
    const int missing = label->heightForWidth(label->width()) - label->height();
    if (missing > 0)
        resize(width(), height() + missing);
}

AutoExitMeetConfirmDlg* AutoExitMeetConfirmDlg::current()
{
    return g_exitDlg;
}

// Opens the countdown only in the logged-in state and blocks until it is closed or runs out. This
// dialog has no WA_DeleteOnClose, so the object is still valid after exec() and its m_expired can
// be read.
void AutoExitMeetConfirmDlg::showDialog()
{
    if (g_exitDlg)
        return;
    const WidgetPeers& peers = widgetPeers();
    if (!peers.loginState || peers.loginState() != kLoggedIn)
        return;
    auto* dlg = new AutoExitMeetConfirmDlg(mainWidget());
    dlg->exec();
    // A countdown that ran out stays, hidden, so that no second one opens in this run.
    if (!dlg->m_expired)
        delete dlg;
}

AutoExitMeetConfirmDlg::AutoExitMeetConfirmDlg(QWidget* parent)
    : QNoNCDialog(parent, countdownFlags()), m_ui(new Ui_AutoExitMeetConfirmDlg)
{
    g_exitDlg = this;
    setTitleBar(new StandardTitleBar(this, 0), false);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    setWindowTitle(tr("Countdown to exit"));
    titleBar()->setTitle(windowTitle());
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &AutoExitMeetConfirmDlg::OnCoutDown);
    m_timer.start();
    connect(m_ui->cancelBtn, &QPushButton::clicked, this, &AutoExitMeetConfirmDlg::OnCancelBtnClicked);
    connect(m_ui->okBtn, &QPushButton::clicked, this, &AutoExitMeetConfirmDlg::OnKnowBtnClicked);
    // A cancelled automatic end concerns the other countdown, so that signal is left out here.
    closeWithMeeting(this, false);
}

AutoExitMeetConfirmDlg::~AutoExitMeetConfirmDlg()
{
    if (g_exitDlg == this)
        g_exitDlg = nullptr;
    delete m_ui;
}

void AutoExitMeetConfirmDlg::OnCancelBtnClicked()
{
    close();
}

void AutoExitMeetConfirmDlg::OnKnowBtnClicked()
{
    close();
    runExitDialog(0);
}

void AutoExitMeetConfirmDlg::closeEvent(QCloseEvent* event)
{
    // A closed countdown counts no further: its modal run, and the object, last until the
    // exit dialog that "Leave immediately" opened returns, and it must not log out behind it.
    m_timer.stop();
    QNoNCDialog::closeEvent(event);
}

// The constructor does not call this, so the first tick, a second after the start, shows the full
// 120 seconds. The count passes below zero on the tick that shows 0, which is the 121st.
void AutoExitMeetConfirmDlg::OnCoutDown()
{
    m_ui->label_time->setText(
        tr("As a long time with no operation,\"%1\" later the %2 will exit automatically!")
            .arg(countdownTimeText(m_remaining), UIBusinessMgr::instance().meetingText()));
    --m_remaining;
    if (m_remaining >= 0)
        return;
    zlog::Main.info("Auto exit meet!");
    // Stopped before the exit dialog below: that one may run its own event loop, in which another
    // tick would log out again.
    m_timer.stop();
    m_expired = true;
    // Hidden, not closed: the pointer stays, so no second countdown opens after this.
    hide();
    callPeer(widgetPeers().logout);
    runExitDialog(7);
}
