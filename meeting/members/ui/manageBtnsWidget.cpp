/*
 * Offers the member list's actions and adapts them to the own role, telephone binding and audio
 * status. updateButtons() reads the member manager and sets visibility, labels and icons; it has
 * to be called again after a change, as nothing here triggers it later. The click handlers read
 * the same records afresh, so they act on the current state and not on the label. The widget also
 * tells the pop-up control which button or tile a pop-up should point at, and fills the host menu
 * each time it opens.
 */
#include "meeting/members/ui/manageBtnsWidget.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/AudioMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/InviteDialogs.h"
#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/modules/fullMeetUi.h"
#include "meeting/core/settings/OemInfo.h"
#include "meeting/members/ui/MemberUiPeers.h"
#include "meeting/members/ui/pstnCallDlg.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/PopupInfoControl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

MemberInfo* ownRecord()
{
    CMemberMgr* m = memberui::members();
    return m ? m->getMemberInfo(m->getMyTermID()) : nullptr;
}

} // namespace

manageBtnsWidget::manageBtnsWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName("manageBtnsWidget");
    resize(324, 26);
    auto* row = new QHBoxLayout(this);
    row->setObjectName("horizontalLayout");
    row->setSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    // The order of the calls below is the order in the row, and the object name is the key by
    // which button() finds each one.
    auto make = [this, row](const char* name, const QString& text, const char* icon, int maxWidth) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setIcon(QIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setMaximumWidth(maxWidth);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        row->addWidget(b);
        return b;
    };
    m_manage = make("conf_control_btn", tr("Manage"), ":/Res/config.png", 75);
    // InstantPopup opens the menu on the press itself, so this button needs no click handler.
    m_manage->setPopupMode(QToolButton::InstantPopup);
    m_invite = make("invite_btn", tr("Invite"), ":/Res/invite16.png", 78);
    m_invite->setPopupMode(QToolButton::DelayedPopup);
    m_pstn = make("pstn_control_btn", tr("Use tel."), ":/Res/usePhone.png", 80);
    m_pstn->setPopupMode(QToolButton::DelayedPopup);
    m_ask = make("ask_speak_btn", tr("Req. mic"), ":/Res/mic_ask.png", 78);

    connect(m_ask, &QToolButton::clicked, this, &manageBtnsWidget::askSpeakClicked);
    connect(m_invite, &QToolButton::clicked, this, &manageBtnsWidget::inviteClicked);
    // The shared invite action leads to the same slot as the button, so both open the same dialog.
    if (QAction* invite = ActionMgr::instance().getAction(ACT_INVITE_OTHERS))
        connect(invite, &QAction::triggered, this, &manageBtnsWidget::inviteClicked);
    connect(m_pstn, &QToolButton::clicked, this, &manageBtnsWidget::pstnCtrlClicked);
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        connect(pop, &PopupInfoMgr::s_updatePopInfo, this, &manageBtnsWidget::slot_updatePopInfo);
    m_hostMenu = new QMenu(this);
    connect(m_hostMenu, &QMenu::aboutToShow, this, &manageBtnsWidget::slot_aboutToShowHostMenu);
    m_manage->setMenu(m_hostMenu);
    new PlaceLogger(this, "Member buttons", [this] {
        return QList<QPair<QString, QWidget*>>{{"Manage", m_manage}, {"Invite", m_invite}};
    });
    PlaceLogger::forMenu(m_hostMenu, "Manage menu");
    // Starts with the microphone button hidden; it can appear only after a call with micAllowed
    // true.
    updateButtons(false);
}

manageBtnsWidget::~manageBtnsWidget()
{
    // A pop-up among the children closes as the base class deletes them and asks its
    // owners again: these buttons' part is gone by then.
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        disconnect(pop, nullptr, this, nullptr);
}

QToolButton* manageBtnsWidget::button(const char* objectName) const
{
    // Gives null for a name that no tool button below this widget has.
    return findChild<QToolButton*>(objectName);
}

void manageBtnsWidget::updateButtons(bool micAllowed)
{
    CMemberMgr* m = memberui::members();
    MemberInfo* own = ownRecord();
    // ownRecord() needs the member manager, so a record found here also proves that m is not null
    // for the code below.
    if (!own) {
        m_manage->hide();
        m_invite->hide();
        m_ask->hide();
        return;
    }
    m_manage->setVisible(!m->isNormalActor());
    m_pstn->setVisible(!m->isHost() && !OemInfo::instance().isOEM(OEM_WELMO));
    m_invite->setVisible(m->isHost() && ActionMgr::commandHasWindow(ACT_INVITE_OTHERS));
    // Takes both the caller's consent and the role of a normal actor; either one missing hides the
    // button.
    m_ask->setVisible(micAllowed && m->isNormalActor());
    // pstnCtrlClicked() makes the same test, so "Hang up" is shown when a click would ask to hang
    // up, and "Use tel." when it would open the call dialog.
    if (own->member.bindID != 0) {
        m_pstn->setText(tr("Hang up"));
        m_pstn->setToolTip(tr("Hang up the phone, and use computer headsets"));
        m_pstn->setIcon(QIcon(":/Res/phone_hung.png"));
    } else {
        m_pstn->setText(tr("Use tel."));
        m_pstn->setToolTip(tr("Switch voice to telephone"));
        m_pstn->setIcon(QIcon(":/Res/usePhone.png"));
    }
    MemberInfo* voice = m->getVoiceMember(m->getMyTermID());
    // Without a voice member the status counts as 1: the button reads "Req. mic" and is disabled
    // below. Statuses outside 1 to 5 leave the previous label in place.
    const int s = voice ? int(voice->member.audioStatus) : 1;
    if (s == 1 || s == 2) {
        m_ask->setText(tr("Req. mic"));
        m_ask->setToolTip(tr("Request to speak"));
        m_ask->setIcon(QIcon(":/Res/mic_ask.png"));
    } else if (s == 3) {
        m_ask->setText(tr("Close mic"));
        m_ask->setToolTip(tr("Close the microphone"));
        m_ask->setIcon(QIcon(":/Res/mic_mute.png"));
    } else if (s == 4 || s == 5) {
        m_ask->setText(tr("Cancel"));
        m_ask->setToolTip(tr("Cancel the request"));
        m_ask->setIcon(QIcon(":/Res/mic_mute.png"));
    }
    // 1 and 2 share a label, but only 2 can be clicked; 3, 4 and 5 stay enabled so that the
    // microphone can be closed or the request cancelled.
    m_ask->setEnabled(s > 1);
}

