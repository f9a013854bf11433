#include "meeting/invite/ui/callInvite.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/operateWidget.h"
#include "meeting/widgets/ZTMsgBox.h"
#include "platform/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool isInCall(int state)
{
    return state == CInvite::StateRinging || state == CInvite::StateConnected;
}

} // namespace

callInvite::callInvite(QWidget* parent) : InviteePage(parent)
{
    setObjectName("callInvite");
    resize(599, 324);
    m_call = new QPushButton(QIcon(":/Res/usePhone.png"), tr("Call"));
    m_call->setObjectName("pushButton_call");
    QHBoxLayout* bottom = buildPage(tr("Phone number:"), tr("- for Ext."), m_call,
                                    {tr("Name"), tr("Phone number"), tr("State"), tr("Operation")});
    m_sendSms = new QCheckBox(tr("Automatically send SMS when call failed"), this);
    m_sendSms->setObjectName("checkBox_bSendSMS");
    m_sendSms->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_callSelected = new QToolButton(this);
    m_callSelected->setObjectName("toolButton_call");
    m_callSelected->setText(tr("Call selected number"));
    m_callSelected->setIcon(QIcon(":/Res/usePhone.png"));
    m_callSelected->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bottom->addWidget(m_sendSms);
    bottom->addWidget(m_callSelected);

    connect(m_link, &QPushButton::clicked, this, &callInvite::clickedLinkBtnSlot);
    connect(m_call, &QPushButton::clicked, this, &callInvite::addRowSlot);
    connect(m_callSelected, &QToolButton::clicked, this, &callInvite::clickedCallBtnSlot);
    if (CInvite* invite = invitedlg::invite())
        connect(invite, &CInvite::s_inviteStateChanged, this, &callInvite::res_inviteStateChanged);
    CMemberMgr* members = invitedlg::members();
    if (members)
        connect(members, &CMemberMgr::s_left, this, &callInvite::leftSlot);
    loadNumberHistory();
    m_sendSms->setChecked(members && strToBool(members->getMeetingProperty("pstnnotice"), false));
}

void callInvite::refreshInvitees()
{
    CInvite* invite = invitedlg::invite();
    if (!invite)
        return;
    for (const Conference::InvitedMember& member : invite->getInvitees())
        addInviteeRow(member);
}

void callInvite::markInviteFailed(const Conference::ContactSeq& contacts)
{
    for (const Conference::Contact& contact : contacts) {
        const int row = findRow(QString::fromStdString(contact.phone), "callinvite");
        if (row >= 0)
            setRowState(row, CInvite::StateSubmitFailed);
    }
}

void callInvite::addRowSlot()
{
    const QString text = m_number->currentText().simplified();
    if (text.isEmpty()) {
        showTip(m_number, tr("Number cannot be blank"));
        return;
    }
    // A call the server would never get adds no row: the number stays in the field.
    if (!callOptionOrTell())
        return;
    const QString normalized = acceptedNumber(text, tr("Phone number is wrong"), QString(), false);
    if (normalized.isEmpty())
        return;
    if (m_contacts.contains(normalized)) {
        showTip(m_number, tr("Number already exists"));
        return;
    }
    Conference::InvitedMember member;
    member.contact.id = 0;
    member.contact.type = 6;
    const QString name = m_name->text().isEmpty() ? m_number->currentText() : m_name->text();
    member.contact.name = name.toStdString();
    member.contact.phone = normalized.toStdString();
    member.flag = false;
    member.state = CInvite::StatePrepared;
    addInviteeRow(member);
    operateSlot(normalized, operateWidget::LinkCall);
    saveNumberHistory(normalized);
    m_name->clear();
    m_number->clear();
    loadNumberHistory();
}

void callInvite::clickedLinkBtnSlot()
{
    if (!callOptionOrTell())
        return;
    pickContacts(0, true, tr("Phone number is wrong"), QString(), false,
                 [this](Conference::Contact& contact, const QString& number) {
                     contact.phone = number.toStdString();
                     Conference::InvitedMember member;
                     member.contact = contact;
                     member.flag = false;
                     member.state = CInvite::StatePrepared;
                     addInviteeRow(member);
                     operateSlot(number, operateWidget::LinkCall);
                 });
}

bool callInvite::callOptionOrTell()
{
    CInvite* invite = invitedlg::invite();
    if (invite && invite->isPstnCallOption())
        return true;
    // Over the invite dialog, not over the page inside it.
    ZTMsgBox::information(
        window(), tr("Tip"),
        tr("Currently you do not have the permission of call out, if you want you can turn on "
           "this feature in Advanced options!"),
        ZTMsgBox::Ok);
    return false;
}

