// One contact picked from the address book, as tree rows carry it and selection sets
// hold it, and its form as the invitee of an invitation.
#pragma once

#include "meeting/core/modules/VAddressBook.h"

#include <ice/Control/ConferenceContact.h>

#include <QHash>
#include <QMetaType>
#include <QString>

// The contact type an invitation carries for a contact of an address type: 2 for the
// public and personal books, 1 for registered users, 6 (a plain client) otherwise.
Ice::Byte contactTypeForAddressType(int addressType);

struct ContactSetItem {
    QString name;
    QString department;
    QString position;
    QString phone;
    QString mobile;
    // The address type of the list that produced the item.
    int type = -1;
    // The contact's "memId" in that list.
    int id = 0;

    ContactSetItem() = default;
    ContactSetItem(const VAddressBook::CONTACT_INFO& info, int type, int id)
        : name(info.name), department(info.department), position(info.position), phone(info.phone),
          mobile(info.mobile), type(type), id(id)
    {
    }

    // Items are one contact when they share a number; items without a number are one
    // contact only when they share type and id. Equality and hash use this one key.
    bool operator==(const ContactSetItem& other) const;
    bool operator!=(const ContactSetItem& other) const { return !(*this == other); }

    // The invitee; with mapType the type byte is contactTypeForAddressType(type),
    // otherwise the item's type unchanged.
    void toContact(Conference::Contact& out, bool mapType) const;
};

size_t qHash(const ContactSetItem& item, size_t seed = 0);

Q_DECLARE_METATYPE(ContactSetItem)
