/*
 * Words an exit prompt according to a numeric type and carries out the way out the user confirms.
 * getDlgInfo fills a DlgInfo, the constructor passes it to uiCfg for the texts, rows and height,
 * and OK acts on whichever radio button is checked. Leaving logs out and stops the program at
 * once. Ending only sends a request: the dialog stays open until the login module reports the
 * result, which either finishes the exit or offers to leave instead.
 */
#include "meeting/mainwindow/ui/ExitDlg.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/mainwindow/forms/ui_ExitDlg.h"
#include "meeting/mainwindow/ui/MainWindowEnv.h"
#include "meeting/mainwindow/ui/meetingMainDlg.h"
#include "meeting/mainwindow/ui/settings/systemSettingDlg.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QFrame>
#include <QTimer>

namespace {

// Each row of the form that a dialog leaves out takes this much height with it.
constexpr int kRowHeight = 26;
constexpr int kPathRowHeight = 24;
constexpr int kStartHeight = 200;
// A bridge terminal has nobody at its keyboard to confirm.
constexpr int kAutoConfirmMs = 2000;

QString meetingWord()
{
    return UIBusinessMgr::instance().meetingText();
}

} // namespace

void ExitDlg::getDlgInfo(int type, DlgInfo& info)
{
    const QString meeting = meetingWord();
    // Resets whatever the caller left in the struct. Each case then sets only what differs, so an
    // unknown type keeps the leave title, an empty message and no optional rows.
    info = DlgInfo();
    info.title = tr("Leave the %1").arg(meeting);
    switch (type) {
    case 0: {
        // The environment's callbacks may be unset; a missing isHost counts as not being host, and
        // the choice row stays hidden.
        const bool host = mainEnv().isHost && mainEnv().isHost();
        info.message = host ? tr("Please select your operation:")
                            : tr("Are you sure, you wanna leave this %1?").arg(meeting);
        info.showChoice = host ? 1 : 0;
        info.showSave = 1;
        info.showCancel = 1;
        break;
    }
    case 1:
        info.title = tr("End the %1").arg(meeting);
        info.message = tr("Are you sure, you wanna end this %1?").arg(meeting);
        // The choice row stays hidden here, yet this value still checks the end button, and that
        // is what slot_OkBtn looks at.
        info.choice = 1;
        info.showSave = 1;
        info.showCancel = 1;
        break;
    case 2: {
        info.title = tr("The %1 is alread over").arg(meeting);
        // An unset callback gives an empty reason, which matches none of the known words and falls
        // through to the message with or without the operator's name.
        const std::string reason = mainEnv().meetStopedReason ? mainEnv().meetStopedReason() : std::string();
        if (reason == "auto") {
            info.message = tr("As long time with no operation, the %1 ends automatically!").arg(meeting);
        } else if (reason == "aaa") {
            info.message = tr("Network anomalies, the %1 ends automatically!").arg(meeting);
        } else if (reason == "host_offline") {
            info.message = tr("The host hung up the phone, the %1 ends automatically!").arg(meeting);
        } else {
            const QString oper = mainEnv().meetStopedOperName ? mainEnv().meetStopedOperName() : QString();
            info.message = oper.isEmpty() ? tr("The %1 is over.").arg(meeting)
                                          : tr("The %1 is ended by \"%2\".").arg(meeting, oper);
        }
        info.showSave = 1;
        break;
    }
    case 3:
        info.message = tr("You have been invited out the %1.").arg(meeting);
        break;
    case 4:
        info.message = tr("Your account are logining in elsewhere, you are forced to exit!") +
                       tr("Please don't use the same account login %1, others can exit the web account, use "
                          "%2 entrance links!")
                           .arg(meeting, meeting);
        info.showSave = 1;
        break;
    case 5:
        info.message = tr("Sorry, there is not enough seats, please contact the %1 of the %2!")
                           .arg(UIBusinessMgr::instance().hostText(), meeting);
        break;
    case 6:
        info.title = tr("Logining failed");
        info.message = tr("Reason:");
        break;
    case 7:
        info.message = tr("As long time with no operation,  your program has been disconnected with the %1!")
                           .arg(meeting);
        info.showSave = 1;
        break;
    default:
        break;
    }
}