void callInvite::operateSlot(QString strPhoneNum, int index)
{
    const int row = findRow(strPhoneNum, "callinvite");
    if (row < 0 || !m_contacts.contains(strPhoneNum))
        return;
    CInvite* invite = invitedlg::invite();
    const Conference::Contact contact = m_contacts.value(strPhoneNum);
    switch (index) {
    case operateWidget::LinkCall:
        if (!callOptionOrTell())
            return;
        invite->callInvite({contact}, m_sendSms->isChecked());
        setRowState(row, CInvite::StateCalling);
        break;
    case operateWidget::LinkCancel:
        if (invite)
            invite->cancelCall({contact.id, contact.type});
        setRowState(row, CInvite::StateHangingUp);
        break;
    default:
        if (invite) {
            invite->cancelCall({contact.id, contact.type});
            invite->removeInvitee(Conference::INV_TYPE_PSTN, contact);
        }
        removeRow(row, strPhoneNum);
        break;
    }
}

void callInvite::clickedCallBtnSlot()
{
    if (!callOptionOrTell())
        return;
    Conference::ContactSeq chosen;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString number = m_table->item(row, 0)->data(Qt::UserRole).toString();
        const int state = m_table->item(row, 2)->data(Qt::UserRole).toInt();
        const bool busy = state == CInvite::StateCalling || isInCall(state);
        if (m_table->item(row, 0)->checkState() == Qt::Checked && !busy && m_contacts.contains(number)) {
            chosen.push_back(m_contacts.value(number));
            setRowState(row, CInvite::StateCalling);
        }
    }
    if (chosen.empty()) {
        showTip(m_table, tr("Didn't correctly select the call number"));
        return;
    }
    invitedlg::invite()->callInvite(chosen, m_sendSms->isChecked());
}

void callInvite::res_inviteStateChanged(Conference::INVITE_TYPE type, Conference::InvitedMember member)
{
    if (type != Conference::INV_TYPE_PSTN)
        return;
    zlog::Member.detail("%s state change %d", member.contact.phone.c_str(), member.state);
    const std::string& key = member.contact.phone.empty() ? member.contact.mobile : member.contact.phone;
    const QString number = QString::fromStdString(key);
    const int row = findRow(number, "callinvite");
    if (row < 0)
        return;
    auto stored = m_contacts.find(number);
    if (stored != m_contacts.end() && stored->id == 0) {
        // A row typed by hand learns the id the server gave it, so that a later
        // hang-up or delete names the right contact.
        stored->id = member.contact.id;
        stored->type = member.contact.type;
    }
    setRowState(row, member.state);
}

void callInvite::res_pstnEntered(std::string pstnNumber)
{
    zlog::Member.detail("res_pstnEntered %s", pstnNumber.c_str());
    const int row = findRow(QString::fromStdString(pstnNumber), "callinvite");
    if (row >= 0)
        setRowState(row, CInvite::StateConnected);
}

void callInvite::leftSlot(short operationId, Conference::Member member, std::string reason)
{
    Q_UNUSED(operationId);
    Q_UNUSED(reason);
    if (member.phoneNumber.empty())
        return;
    const QString number = QString::fromStdString(member.phoneNumber);
    const int row = findRow(number, "callinvite");
    if (row >= 0 && m_contacts.contains(number))
        setRowState(row, CInvite::StateHungUp);
}

void callInvite::addInviteeRow(const Conference::InvitedMember& member)
{
    const std::string& key = member.contact.phone.empty() ? member.contact.mobile : member.contact.phone;
    if (!admitsRow(member.contact, key))
        return;
    const QString number = QString::fromStdString(key);
    CInvite* invite = invitedlg::invite();
    operateWidget* operate =
        insertRow(member.contact, number, invite ? invite->getCallStateText(member.state) : QString(), true);
    m_table->item(0, 2)->setData(Qt::UserRole, member.state);
    connect(operate, &operateWidget::clickedSig, this, &callInvite::operateSlot);
    if (isInCall(member.state)) {
        operate->updateLinks(true, true, true);
        m_table->item(0, 0)->setCheckState(Qt::Unchecked);
    } else {
        operate->updateLinks(false, true, true);
    }
}

void callInvite::setRowState(int row, int state)
{
    CInvite* invite = invitedlg::invite();
    QTableWidgetItem* stateItem = m_table->item(row, 2);
    stateItem->setText(invite ? invite->getCallStateText(state) : QString());
    stateItem->setData(Qt::UserRole, state);
    operateWidget* operate = operateAt(row);
    if (!operate) {
        zlog::Member.error("callInvite operateWidget is NULL.");
        return;
    }
    QTableWidgetItem* check = m_table->item(row, 0);
    switch (state) {
    case CInvite::StateHangingUp:
        operate->updateLinks(true, false, true);
        break;
    case CInvite::StateCalling:
        check->setCheckState(Qt::Unchecked);
        operate->updateLinks(false, false, false);
        break;
    case CInvite::StateRinging:
    case CInvite::StateConnected:
        operate->updateLinks(true, true, true);
        break;
    default:
        check->setCheckState(Qt::Checked);
        operate->updateLinks(false, true, true);
        break;
    }
}
