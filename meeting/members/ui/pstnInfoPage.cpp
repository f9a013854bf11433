/*
 * Carries out the choice made on the selection page and turns the answers into text for the user.
 * start() either places a call out or asks for a binding code, with the caller's number registered
 * when it is known. Everything after that arrives through signals of the member, invite and login
 * modules, and the slots use m_choice and m_kind to drop answers that do not belong to the running
 * mode. The cancel link is visible while a call out can be cancelled, and the owner's Back button
 * is switched along with it.
 */
#include "meeting/members/ui/pstnInfoPage.h"

#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/modules/ModuleAccess.h"
#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/NumberHistory.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/members/ui/MemberDlgPeers.h"
#include "meeting/members/ui/PstnStateBox.h"
#include "meeting/members/ui/pstnCallDlg.h"
#include "platform/TextHelpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QString paragraph(const QString& text)
{
    return QStringLiteral("<p style='margin:5px'>") + text + QStringLiteral("</p>");
}

// Empty when there is no member manager or the property is missing, so callers need no check of
// their own.
QString meetingProperty(CMemberMgr* m, const char* key)
{
    if (!m)
        return {};
    const Conference::StringStringMap& props = m->getMeetingProperties();
    auto it = props.find(key);
    return it == props.end() ? QString() : QString::fromStdString(it->second);
}

QString linkText()
{
    return pstnInfoPage::tr("<a href=\"0\">Cancel the call</a>");
}

} // namespace

pstnInfoPage::pstnInfoPage(pstnCallDlg* owner) : QWidget(owner), m_owner(owner)
{
    buildForm();
    m_link->setOpenExternalLinks(false);
    m_link->hide();
    connect(m_link, &QLabel::linkActivated, this, &pstnInfoPage::clickedLinkSlot);

    // These connections last as long as the page, so answers can arrive while another mode is
    // running. The slots for the number, the code and failed invitations therefore test the mode
    // themselves.
    if (CMemberMgr* m = memberdlg::members()) {
        connect(m, &CMemberMgr::s_setPSTNNumber, this, &pstnInfoPage::setPSTNNumRsp);
        connect(m, &CMemberMgr::s_getPIN, this, &pstnInfoPage::getPINSlot);
    }
    if (CInvite* inv = memberdlg::invite()) {
        connect(inv, &CInvite::s_invitedFail, this, &pstnInfoPage::invitedFailSlot);
        connect(inv, &CInvite::s_getSelfInviteInfo, this, &pstnInfoPage::getSelfInviteInfoSlot);
        connect(inv, &CInvite::s_getSelfInviteInfoEx, this, &pstnInfoPage::getSelfInviteInfoExSlot);
    }
    if (auto* login = moduleAs<CLoginMgr>(MODULE_LOGIN))
        connect(login, &CLoginMgr::s_loginSuccess, this, &pstnInfoPage::loginSuccess);
}

// Only the call-in modes ask for a code, so a page whose choice is a call out has none to cancel.
pstnInfoPage::~pstnInfoPage()
{
    if (m_choice.callMode != 0)
        if (CMemberMgr* m = memberdlg::members())
            m->cancelPIN();
}

void pstnInfoPage::buildForm()
{
    setObjectName(QStringLiteral("pstnInfoPage"));
    resize(460, 367);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    m_state = memberdlg::makePstnStateBox(this);
    auto* box = m_state->parentWidget();
    // The link joins the state label's box, under the label. The cast relies on makePstnStateBox
    // giving that box a QVBoxLayout.
    auto* boxLayout = static_cast<QVBoxLayout*>(box->layout());
    boxLayout->setSpacing(0);
    boxLayout->setContentsMargins(11, 11, 11, 11);
    m_link = new QLabel(QStringLiteral("call"), box);
    m_link->setObjectName(QStringLiteral("label_link"));
    m_link->setFixedHeight(16);
    QFont linkFont = m_link->font();
    linkFont.setUnderline(true);
    m_link->setFont(linkFont);
    m_link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_link->setTextFormat(Qt::RichText);
    boxLayout->addWidget(m_link);
    layout->addWidget(box);
    m_desc = new QLabel(QStringLiteral("describe"), this);
    m_desc->setObjectName(QStringLiteral("label_desc"));
    m_desc->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_desc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_desc->setWordWrap(true);
    m_desc->setIndent(10);
    m_desc->setTextFormat(Qt::RichText);
    layout->addWidget(m_desc);
}

QString pstnInfoPage::displayNumber() const
{
    return normalizedPhoneNumber(m_choice.number);
}

// Sets m_kind, which the slots read later: 0 for a call out, 1 for calling in from a mobile
// number, 2 for calling in from another known number, 3 when the number is not known. Nothing is
// saved for 3, as there is no number.
void pstnInfoPage::start(const pstnChoice& choice)
{
    m_choice = choice;
    switch (choice.callMode) {
    case 0:
        m_kind = 0;
        callOut();
        saveNumber();
        break;
    case 1:
        startCallIn(isMobilePhoneNumber(choice.number) ? 1 : 2);
        saveNumber();
        break;
    default:
        startCallIn(3);
        break;
    }
}

