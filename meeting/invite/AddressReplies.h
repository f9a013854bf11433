// Decoding of the address-book server's JSON replies. A reply counts only when it is a
// JSON object whose "errCode" is no error (0, or negative but -1); anything else fails
// the decoder and yields nothing.
#pragma once

#include "meeting/core/modules/VAddressBook.h"

#include <QByteArray>

namespace addressReplies {

// What one reply may put into the book, as the server's word: a reply of more bytes is not
// read; past the counts (contacts of all books together, groups, the members the groups
// list, past meetings and the people they list) the rest is left out, in reply order, and
// logged; each text keeps its first characters.
constexpr int kMaxReplyBytes = 2 * 1024 * 1024;
constexpr int kMaxContacts = 5000;
constexpr int kMaxGroups = 1000;
constexpr int kMaxGroupMembers = 20000;
constexpr int kMaxMeetings = 200;
constexpr int kMaxMeetingPeople = 20000;
constexpr int kMaxTextChars = 256;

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