ExitDlg::ExitDlg(DlgInfo& info, QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_ui(new Ui_ExitDlg)
{
    initUi();
    // Needs the widgets and the title bar that initUi has just created.
    uiCfg(info);
    // Over a hidden main window (a first login refused) the dialog is all the user sees.
    // It stays a top-level dialog, mapped whether its parent is or not: no flag of the
    // window type may be cleared (Qt::Tool shares its window bit with Qt::Dialog).
    const bool bridge =
        (mainEnv().isPdType2 && mainEnv().isPdType2()) || (mainEnv().isPdType3 && mainEnv().isPdType3());
    // Acts like a press of OK on whatever is checked after the two seconds. Bound to the dialog,
    // the timer does not fire once the dialog is destroyed.
    if (bridge)
        QTimer::singleShot(kAutoConfirmMs, this, &ExitDlg::slot_OkBtn);
}

ExitDlg::~ExitDlg()
{
    delete m_ui;
}

void ExitDlg::initUi()
{
    auto* bar = new StandardTitleBar(this, 0);
    bar->setIcon(OemInfo::instance().appIcon().pixmap(32, 32));
    setTitleBar(bar, false);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    // Frameless, the box would melt into the window behind it (its grey is the main
    // window's): a line of the title bar's colour outlines it.
    if (auto* frame = findChild<QFrame*>(QStringLiteral("dlgFrame"), Qt::FindDirectChildrenOnly))
        frame->setStyleSheet(QStringLiteral("#dlgFrame { border: 1px solid rgb(72, 88, 116); }"));
    const QString meeting = meetingWord();
    m_ui->stopBtn->setText(tr("End the %1").arg(meeting));
    m_ui->quitBtn->setText(tr("Leave the %1").arg(meeting));
    connect(m_ui->stopBtn, &QAbstractButton::clicked, this, &ExitDlg::OnRadionBtnClicked);
    connect(m_ui->quitBtn, &QAbstractButton::clicked, this, &ExitDlg::OnRadionBtnClicked);
    connect(m_ui->okBtn, &QAbstractButton::clicked, this, &ExitDlg::slot_OkBtn);
    connect(m_ui->cancelBtn, &QAbstractButton::clicked, this, &ExitDlg::slot_CancelBtn);
    // The answer to stopMeeting arrives through this signal; leaving does not depend on it.
    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_endMeetResult, this, &ExitDlg::OnStopMeetingResult);
    connect(m_ui->ckSave, &QCheckBox::stateChanged, this, &ExitDlg::slot_saveChecked);
    connect(m_ui->setBtn, &QAbstractButton::clicked, this, &ExitDlg::slot_setting);
    m_ui->exitSavePath->setText(fullMeetUi::getLastSavePath());
}

void ExitDlg::uiCfg(DlgInfo info)
{
    setWindowTitle(info.title);
    if (titleBar())
        titleBar()->setTitle(info.title);
    m_ui->labInfo->setText(info.message);
    m_ui->labInfo->adjustSize();
    // The two buttons are set even when their row is hidden, since OK decides by them alone.
    m_ui->quitBtn->setChecked(info.choice == 0);
    m_ui->stopBtn->setChecked(info.choice == 1);
    // Each left-out row lowers the fixed height. With the save box unticked, a host leaving (type
    // 0) gets 200 - 24 = 176, ending (type 1) gets 200 - 26 - 24 = 150, and a removed member (type
    // 3) gets 200 - 26 - 26 = 148.
    int height = kStartHeight;
    m_ui->leftTypeWidget->setVisible(info.showChoice != 0);
    if (!info.showChoice)
        height -= kRowHeight;
    m_ui->saveWidget->setVisible(info.showSave != 0);
    if (!info.showSave)
        height -= kRowHeight;
    m_ui->cancelBtn->setVisible(info.showCancel != 0);
    // A spacer is no widget and cannot be hidden, so it is shrunk to nothing to keep the remaining
    // button from being pushed aside.
    if (!info.showCancel)
        m_ui->horizontalSpacer_2->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_ui->widget_7->setVisible(m_ui->ckSave->isChecked());
    if (!m_ui->ckSave->isChecked() && info.showSave)
        height -= kPathRowHeight;
    setFixedHeight(height);
    zlog::Main.detail("Show ExitDlg, msg:%s", info.message.toUtf8().constData());
}

