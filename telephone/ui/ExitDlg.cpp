/*
 * Asks whether to leave or end the meeting, or tells why the run is over, and then carries the
 * choice out. getDlgInfo turns an exit type into a DlgInfo, and the constructor builds the widgets
 * and hands that to uiCfg. OK reads the radio buttons even when their row is hidden: leaving logs
 * out and finishes at once, while ending sends a request and the dialog stays open until
 * OnStopMeetingResult hears the login module's answer. Both ways out meet in finishRun, which
 * closes the dialog before it stops the main window.
 */
#include "telephone/ui/ExitDlg.h"

#include "meeting/core/app/MeetingApp.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "telephone/ui/meetingMainDlg.h"
#include "telephone/ui/pstnMeetUIInterface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace telcon {

namespace {

constexpr int kWatchdogMs = 10000;
// Height of the whole dialog when the row of radio buttons is hidden.
constexpr int kFixedHeightWithoutChoice = 115;

// The known reasons are tested before the operator's name, so a meeting that ended by itself never
// names a person, even when operName is filled. A reason not listed here falls through to the
// name, and without a name to the plain sentence.
QString stopReasonText(const std::string& reason, const QString& operName)
{
    if (reason == Conference::CONF_END_REASON_AUTO)
        return ExitDlg::tr("As long time with no operation, the meeting ends automatically!");
    if (reason == Conference::CONF_END_REASON_AAA)
        return ExitDlg::tr("Network anomalies, the meeting ends automatically!");
    if (reason == Conference::CONF_END_REASON_HOST_OFFLINE)
        return ExitDlg::tr("The host hung up the phone, the meeting ends automatically!");
    if (operName.isEmpty())
        return ExitDlg::tr("The meeting is over.");
    return ExitDlg::tr("The meeting is ended by \"%1\".").arg(operName);
}

} // namespace

bool ExitDlg::isFixedMeeting()
{
    // Without the member module or without the property the meeting counts as not fixed. "True"
    // and "TRUE" match as well as "true"; "1" does not.
    CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
    if (!members)
        return false;
    const Conference::StringStringMap& props = members->getMeetingProperties();
    const auto it = props.find("isfixed");
    return it != props.end() && QString::fromStdString(it->second).compare("true", Qt::CaseInsensitive) == 0;
}

void ExitDlg::getDlgInfo(int type, DlgInfo& info)
{
    // Each case sets title and msg, but only some set these three, so they are reset first and a
    // reused DlgInfo carries nothing over.
    info.type = 0;
    info.bShowChoice = false;
    info.bShowCancel = false;
    switch (type) {
    case 0: {
        CMemberMgr* members = moduleAs<CMemberMgr>(MODULE_MEMBER);
        // Only a host of a meeting that is not fixed may choose between leaving and ending. Anyone
        // else gets the plain question, and type stays 0, so OK leaves.
        const bool choice = members && members->isHost() && !isFixedMeeting();
        info.title = tr("Leave the meeting");
        info.msg =
            choice ? tr("Please select your operation:") : tr("Are you sure, you wanna leave this meeting?");
        info.bShowChoice = choice;
        info.bShowCancel = true;
        break;
    }
    case 1:
        info.title = tr("End the meeting");
        info.msg = tr("Are you sure, you wanna end this meeting?");
        // No choice row is shown for this type. The preselected, hidden "End the meeting" button
        // is what makes OK end the meeting.
        info.type = 1;
        info.bShowCancel = true;
        break;
    case 2: {
        CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN);
        info.title = tr("The meeting is alread over");
        info.msg = login ? stopReasonText(login->getMeetStopedReason(), login->getMeetStopedOperName())
                         : tr("The meeting is over.");
        break;
    }
    case 3:
        info.title = tr("Leave the meeting");
        info.msg = tr("You have been invited out the meeting.");
        break;
    case 4:
        info.title = tr("Leave the meeting");
        info.msg = tr("Your account are logining in elsewhere, you are forced to exit!") +
                   tr("Please don't use the same account login meeting, others can exit the web account, use "
                      "meeting entrance links!");
        break;
    case 5:
        info.title = tr("Leave the meeting");
        info.msg = tr("Sorry, there is not enough seats, please contact the Host of the meeting!");
        break;
    case 6:
        info.title = tr("Logining failed");
        info.msg = tr("Reason:");
        break;
    case 7:
        info.title = tr("Leave the meeting");
        info.msg =
            tr("As long time with no operation,  your program has been disconnected with the meeting!");
        break;
    default:
        // No caller passes another type: a plain leave without a way back.
        info.title = tr("Leave the meeting");
        info.msg = tr("Are you sure, you wanna leave this meeting?");
        break;
    }
}

