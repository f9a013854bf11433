#include "meeting/invite/ui/SMSInvite.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CInvite.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/SMSText.h"
#include "meeting/invite/ui/linkManDlg.h"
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
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);

    auto* top = new QWidget(this);
    top->setObjectName("widget");
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto* nameLabel = new QLabel(tr("Name:"), top);
    nameLabel->setObjectName("label");
    m_name = new QLineEdit(top);
    m_name->setObjectName("lineEdit_name");
    m_name->setFixedWidth(100);
    m_name->setPlaceholderText(tr("Nickname"));
    auto* numberLabel = new QLabel(tr("SMS number:"), top);
    numberLabel->setObjectName("label_2");
    m_number = new QComboBox(top);
    m_number->setObjectName("comboBox_num");
    m_number->setEditable(true);
    m_number->setFixedWidth(123);
    m_number->lineEdit()->setPlaceholderText(tr("Enter number"));
    m_send = new QPushButton(tr("Send"), top);
    m_send->setObjectName("pushButton_send");
    m_link = new QPushButton(tr("Address book"), top);
    m_link->setObjectName("pushButton_link");
    topLayout->addWidget(nameLabel);
    topLayout->addWidget(m_name);
    topLayout->addSpacing(6);
    topLayout->addWidget(numberLabel);
    topLayout->addWidget(m_number);
    topLayout->addSpacing(6);
    topLayout->addWidget(m_send);
    topLayout->addStretch();
    topLayout->addWidget(m_link);
    layout->addWidget(top);

    m_table = new QTableWidget(this);
    m_table->setObjectName("tableWidget");
    layout->addWidget(m_table);
    setUpTable({tr("Name"), tr("SMS number"), tr("State"), tr("Operation")});
    m_table->horizontalHeaderItem(1)->setToolTip(tr("The receiver SMS number"));

    auto* bottom = new QWidget(this);
    bottom->setObjectName("widget_2");
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(6);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addStretch();
    m_check = textButton(bottom, "toolButton_check", tr("Check SMS"));
    m_sendChecked = textButton(bottom, "toolButton_send", tr("Send"));
    bottomLayout->addWidget(m_check);
    bottomLayout->addWidget(m_sendChecked);
    layout->addWidget(bottom);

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
    linkManDlg picker(this);
    picker.setMode(1);
    if (picker.exec() != QDialog::Accepted)
        return;
    for (Conference::Contact contact : picker.selectedContacts()) {
        const std::string raw = smsNumber(contact);
        if (raw.empty()) {
            zlog::Member.error("%s mobile is empty", contact.name.c_str());
            continue;
        }
        // Picked numbers pass the checks of typed ones: one row per number, and no
        // message to a fixed line.
        const QString number =
            acceptedNumber(QString::fromStdString(raw), tr("The number you entered is incorrect"),
                           tr("The phone number is incorrect"), true);
        if (number.isEmpty())
            continue;
        contact.mobile = number.toStdString();
        if (m_contacts.contains(number)) {
            zlog::Member.detail("mobile %s is exsited.", contact.mobile.c_str());
            continue;
        }
        Conference::InvitedMember member;
        member.contact = contact;
        member.flag = false;
        member.state = 0;
        addInviteeRow(member);
        operateSlot(number, operateWidget::LinkCall);
    }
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
    CMemberMgr* members = invitedlg::members();
    if (members && member.contact.id != 0 && member.contact.id == members->getMyContact().id)
        return;
    const std::string& key = smsNumber(member.contact);
    if (key.empty()) {
        zlog::Member.error("%s mobile is empty", member.contact.name.c_str());
        return;
    }
    const QString number = QString::fromStdString(key);
    if (m_contacts.contains(number)) {
        zlog::Member.detail("mobile %s is exsited.", key.c_str());
        return;
    }
    operateWidget* operate = insertRow(member.contact, number, stateText(member.state), false);
    connect(operate, &operateWidget::clickedSig, this, &SMSInvite::operateSlot);
}
