/*
 * Runs the dialog that moves a member's voice to a telephone: it switches pages, checks rights and
 * number, and decides when the window may really go away. The selection page's start buttons lead
 * to gotoNextPage, which hands the choice to the info page. The member manager's binding signal
 * later brings up the success page and a countdown that closes the dialog. A file-level pointer
 * tracks the current dialog. The enabled state of the Back button doubles as the mark of a running
 * call: the info page sets it and closeEvent reads it.
 */
#include "meeting/members/ui/pstnCallDlg.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/members/ui/PstnStateBox.h"
#include "meeting/members/ui/pstnInfoPage.h"
#include "meeting/members/ui/pstnSelPage.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/TextHelpers.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Does not own the dialog. The constructor sets it; closeEvent, the destructor and instance()
// clear it, each only if it still points at the dialog concerned, because a hidden older dialog
// can outlive its turn here.
pstnCallDlg* g_currentPstnCall = nullptr;

constexpr unsigned char kHostBit = 2;
constexpr unsigned char kPresenterBit = 1;
// The help item that tells a test meeting's user how to get telephone voice.
constexpr int kTestMeetingHelp = 38;
constexpr int kCountDownSeconds = 5;

// Gives 0 without a member manager, so tests against kHostBit and kPresenterBit then fail.
unsigned char myActor()
{
    CMemberMgr* m = memberdlg::members();
    return m ? m->getMyActor() : 0;
}

} // namespace

pstnSuccessPage::pstnSuccessPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pstnSuccessPage"));
    resize(499, 366);
    auto* layout = new QVBoxLayout(this);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    // The returned label sits inside a box of its own, so the layout gets the label's parent and
    // not the label.
    m_state = memberdlg::makePstnStateBox(this);
    layout->addWidget(m_state->parentWidget());
    auto* note = new QLabel(tr("  You can now close this dialog box does not affect the call."), this);
    note->setObjectName(QStringLiteral("label"));
    layout->addWidget(note);
    layout->addStretch();
}

void pstnSuccessPage::setVoiceNumber(const QString& number)
{
    m_state->setText(tr("Voice switched to %1!").arg(normalizedPhoneNumber(number)));
}

pstnCallDlg* pstnCallDlg::instance(QWidget* parent, short termID)
{
    if (g_currentPstnCall && g_currentPstnCall->m_termID != termID) {
        pstnCallDlg* old = g_currentPstnCall;
        old->close();
        // While a call runs, close() may only hide the old dialog, and closeEvent then leaves the
        // pointer alone. Clearing it here lets a new dialog be built; the hidden one lives on
        // until its binding arrives.
        if (g_currentPstnCall == old)
            g_currentPstnCall = nullptr;
    }
    // The constructor stores the new dialog in g_currentPstnCall itself, so the result needs no
    // assignment.
    if (!g_currentPstnCall)
        new pstnCallDlg(parent, termID);
    return g_currentPstnCall;
}

pstnCallDlg* pstnCallDlg::current()
{
    return g_currentPstnCall;
}

pstnCallDlg::pstnCallDlg(QWidget* parent, short termID)
    : QNoNCDialog(parent, Qt::FramelessWindowHint | Qt::Dialog | Qt::WindowSystemMenuHint), m_termID(termID),
      m_timer(new QTimer(this))
{
    g_currentPstnCall = this;
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    buildForm(content);
    m_form = content;
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    m_prev->hide();
    m_close->setAutoDefault(false);

    // The pages come after buildForm, which creates m_stack. Their constructors also use this
    // dialog as owner: the selection page reads termID(), which the initializer list has already
    // set.
    m_sel = new pstnSelPage(this);
    m_info = new pstnInfoPage(this);
    m_success = new pstnSuccessPage(this);
    m_stack->addWidget(m_sel);
    m_stack->addWidget(m_info);
    m_stack->addWidget(m_success);
    m_stack->setCurrentWidget(m_sel);

    setRejectAcceptEnabled(true, false);
    connect(m_prev, &QPushButton::clicked, this, &pstnCallDlg::gotoPrePage);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_timer, &QTimer::timeout, this, &pstnCallDlg::OnCountDown);
    CMemberMgr* m = memberdlg::members();
    if (m)
        connect(m, &CMemberMgr::s_memberBinded, this, &pstnCallDlg::memberBindedSlot);
    // A host's dialog really closes even during a call, so a newly opened one asks for the invited
    // members to find a call that still rings. The signal is connected before the request so that
    // the answer cannot be missed.
    if (myActor() & kHostBit) {
        if (CInvite* inv = memberdlg::invite()) {
            connect(inv, &CInvite::s_getInviteMembers, this, &pstnCallDlg::res_getInviteMembers);
            inv->getInviteMembers();
        }
    }
}