void manageBtnsWidget::askSpeakClicked()
{
    CMemberMgr* m = memberui::members();
    MemberInfo* voice = m ? m->getVoiceMember(m->getMyTermID()) : nullptr;
    AudioMgr* audio = memberui::audio();
    if (!voice || !audio)
        return;
    // Status 2 asks for the microphone. The remaining ones share one call, so closing an open
    // microphone (3) and cancelling a request (4 or 5) take the same path.
    if (int(voice->member.audioStatus) == 2)
        audio->openMic(voice->member.termID);
    else
        audio->closeMicEx(voice->member.termID);
}

void manageBtnsWidget::inviteClicked()
{
    InviteDialogs* dialogs = InviteDialogs::instance();
    if (!dialogs) {
        zlog::Member.info("invite: the invitation dialog is not available");
        return;
    }
    fullMeetUi* main = getFullMeetUi();
    // Without a main window the invitation dialog is shown with a null parent.
    dialogs->showInviteDlg(main ? main->getMainWidget() : nullptr);
}

void manageBtnsWidget::pstnCtrlClicked()
{
    MemberInfo* own = ownRecord();
    if (!own)
        return;
    if (own->member.bindID == 0) {
        // The dialog is not modal, so show() returns at once and the hang-up question below must
        // be kept out of this path.
        pstnCallDlg* dlg = pstnCallDlg::instance(this, own->member.termID);
        dlg->setModal(false);
        dlg->show();
        return;
    }
    // The own term ID goes along with the question; nothing is hung up directly here.
    memberui::confirmHangUp(
        nullptr, tr("Tip"),
        tr("After hanging up the phone, voice will switch to computer headsets. Continue? "),
        own->member.termID);
}

void manageBtnsWidget::slot_aboutToShowHostMenu()
{
    // Without this, each opening would append the entries once more. QMenu deletes only actions it
    // owns, such as the separator, so those shared through ActionMgr survive.
    m_hostMenu->clear();
    ActionMgr& am = ActionMgr::instance();
    // The sequence of the IDs is the order in the menu, and an action that ActionMgr does not have
    // is left out.
    for (int id : {31, 34, 35, 32}) {
        if (QAction* a = am.getAction(id))
            m_hostMenu->addAction(a);
    }
    m_hostMenu->addSeparator();
    for (int id : {71, 72, 37, 38, 39}) {
        if (QAction* a = am.getAction(id))
            m_hostMenu->addAction(a);
    }
}

void manageBtnsWidget::slot_closeTone()
{
    if (PopupInfoControl* pop = PopupInfoControl::instance())
        pop->userOperated(51);
    // Clears a single bit and keeps the other options: 0x85 becomes 0x05. If the bit is already
    // clear the value stays the same.
    if (CMemberMgr* m = memberui::members())
        m->setOptionSync(m->getOption() & ~0x80);
}

void manageBtnsWidget::slot_updatePopInfo(PopupInfoDat& info)
{
    const QRect none(-1, -1, -1, -1);
    // The answer goes back through the reference. Types not listed leave the info untouched.
    switch (info.type) {
    case 4: {
        // On the main video's focus tile, while it is shown.
        KVideoUiControl* video = KVideoUiControl::instance();
        QWidget* tile = video ? video->mainVideoFocusTile() : nullptr;
        // Without a visible tile nothing is filled in, so this widget does not claim the pop-up.
        if (tile && tile->isVisible()) {
            info.setShow(true);
            info.popFor = this;
            info.setAnchor(tile, true, none);
        }
        break;
    }
    case 5:
        info.setShow(true);
        info.popFor = this;
        info.setAnchor(m_invite, true, none);
        break;
    case 6:
    case 12:
        info.setShow(true);
        info.popFor = this;
        // The pop-up is claimed even while the telephone button is hidden; only the anchor depends
        // on its being visible.
        if (m_pstn->isVisible())
            info.setAnchor(m_pstn, true, none);
        break;
    case 51: {
        // Created without a parent and handed over through extraButton. Its click is tied to this
        // widget, so the connection ends if the widget is destroyed first.
        auto* btn = new QToolButton;
        btn->setText(tr("Close immediately"));
        btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(btn, &QToolButton::clicked, this, &manageBtnsWidget::slot_closeTone);
        info.extraButton = btn;
        info.setShow(true);
        info.popFor = this;
        info.setAnchor(m_manage, true, none);
        break;
    }
    default:
        break;
    }
}
