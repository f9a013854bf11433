// Decoding of the address-book server's JSON replies. A reply counts only when it is a
// JSON object whose "errCode" is no error (0, or negative but -1); anything else fails
// the decoder and yields nothing.
#pragma once

#include "meeting/core/modules/VAddressBook.h"

#include <QByteArray>

namespace addressReplies {

// What one reply may put into the book, as the server's word: a reply of more bytes, or
// of more JSON values (each costs its parsed form some 16 bytes, whatever its size on the
// wire), is not read; past the counts (contacts of all books together, groups, the
// members the groups list, past meetings and the people they list) the rest is left out,
// in reply order, and logged; each text keeps its first characters. The book's bounds
// take a company's whole book (150,000 contacts at some 200 bytes each); the history and
// the add reply are small.
constexpr int kMaxReplyBytes = 2 * 1024 * 1024;
constexpr int kMaxMeetings = 200;
constexpr int kMaxMeetingPeople = 20000;
constexpr int kMaxTextChars = 256;

struct BookBounds {
    qint64 replyBytes = 48 * 1024 * 1024;
    qint64 replyValues = 6000000;
    int contacts = 150000;
    int groups = 10000;
    int groupMembers = 300000;
};

// The address book: both vectors get four entries indexed by address type. What the
// bounds left out (or the size of a reply not read) goes into cut when given.
bool decodeAddress(const QByteArray& reply, QVector<VAddressBook::ContactMap>& contactMaps,
                   QVector<VAddressBook::GrpMap>& grpMaps, VAddressBook::BookCut* cut = nullptr,
                   const BookBounds& bounds = BookBounds());
// The JSON values of a reply (objects, arrays, members' values and elements), counted
// without parsing it: a bound before the parse.
qint64 jsonValueCount(const QByteArray& reply);
// The past meetings in reply order (possibly none).
bool decodeHistory(const QByteArray& reply, QList<VAddressBook::MEET_HISTORY>& meetings);
// The contact the server added.
bool decodeAddMem(const QByteArray& reply, VAddressBook::CONTACT_INFO& info);

// A reply as a log may show it: its length and first 100 bytes.
QByteArray logExcerpt(const QByteArray& reply);

} // namespace addressReplies