pstnCallDlg::~pstnCallDlg()
{
    if (g_currentPstnCall == this)
        g_currentPstnCall = nullptr;
}

void pstnCallDlg::buildForm(QWidget* content)
{
    content->setObjectName(QStringLiteral("pstnCallDlg"));
    content->setWindowTitle(tr("Switch voice to telephone "));
    content->resize(798, 423);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(9);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* group = new QGroupBox(content);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(6);
    groupLayout->setContentsMargins(11, 11, 11, 11);
    m_stack = new QStackedWidget(group);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    groupLayout->addWidget(m_stack);
    layout->addWidget(group, 1);
    auto* row = new QWidget(content);
    row->setObjectName(QStringLiteral("widget"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(6);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* note = new QLabel(
        tr("[Note]: Computer headsets have better quality wideband speech voice, perfect for long time use."),
        row);
    note->setObjectName(QStringLiteral("label"));
    note->setWordWrap(true);
    rowLayout->addWidget(note, 1);
    m_prev = new QPushButton(tr("Back"), row);
    m_prev->setObjectName(QStringLiteral("prev_btn"));
    rowLayout->addWidget(m_prev);
    m_close = new QPushButton(tr("Close"), row);
    m_close->setObjectName(QStringLiteral("close_btn"));
    rowLayout->addWidget(m_close);
    layout->addWidget(row);
}

// Also shows the button. The info page passes false while a call out runs and true once the user
// may go back.
void pstnCallDlg::setBackEnabled(bool enabled)
{
    m_prev->setEnabled(enabled);
    m_prev->show();
}

// Acts only on the selection page. Each failed check tells the user why and leaves that page in
// place; only the last step switches to the info page and starts the work.
void pstnCallDlg::gotoNextPage()
{
    if (m_stack->currentWidget() != m_sel)
        return;
    const pstnChoice choice = m_sel->choice();
    CMemberMgr* m = memberdlg::members();
    if (choice.callMode == 0) {
        CInvite* inv = memberdlg::invite();
        // For a call out either the meeting's option or one of the two actor bits is enough. An
        // actor value of 2 passes through kHostBit even when the option is off or there is no
        // invite module.
        const bool allowed = (inv && inv->isPstnCallOption()) || (myActor() & (kHostBit | kPresenterBit));
        if (!allowed) {
            ZTMsgBox::information(this, tr("Tips"),
                                  tr("Currently you do not have the permission of call out!"), ZTMsgBox::Ok,
                                  0, -1);
            return;
        }
        if (m && strToBool(m->getMeetingProperty("istest"), false)) {
            PopupInfoDat dat(this, kTestMeetingHelp, true);
            dat.setShowTime(25);
            PopupInfoControl::instance()->popInfo(dat);
            return;
        }
    }
    // Mode 2 carries no number and skips these checks. Blank is tested before checkErr so that it
    // gets its own message.
    if (choice.callMode == 0 || choice.callMode == 1) {
        if (choice.number.isEmpty()) {
            ZTMsgBox::warning(this, tr("Tips"), tr("Phone number cannot be blank"), ZTMsgBox::Ok, 0, -1);
            return;
        }
        if (choice.checkErr != 0) {
            ZTMsgBox::warning(this, tr("Tip"), phoneNumberErrText(choice.number, choice.checkErr),
                              ZTMsgBox::Ok, 0, -1);
            return;
        }
    }
    QString normalized;
    // Stops only a number that normalizes without error to fewer than 10 characters: 9 characters
    // bring up the tip, 10 go on. A nonzero result also goes on.
    if (normalizePhoneNumber(choice.number, normalized) != 0 || normalized.size() >= 10) {
        m_stack->setCurrentWidget(m_info);
        m_info->start(choice);
        m_prev->show();
        return;
    }
    CToolTip::showTipAt(this, QCursor::pos(), tr("The length of the number is incorrect"), ToolTipParam());
}

void pstnCallDlg::gotoPrePage()
{
    if (m_stack->currentWidget() != m_info)
        return;
    // Cancelled whichever mode was running, since the user may pick another one next.
    if (CMemberMgr* m = memberdlg::members())
        m->cancelPIN();
    m_stack->setCurrentWidget(m_sel);
    m_prev->hide();
}

void pstnCallDlg::res_getInviteMembers(bool bSuccess)
{
    if (!bSuccess)
        return;
    zlog::Member.detail("res_getInviteMembers ok");
    CMemberMgr* m = memberdlg::members();
    CInvite* inv = memberdlg::invite();
    // The member can have left before the answer arrives; then there is no contact id to compare
    // with and nothing is resumed.
    MemberInfo* info = m ? m->getMemberInfo(m_termID) : nullptr;
    if (!info || !inv)
        return;
    const InviteeMap invitees = inv->getInvitees();
    for (const Conference::InvitedMember& invitee : invitees)
        resumeRingingCall(invitee, info->member.contactId);
}

// Picks up a call only if it is still ringing and belongs to this dialog's member, matched by
// contact id. Back is disabled as for a call started here.
void pstnCallDlg::resumeRingingCall(const Conference::InvitedMember& invitee,
                                    const Conference::ContactIdType& id)
{
    if (invitee.state != CInvite::StateRinging || invitee.contact.id != id.id)
        return;
    // The mobile number counts only when the contact has no phone number.
    const std::string& raw = invitee.contact.phone.empty() ? invitee.contact.mobile : invitee.contact.phone;
    m_info->showRingingCall(normalizedPhoneNumber(QString::fromStdString(raw)));
    m_stack->setCurrentWidget(m_info);
    m_prev->setEnabled(false);
}

// The two ids come in no assumed order, so a match on either one means this member was bound.
void pstnCallDlg::memberBindedSlot(short termID1, short termID2)
{
    if (termID1 != m_termID && termID2 != m_termID)
        return;
    m_prev->hide();
    // Must precede close() below: closeEvent would only hide the dialog again if the info page
    // were still current with Back disabled.
    m_stack->setCurrentWidget(m_success);
    if (!isVisible()) {
        close();
        return;
    }
    CMemberMgr* m = memberdlg::members();
    MemberInfo* phone = m ? m->getPhoneMember(m->getMemberInfo(termID1)) : nullptr;
    // Without a phone member there is no number to show and no countdown; the success page stays
    // until the user closes it.
    if (!phone)
        return;
    m_success->setVoiceNumber(normalizedPhoneNumber(QString::fromStdString(phone->member.phoneNumber)));
    m_countDown = kCountDownSeconds;
    m_timer->start(1000);
}

// Runs once a second and shows the value before lowering it. From 5 the button reads 5, 4, 3, 2,
// 1, 0, and the sixth tick brings the counter to -1, which stops the timer and closes the dialog.
void pstnCallDlg::OnCountDown()
{
    m_close->setText(tr("Close") + QStringLiteral("(%1)").arg(m_countDown));
    --m_countDown;
    if (m_countDown < 0) {
        m_timer->stop();
        close();
    }
}

void pstnCallDlg::reject()
{
    close();
}

// Chooses between hiding and really closing. Only a non-host with a call in progress gets a hidden
// dialog; otherwise the dialog is scheduled for deletion.
void pstnCallDlg::closeEvent(QCloseEvent* e)
{
    if (!m_prev->isEnabled() && m_stack->currentWidget() == m_info && !(myActor() & kHostBit)) {
        // A call is running: keep following it so that the binding still closes us.
        e->ignore();
        hide();
        return;
    }
    QNoNCDialog::closeEvent(e);
    deleteLater();
    // deleteLater() runs the destructor only back in the event loop. Clearing the pointer now
    // keeps instance() from handing out a dialog that is about to go.
    if (g_currentPstnCall == this)
        g_currentPstnCall = nullptr;
}
