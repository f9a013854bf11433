/*
 * Keeps the check boxes of groups and contacts in step by letting each change travel through
 * itemChanged: a click flips one row, then treeItemChanged carries a group's state down to its
 * contacts or has updateParent recount a contact's group. The contact data rides in the rows
 * themselves, put there by addContactItem and collected by checkedContacts. Emptying the tree is
 * split in two: retireRows detaches the rows into m_retired, and a zero-interval timer deletes
 * them in slices.
 */
#include "meeting/invite/ui/ContactTreeWidget.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/base/PhoneNumber.h"

#include <QHeaderView>

namespace {

// ItemIsUserCheckable is left out: with it the view would flip a box on a click by itself, and
// itemClickedSlot would flip it straight back.
constexpr Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
// Former rows deleted in one turn of the event loop (some 2 ms of work).
constexpr int kRetiredPerSlice = 1000;

} // namespace

ContactTreeWidget::ContactTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAnimated(false);
    connect(this, &QTreeWidget::itemChanged, this, &ContactTreeWidget::treeItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, &ContactTreeWidget::itemClickedSlot);
    m_retiring.setInterval(0);
    connect(&m_retiring, &QTimer::timeout, this, &ContactTreeWidget::deleteRetiredSlice);
}

ContactTreeWidget::~ContactTreeWidget()
{
    // Detached rows belong to no tree, so QTreeWidget does not delete them; what the timer has not
    // reached goes here, a group together with the contacts it still holds.
    for (QTreeWidgetItem* item : std::as_const(m_retired))
        delete item;
}

void ContactTreeWidget::retireRows()
{
    // Taken out of the tree, the rows belong to no view: deleting them later tells no model.
    m_retired += invisibleRootItem()->takeChildren();
    if (!m_retired.isEmpty())
        m_retiring.start();
}

void ContactTreeWidget::deleteRetiredSlice()
{
    // A group counts as one row and its contacts join the end of the list: a lone group of 2,500
    // contacts takes three turns, the group with 999 contacts, then 1,000, then 501.
    for (int n = 0; n < kRetiredPerSlice && !m_retired.isEmpty(); ++n) {
        QTreeWidgetItem* item = m_retired.takeLast();
        // A group's contacts go slice by slice as well, before the group.
        m_retired += item->takeChildren();
        delete item;
    }
    if (m_retired.isEmpty())
        m_retiring.stop();
}

void ContactTreeWidget::setMode(int mode)
{
    setColumnCount(2);
    header()->setVisible(true);
    setHeaderLabels({tr("Nickname"), mode == 0 ? tr("answer the call") : tr("SMS number")});
    setColumnWidth(0, 240);
    setColumnWidth(1, 240);
}

QTreeWidgetItem* ContactTreeWidget::addGroupItem(int grpId, const QString& name)
{
    auto* item = new grpNameItem();
    item->setText(0, name);
    item->setData(0, Qt::UserRole, grpId);
    item->setFlags(kRowFlags);
    item->setCheckState(0, Qt::Unchecked);
    addTopLevelItem(item);
    // Takes effect only on an item already in a tree, hence after addTopLevelItem.
    item->setFirstColumnSpanned(true);
    return item;
}

QTreeWidgetItem* ContactTreeWidget::findGroupItem(const QString& name)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (!dynamic_cast<grpNameItem*>(item)) {
            ztAssertLog(0, "ContactTreeWidget", 57);
            continue;
        }
        if (item->text(0) == name)
            return item;
    }
    return nullptr;
}

QString ContactTreeWidget::displayNumber(const VAddressBook::CONTACT_INFO& contact, int mode)
{
    if (mode == 0)
        return normalizedPhoneNumber(contact.phone);
    QString shown;
    if (isMobilePhoneNumber(contact.phone))
        shown = normalizedPhoneNumber(contact.phone);
    // A filled mobile field replaces the phone number taken above; the phone serves only when
    // mobile is empty, and only if it is a mobile number itself.
    if (!contact.mobile.isEmpty())
        shown = normalizedPhoneNumber(contact.mobile);
    return shown;
}

QTreeWidgetItem* ContactTreeWidget::addContactItem(QTreeWidgetItem* group, int type, int id,
                                                   const VAddressBook::CONTACT_INFO& contact, int mode)
{
    const QString number = displayNumber(contact, mode);
    // A contact without a number to show still gets its row, with an empty second column.
    if (number.isEmpty()) {
        if (mode == 0)
            zlog::Main.warning("addContactItem func fail ,CoverToDisplayFormat phone:'%s' wrong",
                               contact.phone.toLocal8Bit().constData());
        else
            zlog::Main.warning("addContactItem func fail ,CoverToDisplayFormat SMS:'%s' wrong",
                               contact.mobile.toLocal8Bit().constData());
    }
    auto* item = new QTreeWidgetItem();
    item->setText(0, contact.name);
    item->setText(1, number);
    item->setData(0, Qt::UserRole, QVariant::fromValue(ContactSetItem(contact, type, id)));
    item->setFlags(kRowFlags);
    item->setCheckState(0, Qt::Unchecked);
    group->addChild(item);
    return item;
}

void ContactTreeWidget::checkedContacts(QSet<ContactSetItem>& out)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = topLevelItem(i);
        if (group->checkState(0) == Qt::Unchecked)
            continue;
        for (int c = 0; c < group->childCount(); ++c) {
            QTreeWidgetItem* row = group->child(c);
            if (row->checkState(0) == Qt::Checked)
                out.insert(row->data(0, Qt::UserRole).value<ContactSetItem>());
        }
    }
}

void ContactTreeWidget::unClickedItem()
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = topLevelItem(i);
        // Clearing the group is enough, partly checked ones included: treeItemChanged then clears
        // its contacts.
        if (group->checkState(0) != Qt::Unchecked)
            group->setCheckState(0, Qt::Unchecked);
    }
}

void ContactTreeWidget::toConferenceContact(const ContactSetItem& item, Conference::Contact& out)
{
    item.toContact(out, true);
}

Ice::Byte ContactTreeWidget::addressTypeToContactType(int addressType)
{
    return contactTypeForAddressType(addressType);
}

void ContactTreeWidget::treeItemChanged(QTreeWidgetItem* item, int column)
{
    Q_UNUSED(column);
    if (!item)
        return;
    // Read once, since the loop below changes it: ticking an unchecked group of three makes
    // updateParent set it to partial after the first two contacts and to checked after the third.
    // Partial returns at once, or it would spread to the contacts. Setting an equal state emits
    // nothing, so the exchange ends.
    const Qt::CheckState state = item->checkState(0);
    if (state == Qt::PartiallyChecked)
        return;
    if (item->childCount() > 0) {
        for (int c = 0; c < item->childCount(); ++c)
            item->child(c)->setCheckState(0, state);
    } else {
        updateParent(item->parent());
    }
}

void ContactTreeWidget::updateParent(QTreeWidgetItem* parent)
{
    if (!parent)
        return;
    int checked = 0;
    for (int c = 0; c < parent->childCount(); ++c) {
        if (parent->child(c)->checkState(0) == Qt::Checked)
            ++checked;
    }
    Qt::CheckState state = Qt::PartiallyChecked;
    if (checked == 0)
        state = Qt::Unchecked;
    else if (checked == parent->childCount())
        state = Qt::Checked;
    parent->setCheckState(0, state);
}

void ContactTreeWidget::itemClickedSlot(QTreeWidgetItem* item, int column)
{
    Q_UNUSED(column);
    if (!item)
        return;
    // A partly checked group becomes checked, so a click on it first selects all its contacts.
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}
