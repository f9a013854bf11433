#include "meeting/invite/ui/InviteePage.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/NumberHistory.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/TableInviteItem.h"
#include "meeting/invite/ui/operateWidget.h"
#include "meeting/widgets/CToolTip.h"
#include "platform/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace {

const QColor kBlack(0, 0, 0, 255);

} // namespace

void InviteePage::setUpTable(const QStringList& headers)
{
    m_table->setColumnCount(headers.size());
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setCascadingSectionResizes(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setColumnWidth(1, 150);
    m_table->setSortingEnabled(false);
    m_selectAll = new QCheckBox(m_table);
    m_selectAll->move(4, m_table->horizontalHeader()->sizeHint().height() / 4);
    connect(m_selectAll, &QCheckBox::stateChanged, this, &InviteePage::res_boxStateChanged);
}

void InviteePage::res_boxStateChanged(int state)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QTableWidgetItem* item = m_table->item(row, 0))
            item->setCheckState(Qt::CheckState(state));
    }
}

QStringList InviteePage::rowNumbers() const
{
    QStringList numbers;
    for (int row = 0; row < m_table->rowCount(); ++row)
        numbers << m_table->item(row, 0)->data(Qt::UserRole).toString();
    return numbers;
}

int InviteePage::findRow(const QString& number, const char* source) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto* item = dynamic_cast<TableInviteItem*>(m_table->item(row, 0));
        if (!item) {
            ztAssertLog(0, source, __LINE__);
            continue;
        }
        if (item->data(Qt::UserRole).toString() == number)
            return row;
    }
    return -1;
}

operateWidget* InviteePage::operateAt(int row) const
{
    return qobject_cast<operateWidget*>(m_table->cellWidget(row, 3));
}

operateWidget* InviteePage::insertRow(const Conference::Contact& contact, const QString& number,
                                      const QString& stateText, bool callKind)
{
    m_table->insertRow(0);
    auto* name = new TableInviteItem(QString::fromStdString(contact.name), kBlack);
    name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
    name->setCheckState(Qt::Checked);
    name->setData(Qt::UserRole, number);
    m_table->setItem(0, 0, name);
    m_table->setItem(0, 1, new TableInviteItem(normalizedPhoneNumber(number), kBlack));
    m_table->setItem(0, 2, new TableInviteItem(stateText, kBlack));
    auto* operate = new operateWidget(number, callKind);
    m_table->setCellWidget(0, 3, operate);
    m_contacts.insert(number, contact);
    return operate;
}

void InviteePage::removeRow(int row, const QString& number)
{
    m_table->removeRow(row);
    m_contacts.remove(number);
}

void InviteePage::loadNumberHistory()
{
    CAppDataSaveFile* store = invitedlg::store();
    if (!store)
        return;
    for (const QString& number : historyNumbers(store->getString(1006))) {
        const QString shown = normalizedPhoneNumber(number);
        if (m_number->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            m_number->addItem(shown);
        else
            m_number->setEditText(shown);
    }
    m_number->setEditText(QString());
}

void InviteePage::saveNumberHistory(const QString& number)
{
    if (CAppDataSaveFile* store = invitedlg::store())
        store->setString(1006, historyWith(store->getString(1006), number));
}

void InviteePage::showTip(QWidget* anchor, const QString& text)
{
    // A refused number from the address book is outside text: it shows literally.
    CToolTip::showTipNear(this, anchor, QStringLiteral("<span>%1</span>").arg(escapeRichText(text)),
                          ToolTipParam());
}

QString InviteePage::acceptedNumber(const QString& text, const QString& wrongText,
                                    const QString& notMobileText, bool mobileOnly)
{
    QString normalized;
    const int err = checkPhoneNumber(text, normalized);
    if (err != PhoneNumberOk) {
        showTip(m_number, phoneNumberErrText(text, err));
        return QString();
    }
    if (normalized.isEmpty()) {
        showTip(m_number, wrongText);
        return QString();
    }
    if (mobileOnly && !isMobilePhoneNumber(normalized)) {
        showTip(m_number, notMobileText);
        return QString();
    }
    return normalized;
}
