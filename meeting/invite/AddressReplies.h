// Decoding of the address-book server's JSON replies. A reply counts only when it is a
// JSON object whose "errCode" is no error (0, or negative but -1); anything else fails
// the decoder and yields nothing.
#pragma once

#include "meeting/core/modules/VAddressBook.h"

#include <QByteArray>

namespace addressReplies {

// The address book: both vectors get four entries indexed by address type.
bool decodeAddress(const QByteArray& reply, QVector<VAddressBook::ContactMap>& contactMaps,
                   QVector<VAddressBook::GrpMap>& grpMaps);
// The past meetings in reply order (possibly none).
bool decodeHistory(const QByteArray& reply, QList<VAddressBook::MEET_HISTORY>& meetings);
// The contact the server added.
bool decodeAddMem(const QByteArray& reply, VAddressBook::CONTACT_INFO& info);

// A reply as a log may show it: its length and first 100 bytes.
QByteArray logExcerpt(const QByteArray& reply);

} // namespace addressReplies
