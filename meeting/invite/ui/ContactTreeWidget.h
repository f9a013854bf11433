// One address book as a two-column tree for the contact picker: group rows on top,
// contact rows below them carrying a ContactSetItem, and check boxes kept consistent
// between a group and its contacts. GUI thread only.
#pragma once

#include "meeting/core/modules/ContactSetItem.h"
#include "meeting/core/modules/VAddressBook.h"

#include <ice/Control/ConferenceContact.h>

#include <QSet>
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

    // The number a contact row of the mode shows: its display form, empty when none.
    static QString displayNumber(const VAddressBook::CONTACT_INFO& contact, int mode);
    static void toConferenceContact(const ContactSetItem& item, Conference::Contact& out);
    static Ice::Byte addressTypeToContactType(int addressType);

  public slots:
    void treeItemChanged(QTreeWidgetItem* item, int column);
    void itemClickedSlot(QTreeWidgetItem* item, int column);

  private:
    static void updateParent(QTreeWidgetItem* parent);
};
