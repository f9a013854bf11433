// What the invite page's files share about invitees: the invitation module's record of a
// number, the page's own contacts and the texts it shows of them.
#pragma once

#include <ice/Control/Conference.h>

#include <QString>

namespace telcon::invitee {

// The pause after a login or the begin before a help pop-up of the page.
constexpr int kSuggestionDelayMs = 1000;

// The invitation module's record of the number, or null.
Conference::InvitedMember* findInvitee(const QString& number);
bool isInvitee(const QString& number);
// The number as shown: its display form when it has one.
QString displayForm(const QString& number);
// A contact of the page's own: typed, a host that is not yet an invitee, or a member
// that left.
Conference::Contact ownContact(const QString& number, const QString& name, int id = 0,
                               Ice::Byte type = Conference::CT_CLIENT);
Conference::InvitedMember invitedAs(const Conference::Contact& contact, int state);
QString nameOf(const Conference::Contact& c);
QString numberOf(const Conference::Contact& c);
// A message-box text that holds names or numbers from outside: shown literally, never
// as markup or a link.
QString literalBoxText(const QString& text);

} // namespace telcon::invitee