ExitDlg::ExitDlg(const DlgInfo& info, QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setObjectName("exitDlg");
    auto* bar = new StandardTitleBar(this, 0);
    bar->setIcon(OemInfo::instance().appPixmap(32, 32));
    setTitleBar(bar, true);

    auto* content = new QWidget(this);
    content->setObjectName("ExitDlg");
    content->setWindowTitle("ExitDlg");
    content->resize(250, 103);
    content->setMinimumWidth(250);
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(6);
    // Only the side margins are replaced; top and bottom keep what the style gives.
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(15, margins.top(), 15, margins.bottom());
    m_labInfo = new QLabel(tr("Please select the operation:"), content);
    m_labInfo->setObjectName("labInfo");
    // The message can contain an operator's name. As plain text, a name with angle brackets is
    // shown as it is and not read as markup.
    m_labInfo->setTextFormat(Qt::PlainText);
    m_labInfo->setWordWrap(true);
    m_labInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_labInfo);

    m_leftTypeWidget = new QWidget(content);
    m_leftTypeWidget->setObjectName("leftTypeWidget");
    auto* choice = new QHBoxLayout(m_leftTypeWidget);
    choice->setSpacing(6);
    choice->setContentsMargins(11, 11, 11, 11);
    // Both radio buttons share one parent, so Qt keeps them exclusive: checking one unchecks the
    // other, and reading m_stopBtn alone tells the choice.
    m_quitBtn = new QRadioButton(tr("Leave the meeting"), m_leftTypeWidget);
    m_quitBtn->setObjectName("quitBtn");
    m_stopBtn = new QRadioButton(tr("End the meeting"), m_leftTypeWidget);
    m_stopBtn->setObjectName("stopBtn");
    for (QRadioButton* radio : {m_quitBtn, m_stopBtn}) {
        radio->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        choice->addWidget(radio);
    }
    layout->addWidget(m_leftTypeWidget);

    auto* buttons = new QWidget(content);
    buttons->setObjectName("widget_2");
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    m_okBtn = new QPushButton(tr("OK"), buttons);
    m_okBtn->setObjectName("okBtn");
    m_okBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_okBtn->setMinimumWidth(70);
    m_cancelBtn = new QPushButton(tr("Cancel"), buttons);
    m_cancelBtn->setObjectName("cancelBtn");
    m_cancelBtn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_okBtn);
    row->addWidget(m_cancelBtn);
    layout->addWidget(buttons);
    // Tab visits "End the meeting" before "Leave the meeting", the reverse of their order on
    // screen.
    setTabOrder(m_stopBtn, m_quitBtn);
    setTabOrder(m_quitBtn, m_okBtn);
    setTabOrder(m_okBtn, m_cancelBtn);
    setContentWidget(content, true);

    // clicked() comes from the user only. The setChecked() in uiCfg does not raise it, so the
    // title taken from DlgInfo stays until a button is really pressed.
    connect(m_quitBtn, &QRadioButton::clicked, this, &ExitDlg::OnRadionBtnClicked);
    connect(m_stopBtn, &QRadioButton::clicked, this, &ExitDlg::OnRadionBtnClicked);
    connect(m_okBtn, &QPushButton::clicked, this, &ExitDlg::slot_OkBtn);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ExitDlg::slot_CancelBtn);
    // The answer to endMeet() arrives through this signal, so the connection has to exist before
    // OK can be pressed.
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_endMeetResult, this, &ExitDlg::OnStopMeetingResult);
    uiCfg(info);
}

ExitDlg::~ExitDlg() = default;

QString ExitDlg::titleText() const
{
    return m_title;
}

void ExitDlg::setTitleText(const QString& text)
{
    m_title = text;
    // The window's own title too: the task bar and the window list name the dialog.
    setWindowTitle(text);
    if (titleBar())
        titleBar()->setTitle(text);
}

// Needs the finished widgets, which is why the constructor calls it last.
void ExitDlg::uiCfg(const DlgInfo& info)
{
    setTitleText(info.title);
    m_labInfo->setText(info.msg);
    m_labInfo->adjustSize();
    (info.type == 1 ? m_stopBtn : m_quitBtn)->setChecked(true);
    m_leftTypeWidget->setVisible(info.bShowChoice);
    if (!info.bShowChoice)
        setFixedHeight(kFixedHeightWithoutChoice);
    m_cancelBtn->setVisible(info.bShowCancel);
}

void ExitDlg::OnRadionBtnClicked()
{
    setTitleText(m_stopBtn->isChecked() ? tr("End the meeting") : tr("Leave the meeting"));
}

void ExitDlg::slot_OkBtn()
{
    if (m_stopBtn->isChecked()) {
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
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        login->endMeet();
    // While the request is under way the user cannot go back to the meeting; OnStopMeetingResult
    // enables the button again.
    m_cancelBtn->setEnabled(false);
}

void ExitDlg::OnStopMeetingResult(bool bSuccess, const QString& errInfo)
{
    // Enabled before the result is looked at: after a failure the user may decline to exit, and
    // then needs Cancel to return to the meeting.
    m_cancelBtn->setEnabled(true);
    if (bSuccess) {
        // The login module has closed the meeting connection: nothing to log out.
        MeetingApp::exitProcessAfter(kWatchdogMs);
        finishRun();
        return;
    }
    const int answer = ZTMsgBox::critical(
        this, tr("Error"), tr("Ending the meeting failed!(%1), exit whether or not ?").arg(errInfo),
        ZTMsgBox::Ok | ZTMsgBox::Cancel, ZTMsgBox::Ok, -1);
    if (answer == ZTMsgBox::Ok)
        exitMeeting();
}

// Also the way out when ending the meeting failed and the user wants to exit anyway. The process
// limit is requested before logout(), so that it already stands while logging out, and requested
// again for the closing steps.
void ExitDlg::exitMeeting()
{
    zlog::Main.detail("exitMeeting, type:%d", 0);
    MeetingApp::exitProcessAfter(kWatchdogMs);
    if (CLoginMgr* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        login->logout();
    MeetingApp::exitProcessAfter(kWatchdogMs);
    finishRun();
}

// done() only marks the exec() loop as finished; the opener continues after this method has
// returned, so stopApp() runs first. If the main widget is absent or of another class, the cast
// gives null and only the dialog closes.
void ExitDlg::finishRun()
{
    hide();
    done(QDialog::Accepted);
    if (pstnMeetUIInterface* ui = getPstnMeetUi())
        if (auto* main = qobject_cast<meetingMainDlg*>(ui->getMainWidget()))
            main->stopApp();
}

void ExitDlg::slot_CancelBtn()
{
    zlog::Main.detail("user return to meeting!");
    // The qualified call runs QDialog's own reject(), whatever a class in between may override.
    QDialog::reject();
}

} // namespace telcon