void ExitDlg::slot_saveChecked(int state)
{
    m_ui->widget_7->setVisible(state != 0);
    // Works from the current height, which holds because stateChanged comes only on a real change:
    // ticking takes 176 to 200 and unticking brings it back to 176.
    setFixedHeight(height() + (state != 0 ? kPathRowHeight : -kPathRowHeight));
}

void ExitDlg::OnRadionBtnClicked()
{
    // Only the title follows the choice here; nothing is sent before OK.
    const QString title = m_ui->stopBtn->isChecked() ? tr("End the %1").arg(meetingWord())
                                                     : tr("Leave the %1").arg(meetingWord());
    setWindowTitle(title);
    if (titleBar())
        titleBar()->setTitle(title);
}

void ExitDlg::slot_setting()
{
    systemSettingDlg* dlg = systemSettingDlg::showDlg(this, 3, 0);
    // The unique connection keeps a second click from connecting twice when showDlg returns the
    // same dialog again.
    if (dlg)
        connect(dlg, &systemSettingDlg::s_pathChange, this, &ExitDlg::slot_pathChange, Qt::UniqueConnection);
}

void ExitDlg::slot_pathChange()
{
    m_ui->exitSavePath->setText(fullMeetUi::getLastSavePath());
}

void ExitDlg::slot_CancelBtn()
{
    zlog::Main.detail("user return to meeting!");
    reject();
}

void ExitDlg::slot_OkBtn()
{
    if (m_ui->stopBtn->isChecked()) {
        zlog::Main.detail("ExitDlg, user confirm to stop meeting!");
        stopMeeting();
    } else {
        zlog::Main.detail("ExitDlg, user confirm to left meeting!");
        exitMeeting();
    }
}

void ExitDlg::stopMeeting()
{
    zlog::Main.detail("stop meeting!");
    if (mainEnv().endMeet)
        mainEnv().endMeet();
    // With the request under way there is no going back to the meeting by this button;
    // OnStopMeetingResult enables it again.
    m_ui->cancelBtn->setEnabled(false);
}

void ExitDlg::OnStopMeetingResult(bool bSuccess, QString errInfo)
{
    // Enabled for both outcomes, because after a failure the dialog may stay open and the user may
    // want to return to the meeting.
    m_ui->cancelBtn->setEnabled(true);
    if (bSuccess) {
        hide();
        if (meetingMainDlg* main = meetingMainDlg::instance())
            main->stopApp(m_ui->ckSave->isChecked());
        done(QDialog::Accepted);
        return;
    }
    // OK leaves the meeting without ending it; any other answer keeps this dialog open for another
    // try.
    const int answer = ZTMsgBox::critical(
        this, tr("Error"), tr("Ending the %1 failed!(%2), exit whether or not ?").arg(meetingWord(), errInfo),
        ZTMsgBox::Ok | ZTMsgBox::Cancel, ZTMsgBox::Ok);
    if (answer == ZTMsgBox::Ok)
        exitMeeting();
}

void ExitDlg::exitMeeting()
{
    zlog::Main.detail("exitMeeting, type:%d", 0);
    // The watchdog covers the logout call alone: it is armed before and cancelled as soon as the
    // call returns, so a logout that hangs cannot keep the process alive and stopApp runs without
    // that limit.
    MeetingApp::exitProcessAfter(10000);
    if (mainEnv().logout)
        mainEnv().logout();
    MeetingApp::cancelExitWatchdog();
    hide();
    meetingMainDlg* main = meetingMainDlg::instance();
    ZT_ASSERT_LOG(main != nullptr);
    // The dialog still finishes as accepted when there is no main window to stop.
    if (main)
        main->stopApp(m_ui->ckSave->isChecked());
    done(QDialog::Accepted);
}
