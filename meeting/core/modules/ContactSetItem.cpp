/*
 * Turns address-book picks into invitees and gives each pick one identity, its phone number or
 * else its type and id, for selection sets.
 */
#include "meeting/core/modules/ContactSetItem.h"

#include <QHashFunctions>

Ice::Byte contactTypeForAddressType(int addressType)
{
    switch (addressType) {
    case VAddressBook::ADDR_PUBLIC:
    case VAddressBook::ADDR_PERSONAL:
        return 2;
    case VAddressBook::ADDR_REGISTERED:
        return 1;
    default:
        return 6;
    }
}

bool ContactSetItem::operator==(const ContactSetItem& other) const
{
    if (this == &other)
        return true;
    // Two contacts without a number are not the same person because of that: they are
    // told apart by where they come from.
    if (phone.isEmpty() || other.phone.isEmpty())
        return phone.isEmpty() && other.phone.isEmpty() && type == other.type && id == other.id;
    return phone == other.phone;
}

size_t qHash(const ContactSetItem& item, size_t seed)
{
    // Must split the same way as operator==: items with one phone but different ids are equal, so
    // unequal hashes would let a QSet hold both.
    if (!item.phone.isEmpty())
        return qHash(item.phone, seed);
    return qHashMulti(seed, item.type, item.id);
}

void ContactSetItem::toContact(Conference::Contact& out, bool mapType) const
{
    out.id = id;
    // Without the mapping only the low byte is kept: the default type -1 goes out as 255.
    out.type = mapType ? contactTypeForAddressType(type) : static_cast<Ice::Byte>(type);
    out.name = name.toStdString();
    out.detail.clear();
    out.mobile = mobile.toStdString();
    out.phone = phone.toStdString();
}