void pstnInfoPage::callOut()
{
    CMemberMgr* m = memberdlg::members();
    // The user can go back and call again on the same page. The unique connection keeps a second
    // callOut() from making each state change arrive twice.
    if (m)
        connect(m, &CMemberMgr::s_inviteStateChanged_ForInvite, this, &pstnInfoPage::inviteStateChangedSlot,
                Qt::UniqueConnection);
    // Starts out empty. The local user's own contact is used whole, another member's is put
    // together from id, type and name, and the chosen number then replaces the phone in either
    // case.
    Conference::Contact contact{};
    const short term = m_owner->termID();
    if (m && term == m->getMyTermID()) {
        contact = m->getMyContact();
    } else if (MemberInfo* info = m ? m->getMemberInfo(term) : nullptr) {
        contact.id = info->member.contactId.id;
        contact.type = info->member.contactId.type;
        contact.name = info->member.nickname;
    }
    contact.phone = m_choice.number.toStdString();
    if (CInvite* inv = memberdlg::invite()) {
        inv->callInvite({contact}, false);
        m_state->setText(inv->getInviteeStateText(displayNumber(), CInvite::StateCalling));
    }
    m_link->setText(linkText());
    m_link->show();
    m_desc->clear();
    // Marks the call as running: the user cannot go back, and closing the dialog only hides it
    // unless the user is a host. endCallView() lifts this again.
    m_owner->setBackEnabled(false);
}

// The user's own number replaces the single value under 1005. Another member's number is kept for
// that terminal and also merged into the history under 1006; the selection page reads these back
// to fill its boxes.
void pstnInfoPage::saveNumber()
{
    CMemberMgr* m = memberdlg::members();
    CAppDataSaveFile* store = memberdlg::store();
    const short term = m_owner->termID();
    if (m && term == m->getMyTermID()) {
        if (store)
            store->setString(1005, m_choice.number);
        return;
    }
    if (m)
        m->setPhoneNumberOfTerm(term, m_choice.number);
    if (store)
        store->setString(1006, historyWith(store->getString(1006), m_choice.number));
}

void pstnInfoPage::startCallIn(int kind)
{
    // Set before the requests because getPINSlot and setPSTNNumRsp read it when the answers come.
    m_kind = kind;
    m_link->hide();
    CMemberMgr* m = memberdlg::members();
    // Every kind asks for a code, but only kinds 1 and 2 also register a number. Kind 3 has
    // nothing except the code to tie the call to the member.
    if (m)
        m->generatePIN();
    if (kind == 1 || kind == 2) {
        if (m)
            m->setPSTNNumber(m_choice.number.toStdString(), false);
        m_state->setText(tr("The incoming number:%1 is being registered ").arg(displayNumber()));
    } else {
        m_state->setText(tr("Getting a binding code, please wait ... ...."));
    }
    m_desc->clear();
}

void pstnInfoPage::getPINSlot(const std::string& strPIN)
{
    // Kept even when it is not shown here, because setPSTNNumRsp puts it into the steps for kind
    // 2.
    m_pin = QString::fromLocal8Bit(strPIN.c_str());
    if (m_kind != 3)
        return;
    m_state->setText(tr("Waiting for your phone call into ... ..."));
    m_desc->setText(actionSteps(m_pin, QString()));
    m_owner->setBackEnabled(true);
}

void pstnInfoPage::setPSTNNumRsp(bool bSuccess, const std::string& num)
{
    if (m_choice.callMode != 1)
        return;
    // Shown as the user reads it; the registration itself carries the stored form.
    const QString raw = QString::fromStdString(num);
    const QString shown = normalizedPhoneNumber(raw);
    // Falls back to the text as received when normalizing leaves nothing, so the message still
    // names a number.
    const QString number = shown.isEmpty() ? raw : shown;
    if (!bSuccess) {
        m_state->setText(tr("Registration of incoming number %1 failed!").arg(number));
        m_link->hide();
        m_owner->setBackEnabled(true);
        return;
    }
    m_state->setText(tr("Waiting %1 call into...").arg(number));
    // Only kind 2 gets the binding-code step; a mobile number, kind 1, is shown without it.
    m_desc->setText(actionSteps(m_kind == 2 ? m_pin : QString(), number));
}

