/*
 * Holds the input row, the table of invitees and the rules by which a number enters it. A typed or
 * picked number passes acceptedNumber, and admitsRow judges a whole contact, before insertRow adds
 * the row; pickContacts runs its checks over a selection from the address book and leaves the
 * adding to its callback. The number is the key throughout, stored in the row's first cell and in
 * m_contacts, and insertRow and removeRow keep the two in step.
 */
#include "meeting/invite/ui/InviteePage.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/NumberHistory.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/invite/ui/TableInviteItem.h"
#include "meeting/invite/ui/linkManDlg.h"
#include "meeting/invite/ui/operateWidget.h"
#include "meeting/widgets/CToolTip.h"
#include "platform/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kBlack(0, 0, 0, 255);

} // namespace

void setUpInviteTable(QTableWidget* table, const QStringList& headers)
{
    table->setObjectName("tableWidget");
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setCascadingSectionResizes(true);
    table->verticalHeader()->setVisible(false);
    table->setFocusPolicy(Qt::NoFocus);
    // Rows are filled cell by cell at a fixed index; with sorting on, the table could move a row
    // between two setItem calls.
    table->setSortingEnabled(false);
}

// Has to run before the methods that use the table or the number box, as it creates both. headers
// needs four entries, since insertRow fills columns 0 to 3. The action button is handed over to
// the top row; the returned layout of the bottom row is left for the caller to fill.
QHBoxLayout* InviteePage::buildPage(const QString& numberLabel, const QString& numberPlaceholder,
                                    QPushButton* action, const QStringList& headers)
{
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
    auto* numberText = new QLabel(numberLabel, top);
    numberText->setObjectName("label_2");
    m_number = new QComboBox(top);
    m_number->setObjectName("comboBox_num");
    m_number->setEditable(true);
    m_number->setFixedWidth(123);
    m_number->lineEdit()->setPlaceholderText(numberPlaceholder);
    action->setParent(top);
    m_link = new QPushButton(tr("Address book"), top);
    m_link->setObjectName("pushButton_link");
    topLayout->addWidget(nameLabel);
    topLayout->addWidget(m_name);
    topLayout->addSpacing(6);
    topLayout->addWidget(numberText);
    topLayout->addWidget(m_number);
    topLayout->addSpacing(6);
    topLayout->addWidget(action);
    topLayout->addStretch();
    topLayout->addWidget(m_link);
    layout->addWidget(top);

    m_table = new QTableWidget(this);
    setUpInviteTable(m_table, headers);
    m_table->setColumnWidth(1, 150);
    layout->addWidget(m_table);
    m_selectAll = new QCheckBox(m_table);
    // The box floats over the table's header as a child of the table; a header 24 pixels high puts
    // it at y = 6.
    m_selectAll->move(4, m_table->horizontalHeader()->sizeHint().height() / 4);
    connect(m_selectAll, &QCheckBox::stateChanged, this, &InviteePage::res_boxStateChanged);

    auto* bottom = new QWidget(this);
    bottom->setObjectName("widget_2");
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(6);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bottom);
    return bottomLayout;
}

void InviteePage::pickContacts(int mode, bool primaryPhone, const QString& wrongText,
                               const QString& notMobileText, bool mobileOnly,
                               const std::function<void(Conference::Contact&, const QString&)>& add)
{
    linkManDlg picker(this);
    picker.setMode(mode);
    if (picker.exec() != QDialog::Accepted)
        return;
    for (Conference::Contact contact : picker.selectedContacts()) {
        const std::string& first = primaryPhone ? contact.phone : contact.mobile;
        // The other number steps in when the preferred one is empty: with primaryPhone set, a
        // contact that has only a mobile is tried with that. Both references point into the loop's
        // own copy of the contact.
        const std::string& raw = first.empty() ? (primaryPhone ? contact.mobile : contact.phone) : first;
        if (raw.empty()) {
            zlog::Member.error("%s mobile is empty", contact.name.c_str());
            continue;
        }
        // A picked number passes the checks of a typed one, so that a number is one row
        // in one form however it came.
        const QString number =
            acceptedNumber(QString::fromStdString(raw), wrongText, notMobileText, mobileOnly);
        // acceptedNumber has already shown the reason; the other picked contacts still get their
        // turn.
        if (number.isEmpty())
            continue;
        // Looked up afresh for each contact, so two picked contacts with one number yield one row
        // once add has inserted the first.
        if (m_contacts.contains(number)) {
            zlog::Member.detail("mobile %s is exsited.", number.toUtf8().constData());
            continue;
        }
        add(contact, number);
    }
}

bool InviteePage::admitsRow(const Conference::Contact& contact, const std::string& key) const
{
    CMemberMgr* members = invitedlg::members();
    // Id 0 is exempt from the comparison, so a contact carrying it is not taken for the local
    // member.
    if (members && contact.id != 0 && contact.id == members->getMyContact().id)
        return false;
    if (key.empty()) {
        zlog::Member.error("%s mobile is empty", contact.name.c_str());
        return false;
    }
    // Matches only if key has the same form as the numbers given to insertRow; another spelling
    // would pass as new.
    if (m_contacts.contains(QString::fromStdString(key))) {
        zlog::Member.detail("mobile %s is exsited.", key.c_str());
        return false;
    }
    return true;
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
    // Relies on every row having a first cell, which insertRow gives it. The newest row comes
    // first.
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
        // Compares the stored key, not the visible second column, which shows the normalized form.
        // The index returned holds only until rows change: insertRow pushes each existing row down
        // by one.
        if (item->data(Qt::UserRole).toString() == number)
            return row;
    }
    return -1;
}

operateWidget* InviteePage::operateAt(int row) const
{
    return qobject_cast<operateWidget*>(m_table->cellWidget(row, 3));
}

// Puts the row on top without looking for duplicates, so m_contacts has to be checked first. The
// table owns the operate widget; it is returned so that the caller can work with it.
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
    // Row and number must belong to the same entry: a number left behind in m_contacts would be
    // turned down as a duplicate from then on, with no row to show for it.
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
    // Adding the first item to an empty editable combo box puts its text into the edit field,
    // which would hide the placeholder.
    m_number->setEditText(QString());
}

void InviteePage::saveNumberHistory(const QString& number)
{
    // Uses the key that loadNumberHistory reads; the drop-down list itself is not updated here.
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
    // Callers take an empty result as a refusal, so an empty normalized number needs its own tip
    // although the check reported no error.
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
