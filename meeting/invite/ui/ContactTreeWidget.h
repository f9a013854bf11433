// One address book as a two-column tree for the contact picker: group rows on top,
// contact rows below them carrying a ContactSetItem, and check boxes kept consistent
// between a group and its contacts. GUI thread only.
#pragma once

#include "meeting/core/modules/ContactSetItem.h"
#include "meeting/core/modules/VAddressBook.h"

#include <ice/Control/ConferenceContact.h>

#include <QList>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItem>

// A group row; its class tells group rows from contact rows.
class grpNameItem : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
};

class ContactTreeWidget : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ContactTreeWidget(QWidget* parent = nullptr);
    ~ContactTreeWidget() override;

    // Mode 0 lists telephone numbers, any other mode SMS numbers.
    void setMode(int mode);
    QTreeWidgetItem* addGroupItem(int grpId, const QString& name);
    // The first top-level row titled exactly name; null when none.
    QTreeWidgetItem* findGroupItem(const QString& name);
    QTreeWidgetItem* addContactItem(QTreeWidgetItem* group, int type, int id,
                                    const VAddressBook::CONTACT_INFO& contact, int mode);
    // Adds every checked contact row's item; one contact listed twice is one element.
    void checkedContacts(QSet<ContactSetItem>& out);
    void unClickedItem();
    // Empties the tree at once and deletes its former rows a slice at a time while the event
    // loop runs: a book of 100,000 contacts deleted in one go held the GUI thread some 250 ms.
    void retireRows();
    // Former rows still to be deleted.
    int retiredCount() const { return int(m_retired.size()); }

    // The number a contact row of the mode shows: its display form, empty when none.
    static QString displayNumber(const VAddressBook::CONTACT_INFO& contact, int mode);
    static void toConferenceContact(const ContactSetItem& item, Conference::Contact& out);
    static Ice::Byte addressTypeToContactType(int addressType);

  public slots:
    void treeItemChanged(QTreeWidgetItem* item, int column);
    void itemClickedSlot(QTreeWidgetItem* item, int column);

  private:
    static void updateParent(QTreeWidgetItem* parent);
    void deleteRetiredSlice();

    QList<QTreeWidgetItem*> m_retired;
    QTimer m_retiring;
};