// The step numbers come from one counter raised as each step is written, so leaving out the code
// step leaves no gap. With a code the steps run 1 to 4: call, password, code, last entry. Without
// one they run 1 to 3. Inserted values are escaped because m_desc displays rich text.
QString pstnInfoPage::actionSteps(const QString& pin, const QString& number) const
{
    CMemberMgr* m = memberdlg::members();
    const QString access = normalizedPhoneNumber(meetingProperty(m, "pstnnum"));
    const QString password = meetingProperty(m, "pstnpwd");
    int step = 1;
    QString html = paragraph(tr("Action steps:"));
    QString dial = number.isEmpty()
                       ? tr("%1, using a mobile phone or fixed-line call number %2")
                             .arg(QString::number(step++), escapeRichText(access))
                       : tr("%1, With the specified number (%2) call number %3")
                             .arg(QString::number(step++), escapeRichText(number), escapeRichText(access));
    if (access.startsWith(QLatin1String("400")))
        dial += tr("(Local charge, national no roaming)");
    html += paragraph(dial);
    html += paragraph(tr("%1, If prompt for the password, please enter:%2")
                          .arg(QString::number(step++), escapeRichText(password)));
    if (!pin.isEmpty())
        html += paragraph(tr("%1, If prompt for binding code, please input:%2")
                              .arg(QString::number(step++), escapeRichText(pin)));
    html +=
        paragraph(tr("%1, enter the %2.")
                      .arg(QString::number(step++), escapeRichText(UIBusinessMgr::instance().meetingText())));
    return html;
}

// Matches by number, since the signals also report other invitations. Both sides are normalized
// first, so a difference in formatting alone does not hide a match, and either number of the
// contact will do.
bool pstnInfoPage::isThisCall(Conference::INVITE_TYPE t, const Conference::Contact& contact) const
{
    if (m_choice.callMode != 0 || t != Conference::INV_TYPE_PSTN)
        return false;
    const QString shown = displayNumber();
    return shown == normalizedPhoneNumber(QString::fromStdString(contact.phone)) ||
           shown == normalizedPhoneNumber(QString::fromStdString(contact.mobile));
}

void pstnInfoPage::inviteStateChangedSlot(Conference::INVITE_TYPE t, const Conference::InvitedMember& iMember)
{
    if (isThisCall(t, iMember.contact))
        showCallState(iMember.state);
}

// The signal brings a bare state without a contact, so there is nothing to run through
// isThisCall().
void pstnInfoPage::getSelfInviteInfoSlot(int state)
{
    showCallState(state);
}

void pstnInfoPage::endCallView()
{
    m_link->hide();
    m_owner->setBackEnabled(true);
}

void pstnInfoPage::showCallState(int state)
{
    // A hidden link means the call view has already ended, for example after a cancel, and a late
    // hang-up must not overwrite that message. isHidden() looks at the link itself; isVisible()
    // would also be false whenever the whole dialog is hidden.
    if (state == CInvite::StateHungUp && m_link->isHidden())
        return;
    if (CInvite* inv = memberdlg::invite())
        m_state->setText(inv->getInviteeStateText(displayNumber(), state));
    // Each state numbered above StateConnected counts as the end of the call, so this depends on
    // the order of the CInvite constants.
    if (state > CInvite::StateConnected)
        endCallView();
}

void pstnInfoPage::invitedFailSlot(Conference::INVITE_TYPE t, const Conference::ContactSeq& members,
                                   const QString& reason)
{
    for (const Conference::Contact& contact : members)
        if (isThisCall(t, contact))
            showCallFailed(reason);
}

void pstnInfoPage::getSelfInviteInfoExSlot()
{
    CInvite* inv = memberdlg::invite();
    // Without the invite module the failure is still shown, with an empty reason.
    showCallFailed(inv ? inv->getCallStateText(65535) : QString());
}

void pstnInfoPage::showCallFailed(const QString& reason)
{
    m_state->setText(tr("Failed to Call %1! (%2)").arg(displayNumber(), reason));
    endCallView();
}

// If the member is gone there is no contact to cancel for, and the page stays as it is. Otherwise
// the text changes at once, without waiting for an answer.
void pstnInfoPage::clickedLinkSlot(const QString&)
{
    CMemberMgr* m = memberdlg::members();
    MemberInfo* info = m ? m->getMemberInfo(m_owner->termID()) : nullptr;
    if (!info)
        return;
    if (CInvite* inv = memberdlg::invite())
        inv->cancelCall(info->member.contactId);
    m_state->setText(tr("This call has been cancelled!"));
    endCallView();
}

// Shows a call that is already ringing and places none. The number comes as an argument because
// m_choice is filled only by start().
void pstnInfoPage::showRingingCall(const QString& number)
{
    m_link->setText(linkText());
    m_link->show();
    if (CInvite* inv = memberdlg::invite())
        m_state->setText(inv->getInviteeStateText(number, CInvite::StateRinging));
    m_desc->clear();
}

// Call states may have been missed around a login, so for kind 0 the current one is requested. The
// answer comes through getSelfInviteInfoSlot or getSelfInviteInfoExSlot.
void pstnInfoPage::loginSuccess()
{
    if (m_kind != 0)
        return;
    if (CInvite* inv = memberdlg::invite())
        inv->getSelfInviteInfo();
}
