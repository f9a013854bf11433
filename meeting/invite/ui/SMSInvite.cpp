#include "meeting/invite/ui/SMSInvite.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/SMSText.h"
#include "meeting/invite/ui/operateWidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The number of an SMS row: the mobile number, else the telephone number.
const std::string& smsNumber(const Conference::Contact& contact)
{
    return contact.mobile.empty() ? contact.phone : contact.mobile;
}

QToolButton* textButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

} // namespace

SMSInvite::SMSInvite(QWidget* parent) : InviteePage(parent)
{
    setObjectName("SMSInvite");
    resize(583, 337);
    m_send = new QPushButton(tr("Send"));
    m_send->setObjectName("pushButton_send");
    QHBoxLayout* bottom = buildPage(tr("SMS number:"), tr("Enter number"), m_send,
                                    {tr("Name"), tr("SMS number"), tr("State"), tr("Operation")});
    m_table->horizontalHeaderItem(1)->setToolTip(tr("The receiver SMS number"));
    bottom->addStretch();
    m_check = textButton(this, "toolButton_check", tr("Check SMS"));
    m_sendChecked = textButton(this, "toolButton_send", tr("Send"));
    bottom->addWidget(m_check);
    bottom->addWidget(m_sendChecked);

    connect(m_link, &QPushButton::clicked, this, &SMSInvite::clickedLinkBtnSlot);
    connect(m_send, &QPushButton::clicked, this, &SMSInvite::addRowSlot);
    connect(m_sendChecked, &QToolButton::clicked, this, &SMSInvite::clickedSendBtnSlot);
    connect(m_check, &QToolButton::clicked, this, &SMSInvite::clickedCheckSMSSlot);
    if (CInvite* invite = invitedlg::invite())
        connect(invite, &CInvite::s_inviteStateChanged, this, &SMSInvite::res_inviteStateChanged);
    loadNumberHistory();
}

QString SMSInvite::stateText(int state)
{
    switch (state) {
    case 0:
        return tr("Waiting to be sent");
    case 2:
        return tr("Failed to send ");
    default:
        return tr("Sent successfully");
    }
}

void SMSInvite::refreshInvitees()
{
    CInvite* invite = invitedlg::invite();
    if (!invite)
        return;
    for (const Conference::InvitedMember& member : invite->getSmsInvitees())
        addInviteeRow(member);
}

void SMSInvite::markInviteFailed(const Conference::ContactSeq& contacts)
{
    for (const Conference::Contact& contact : contacts) {
        const QString number = QString::fromStdString(contact.mobile);
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (m_table->item(row, 0)->data(Qt::UserRole).toString() != number)
                continue;
            m_table->item(row, 2)->setText(stateText(2));
            if (operateWidget* operate = operateAt(row))
                operate->updateLinks(true, true, true);
        }
    }
}

void SMSInvite::addRowSlot()
{
    const QString text = m_number->currentText().simplified();
    if (text.isEmpty()) {
        showTip(m_number, tr("Number cannot be blank"));
        return;
    }
    const QString normalized = acceptedNumber(text, tr("The number you entered is incorrect"),
                                              tr("The phone number is incorrect"), true);
    if (normalized.isEmpty())
        return;
    if (m_contacts.contains(normalized)) {
        showTip(m_number, tr("The number already exists"));
        return;
    }
    Conference::InvitedMember member;
    member.contact.id = 0;
    member.contact.type = 6;
    member.contact.name = (m_name->text().isEmpty() ? text : m_name->text()).toStdString();
    member.contact.mobile = normalized.toStdString();
    member.contact.phone = member.contact.mobile;
    member.flag = false;
    member.state = 0;
    addInviteeRow(member);
    operateSlot(normalized, operateWidget::LinkCall);
    saveNumberHistory(normalized);
    m_name->clear();
    m_number->clearEditText();
}

void SMSInvite::clickedLinkBtnSlot()
{
    // No message goes to a fixed line, picked or typed.
    pickContacts(1, false, tr("The number you entered is incorrect"), tr("The phone number is incorrect"),
                 true, [this](Conference::Contact& contact, const QString& number) {
                     contact.mobile = number.toStdString();
                     Conference::InvitedMember member;
                     member.contact = contact;
                     member.flag = false;
                     member.state = 0;
                     addInviteeRow(member);
                     operateSlot(number, operateWidget::LinkCall);
                 });
}

void SMSInvite::markSending(int row)
{
    m_table->item(row, 2)->setText(tr("Sending"));
    if (operateWidget* operate = operateAt(row))
        operate->updateLinks(true, false, true);
}

void SMSInvite::operateSlot(QString strEmialNum, int index)
{
    const int row = findRow(strEmialNum, "smsinvite");
    if (row < 0 || !m_contacts.contains(strEmialNum))
        return;
    CInvite* invite = invitedlg::invite();
    const Conference::Contact contact = m_contacts.value(strEmialNum);
    if (index == operateWidget::LinkCall) {
        m_table->item(row, 0)->setCheckState(Qt::Unchecked);
        if (invite)
            invite->smsInvite({contact});
        markSending(row);
        return;
    }
    if (invite)
        invite->removeInvitee(Conference::INV_TYPE_SMS, contact);
    removeRow(row, strEmialNum);
}

void SMSInvite::clickedSendBtnSlot()
{
    Conference::ContactSeq chosen;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QString number = m_table->item(row, 0)->data(Qt::UserRole).toString();
        if (m_table->item(row, 0)->checkState() == Qt::Checked && m_contacts.contains(number)) {
            chosen.push_back(m_contacts.value(number));
            markSending(row);
        }
    }
    if (chosen.empty()) {
        showTip(m_table, tr("Not properly check the sending user"));
        return;
    }
    if (CInvite* invite = invitedlg::invite())
        invite->smsInvite(chosen);
}

void SMSInvite::res_inviteStateChanged(Conference::INVITE_TYPE type, Conference::InvitedMember member)
{
    if (type != Conference::INV_TYPE_SMS)
        return;
    zlog::Member.detail("res_inviteStateChanged sns");
    const int row = findRow(QString::fromStdString(smsNumber(member.contact)), "smsinvite");
    if (row < 0)
        return;
    m_table->item(row, 2)->setText(stateText(member.state));
    if (operateWidget* operate = operateAt(row))
        operate->updateLinks(true, true, true);
}

void SMSInvite::clickedCheckSMSSlot()
{
    SMSText::showSmsText(this);
}

void SMSInvite::addInviteeRow(const Conference::InvitedMember& member)
{
    const std::string& key = smsNumber(member.contact);
    if (!admitsRow(member.contact, key))
        return;
    const QString number = QString::fromStdString(key);
    operateWidget* operate = insertRow(member.contact, number, stateText(member.state), false);
    connect(operate, &operateWidget::clickedSig, this, &SMSInvite::operateSlot);
}
