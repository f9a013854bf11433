#include "meeting/invite/ui/bridgeInvite.h"

#include "meeting/core/modules/CLoginMgr.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/InviteePage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

bridgeInvite::bridgeInvite(QWidget* parent) : QWidget(parent)
{
    setObjectName("BridgeInviteUI");
    resize(599, 365);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* row = new QHBoxLayout();
    auto* label = new QLabel(tr("Online bridge terminals:"), this);
    label->setObjectName("label");
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_refresh = new QPushButton(tr("Refresh"), this);
    m_refresh->setObjectName("refreshBtn");
    row->addWidget(label);
    row->addWidget(m_refresh);
    layout->addLayout(row);
    m_table = new QTableWidget(this);
    setUpInviteTable(m_table, {tr("Name"), tr("State"), tr("Operation")});
    // The state takes what the name and the link leave: the link stays in sight at any width.
    QHeaderView* header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    m_table->setColumnWidth(0, 150);
    m_table->setColumnWidth(2, 90);
    layout->addWidget(m_table);

    connect(m_refresh, &QPushButton::clicked, this, &bridgeInvite::refreshBtnClicked);
    if (VMeetingBridge* bridge = invitedlg::bridge()) {
        connect(bridge, &VMeetingBridge::s_getOnlineBridgeRslt, this,
                &bridgeInvite::slot_getOnlineBridgeRslt);
        connect(bridge, &VMeetingBridge::s_inviteRslt, this, &bridgeInvite::slot_inviteRslt);
        connect(bridge, &VMeetingBridge::s_bridgeEntered, this, &bridgeInvite::slot_entered);
        // The member list announces a departure while it still holds the member: the row
        // is drawn again once the departure is over, or it would still read as entered.
        connect(bridge, &VMeetingBridge::s_bridgeLeft, this, &bridgeInvite::slot_left, Qt::QueuedConnection);
    }
    m_message = new QLabel(m_table);
    m_message->setObjectName("messageLabel");
    m_message->setFixedSize(500, 80);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->hide();
    refreshBtnClicked();
}

void bridgeInvite::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    refreshBtnClicked();
}

void bridgeInvite::showMessage(const QString& text)
{
    m_message->setText(QStringLiteral("<h2><font color=black>%1</font></h2>").arg(text));
    m_message->show();
}

void bridgeInvite::refreshBtnClicked()
{
    m_table->clearContents();
    m_table->setRowCount(0);
    showMessage(tr("Loading..."));
    m_message->move((m_table->width() - m_message->width()) / 2,
                    (m_table->height() - m_message->height()) / 2);
    m_refresh->setEnabled(false);
    if (VMeetingBridge* bridge = invitedlg::bridge())
        bridge->getOnlineBridge();
}

void bridgeInvite::slot_getOnlineBridgeRslt(bool bSuccess, QString errInfo)
{
    Q_UNUSED(errInfo);
    m_refresh->setEnabled(true);
    if (!bSuccess) {
        showMessage(tr("Failed to load!"));
        return;
    }
    m_message->hide();
    // Each answer holds the whole list: it replaces the rows an earlier one showed (two
    // loads may be under way, from the dialog's start and from showing the page).
    m_table->clearContents();
    m_table->setRowCount(0);
    VMeetingBridge* bridge = invitedlg::bridge();
    if (!bridge)
        return;
    for (const OnlineBridgeRecord* record : bridge->onlineBridges())
        addBridgeRow(*record);
    if (bridge->onlineBridges().empty())
        showMessage(tr("No bridge online!"));
}

void bridgeInvite::addBridgeRow(const OnlineBridgeRecord& record)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* name = new QTableWidgetItem(QString::fromStdString(record.info.name));
    name->setData(Qt::UserRole, int(record.info.bridgeID));
    m_table->setItem(row, 0, name);
    m_table->setItem(row, 1, new QTableWidgetItem());
    auto* link = new QLabel();
    link->setAlignment(Qt::AlignCenter);
    link->setTextFormat(Qt::RichText);
    connect(link, &QLabel::linkActivated, this, &bridgeInvite::slot_linkClicked);
    m_table->setCellWidget(row, 2, link);
    updateRow(row, record);
}

QLabel* bridgeInvite::linkAt(int row) const
{
    return qobject_cast<QLabel*>(m_table->cellWidget(row, 2));
}

void bridgeInvite::updateRow(int row, const OnlineBridgeRecord& record)
{
    const Conference::OnlineBridgeInfo& info = record.info;
    CMemberMgr* members = invitedlg::members();
    CLoginMgr* login = invitedlg::login();
    VMeetingBridge* bridge = invitedlg::bridge();
    QString state;
    QString link;
    MemberInfo* member = members ? members->findMemberByContactId({info.bridgeID, 1}) : nullptr;
    if (member) {
        state = tr("Has entered the %1, nike name:%2")
                    .arg(UIBusinessMgr::instance().meetingText(),
                         QString::fromStdString(member->member.nickname));
    } else if (info.meetID != 0 && (!login || info.meetID != login->getMeetID())) {
        state = tr("Are participating \"%1\"'s %2")
                    .arg(QString::fromStdString(info.meetOwner), QString::fromStdString(info.meetSubject));
    } else if (bridge && bridge->isInvitedBridge(info.bridgeID)) {
        state = tr("Have been invited, please wait to enter");
    } else {
        state = tr("IDLE");
        link = QStringLiteral("<a href='%1'>%2</a>").arg(info.bridgeID).arg(tr("Invite"));
    }
    m_table->item(row, 1)->setText(state);
    if (QLabel* label = linkAt(row))
        label->setText(link);
}

void bridgeInvite::slot_linkClicked(QString text)
{
    const int id = text.toInt();
    const int row = findRow(id);
    if (row < 0)
        return;
    m_table->item(row, 1)->setText(tr("Sending the message"));
    if (QLabel* label = linkAt(row))
        label->setEnabled(false);
    if (VMeetingBridge* bridge = invitedlg::bridge())
        bridge->InviteBridge(id);
}

void bridgeInvite::slot_inviteRslt(int bridgeID, bool bSuccess, QString errDesc)
{
    Q_UNUSED(errDesc);
    const int row = findRow(bridgeID);
    if (row < 0)
        return;
    if (QLabel* label = linkAt(row))
        label->setEnabled(true);
    if (bSuccess)
        updateRowById(row, bridgeID);
    else
        m_table->item(row, 1)->setText(tr("Invitation failed"));
}

void bridgeInvite::slot_entered(int bridgeID)
{
    const int row = findRow(bridgeID);
    if (row >= 0)
        updateRowById(row, bridgeID);
}

void bridgeInvite::slot_left(int bridgeID)
{
    const int row = findRow(bridgeID);
    if (row >= 0)
        updateRowById(row, bridgeID);
}

void bridgeInvite::updateRowById(int row, int bridgeID)
{
    VMeetingBridge* bridge = invitedlg::bridge();
    if (OnlineBridgeRecord* record = bridge ? bridge->findBridgeState(bridgeID) : nullptr)
        updateRow(row, *record);
}

int bridgeInvite::findRow(int bridgeID) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, 0)->data(Qt::UserRole).toInt() == bridgeID)
            return row;
    }
    return -1;
}
