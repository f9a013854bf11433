// The invite page's host choice and the begin of the conference: the host list under
// the table (remembered in setting 1003), "Begin to call" and "stop calling", the
// server's answers to the begin and to a host change, and the layout once begun.
#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/settings/AppDataIds.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/widgets/PlaceLogger.h"
#include "telephone/ui/ConsoleModules.h"
#include "telephone/ui/InvitePage.h"
#include "telephone/ui/InviteTableWidget.h"
#include "telephone/ui/InviteeRecords.h"
#include "telephone/ui/SelButtonInfor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace telcon {

using invitee::displayForm;
using invitee::findInvitee;
using invitee::invitedAs;
using invitee::isInvitee;
using invitee::nameOf;
using invitee::numberOf;
using invitee::ownContact;

void InvitePage::updateHostItem(const Conference::InvitedMember& member)
{
    const QString number = numberOf(member.contact);
    QString shown = normalizedPhoneNumber(number);
    if (shown.isEmpty()) {
        zlog::Main.warning("CoverToDisplayFormat failed phone : %s", number.toUtf8().constData());
        shown = number;
    }
    const QString text = QStringLiteral("%1(%2)").arg(shown, nameOf(member.contact));
    const int at = m_host->findData(number);
    if (at >= 0)
        m_host->setItemText(at, text);
    else
        m_host->addItem(text, number);
    if (number == hostPhone())
        m_host->setCurrentIndex(m_host->findData(number));
}

void InvitePage::removeHostItem(const QString& number)
{
    const int current = m_host->currentIndex();
    const int at = m_host->findData(number);
    if (at < 0)
        return;
    m_host->removeItem(at);
    if (at == current)
        m_host->setCurrentIndex(-1);
}

void InvitePage::selectHostItem(const QString& number)
{
    m_host->setCurrentIndex(number.isEmpty() ? -1 : m_host->findData(number));
}

void InvitePage::selectDefaultHost()
{
    if (m_host->count() > 0 && !conferenceBegan() && m_host->currentIndex() < 0)
        m_host->setCurrentIndex(0);
}

QString InvitePage::chosenHost() const
{
    return m_host->currentData().toString();
}

void InvitePage::setStartCalling(bool calling)
{
    if (calling == m_calling)
        return;
    m_calling = calling;
    if (calling) {
        m_start->setText(tr("stop calling"));
        disconnect(m_start, &QPushButton::clicked, this, &InvitePage::startBtnClicked);
        connect(m_start, &QPushButton::clicked, this, &InvitePage::cancle_begingSlot);
    } else {
        m_start->setText(tr("Begin to call"));
        disconnect(m_start, &QPushButton::clicked, this, &InvitePage::cancle_begingSlot);
        connect(m_start, &QPushButton::clicked, this, &InvitePage::startBtnClicked);
    }
}

void InvitePage::currentIndexChangedSlot(int)
{
    zlog::Pstn.detail("currentIndexChangedSlot:%s", m_host->currentText().toUtf8().constData());
    applyHostChoice();
}

InvitePage::HostChoice InvitePage::applyHostChoice()
{
    const QString number = chosenHost();
    getAppDataSaveFile()->setString(AppData::pstnhostPhone, number);
    if (Conference::InvitedMember* invitee = findInvitee(number)) {
        const int row = m_table->findRowByPhone(number);
        if (row >= 0)
            m_table->selectRow(row);
        // An invitation the server has not yet answered has no contact id to name the
        // host by. A host of the page's own (never sent) gets none: it begins as it is.
        if (invitee->contact.id == 0 && row >= 0 && m_table->rowState(row) == CInvite::StateSubmitting) {
            zlog::Pstn.detail("currentIndexChangedSlot, member.id==0, wait for rsp!");
            return HostChoice::Wait;
        }
        if (invitee->contact.id != 0 && hostPhone() != number) {
            zlog::Pstn.detail("setHostPhoneAfterAdded, phone:%s", number.toUtf8().constData());
            pstn()->setPSTNHostSync(invitee->contact);
        }
        return HostChoice::GoOn;
    }
    const Conference::InvitedMember record =
        invitedAs(ownContact(number, normalizedPhoneNumber(number)), CInvite::StatePrepared);
    addInviteeRow(record);
    markInBook(number);
    if (CInvite* i = invite())
        i->updateInvitee(Conference::INV_TYPE_PSTN, record);
    return HostChoice::GoOn;
}

void InvitePage::startBtnClicked()
{
    const QString number = chosenHost();
    if (number.isEmpty()) {
        tip(tr("Please select the host."));
        return;
    }
    sysMsg(tr("Beginning of the call(host number:%1)...").arg(displayForm(number)));
    setStartCalling(true);
    m_host->setEnabled(false);
    if (applyHostChoice() == HostChoice::GoOn) {
        beginConfrence(number);
        emit s_cancelCountdown();
    }
}

void InvitePage::beginConfrence(const QString& number)
{
    Conference::InvitedMember* invitee = findInvitee(number);
    if (!invitee) {
        zlog::Pstn.error("beginConfrence, hostPhone:%s, not found!", number.toUtf8().constData());
        return;
    }
    const Conference::Contact host = invitee->contact;
    if (VPstnCtrol* p = pstn())
        p->beginConference(host);
    const int row = m_table->findRowByPhone(number);
    if (row >= 0)
        m_table->setRowState(row, CInvite::StateCalling);
}

void InvitePage::cancle_begingSlot()
{
    const QString number = chosenHost();
    if (!isInvitee(number))
        return;
    cancelCallOf(number);
    const int row = m_table->findRowByPhone(number);
    if (row >= 0)
        m_table->setRowState(row, CInvite::StateHangingUp);
}

void InvitePage::slot_beginConferenceRsp(Conference::ContactIdType id, QString phone)
{
    Conference::InvitedMember* invitee = findInvitee(phone);
    if (!invitee)
        return;
    invitee->contact.id = id.id;
    if (VPstnCtrol* p = pstn())
        p->setPSTNHostSync(invitee->contact);
}

void InvitePage::beginConferenceFailSlot(QString reason)
{
    setStartCalling(false);
    m_host->setEnabled(true);
    sysMsg(tr("To start the call fails!(reason:%1)").arg(reason));
}

void InvitePage::layOutBegun()
{
    m_callAll->show();
    m_removeAll->show();
    m_host->hide();
    m_hostLabel->hide();
    m_start->hide();
    if (!m_begunLayout) {
        m_begunLayout = true;
        m_hostLayout->insertStretch(0);
        m_hostLayout->addStretch();
    }
    m_places->update();
}

void InvitePage::conferenceBeganSlot()
{
    SelButtonInfor::instance()->showCallButtons();
    layOutBegun();
    m_table->showRowCallButtons();
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->rowState(r) == CInvite::StatePrepared)
            m_table->setRowState(r, CInvite::StateCalling);
    QTimer::singleShot(invitee::kSuggestionDelayMs, this, &InvitePage::slot_addAttendeeSug);
}

void InvitePage::slot_PSTNHostChanged(QString, QString newPhone)
{
    if (!conferenceBegan())
        selectHostItem(newPhone);
}

void InvitePage::slot_setPSTNHostFail(Conference::Contact contact)
{
    sysMsg(tr("Setting host number (%1) failure!").arg(displayForm(numberOf(contact))));
    selectHostItem(hostPhone());
}

} // namespace telcon
